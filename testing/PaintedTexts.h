#pragma once

#include <QPaintDevice>
#include <QPaintEngine>
#include <QStringList>
#include <QTextItem>

// A paint device that keeps the texts painted on it, as the painter hands
// them to the device after eliding and layout: what a printer or a window
// would really show. Nothing else is drawn.
class PaintedTexts : public QPaintDevice
{
public:
    explicit PaintedTexts(int dpi = 96) : m_dpi(dpi) { }

    const QStringList &texts() const { return m_engine.texts; }
    bool anyStartsWith(const QString &prefix) const
    {
        for (const QString &t : m_engine.texts) {
            if (t.startsWith(prefix))
                return true;
        }
        return false;
    }

    QPaintEngine *paintEngine() const override { return &m_engine; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
        case PdmHeight: return 100000;
        case PdmWidthMM:
        case PdmHeightMM: return 100000 * 254 / (10 * m_dpi);
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return m_dpi;
        case PdmDepth: return 32;
        case PdmNumColors: return 0x7fffffff;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
        }
        return 0;
    }

private:
    class Engine : public QPaintEngine
    {
    public:
        Engine() : QPaintEngine(QPaintEngine::AllFeatures) { }
        bool begin(QPaintDevice *) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState &) override { }
        // Shapes are dropped (the base versions turn one kind into another).
        using QPaintEngine::drawEllipse;
        using QPaintEngine::drawLines;
        using QPaintEngine::drawPolygon;
        using QPaintEngine::drawRects;
        void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override { }
        void drawImage(const QRectF &, const QImage &, const QRectF &, Qt::ImageConversionFlags) override { }
        void drawPolygon(const QPointF *, int, PolygonDrawMode) override { }
        void drawLines(const QLineF *, int) override { }
        void drawRects(const QRectF *, int) override { }
        void drawEllipse(const QRectF &) override { }
        void drawPath(const QPainterPath &) override { }
        void drawTextItem(const QPointF &, const QTextItem &item) override { texts.append(item.text()); }
        Type type() const override { return QPaintEngine::User; }
        QStringList texts;
    };
    mutable Engine m_engine;
    int m_dpi;
};
