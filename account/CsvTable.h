#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// What a column holds. A text that a spreadsheet would take for a formula (a
// leading "=", "+", "-", "@", tab or carriage return) is written with a
// leading apostrophe, so a payer's transfer title never runs as one. Values
// (amounts, quantities, dates, ordinals, as CsvAmount, CsvDate and
// QString::number write them) are written as they are; a value field holding
// anything but a plain number is treated as text.
enum class CsvKind { Text, Value };

// A table for spreadsheets in the form a Polish spreadsheet opens without
// asking: UTF-8 with a byte-order mark, ";" between fields, CRLF between
// records; amounts with a decimal comma and no grouping ("-1234,50"), dates
// as dd.mm.yyyy. Fields holding ";", a double quote or a line break are
// quoted, inner quotes doubled.
//
// The file: the title and an empty line (when there is a title), the header
// record, then one record per row. Summary figures (opening states, totals)
// stand beside the table, after an empty column, with a header of their own
// in the header record: a sum over a column of the table never counts them,
// and the spreadsheet sees the table as a range of its own.
struct CsvTable
{
    QString Title; // what the file holds ("Rozrachunki za rok 2024, ...")
    QStringList Header;
    QList<QStringList> Rows;
    QList<CsvKind> Kinds; // per column of Header; a column without one holds text

    QStringList SummaryHeader;
    QList<QStringList> Summary;
    QList<CsvKind> SummaryKinds; // per column of SummaryHeader

    QByteArray ToBytes() const;

    // Reads what ToBytes writes (the byte-order mark optional; quoted fields
    // with ";", doubled quotes and line breaks): the title, the table and the
    // summary beside it. Texts come back as written, apostrophe included; no
    // kinds. Nothing for text that is not UTF-8 or has an unterminated quote.
    static std::optional<CsvTable> FromBytes(const QByteArray &bytes);

    // Writes the table atomically (QSaveFile): either the whole new file or
    // the old one stays. False with `error` set when it could not be written.
    bool Save(const QString &fileName, QString *error = nullptr) const;
};

// An amount as the windows round it (FormatAmount), without group separators
// and with a decimal comma: "1234,50", "-0,01", "0,00".
QString CsvAmount(double value);

// A date value as dd.mm.yyyy ("05.03.2024"); empty for the value 0 (no date).
QString CsvDate(double dateValue);

// Reads a CsvAmount text (also with spaces or no-break spaces as group
// separators, as the windows show amounts); nothing when it is not one.
std::optional<double> ParseCsvAmount(const QString &text);
