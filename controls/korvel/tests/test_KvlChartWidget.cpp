// The chart widget on an offscreen screen: its canvas shows the chart's surface at the canvas's size,
// hands Qt input to the chart, and its bar runs the chart's commands once.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QVBoxLayout>

#include "KvlTestCharts.h"
#include "korvel/KvlChartWidget.h"
#include "korvel/testing/KvlRecordingExtension.h"
#include "ostbar/OstTool.h"
#include "ostbar/OstToolbarWidget.h"

namespace korvel {
namespace {

using testing::KvlRecordingExtension;
using Log = std::vector<std::string>;

// Builds a mouse event at a canvas-local point, takes its screen position from mapToGlobal, and
// delivers it synchronously, so the widget has handled it by the time send returns. On a release
// no button is held. Otherwise the held set is the event's own button, so a move with
// Qt::LeftButton is a drag and a move with Qt::NoButton is a plain hover.
void send(QWidget* to, QEvent::Type type, QPoint at, Qt::MouseButton button) {
    const Qt::MouseButtons held =
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, QPointF(at), to->mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
    QApplication::sendEvent(to, &event);
}

class KvlChartWidgetTest : public ::testing::Test {
protected:
    // Each test starts from a chart bound to the twentyDays OHLC series, sized 640 by 480 and
    // shown. processEvents lets the layout place the bar and the canvas before any test reads
    // geometry.
    void SetUp() override {
        ASSERT_EQ(KvlRecordingExtension::startTest(), com::S_OK);
        widget = std::make_unique<KvlChartWidget>();
        test::bindOhlc(widget->chart(), test::twentyDays());
        widget->resize(640, 480);
        widget->show();
        QApplication::processEvents();
    }

    std::unique_ptr<KvlChartWidget> widget;
};

TEST_F(KvlChartWidgetTest, CanvasShowsTheChartAtItsOwnSize) {
    QWidget* canvas = widget->canvas();
    const KvlRect client = widget->chart().model().clientRect();
    EXPECT_EQ(client.width(), canvas->width());
    EXPECT_EQ(client.height(), canvas->height());
    EXPECT_LT(canvas->height(), 480) << "the bar sits above the canvas";
    // Both images are converted to RGB32, so the comparison is of pixels, not of whatever formats
    // the grab and the surface use.
    const QImage shown = canvas->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_NE(widget->chart().surface(), nullptr);
    EXPECT_EQ(shown, widget->chart().surface()->image().convertToFormat(QImage::Format_RGB32));

    // Turning the toolbar off through the chart's property hides the widget's bar once the queued
    // events have run.
    widget->chart().put_ToolBar(com::VARIANT_FALSE);
    QApplication::processEvents();
    EXPECT_FALSE(widget->toolBar()->isVisible());
}

// Values written point by point (a study's) are shown by one paint after them; a value written after
// that paint is shown by the next.
TEST_F(KvlChartWidgetTest, ValuesWrittenOneByOneShowAtTheNextPaint) {
    KvlChart& chart = widget->chart();
    QWidget* canvas = widget->canvas();
    const auto shown = [&] { return canvas->grab().toImage().convertToFormat(QImage::Format_RGB32); };
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // Round 0 writes the even points 0 to 18 and round 1 the odd points 1 to 19, ten writes
        // each. The paint count must grow by exactly one per round, so the ten writes are drawn by
        // a single paint, not one paint each.
        const LONG paints = chart.surfacePaintCount();
        const QImage before = shown();
        for (LONG point = round; point < 20; point += 2)
            ASSERT_EQ(chart.put_ValueAt(3, point, 200.0 + point), com::S_OK);  // highs far above
        QApplication::processEvents();
        EXPECT_EQ(chart.surfacePaintCount(), paints + 1);
        // After that paint no invalid region is left, so nothing is waiting for a further paint.
        EXPECT_FALSE(chart.invalidRect());
        EXPECT_NE(shown(), before);
        EXPECT_EQ(shown(), chart.surface()->image().convertToFormat(QImage::Format_RGB32));
    }
}

TEST_F(KvlChartWidgetTest, MouseInputReachesTheCallbackChainInOrder) {
    KvlRecordingExtension::tracking() = true;
    com::ComPtr<com::IUnknown> extension;
    // The extension is added by its registered name, and the chart is switched to the first
    // extension gallery type before any input. The log is cleared only after this set-up, so it
    // holds just the three callbacks below.
    ASSERT_EQ(widget->chart().AddExtension(com::Bstr(u"Korvel.RecordingExtension"), extension.put()),
              com::S_OK);
    ASSERT_EQ(widget->chart().put_ChartType(kFirstExtensionGalleryType), com::S_OK);
    QWidget* canvas = widget->canvas();
    canvas->grab();  // the pending paint
    // copy() gives a separate image, so drawing into the surface during the drag cannot change the
    // reference.
    const QImage before = widget->chart().surface()->image().copy();
    KvlRecordingExtension::log().clear();
    send(canvas, QEvent::MouseButtonPress, {200, 150}, Qt::LeftButton);
    send(canvas, QEvent::MouseMove, {240, 160}, Qt::NoButton);
    send(canvas, QEvent::MouseButtonRelease, {240, 160}, Qt::LeftButton);
    EXPECT_EQ(KvlRecordingExtension::log(),
              (Log{"ButtonDown(200,150)", "MouseMove(240,160)", "ButtonUp(240,160)"}));
    EXPECT_EQ(widget->chart().surface()->image(), before) << "no XOR residue";
    // Any fault the extension recorded while handling the callbacks fails the test.
    EXPECT_EQ(KvlRecordingExtension::faults(), Log{});
}

TEST_F(KvlChartWidgetTest, BarZoomCommandRunsOnceAndADragZooms) {
    QAction* zoom = widget->toolBar()->actionFor(static_cast<SHORT>(kCommandZoom));
    ASSERT_NE(zoom, nullptr);
    // trigger runs the command exactly once through the bar's triggered connection.
    zoom->trigger();
    EXPECT_TRUE(widget->chart().model().zoomMode())
        << "the bar switched the check once, the chart acted on it";
    QWidget* canvas = widget->canvas();
    canvas->grab();
    LONG x0 = 0, x1 = 0, y = 0;
    // The drag runs between the pixels ValueToPixel gives for 3 and 6, on the same row. The move
    // keeps the left button held, so a rubber band must exist before the release.
    widget->chart().ValueToPixel(3, 10, &x0, &y, 0);
    widget->chart().ValueToPixel(6, 10, &x1, &y, 0);
    send(canvas, QEvent::MouseButtonPress, {x0, y}, Qt::LeftButton);
    send(canvas, QEvent::MouseMove, {x1, y}, Qt::LeftButton);
    EXPECT_TRUE(widget->chart().rubberBand().has_value());
    send(canvas, QEvent::MouseButtonRelease, {x1, y}, Qt::LeftButton);
    // The zoomed range reaches half a bar past each end: 3 - 0.5 = 2.5 and 6 + 0.5 = 6.5. Right
    // then shifts it by one bar to 3.5 and 7.5, keeping its width of 4.
    EXPECT_EQ(widget->chart().model().visibleRange(kXAxis), std::make_pair(2.5, 6.5));
    QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    QApplication::sendEvent(canvas, &right);
    EXPECT_EQ(widget->chart().model().visibleRange(kXAxis), std::make_pair(3.5, 7.5));
}

TEST_F(KvlChartWidgetTest, BarsOfExtensionsShowBelowTheChartsOwnWhileTheirStateSaysShown) {
    // The command bar is made here with one command, id 7, placed first in its toolbar container.
    // AddCommandBar then hosts it as a row of the widget.
    auto bar = ostbar::OstCommandBar::create();
    ostbar::OstCommandTable& table = *bar->table();
    table.add(7)->text = u"Studies";
    table.insertAt(ostbar::kToolbarContainer, 0, 7);
    ASSERT_EQ(widget->chart().AddCommandBar(bar.get(), -1, 0), com::S_OK);
    QApplication::processEvents();
    ASSERT_EQ(widget->hostedToolBars().size(), 1u);
    ostbar::OstToolbarWidget* row = widget->hostedToolBars()[0];
    EXPECT_EQ(row->bar(), bar.get());
    ASSERT_NE(row->actionFor(7), nullptr);
    EXPECT_EQ(row->actionFor(7)->text(), "Studies");
    EXPECT_FALSE(row->isVisible()) << "a new bar is hidden";
    // Show(-1) changes the bar's table state, and the row follows it after the queued rebuild.
    bar->Show(-1);
    QApplication::processEvents();
    EXPECT_TRUE(row->isVisible());
    EXPECT_GT(row->y(), widget->toolBar()->y()) << "below the chart's own bar";
    EXPECT_LE(row->geometry().bottom(), widget->canvas()->y()) << "above the canvas";

    // Removing the bar from the chart removes its row once the events run.
    ASSERT_EQ(widget->chart().RemoveCommandBar(bar.get()), com::S_OK);
    QApplication::processEvents();
    EXPECT_TRUE(widget->hostedToolBars().empty());
}

TEST_F(KvlChartWidgetTest, ARegisteredToolDocksAtTheCanvasRightWhileShown) {
    // The tool is registered under command id 29464. The parent widget got from the tool is where
    // the tool's owner places content, and the widget moves it into its tool dock.
    auto tool = com::makeComObject<ostbar::OstTool>();
    ASSERT_EQ(widget->chart().RegisterCommandObject(29464, static_cast<ostbar::IOstTool*>(tool.get())),
              com::S_OK);
    QApplication::processEvents();
    QWidget* parent = nullptr;
    ASSERT_EQ(tool->GetParentWidget(&parent), com::S_OK);
    auto* content = new QWidget(parent);  // what the tool's owner puts in it
    content->setMinimumSize(150, 100);
    // The layout gives the parent a minimum size of at least the content's 150 by 100, which is
    // the room the dock must make.
    auto* column = new QVBoxLayout(parent);
    column->addWidget(content);
    QApplication::processEvents();
    EXPECT_EQ(parent->parentWidget(), widget->toolDock());
    // fullWidth is the canvas width while the tool is hidden, and it is the reference for the
    // checks that follow.
    const int fullWidth = widget->canvas()->width();
    EXPECT_FALSE(parent->isVisible());

    ASSERT_EQ(tool->put_Visible(com::VARIANT_TRUE), com::S_OK);
    QApplication::processEvents();
    EXPECT_TRUE(parent->isVisible());
    EXPECT_GE(parent->width(), 150);
    EXPECT_LE(widget->canvas()->width(), fullWidth - 150) << "the tool takes its room from the canvas";
    // The tool's left edge, mapped into the widget, lies at or right of the canvas's right edge,
    // so the two do not overlap. The chart's client rect follows the narrower canvas.
    EXPECT_GE(parent->mapTo(widget.get(), QPoint(0, 0)).x(), widget->canvas()->width());
    EXPECT_EQ(widget->chart().model().clientRect().width(), widget->canvas()->width());

    ASSERT_EQ(tool->put_Visible(com::VARIANT_FALSE), com::S_OK);
    // The dock's column, then the chart's, lay themselves out again.
    for (int pass = 0; pass < 3; ++pass)
        QApplication::processEvents();
    EXPECT_EQ(widget->canvas()->width(), fullWidth);
}

// The host sizes the whole control through Width and Height (twips), bar included, after it has given
// the widget its new geometry (or without doing so): the canvas is what the bar leaves, and the chart
// is laid out and drawn at that size, its date axis on screen.
TEST_F(KvlChartWidgetTest, WidthAndHeightSizeTheControlAndTheCanvasGetsWhatTheBarLeaves) {
    // Each case gives a size in pixels, and Width and Height take twips at 15 per pixel, so 500 by
    // 360 is set as 7500 by 5400. In the first two cases the host resizes the widget first and the
    // properties repeat that size; in the last two the properties alone must resize it.
    struct Case {
        QSize size;
        bool hostResizesFirst;
    };
    const Case cases[] = {{{500, 360}, true}, {{640, 480}, true}, {{560, 300}, false}, {{600, 420}, false}};
    QWidget* canvas = widget->canvas();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.size.width() << "x" << c.size.height());
        if (c.hostResizesFirst)
            widget->resize(c.size);
        ASSERT_EQ(widget->control().put_Width(c.size.width() * 15), com::S_OK);
        ASSERT_EQ(widget->control().put_Height(c.size.height() * 15), com::S_OK);
        EXPECT_EQ(widget->width(), c.size.width());
        EXPECT_EQ(widget->height(), c.size.height());
        LONG twips = 0;
        // Reading back gives the same twips, 500 * 15 = 7500 for the first case, so the size
        // round-trips through the control.
        widget->control().get_Width(&twips);
        EXPECT_EQ(twips, c.size.width() * 15);
        widget->control().get_Height(&twips);
        EXPECT_EQ(twips, c.size.height() * 15) << "the control's height, bar included";

        // With a bar of height b, the canvas starts at y = b and is c.size.height() - b tall. Its
        // width is the control's width less the tool dock's.
        const int bar = widget->toolBar()->height();
        ASSERT_GT(bar, 0);
        EXPECT_EQ(canvas->y(), bar);
        EXPECT_EQ(canvas->height(), c.size.height() - bar);
        EXPECT_EQ(canvas->width(), c.size.width() - widget->toolDock()->width());
        const KvlRect client = widget->chart().model().clientRect();
        EXPECT_EQ(client.height(), canvas->height());
        EXPECT_EQ(client.width(), canvas->width());

        const KvlRect dates = widget->chart().layout().bottomAxis;
        EXPECT_GT(dates.height(), 0);
        EXPECT_LE(canvas->y() + dates.bottom, widget->height()) << "the date axis lies inside the widget";
        // What the widget shows of the canvas is the whole surface, drawn at the canvas's size.
        const QImage shown = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
        ASSERT_NE(widget->chart().surface(), nullptr);
        const QImage surface = widget->chart().surface()->image().convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(surface.size(), canvas->size());
        // Cropping the widget's grab to the canvas's geometry must give exactly the chart's
        // surface image.
        EXPECT_EQ(shown.copy(canvas->geometry()), surface);
    }
}

// A control not yet shown takes the size as well; its canvas is ready at that size when it shows.
TEST(KvlChartWidgetSize, AHiddenControlTakesWidthAndHeightBarIncluded) {
    KvlChartWidget hidden;
    ASSERT_EQ(hidden.control().put_Width(520 * 15), com::S_OK);
    ASSERT_EQ(hidden.control().put_Height(340 * 15), com::S_OK);
    EXPECT_EQ(hidden.width(), 520);
    EXPECT_EQ(hidden.height(), 340);
    // While the control is hidden, the bar's height is read from its sizeHint. After show, its
    // laid-out height must equal that value, so the canvas prepared before showing keeps the
    // rectangle (0, bar, 520, 340 - bar).
    const int bar = hidden.toolBar()->sizeHint().height();
    EXPECT_EQ(hidden.canvas()->height(), 340 - bar);
    EXPECT_EQ(hidden.chart().model().clientRect().height(), 340 - bar);
    hidden.show();
    QApplication::processEvents();
    EXPECT_EQ(hidden.toolBar()->height(), bar);
    EXPECT_EQ(hidden.canvas()->geometry(), QRect(0, bar, 520, 340 - bar));
    EXPECT_EQ(hidden.chart().model().clientRect().height(), 340 - bar);
}

// Counts the hover events.
class HoverSink final : public test::EventSink<HoverSink> {
public:
    // Hover dispids, in the order they arrived.
    std::vector<com::DISPID> seen;
    // Every event is answered with S_OK, but only HoverOn and HoverOff are recorded.
    HRESULT Invoke(com::DISPID dispid, std::span<com::Variant>) override {
        if (dispid == kEventHoverOn || dispid == kEventHoverOff)
            seen.push_back(dispid);
        return com::S_OK;
    }
};

// The application pauses its own hover work between HoverOff and HoverOn: a mouse that moves on after
// a rest must keep hovering, a drag must not.
TEST_F(KvlChartWidgetTest, TheMouseHoversWhileOverTheChartWithNoButtonHeld) {
    auto sink = com::makeComObject<HoverSink>();
    com::DWORD cookie = 0;
    // The cookie from Advise is what Unadvise takes at the end, so the sink is detached from the
    // chart's events before the test returns.
    ASSERT_EQ(widget->chart().events().Advise(sink.get(), &cookie), com::S_OK);
    QWidget* canvas = widget->canvas();
    using Seen = std::vector<com::DISPID>;
    send(canvas, QEvent::MouseMove, {200, 150}, Qt::NoButton);
    EXPECT_EQ(sink->seen, (Seen{kEventHoverOn}));
    // Resting and moving on changes nothing.
    QTimer* rest = canvas->findChild<QTimer*>();
    ASSERT_NE(rest, nullptr);
    ASSERT_TRUE(QMetaObject::invokeMethod(rest, "timeout"));
    send(canvas, QEvent::MouseMove, {230, 150}, Qt::NoButton);
    EXPECT_EQ(sink->seen, (Seen{kEventHoverOn}));
    // A press ends hovering until the button is let go.
    send(canvas, QEvent::MouseButtonPress, {230, 150}, Qt::LeftButton);
    // A move with the button held is a drag, and by the time it is handled HoverOff has arrived.
    // The release that follows brings HoverOn back.
    send(canvas, QEvent::MouseMove, {240, 160}, Qt::LeftButton);
    EXPECT_EQ(sink->seen, (Seen{kEventHoverOn, kEventHoverOff}));
    send(canvas, QEvent::MouseButtonRelease, {240, 160}, Qt::LeftButton);
    EXPECT_EQ(sink->seen, (Seen{kEventHoverOn, kEventHoverOff, kEventHoverOn}));
    // Leaving ends it; coming back begins it again.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(canvas, &leave);
    EXPECT_EQ(sink->seen, (Seen{kEventHoverOn, kEventHoverOff, kEventHoverOn, kEventHoverOff}));
    send(canvas, QEvent::MouseMove, {10, 10}, Qt::NoButton);
    EXPECT_EQ(sink->seen,
              (Seen{kEventHoverOn, kEventHoverOff, kEventHoverOn, kEventHoverOff, kEventHoverOn}));
    widget->chart().events().Unadvise(cookie);
}

}  // namespace
}  // namespace korvel
