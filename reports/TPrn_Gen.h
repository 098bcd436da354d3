#pragma once

#include "account/CsvTable.h"
#include "engine/ReportPrinterSettings.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

class BandedReport;
class PageStore;
class ReportBand;
class ReportLabel;
class QWidget;

// The common base of the program's reports. It owns one banded report with
// the page footer every report shares: "Strona ostatnia" at the left and the
// emission note naming the program at the right, both on the last page only
// and never in an export. A derived report adds its bands to Report() in its
// constructor, sets the three footer switches and fills its rows in
// ReportNeedData; the views call PreviewReport and PrintReport.
//
// Every preview or print is a fresh run over the current contents of the
// stores, preceded by a preparation pass that counts the pages (PageCount),
// which the preview's progress bar relies on.
class TPrn_Gen
{
public:
    // Where reports print (printer or PDF file, copies, pages). No value: the
    // system has no printer.
    using PrinterLookup = std::function<std::optional<ReportPrinterSettings>()>;

    // Design of the base report: A4 portrait, margins 20 mm top and bottom,
    // 25 mm left, 20 mm right; Arial 13 design pixels; page header on the first
    // page and footer on the last; prints even without rows; one copy of all
    // pages. `title` becomes the engine's report title.
    explicit TPrn_Gen(const QString &title);
    virtual ~TPrn_Gen();
    TPrn_Gen(const TPrn_Gen &) = delete;
    TPrn_Gen &operator=(const TPrn_Gen &) = delete;

    BandedReport &Report() { return *m_report; }
    const BandedReport &Report() const { return *m_report; }
    // The page footer band (2.65 mm, printable width) and its two labels.
    ReportBand &BandPageFooter() { return *m_bandPageFooter; }
    ReportLabel &Lab_PgLast();
    ReportLabel &Lab_Vemra();

    const QString &Title() const { return m_title; }
    // Pages found by the last preparation pass; 0 before the first.
    int PageCount() const { return m_pageCount; }
    // The page whose footer is being printed (1 for the first); the page being
    // filled until its footer is placed.
    int FooterPage() const { return m_footerPage; }

    bool ShowLastPageMark() const { return m_showLastPageMark; }
    bool ShowEmissionOnEveryPage() const { return m_showEmissionOnEveryPage; }
    bool ShowEmissionOnLastPage() const { return m_showEmissionOnLastPage; }

    // Runs the report and hands its pages to the preview window, which follows
    // the generation page by page. Needs no printer. Returns false (after the
    // error box) when the run could not start.
    bool PreviewReport();
    // Prints the report on the selected printer without a dialog. Returns true
    // when the print system took the job (a short note in the window says
    // so); false when there is no printer to print on (after saying why, see
    // SelectedPrinter), or the run or the print system failed or refused the
    // job (after the error box with the reason).
    bool PrintReport();
    // The same after the print dialog (printer, copies, pages), which starts
    // at the selected printer; the printer chosen there becomes the program's
    // selected printer for the rest of the run. False also when cancelled.
    bool PrintReportWithDialog(QWidget *parent = nullptr);

    // The name of the report's job in the print queue: what was printed (the
    // report, its period and charge); the title unless a report says more.
    virtual QString JobName() const { return m_title; }
    // "Kartoteka miesięczna – marzec 2025, czynsze": what was printed, its
    // period (the month of year/month, or the year alone for month 0) and its
    // charge (left out when empty; double quotes dropped).
    static QString JobNameFor(const QString &what, int year, int month, const QString &charge);

    // The printer currently selected in the program: the one chosen in the
    // print dialog during this run, else the system's default printer. None,
    // after a message saying why, when the system has no printer, has printers
    // but no default one, or its print service does not answer.
    static std::optional<ReportPrinterSettings> SelectedPrinter();
    // Replaces how the selected printer is found (tests: a "printer" that writes
    // a PDF file, or none); a null lookup restores the system's.
    static void SetPrinterLookup(PrinterLookup lookup);
    // The printer chosen in the print dialog; empty: none chosen yet.
    static QString ChosenPrinter();
    static void SetChosenPrinter(const QString &printerName);

    // Asks for printer, copies and page range (pages 1..pageCount), starting
    // from `settings`; true with the answer in `settings`, false when
    // cancelled. A scripted run (DOMVEL_NONINTERACTIVE) takes the offered
    // settings without showing the dialog.
    using PrintDialogRunner = std::function<bool(QWidget *parent, ReportPrinterSettings &settings, int pageCount)>;
    static bool RunPrintDialog(QWidget *parent, ReportPrinterSettings &settings, int pageCount);
    // Replaces the dialog (tests); null restores the program's.
    static void SetPrintDialog(PrintDialogRunner runner);

    // The printer the print dialog starts at: the selected one, none chosen
    // when printers exist but none is the default; none after telling why.
    static std::optional<ReportPrinterSettings> PrinterForDialog();

    // Prints finished pages (the preview's) with the given settings and tells
    // the outcome as PrintReport does.
    static bool PrintPages(const PageStore &pages, const ReportPrinterSettings &settings);

protected:
    void SetShowLastPageMark(bool on) { m_showLastPageMark = on; }
    void SetShowEmissionOnEveryPage(bool on) { m_showEmissionOnEveryPage = on; }
    void SetShowEmissionOnLastPage(bool on) { m_showEmissionOnLastPage = on; }
    // The footer of the account reports: both marks on the last page only,
    // under a rule across the footer's width. Call after the page setup.
    void UseLastPageFooterWithRule();

    // At the start of every run, the preparation pass and exports included:
    // switches the footer marks off for the run. A derived report calls this
    // one first, then resets its row counters.
    virtual void ReportBeforePrint();
    // One call per detail row: fill the detail band and answer true, or answer
    // false when there are no more rows. The base supplies none.
    virtual bool ReportNeedData();
    // Receives the page store of a preview run: shows it in the preview window,
    // with the report's table for spreadsheets.
    virtual void ReportPreview(const std::shared_ptr<PageStore> &pages);

public:
    // The report's rows for a spreadsheet (the preview saves them as CSV); none
    // for a report without a table. Read from the same figures the report prints.
    virtual std::optional<CsvTable> SpreadsheetTable() const { return std::nullopt; }

private:
    enum class ExecuteMode { Preview, Print };

    // `printer`: where and how print mode prints.
    bool Execute(ExecuteMode mode, const ReportPrinterSettings &printer);
    void BandPageFooterBeforePrint();
    void BandPageFooterAfterPrint();

    std::unique_ptr<BandedReport> m_report;
    ReportBand *m_bandPageFooter = nullptr;
    QString m_title;
    int m_pageCount = 0;
    int m_footerPage = 0;
    bool m_showLastPageMark = false;
    bool m_showEmissionOnEveryPage = false;
    bool m_showEmissionOnLastPage = false;
};
