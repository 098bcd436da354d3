#include "reports/PrintNotice.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int kShownMs = 6000;

} // namespace

void ShowPrintNotice(const QString &text, QWidget *window)
{
    if (!window)
        window = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : QApplication::activeWindow();
    if (!window)
        return;
    // One note at a time: a second print replaces the first one's.
    delete window->findChild<QLabel *>(u"PrintNotice"_s, Qt::FindDirectChildrenOnly);
    auto *label = new QLabel(text, window);
    label->setObjectName(u"PrintNotice"_s);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->setStyleSheet(u"QLabel { background: #ffffe1; border: 1px solid #808080; padding: 4px 8px; }"_s);
    label->adjustSize();
    label->move(std::max(0, window->width() - label->width() - 12),
                std::max(0, window->height() - label->height() - 12));
    label->show();
    label->raise();
    QTimer::singleShot(kShownMs, label, &QObject::deleteLater);
}

QString PrintNoticeText(const QString &printerName, int jobId)
{
    if (jobId > 0)
        return u"Wysłano do drukarki „%1” (zadanie %2)."_s.arg(printerName).arg(jobId);
    return u"Wysłano do drukarki „%1”."_s.arg(printerName);
}
