#include "engine/PageFit.h"

#include "engine/ReportPage.h"

#include <algorithm>

QTransform pageFitTransform(const QSizeF &page, const QRectF &content, const QMarginsF &minimumMargins)
{
    if (content.isEmpty() || page.isEmpty())
        return {};
    const QRectF printable = QRectF(QPointF(0, 0), page).marginsRemoved(minimumMargins);
    if (printable.width() <= 0 || printable.height() <= 0)
        return {};
    if (printable.contains(content))
        return {};
    const qreal scale = std::min(printable.width() / page.width(), printable.height() / page.height());
    const QPointF origin = printable.center() - QPointF(page.width(), page.height()) * scale / 2;
    return QTransform::fromTranslate(origin.x(), origin.y()).scale(scale, scale);
}

QRectF pageContentRect(const ReportPage &page)
{
    QRectF extent;
    const auto add = [&extent](const QRectF &r) { extent = extent.isNull() ? r : extent.united(r); };
    for (const PageRect &r : page.rects)
        add(QRectF(r.x, r.y, r.width, r.height).normalized());
    for (const PageLine &l : page.lines) {
        // A line along an axis has no area; give it its pen's width.
        const qreal pen = std::max(1, l.penWidth) / 2.0;
        add(QRectF(QPointF(l.x1, l.y1), QPointF(l.x2, l.y2)).normalized().adjusted(-pen, -pen, pen, pen));
    }
    for (const PageText &t : page.texts) {
        QRectF r = QRectF(t.x, t.y, t.width, t.height).normalized();
        // A cut text prints no further than its box.
        if (t.clipWidth > 0)
            r = r.intersected(QRectF(t.clipLeft, r.top(), t.clipWidth, r.height()));
        if (!r.isEmpty())
            add(r);
    }
    return extent;
}
