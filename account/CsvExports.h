#pragma once

#include "account/CsvTable.h"
#include "account/MonthCardFigures.h"

class TU_WEBServiceDokData;
class TU_WEBServiceKsgData;
struct YearSettlementFigures;

// The spreadsheet forms of the three views: the same rows, figures and texts
// the windows show (amounts and dates in the CsvTable form), a title naming
// what the file holds, and the summary figures beside the table so that a sum
// over an amount column gives the true total.

// The yearly table of a category: a row per shown month; beside it the
// opening state and the totals, with the balance description ("(niedopłata)")
// beside the final balance. `categoryName` as CategoryName gives it; the
// title names the year and category (none without a year).
CsvTable YearTableCsv(const YearSettlementFigures &figures, int year = 0, const QString &categoryName = {});

// The month card: one record per document as the document table shows it;
// beside it the opening, monthly and cumulative states. IndexError when an
// entry array is shorter than the entry count.
CsvTable MonthCardCsv(const TU_WEBServiceKsgData &ledger, const MonthCardFigures &figures);

// The charge detail: one record per component, the quantity a number and its
// unit in a column of its own (the "*" column only for a charge covering part
// of a month); beside it the gross total. IndexError when a component array is
// shorter than the component count.
CsvTable ChargeDetailCsv(const TU_WEBServiceDokData &details);

// A quantity as the service formats it ("52,40 m2", "3", "1 234,5 kWh") split
// into a CsvTable number ("52,40") and its unit ("m2", may be empty); nothing
// when the text does not begin with a number.
struct CsvQuantity
{
    QString Number;
    QString Unit;
};
std::optional<CsvQuantity> SplitQuantity(const QString &serviceText);

// The name of month 1 to 12 as the yearly table shows it ("styczeń").
QString YearTableMonthName(int month);

// A file name to offer, e.g. "rozrachunki-2024-czynsze-odsetki.csv".
QString CsvFileName(const QString &what, int year, int category, int month = 0);
