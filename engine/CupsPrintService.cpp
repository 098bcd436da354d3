#include "engine/CupsPrintService.h"

#include "engine/PagePainter.h"
#include "engine/PageStore.h"
#include "engine/ReportEngineError.h"

#include <QBuffer>
#include <QPdfWriter>
#include <QScopeGuard>

#include <cups/cups.h>

namespace {

// The destinations of one look-up, freed with it.
class Destinations
{
public:
    Destinations() : m_count(cupsGetDests2(CUPS_HTTP_DEFAULT, &m_dests)) { }
    ~Destinations() { cupsFreeDests(m_count, m_dests); }
    Destinations(const Destinations &) = delete;
    Destinations &operator=(const Destinations &) = delete;

    int count() const { return m_count; }
    const cups_dest_t &at(int i) const { return m_dests[i]; }

private:
    cups_dest_t *m_dests = nullptr;
    int m_count = 0;
};

QString lastError()
{
    return QString::fromUtf8(cupsLastErrorString());
}

PrintSubmission refused(QString reason)
{
    return {PrintSubmission::Outcome::Refused, 0, std::move(reason)};
}

// The area the printer cannot print on paper of the first page's size, in
// engine units; none when the printer does not say.
QMarginsF minimumMargins(cups_dest_t *dest, const ReportPage &page)
{
    cups_dinfo_t *info = cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest);
    if (!info)
        return {};
    cups_size_t size{};
    // The engine's unit, a hundredth of a millimetre, is also CUPS's.
    const int width = std::min(page.width, page.height);
    const int length = std::max(page.width, page.height);
    const bool found
        = cupsGetDestMediaBySize(CUPS_HTTP_DEFAULT, dest, info, width, length, CUPS_MEDIA_FLAGS_DEFAULT, &size);
    cupsFreeDestInfo(info);
    if (!found)
        return {};
    if (page.width > page.height)
        return QMarginsF(size.top, size.right, size.bottom, size.left);
    return QMarginsF(size.left, size.top, size.right, size.bottom);
}

// What the administrator said when the queue was stopped or set to refuse
// jobs (cupsreject -r); the destination's options do not carry it.
QString stateMessage(const cups_dest_t &dest)
{
    const char *uri = cupsGetOption("printer-uri-supported", dest.num_options, dest.options);
    if (!uri)
        return {};
    ipp_t *request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, "printer-state-message");
    ipp_t *response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
    QString message;
    if (ipp_attribute_t *attribute = ippFindAttribute(response, "printer-state-message", IPP_TAG_TEXT))
        message = QString::fromUtf8(ippGetString(attribute, 0, nullptr)).trimmed();
    ippDelete(response);
    return message;
}

} // namespace

PrinterDirectory CupsPrintService::printers()
{
    PrinterDirectory directory;
    const Destinations dests;
    for (int i = 0; i < dests.count(); ++i) {
        const cups_dest_t &dest = dests.at(i);
        // Instances are option sets of a queue, not printers of their own.
        if (dest.instance)
            continue;
        const QString name = QString::fromUtf8(dest.name);
        directory.names.append(name);
        if (dest.is_default)
            directory.defaultName = name;
    }
    return directory;
}

PrintSubmission CupsPrintService::submit(const PrintJob &job)
{
    const QByteArray name = job.printerName.toUtf8();
    cups_dest_t *dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.constData(), nullptr);
    if (!dest) {
        if (cupsLastError() == IPP_STATUS_OK || cupsLastError() == IPP_STATUS_ERROR_NOT_FOUND)
            return {PrintSubmission::Outcome::UnknownPrinter, 0, lastError()};
        return refused(lastError());
    }
    const auto freeDest = qScopeGuard([dest] { cupsFreeDests(1, dest); });

    // A queue that refuses jobs would otherwise be found out only after the
    // document was painted and sent.
    const char *accepting = cupsGetOption("printer-is-accepting-jobs", dest->num_options, dest->options);
    if (accepting && qstrcmp(accepting, "false") == 0) {
        QString reason = stateMessage(*dest);
        if (reason.isEmpty())
            reason = QStringLiteral("Destination \"%1\" is not accepting jobs.").arg(job.printerName);
        return refused(reason);
    }

    QByteArray document;
    {
        QBuffer buffer(&document);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setResolution(1200);
        writer.setTitle(job.jobName);
        PagePainter painter(*job.pages);
        const QMarginsF margins = job.pages->pageCount() > 0 ? minimumMargins(dest, job.pages->page(0)) : QMarginsF();
        painter.print(writer, job.firstPage, job.lastPage, margins);
    }

    cups_option_t *options = nullptr;
    int optionCount = cupsAddOption("copies", QByteArray::number(std::max(1, job.copies)).constData(), 0, &options);
    const auto freeOptions = qScopeGuard([&] { cupsFreeOptions(optionCount, options); });
    const QByteArray title = job.jobName.toUtf8();
    const int id = cupsCreateJob(CUPS_HTTP_DEFAULT, name.constData(), title.constData(), optionCount, options);
    if (id <= 0)
        return refused(lastError());
    if (cupsStartDocument(CUPS_HTTP_DEFAULT, name.constData(), id, title.constData(), CUPS_FORMAT_PDF, 1)
            != HTTP_STATUS_CONTINUE
        || cupsWriteRequestData(CUPS_HTTP_DEFAULT, document.constData(), size_t(document.size()))
            != HTTP_STATUS_CONTINUE) {
        const QString reason = lastError();
        cupsFinishDocument(CUPS_HTTP_DEFAULT, name.constData());
        cupsCancelJob2(CUPS_HTTP_DEFAULT, name.constData(), id, 0);
        return refused(reason);
    }
    if (cupsFinishDocument(CUPS_HTTP_DEFAULT, name.constData()) != IPP_STATUS_OK)
        return refused(lastError());
    return {PrintSubmission::Outcome::Queued, id, {}};
}

std::shared_ptr<PrintService> PrintService::system()
{
    return std::make_shared<CupsPrintService>();
}
