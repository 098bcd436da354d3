#pragma once

#include <QMarginsF>
#include <QString>
#include <QStringList>

#include <memory>

class PageStore;

// The printers the system offers.
struct PrinterDirectory
{
    QStringList names;
    QString defaultName; // empty: none of them is the default
};

// One print job: the pages (a copy the job owns, so that it can be painted on
// any thread), their range (1-based, 0 = first/last), copies and the name the
// job has in the system's queue.
struct PrintJob
{
    QString printerName;
    QString jobName;
    std::shared_ptr<const PageStore> pages;
    int firstPage = 0;
    int lastPage = 0;
    int copies = 1;
};

// What the system answered to a job: a job id, or a refusal with its reason.
struct PrintSubmission
{
    enum class Outcome {
        Queued,
        UnknownPrinter, // the system has no printer of that name
        Refused, // the printer does not take jobs now, or the system refused this one
    };
    Outcome outcome = Outcome::Refused;
    int jobId = 0; // Queued: the system's job id (0 where the system gives none)
    QString reason; // the system's own words, as it gives them
};

// The system's print service, behind one seam: the program lists printers and
// submits jobs through it, tests put a fake in its place. Both calls may take
// long (a print server that does not answer): callers run them off the GUI
// thread, and an implementation must allow that and allow calls from several
// threads at once.
class PrintService
{
public:
    virtual ~PrintService() = default;

    virtual PrinterDirectory printers() = 0;
    // Checks that the printer exists and takes jobs, then paints the pages for
    // it (fitted into the area it can print, see pageFitTransform) and submits
    // them. Throws ReportEngineError when the pages cannot be painted.
    virtual PrintSubmission submit(const PrintJob &job) = 0;

    // The service in use: the system's unless one was set.
    static std::shared_ptr<PrintService> current();
    // Replaces the service (tests); null restores the system's.
    static void setCurrent(std::shared_ptr<PrintService> service);
    // The system's own service of this platform.
    static std::shared_ptr<PrintService> system();
};
