// The characters of a text in the order a reader sees them from left to right, as Qt lays the text
// out. Directional formatting characters (marks, embeddings, isolates) have no glyph and are left out.
// Also what a widget shows: its texts as its painting places them, and its pixels on the screen.
#pragma once

#include <QFont>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QImage>
#include <QPaintEngine>
#include <QPixmap>
#include <QScreen>
#include <QString>
#include <QTextItem>
#include <QTextLayout>
#include <QTextOption>
#include <QWidget>

#include <algorithm>
#include <utility>
#include <vector>

namespace ui::testing {

inline bool isDirectionalFormat(char16_t c) {
    return (c >= 0x200E && c <= 0x200F) || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

// The characters of `text` as `line` (laid out from that text) places them.
inline QString visualLeftToRight(const QTextLine& line, const QString& text) {
    // Each character is placed where its first glyph is drawn.
    std::vector<std::pair<double, QChar>> placed;
    for (int i = 0; i < text.size(); ++i) {
        if (isDirectionalFormat(text[i].unicode()))
            continue;
        const QList<QGlyphRun> runs = line.glyphRuns(i, 1);
        if (runs.isEmpty() || runs.first().positions().isEmpty())
            continue;
        placed.emplace_back(runs.first().positions().first().x(), text[i]);
    }
    std::stable_sort(placed.begin(), placed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    QString seen;
    for (const auto& [x, c] : placed)
        seen.append(c);
    return seen;
}

// `text` laid out on one line as a paragraph of `direction`, as list cells and labels draw it.
inline QString visualLeftToRight(const QString& text, Qt::LayoutDirection direction) {
    QTextLayout layout(text, QFont(QStringLiteral("DejaVu Sans")));
    QTextOption option;
    option.setTextDirection(direction);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(100000);
    layout.endLayout();
    return visualLeftToRight(line, text);
}

// A run of text as a painting places it: the start of its baseline on the device and its characters in
// the order they are stored; a right-to-left run shows them turned about.
struct DrawnRun {
    QPointF at;
    QString text;
    bool rightToLeft = false;
};

// A paint device that keeps the runs of text drawn on it and nothing else. A widget rendered on it gets
// a painter that reads each text in the text's own direction, where on the screen the painter starts in
// the program's: the cells of an item view, laid out in their view's direction, come out as the screen
// shows them; for a control's own text compare the screen's pixels (onScreen).
class DrawnText final : public QPaintDevice {
public:
    explicit DrawnText(QSize size) : size_(size) {}
    QPaintEngine* paintEngine() const override { return &engine_; }
    const std::vector<DrawnRun>& runs() const { return engine_.runs; }

protected:
    int metric(PaintDeviceMetric metric) const override {
        switch (metric) {
            case PdmWidth:
                return size_.width();
            case PdmHeight:
                return size_.height();
            case PdmDepth:
                return 32;
            case PdmDevicePixelRatio:
                return 1;
            case PdmDevicePixelRatioScaled:
                return static_cast<int>(devicePixelRatioFScale());
            case PdmDpiX:
            case PdmDpiY:
            case PdmPhysicalDpiX:
            case PdmPhysicalDpiY:
                return 96;
            default:
                return 0;
        }
    }

private:
    struct Engine final : QPaintEngine {
        Engine() : QPaintEngine(AllFeatures) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState& state) override {
            if (state.state() & DirtyTransform)
                transform = state.transform();
        }
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        void drawPath(const QPainterPath&) override {}
        void drawTextItem(const QPointF& at, const QTextItem& item) override {
            runs.push_back(
                {transform.map(at), item.text(), (item.renderFlags() & QTextItem::RightToLeft) != 0});
        }
        Type type() const override { return User; }

        std::vector<DrawnRun> runs;
        QTransform transform;
    };

    QSize size_;
    mutable Engine engine_;
};

// The runs' characters as a reader sees them from left to right (a right-to-left run's turned about,
// each shown as its mirror image, as "(" is drawn as ")"), directional formatting characters left out.
inline QString readLeftToRight(std::vector<DrawnRun> runs) {
    std::stable_sort(runs.begin(), runs.end(),
                     [](const DrawnRun& a, const DrawnRun& b) { return a.at.x() < b.at.x(); });
    QString seen;
    for (const DrawnRun& run : runs) {
        QString text = run.text;
        text.removeIf([](QChar c) { return isDirectionalFormat(c.unicode()); });
        if (run.rightToLeft) {
            std::reverse(text.begin(), text.end());
            for (QChar& c : text)
                c = c.mirroredChar();
        }
        seen += text;
    }
    return seen;
}

// The pixels the screen shows of `widget`, painted anew with everything on it.
inline QImage onScreen(QWidget& widget) {
    for (QWidget* child : widget.findChildren<QWidget*>())
        child->update();
    widget.repaint();
    const QPoint at = widget.mapTo(widget.window(), QPoint(0, 0));
    return QGuiApplication::primaryScreen()
        ->grabWindow(widget.window()->winId(), at.x(), at.y(), widget.width(), widget.height())
        .toImage();
}

}  // namespace ui::testing
