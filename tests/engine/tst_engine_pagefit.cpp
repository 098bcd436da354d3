#include "engine/PageFit.h"
#include "engine/ReportPage.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// A4 in engine units (hundredths of a millimetre).
constexpr int kA4Width = 21000;
constexpr int kA4Height = 29700;

// The margins CUPS's sample HP drivers give A4 (6.35 mm at the sides, 12.7 mm
// at the top and bottom), and a page whose header and footer lie 11.1 mm from
// the paper's edges, as the month card's do.
const QMarginsF kHpMargins(635, 1270, 635, 1270);
const QRectF kMonthCardContent(2500, 1110, kA4Width - 4500, kA4Height - 2220);

} // namespace

class tst_EnginePageFit : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fitsThePageIntoThePrintableArea_data();
    void fitsThePageIntoThePrintableArea();
    void contentExtent();
};

void tst_EnginePageFit::fitsThePageIntoThePrintableArea_data()
{
    QTest::addColumn<QSizeF>("page");
    QTest::addColumn<QRectF>("content");
    QTest::addColumn<QMarginsF>("margins");
    // Where the paper's top left and bottom right corners land.
    QTest::addColumn<QPointF>("topLeft");
    QTest::addColumn<QPointF>("bottomRight");

    const QSizeF a4(kA4Width, kA4Height);
    const QPointF a4Corner(kA4Width, kA4Height);
    QTest::newRow("content inside the printable area: as it is")
        << a4 << QRectF(2500, 2000, 16500, 25700) << kHpMargins << QPointF(0, 0) << a4Corner;
    QTest::newRow("content exactly on the printer's margins: as it is")
        << a4 << QRectF(635, 1270, kA4Width - 1270, kA4Height - 2540) << kHpMargins << QPointF(0, 0) << a4Corner;
    QTest::newRow("a PDF writer: no margins") << a4 << kMonthCardContent << QMarginsF() << QPointF(0, 0) << a4Corner;
    QTest::newRow("blank page") << a4 << QRectF() << kHpMargins << QPointF(0, 0) << a4Corner;
    QTest::newRow("margins that leave no paper")
        << a4 << kMonthCardContent << QMarginsF(11000, 0, 11000, 0) << QPointF(0, 0) << a4Corner;

    // Scale 27160 / 29700 (the height binds), centred across: 19204.0 wide.
    const qreal hp = 27160.0 / 29700.0;
    const qreal hpLeft = 635 + (19730 - kA4Width * hp) / 2;
    QTest::newRow("sample HP driver, header and footer at 11.1 mm")
        << a4 << kMonthCardContent << kHpMargins << QPointF(hpLeft, 1270)
        << QPointF(hpLeft + kA4Width * hp, 1270 + kA4Height * hp);
    QTest::newRow("sample HP driver, only the footer too low")
        << a4 << QRectF(2500, 2000, 16500, kA4Height - 2000 - 1110) << kHpMargins << QPointF(hpLeft, 1270)
        << QPointF(hpLeft + kA4Width * hp, 1270 + kA4Height * hp);

    // Only the left side cannot be printed: the width binds, centred down.
    const qreal left = 20000.0 / 21000.0;
    const qreal top = (kA4Height - kA4Height * left) / 2;
    QTest::newRow("wide left margin") << a4 << QRectF(500, 2000, 18000, 25000) << QMarginsF(1000, 0, 0, 0)
                                      << QPointF(1000, top) << QPointF(kA4Width, top + kA4Height * left);

    // A landscape page with the HP margins turned with the paper.
    const QSizeF landscape(kA4Height, kA4Width);
    const qreal turned = (kA4Height - 2540.0) / kA4Height;
    const qreal turnedTop = 635 + (kA4Width - 1270 - kA4Width * turned) / 2;
    QTest::newRow("landscape, sample HP driver")
        << landscape << QRectF(1000, 1000, 27700, 19000) << QMarginsF(1270, 635, 1270, 635) << QPointF(1270, turnedTop)
        << QPointF(1270 + kA4Height * turned, turnedTop + kA4Width * turned);
}

void tst_EnginePageFit::fitsThePageIntoThePrintableArea()
{
    QFETCH(QSizeF, page);
    QFETCH(QRectF, content);
    QFETCH(QMarginsF, margins);
    QFETCH(QPointF, topLeft);
    QFETCH(QPointF, bottomRight);

    const QTransform fit = pageFitTransform(page, content, margins);
    const auto near
        = [](QPointF a, QPointF b) { return std::abs(a.x() - b.x()) < 0.5 && std::abs(a.y() - b.y()) < 0.5; };
    const QPointF mappedTopLeft = fit.map(QPointF(0, 0));
    const QPointF mappedBottomRight = fit.map(QPointF(page.width(), page.height()));
    QVERIFY2(near(mappedTopLeft, topLeft),
             qPrintable(u"top left at %1, %2"_s.arg(mappedTopLeft.x()).arg(mappedTopLeft.y())));
    QVERIFY2(near(mappedBottomRight, bottomRight),
             qPrintable(u"bottom right at %1, %2"_s.arg(mappedBottomRight.x()).arg(mappedBottomRight.y())));
    QVERIFY2(qFuzzyCompare(fit.m11(), fit.m22()) && fit.m12() == 0 && fit.m21() == 0, "one uniform scale");
    if (!content.isEmpty() && !fit.isIdentity()) {
        const QRectF printable = QRectF(QPointF(0, 0), page).marginsRemoved(margins).adjusted(-0.5, -0.5, 0.5, 0.5);
        QVERIFY2(printable.contains(fit.mapRect(content)), "the content lies where the printer prints");
    }
}

void tst_EnginePageFit::contentExtent()
{
    ReportPage page;
    page.width = kA4Width;
    page.height = kA4Height;
    QCOMPARE(pageContentRect(page), QRectF());

    page.rects.push_back({2000, 3000, 1000, 500});
    page.lines.push_back({1500, 26000, 19000, 26000, 0xFF000000, 20});
    PageText cut;
    cut.x = 1800;
    cut.y = 1110;
    cut.width = 30000; // wider than its box, which ends at 18000
    cut.height = 400;
    cut.text = u"Kartoteka"_s;
    cut.clipLeft = 1800;
    cut.clipWidth = 16200;
    page.texts.push_back(cut);
    // A line reaches half its pen past its ends too (a conservative extent).
    QCOMPARE(pageContentRect(page), QRectF(QPointF(1490, 1110), QPointF(19010, 26010)));
}

QTEST_APPLESS_MAIN(tst_EnginePageFit)

#include "tst_engine_pagefit.moc"
