#include "engine_widgets/ReportPrinter.h"
#include "engine/PagePainter.h"

#include "common/Cursors.h"
#include "engine/BandedReport.h"
#include "engine/PageStore.h"
#include "engine/ReportEngineError.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QPrinter>
#include <QTimer>

#include <atomic>
#include <exception>
#include <mutex>
#include <optional>
#include <thread>

using namespace std::chrono_literals;

namespace {

std::atomic<qint64> gTimeoutMs{8000};

// The answer of a call that runs on a thread of its own. The thread keeps the
// state alive, so a call that outlives its bound ends harmlessly later.
template<typename T>
struct BackgroundCall
{
    std::mutex mutex;
    std::optional<T> value;
    std::exception_ptr error;
    std::atomic<bool> done{false};
};

// Runs call off the GUI thread and waits for it at most timeout(), with the
// wait cursor; the event loop keeps painting, user input waits.
template<typename T, typename Call>
T callBounded(Call call)
{
    auto state = std::make_shared<BackgroundCall<T>>();
    std::thread([state, call = std::move(call)]() mutable {
        try {
            T value = call();
            const std::lock_guard lock(state->mutex);
            state->value = std::move(value);
        } catch (...) {
            const std::lock_guard lock(state->mutex);
            state->error = std::current_exception();
        }
        state->done = true;
    }).detach();

    const TWaitCursor wait;
    const QDeadlineTimer deadline(ReportPrinter::timeout());
    if (!state->done) {
        QEventLoop loop;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            if (state->done || deadline.hasExpired())
                loop.quit();
        });
        poll.start(10ms);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    if (!state->done)
        throw ReportEngineError::number(ReportEngineError::Kind::PrintSystemNotAnswering,
                                        (ReportPrinter::timeout().count() + 999) / 1000);
    const std::lock_guard lock(state->mutex);
    if (state->error)
        std::rethrow_exception(state->error);
    return std::move(*state->value);
}

// A copy of the pages the print job owns: the shown store may be cleared or
// refilled while the job is being painted.
std::shared_ptr<const PageStore> snapshot(const PageStore &pages)
{
    auto copy = std::make_shared<PageStore>();
    copy->replaceContent({pages.title(), pages.fonts(), pages.pages()});
    copy->setPrinterSettings(pages.printerSettings());
    return copy;
}

PrintReceipt printToPdfFile(const PageStore &pages, const ReportPrinterSettings &settings)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(settings.outputFileName);
    printer.setDocName(settings.jobName.isEmpty() ? pages.title() : settings.jobName);
    printer.setCopyCount(std::max(1, settings.copies));
    printer.setFullPage(true);
    PagePainter(pages).print(printer, settings.firstPage, settings.lastPage);
    return {};
}

} // namespace

PrintReceipt ReportPrinter::print(const PageStore &pages, const ReportPrinterSettings &settings)
{
    if (!settings.outputFileName.isEmpty())
        return printToPdfFile(pages, settings);
    if (pages.pageCount() == 0)
        throw ReportEngineError(ReportEngineError::Kind::NoPages);

    const std::shared_ptr<PrintService> service = PrintService::current();
    QString printerName = settings.printerName;
    if (printerName.isEmpty()) {
        const PrinterDirectory directory = printers();
        if (directory.names.isEmpty())
            throw ReportEngineError(ReportEngineError::Kind::NoPrinter);
        // Never some other printer in the list: a tenant's account could land
        // on a fax or another office's printer.
        if (directory.defaultName.isEmpty())
            throw ReportEngineError(ReportEngineError::Kind::NoDefaultPrinter);
        printerName = directory.defaultName;
    }
    PrintJob job;
    job.printerName = printerName;
    job.jobName = settings.jobName.isEmpty() ? pages.title() : settings.jobName;
    job.pages = snapshot(pages);
    job.firstPage = settings.firstPage;
    job.lastPage = settings.lastPage;
    job.copies = settings.copies;
    const PrintSubmission answer = callBounded<PrintSubmission>([service, job] { return service->submit(job); });
    switch (answer.outcome) {
    case PrintSubmission::Outcome::Queued: return {printerName, answer.jobId};
    case PrintSubmission::Outcome::UnknownPrinter:
        throw ReportEngineError::named(ReportEngineError::Kind::PrinterUnavailable, printerName);
    case PrintSubmission::Outcome::Refused: break;
    }
    ReportEngineError::Details details;
    details.name = printerName;
    details.reason = answer.reason;
    throw ReportEngineError(ReportEngineError::Kind::PrintRefused, details);
}

PrintReceipt ReportPrinter::print(const PageStore &pages)
{
    return print(pages, pages.printerSettings());
}

PrintReceipt ReportPrinter::printReport(BandedReport &report)
{
    const auto pages = report.generate();
    return print(*pages, report.printerSettings());
}

PrinterDirectory ReportPrinter::printers()
{
    const std::shared_ptr<PrintService> service = PrintService::current();
    return callBounded<PrinterDirectory>([service] { return service->printers(); });
}

std::chrono::milliseconds ReportPrinter::timeout()
{
    return std::chrono::milliseconds(gTimeoutMs.load());
}

void ReportPrinter::setTimeout(std::chrono::milliseconds bound)
{
    gTimeoutMs = bound.count();
}
