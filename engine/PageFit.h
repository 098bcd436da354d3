#pragma once

#include <QMarginsF>
#include <QRectF>
#include <QSizeF>
#include <QTransform>

struct ReportPage;

// Where a page lands on a printer that cannot print near the paper's edges.
// All in engine units (hundredths of a millimetre, origin at the paper's top
// left corner). When the content keeps at least the printer's minimum margin
// on every side, the page prints as it is (identity). Otherwise the whole page
// is scaled by one factor into the printable rectangle (the paper less the
// minimum margins) and centred in it, so no line is lost and none is
// distorted. An empty content, or margins that leave no printable rectangle,
// give the identity.
QTransform pageFitTransform(const QSizeF &page, const QRectF &content, const QMarginsF &minimumMargins);

// The extent of a page's rectangles, lines and texts; empty for a blank page.
QRectF pageContentRect(const ReportPage &page);
