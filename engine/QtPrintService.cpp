#include "engine/QtPrintService.h"

#include "engine/PagePainter.h"
#include "engine/PageStore.h"
#include "engine/ReportUnits.h"

#include <QPrinter>
#include <QPrinterInfo>

PrinterDirectory QtPrintService::printers()
{
    return {QPrinterInfo::availablePrinterNames(), QPrinterInfo::defaultPrinterName()};
}

PrintSubmission QtPrintService::submit(const PrintJob &job)
{
    const QPrinterInfo info = QPrinterInfo::printerInfo(job.printerName);
    if (info.isNull())
        return {PrintSubmission::Outcome::UnknownPrinter, 0, {}};
    QPrinter printer(info, QPrinter::HighResolution);
    if (!printer.isValid())
        return {PrintSubmission::Outcome::Refused, 0, {}};
    printer.setDocName(job.jobName);
    printer.setCopyCount(std::max(1, job.copies));
    printer.setFullPage(true);
    const QMarginsF mm = printer.pageLayout().minimumMargins();
    PagePainter(*job.pages).print(printer, job.firstPage, job.lastPage, mm * ReportUnits::PerMillimetre);
    return {PrintSubmission::Outcome::Queued, 0, {}};
}

std::shared_ptr<PrintService> PrintService::system()
{
    return std::make_shared<QtPrintService>();
}
