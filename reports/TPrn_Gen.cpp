#include "reports/TPrn_Gen.h"

#include "account/DisplayTexts.h"
#include "common/Errors.h"
#include "common/Messages.h"
#include "engine/BandedReport.h"
#include "engine/PageStore.h"
#include "engine/ReportBand.h"
#include "engine/ReportEngineError.h"
#include "engine_widgets/ReportPrinter.h"
#include "reports/PrintNotice.h"
#include "reports/ReportErrorText.h"
#include "reports/TPrn_Preview.h"

#include <QPrintDialog>
#include <QPrinter>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString kLabPgLast = u"Lab_PgLast"_s;
const QString kLabVemra = u"Lab_Vemra"_s;

TPrn_Gen::PrinterLookup &PrinterLookupOverride()
{
    static TPrn_Gen::PrinterLookup lookup;
    return lookup;
}

QString &ChosenPrinterName()
{
    static QString name;
    return name;
}

TPrn_Gen::PrintDialogRunner &PrintDialogOverride()
{
    static TPrn_Gen::PrintDialogRunner runner;
    return runner;
}

// The system's printers, or none after telling why: no printer, or a print
// service that does not answer.
std::optional<PrinterDirectory> SystemPrinters()
{
    try {
        PrinterDirectory directory = ReportPrinter::printers();
        if (directory.names.isEmpty()) {
            ShowNoPrinterMessage();
            return std::nullopt;
        }
        return directory;
    } catch (...) {
        ShowErrorDisplay(WordedReportError(std::current_exception()));
        return std::nullopt;
    }
}

bool ShowPrintDialog(QWidget *parent, ReportPrinterSettings &settings, int pageCount)
{
    QPrinter printer(QPrinter::HighResolution);
    if (!settings.printerName.isEmpty())
        printer.setPrinterName(settings.printerName);
    printer.setCopyCount(std::max(1, settings.copies));
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(u"Drukowanie"_s);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    dialog.setMinMax(1, std::max(1, pageCount));
    if (dialog.exec() != QDialog::Accepted)
        return false;
    const bool toFile = printer.outputFormat() == QPrinter::PdfFormat;
    settings.printerName = toFile ? QString() : printer.printerName();
    settings.outputFileName = toFile ? printer.outputFileName() : QString();
    settings.copies = std::max(1, printer.copyCount());
    const bool range = printer.printRange() == QPrinter::PageRange;
    settings.firstPage = range ? printer.fromPage() : 0;
    settings.lastPage = range ? printer.toPage() : 0;
    return true;
}

} // namespace

TPrn_Gen::TPrn_Gen(const QString &title) : m_report(std::make_unique<BandedReport>()), m_title(title)
{
    BandedReport &report = *m_report;
    report.pageSetup().setA4();
    report.pageSetup().setOrientation(ReportPageSetup::Orientation::Portrait);
    report.pageSetup().setMarginsTenths(200, 200, 250, 200);
    report.setFont(ReportFont::fromDesignPixels(u"Arial"_s, 13));
    report.setTitle(m_title);
    report.setPageHeaderOnFirstPage(true);
    report.setPageFooterOnLastPage(true);
    report.setPrintIfEmpty(true);
    report.setOnError([](std::exception_ptr error) { ShowErrorDisplay(WordedReportError(error)); });
    report.printerSettings() = ReportPrinterSettings{};

    ReportBand &footer = report.addBand(BandKind::PageFooter, u"BandPageFooter"_s, 2.65);
    footer.setBackgroundColor(Qt::white);
    const ReportFont markFont(u"Arial"_s, 4, true);
    footer.addLabel(kLabPgLast, 0, 0)
        .setCaption(u"Strona ostatnia"_s)
        .setFont(markFont)
        .setAlignment(TextAlignment::Left)
        .setAutoSize(true)
        .setWordWrap(true)
        .setTransparent(true)
        .setEnabled(false);
    // Text-sized and right-aligned: the label keeps its right edge at the
    // band's right edge whatever its text.
    footer.addLabel(kLabVemra, 0, 0)
        .setCaption(u"Wyemitowano z programu: "_s + ApplicationTitle())
        .setFont(markFont)
        .setAlignment(TextAlignment::Right)
        .setAutoSize(true)
        .setWordWrap(true)
        .setTransparent(true)
        .setEnabled(false)
        .setWidth(footer.width());
    footer.setOnBeforePrint([this](ReportBand &, bool &) { BandPageFooterBeforePrint(); });
    footer.setOnAfterPrint([this](ReportBand &) { BandPageFooterAfterPrint(); });
    m_bandPageFooter = &footer;

    report.setOnBeforePrint([this] { ReportBeforePrint(); });
    report.setOnNeedData([this] { return ReportNeedData(); });
    report.setOnPreview([this](const std::shared_ptr<PageStore> &pages) { ReportPreview(pages); });
}

TPrn_Gen::~TPrn_Gen() = default;

ReportLabel &TPrn_Gen::Lab_PgLast()
{
    return m_bandPageFooter->label(kLabPgLast);
}

ReportLabel &TPrn_Gen::Lab_Vemra()
{
    return m_bandPageFooter->label(kLabVemra);
}

std::optional<ReportPrinterSettings> TPrn_Gen::SelectedPrinter()
{
    if (const PrinterLookup &lookup = PrinterLookupOverride()) {
        std::optional<ReportPrinterSettings> printer = lookup();
        if (!printer)
            ShowNoPrinterMessage();
        return printer;
    }
    if (!ChosenPrinterName().isEmpty()) {
        ReportPrinterSettings printer;
        printer.printerName = ChosenPrinterName();
        return printer;
    }
    const std::optional<PrinterDirectory> directory = SystemPrinters();
    if (!directory)
        return std::nullopt;
    // Never the first of the list instead: that can be a fax, a file queue or
    // another office's printer.
    if (directory->defaultName.isEmpty()) {
        ShowErrorDisplay(
            WordedReportError(std::make_exception_ptr(ReportEngineError(ReportEngineError::Kind::NoDefaultPrinter))));
        return std::nullopt;
    }
    ReportPrinterSettings printer;
    printer.printerName = directory->defaultName;
    return printer;
}

std::optional<ReportPrinterSettings> TPrn_Gen::PrinterForDialog()
{
    if (PrinterLookupOverride() || !ChosenPrinterName().isEmpty())
        return SelectedPrinter();
    // With printers but no default one the dialog is where to choose one.
    const std::optional<PrinterDirectory> directory = SystemPrinters();
    if (!directory)
        return std::nullopt;
    ReportPrinterSettings printer;
    printer.printerName = directory->defaultName;
    return printer;
}

void TPrn_Gen::SetPrinterLookup(PrinterLookup lookup)
{
    PrinterLookupOverride() = std::move(lookup);
}

QString TPrn_Gen::ChosenPrinter()
{
    return ChosenPrinterName();
}

void TPrn_Gen::SetChosenPrinter(const QString &printerName)
{
    ChosenPrinterName() = printerName;
}

bool TPrn_Gen::RunPrintDialog(QWidget *parent, ReportPrinterSettings &settings, int pageCount)
{
    if (const PrintDialogRunner &runner = PrintDialogOverride())
        return runner(parent, settings, pageCount);
    if (NonInteractiveRequested())
        return true;
    return ShowPrintDialog(parent, settings, pageCount);
}

void TPrn_Gen::SetPrintDialog(PrintDialogRunner runner)
{
    PrintDialogOverride() = std::move(runner);
}

bool TPrn_Gen::PrintPages(const PageStore &pages, const ReportPrinterSettings &settings)
{
    try {
        const PrintReceipt receipt = ReportPrinter::print(pages, settings);
        if (!receipt.printerName.isEmpty())
            ShowPrintNotice(PrintNoticeText(receipt.printerName, receipt.jobId));
        return true;
    } catch (...) {
        ShowErrorDisplay(WordedReportError(std::current_exception()));
        return false;
    }
}

QString TPrn_Gen::JobNameFor(const QString &what, int year, int month, const QString &charge)
{
    QString name = what + u" – "_s + (month >= 1 && month <= 12 ? MonthYearText(year, month) : QString::number(year));
    QString chargeText = charge;
    chargeText.remove(u'"');
    if (!chargeText.isEmpty())
        name += u", "_s + chargeText;
    return name;
}

bool TPrn_Gen::PreviewReport()
{
    return Execute(ExecuteMode::Preview, {});
}

bool TPrn_Gen::PrintReport()
{
    const std::optional<ReportPrinterSettings> printer = SelectedPrinter();
    if (!printer)
        return false;
    return Execute(ExecuteMode::Print, *printer);
}

bool TPrn_Gen::PrintReportWithDialog(QWidget *parent)
{
    std::optional<ReportPrinterSettings> printer = PrinterForDialog();
    if (!printer)
        return false;
    try {
        m_pageCount = m_report->prepare();
    } catch (...) {
        ShowErrorDisplay(WordedReportError(std::current_exception()));
        return false;
    }
    if (!RunPrintDialog(parent, *printer, m_pageCount))
        return false;
    if (!printer->printerName.isEmpty())
        SetChosenPrinter(printer->printerName);
    return Execute(ExecuteMode::Print, *printer);
}

bool TPrn_Gen::Execute(ExecuteMode mode, const ReportPrinterSettings &printer)
{
    try {
        // The preview's pages keep the job's name for a print from there.
        ReportPrinterSettings &settings = m_report->printerSettings();
        settings = mode == ExecuteMode::Print ? printer : ReportPrinterSettings{};
        settings.copies = std::max(1, settings.copies);
        settings.jobName = JobName();
        m_pageCount = m_report->prepare();
        if (mode == ExecuteMode::Preview) {
            m_report->preview();
            return true;
        }
        const PrintReceipt receipt = ReportPrinter::printReport(*m_report);
        if (!receipt.printerName.isEmpty())
            ShowPrintNotice(PrintNoticeText(receipt.printerName, receipt.jobId));
        return true;
    } catch (...) {
        ShowErrorDisplay(WordedReportError(std::current_exception()));
        return false;
    }
}

void TPrn_Gen::ReportBeforePrint()
{
    // The printer is looked up once, when printing starts: listing the system's
    // printers can be slow, and a preview or an export needs none.
    Lab_PgLast().setEnabled(false);
    Lab_Vemra().setEnabled(!m_report->isExporting() && m_showEmissionOnEveryPage);
    m_footerPage = 1;
}

bool TPrn_Gen::ReportNeedData()
{
    return false;
}

void TPrn_Gen::ReportPreview(const std::shared_ptr<PageStore> &pages)
{
    TPrn_Preview *preview = Prn_Preview();
    if (!preview)
        throw AppError(u"Okno podglądu wydruku nie jest dostępne."_s);
    preview->SetSpreadsheetTable(SpreadsheetTable());
    preview->ShowPageStore(pages);
}

void TPrn_Gen::BandPageFooterBeforePrint()
{
    // The engine knows the last page during the run itself, so the marks never
    // depend on a page count from an earlier run.
    if (m_report->isLastPage() && !m_report->isExporting()) {
        Lab_PgLast().setEnabled(m_showLastPageMark);
        Lab_Vemra().setEnabled(m_showEmissionOnLastPage);
    }
}

void TPrn_Gen::BandPageFooterAfterPrint()
{
    ++m_footerPage;
}

void TPrn_Gen::UseLastPageFooterWithRule()
{
    SetShowLastPageMark(true);
    SetShowEmissionOnEveryPage(false);
    SetShowEmissionOnLastPage(true);
    ReportBand &footer = BandPageFooter();
    footer.addHorizontalLine(QStringLiteral("Line_PageFooter"), 0, 0, 0).setWidth(footer.width());
}
