#pragma once

#include "engine/PrintService.h"
#include "engine/ReportPrinterSettings.h"

#include <chrono>

class BandedReport;
class PageStore;

// What a print came to: the printer and the job id the print system gave (0
// for a PDF file, or where the system gives none).
struct PrintReceipt
{
    QString printerName;
    int jobId = 0;
};

// Sends pages to a printer of the system, without a dialog: the named printer
// (the default one when no name is given), or a PDF file when the settings
// name an output file. Copies and page range come from the settings. The
// print service (PrintService::current) is asked off the GUI thread, under
// the wait cursor, while the window goes on painting; it has a bound of
// timeout() to answer. Throws ReportEngineError: NoPrinter, NoDefaultPrinter,
// PrinterUnavailable (no printer of that name), PrintRefused (with the
// system's reason), PrintSystemNotAnswering, or a painting error.
class ReportPrinter
{
public:
    static PrintReceipt print(const PageStore &pages, const ReportPrinterSettings &settings);
    // With the settings the pages were generated with.
    static PrintReceipt print(const PageStore &pages);
    // Runs the report and prints it with the report's printer settings.
    static PrintReceipt printReport(BandedReport &report);

    // The system's printers, asked as print() asks. Throws
    // PrintSystemNotAnswering when the bound passes.
    static PrinterDirectory printers();

    // How long the print system has to answer one question; 8 s by default.
    static std::chrono::milliseconds timeout();
    static void setTimeout(std::chrono::milliseconds bound);
};
