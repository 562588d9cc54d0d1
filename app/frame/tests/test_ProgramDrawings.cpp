// A trend line on the sample company's chart worked with the mouse and the keyboard as a user works it:
// events at pixels sent to the chart's canvas in the assembled program, the result read from the
// drawing, from the painted chart and from the company's stored drawings.
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "AssembledProgramFixture.h"
#include "CommandActions.h"
#include "com/OleDate.h"
#include "dravik/AxisInterfaces.h"
#include "dravik/Commands.h"
#include "dravik/IFinancialCharts.h"
#include "frame/chart/DrawingDates.h"
#include "frame/chart/DrawingKinds.h"
#include "gdi/DeviceContext.h"
#include "glossor/IGlosxList.h"
#include "locale/LocaleRegistry.h"
#include "ostbar/OstCommandBar.h"
#include "ostbar/OstToolbarWidget.h"
#include "ui/Dialog.h"
#include "ui/PropertyFrame.h"

namespace {

using frame::chart::DrawingAt;
using frame::chart::DrawingCount;
using frame::chart::DrawingDateLocale;

constexpr com::LONG kTrendKind = 9;
// Data days of the sample company; the chart shows empty days after the last one.
constexpr com::LONG kDaysAfterTheData = 30;
// The highlight's colour, RGB(0, 120, 215), and the handles' frame and inside.
const QRgb kHighlightRgb = qRgb(0, 120, 215);
const QRgb kHandleFrame = qRgb(0, 0, 0);
const QRgb kHandleInside = qRgb(255, 255, 255);
// The drawing page's dialog and its controls.
constexpr int kDrawPageDialog = 348;
constexpr int kDrawPageFrom = 553;
constexpr int kDrawPageTo = 554;
constexpr int kDrawPageWidth = 531;
constexpr int kDrawPageList = 564;
// The Trend Line menu of the financial tool bar and the entry of its first drawing.
constexpr com::SHORT kTrendMenu = 160;
constexpr com::SHORT kFirstTrendLineEntry = 162;

class ProgramDrawingsTest : public AssembledProgramTest {
protected:
    QWidget* canvas() { return chartWindow().Korvel1()->canvas(); }

    void mouse(QEvent::Type type, QPoint at, Qt::MouseButtons held,
               Qt::KeyboardModifiers keys = Qt::NoModifier) {
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, QPointF(at), canvas()->mapToGlobal(QPointF(at)), button, held, keys);
        QApplication::sendEvent(canvas(), &event);
    }
    void moveTo(QPoint at) { mouse(QEvent::MouseMove, at, Qt::NoButton); }
    // The mouse stays where it is for a while: the canvas's wait for a rest runs out.
    void rest() {
        QTimer* wait = canvas()->findChild<QTimer*>();
        ASSERT_NE(wait, nullptr);
        ASSERT_TRUE(QMetaObject::invokeMethod(wait, "timeout"));
        processEvents();
    }
    // The mouse comes to `from`, is pressed there, dragged to `to` and let go.
    void drag(QPoint from, QPoint to) {
        moveTo(from);
        mouse(QEvent::MouseButtonPress, from, Qt::LeftButton);
        const QPoint half = (from + to) / 2;
        mouse(QEvent::MouseMove, half, Qt::LeftButton);
        mouse(QEvent::MouseMove, to, Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, to, Qt::NoButton);
        processEvents();
    }
    void click(QPoint at) { drag(at, at); }
    void pressDelete() {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
        QApplication::sendEvent(canvas(), &press);
        processEvents();
    }
    double dateOf(com::LONG point) {
        double date = 0;
        EXPECT_EQ(chartObject().model().xValue(point - 1, &date), com::S_OK);
        return date;
    }
    std::pair<double, double> priceRange() {
        com::ComPtr<dravik::ILomexAxis> axis;
        EXPECT_EQ(extension().get_PricesAxis(axis.put()), com::S_OK);
        double low = 0, high = 0;
        axis->get_Min(&low);
        axis->get_Max(&high);
        return {low, high};
    }
    // Price units per pixel row.
    double pricePerPixel() {
        const auto [low, high] = priceRange();
        return (high - low) / std::abs(pixel(1, low).y() - pixel(1, high).y());
    }

    // A trend line of the user's from point `from` at price `fromPrice` to point `to` at `toPrice`.
    com::ComPtr<dravik::IDrawFeature> trendLine(com::LONG from, double fromPrice, com::LONG to,
                                                double toPrice) {
        return drawing(kTrendKind, from, fromPrice, to, toPrice);
    }
    // A new drawing of `kind`, placed as trendLine places a line.
    com::ComPtr<dravik::IDrawFeature> drawing(com::LONG kind, com::LONG from, double fromPrice, com::LONG to,
                                              double toPrice) {
        const auto drawing = DrawingAt(extension(), kind, DrawingCount(extension(), kind));
        const loc::LCID lcid = DrawingDateLocale(extension());
        EXPECT_EQ(drawing->put_FreeDraw(com::VARIANT_TRUE), com::S_OK);
        EXPECT_EQ(frame::chart::PutAnchorDate(*drawing, true, dateOf(from), lcid), com::S_OK);
        EXPECT_EQ(frame::chart::PutAnchorDate(*drawing, false, dateOf(to), lcid), com::S_OK);
        EXPECT_EQ(drawing->put_FromPrice(com::Bstr::fromUtf8(priceText(fromPrice))), com::S_OK);
        EXPECT_EQ(drawing->put_ToPrice(com::Bstr::fromUtf8(priceText(toPrice))), com::S_OK);
        EXPECT_EQ(drawing->put_Visible(com::VARIANT_TRUE), com::S_OK);
        processEvents();
        return drawing;
    }
    static std::string priceText(double price) {
        char text[32];
        std::snprintf(text, sizeof text, "%.2f", price);
        return text;
    }
    double anchor(dravik::IDrawFeature& drawing, bool start) {
        com::Bstr text;
        EXPECT_EQ(start ? drawing.get_From(&text) : drawing.get_To(&text), com::S_OK);
        const loc::LocaleInfo locale = loc::LocaleRegistry::find(DrawingDateLocale(extension()));
        return frame::chart::ReadAnchorDate(text.toUtf8(), locale, chart()).value_or(-1);
    }
    double price(dravik::IDrawFeature& drawing, bool start) {
        com::Bstr text;
        EXPECT_EQ(start ? drawing.get_FromPrice(&text) : drawing.get_ToPrice(&text), com::S_OK);
        return std::stod(text.toUtf8());
    }

    // A 7 x 7 handle box centred on `at`: a black frame round a white inside.
    static bool handleAt(const QImage& image, QPoint at) {
        for (int dy = -3; dy <= 3; ++dy)
            for (int dx = -3; dx <= 3; ++dx) {
                const bool frame = std::abs(dx) == 3 || std::abs(dy) == 3;
                if (image.pixel(at.x() + dx, at.y() + dy) != (frame ? kHandleFrame : kHandleInside))
                    return false;
            }
        return true;
    }

    // The financial tool bar's command `id`; null when the bar has none.
    QAction* financialCommand(com::SHORT id) {
        ostbar::OstToolbarWidget* row = financialRow();
        return row ? findCommandAction(row->actions(), id) : nullptr;
    }
    // The command as the user chooses it from the bar's menus.
    void chooseFinancialCommand(com::SHORT id) {
        QAction* action = financialCommand(id);
        ASSERT_NE(action, nullptr) << "no command " << id << " on the financial tool bar";
        ASSERT_TRUE(action->isEnabled());
        action->trigger();
        processEvents();
    }
    // Technical Drawing > Trend Line, the line dragged from `start` to `end` with the mouse and the add
    // dialog confirmed as it comes ("Draw on: Close Price" chosen); the number of dialogs confirmed.
    int placeTrendLine(QPoint start, QPoint end) {
        chooseFinancialCommand(dravik::ID_NEW_TREND_LINE);
        QTimer confirm;
        confirm.setInterval(10);
        int confirmed = 0;
        QObject::connect(&confirm, &QTimer::timeout, [&] {
            if (QWidget* dialog = QApplication::activeModalWidget())
                for (QPushButton* button : dialog->findChildren<QPushButton*>())
                    if (button->text().remove('&') == QLatin1String("OK")) {
                        ++confirmed;
                        button->click();
                        return;
                    }
        });
        confirm.start();
        drag(start, end);
        confirm.stop();
        return confirmed;
    }
    // The database's close of the chart's point: of its day, or on a monthly chart of the last day the
    // company traded in its month.
    double closeOf(com::LONG point, bool monthly) {
        const std::string day = com::formatIsoDate(dateOf(point));
        db::RowSet row = database().query(
            R"(SELECT "ClosingPrice" FROM "MARKETDAILY1" WHERE "COMPANYID" = ? AND substr("DATE", 1, ?) = ? )"
            R"(ORDER BY "DATE" DESC LIMIT 1)",
            {kSampleCompany, monthly ? 7 : 10, day.substr(0, monthly ? 7 : 10)});
        EXPECT_FALSE(row.eof()) << "no close for " << day;
        return row.eof() ? 0 : row.real(0);
    }
    // The chart bar's Properties; `onFrame` runs on the property frame it opens and closes it.
    // Whether a frame opened.
    bool chooseChartProperties(const std::function<void(ui::PropertyFrame&)>& onFrame) {
        bool opened = false;
        QTimer::singleShot(0, [&] {
            if (auto* frame = qobject_cast<ui::PropertyFrame*>(QApplication::activeModalWidget())) {
                opened = true;
                onFrame(*frame);
            }
        });
        QAction* properties = chartWindow().Korvel1()->toolBar()->actionFor(
            static_cast<com::SHORT>(korvel::kCommandProperties));
        EXPECT_NE(properties, nullptr);
        if (properties)
            properties->trigger();
        processEvents();
        return opened;
    }
    static ui::Dialog* drawPage(ui::PropertyFrame& frame) {
        for (ui::Dialog* page : frame.findChildren<ui::Dialog*>())
            if (page->property("dialogId").toInt() == kDrawPageDialog)
                return page;
        return nullptr;
    }
    // The chart's point whose date lies in `month` ("2024-01"); 0 when none does.
    com::LONG pointInMonth(const std::string& month) {
        for (com::LONG p = 1; p <= chartObject().model().pointCount(); ++p)
            if (com::formatIsoDate(dateOf(p)).starts_with(month))
                return p;
        return 0;
    }
    // Whether `colour` (the highlight's unless given) is at `at` or one pixel beside it.
    // The pixels of the highlight's colour anywhere in the picture.
    static int highlightPixels(const QImage& image) {
        int lit = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                lit += image.pixel(x, y) == kHighlightRgb ? 1 : 0;
        return lit;
    }
    static bool highlightNear(const QImage& image, QPoint at, QRgb colour = kHighlightRgb) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (image.pixel(at + QPoint(dx, dy)) == colour)
                    return true;
        return false;
    }
    void chooseInterval(int interval) {
        chooseChartSetting("cmbInterval", interval);
        processEvents();
    }
    // How often a date is stored as a start or end date ("|YYYY-MM-DD|") in the company's drawing text.
    int storedDates(const std::string& date) {
        db::RowSet row = database().query("SELECT DrawingInfo FROM Company WHERE ID = ?", {kSampleCompany});
        const std::string text = row.eof() ? std::string() : row.text("DrawingInfo").value_or("");
        int count = 0;
        for (auto at = text.find("|" + date + "|"); at != std::string::npos;
             at = text.find("|" + date + "|", at + 1))
            ++count;
        return count;
    }
    void placeAndDeleteALine(QPoint letGo);
    // The chart's point dated `date`; 0 when none is.
    com::LONG pointOn(double date) {
        for (com::LONG p = 1; p <= chartObject().model().pointCount(); ++p)
            if (dateOf(p) == date)
                return p;
        return 0;
    }

    // The sample's second bank, and back to the first company.
    void switchCompanyAndBack() {
        chartTicker("AMLB");
        ASSERT_EQ(chartWindow().chartFill()->CompanyID, 102);
        chartTicker("NORB");
        ASSERT_EQ(chartWindow().chartFill()->CompanyID, kSampleCompany);
    }

    // A rising line over the middle of the price range, from 60 to 40 data days before the last.
    void SetUp() override {
        AssembledProgramTest::SetUp();
        startProgramWithChartOf900x600();
        m_last = chartObject().model().pointCount() - kDaysAfterTheData;
        ASSERT_GT(m_last, 100);
        const auto [low, high] = priceRange();
        m_low = std::round((low + (high - low) * 0.3) * 100) / 100;
        m_high = std::round((low + (high - low) * 0.6) * 100) / 100;
        m_from = m_last - 60;
        m_to = m_last - 40;
        // The user's mouse has been on the chart and rested there before it goes to the drawing.
        moveTo(pixel(m_last - 80, high));
        rest();
        moveTo(pixel(m_last - 79, high));
    }

    com::LONG m_last = 0;
    com::LONG m_from = 0;
    com::LONG m_to = 0;
    double m_low = 0;
    double m_high = 0;
};

}  // namespace

TEST_F(ProgramDrawingsTest, HoveringALineHighlightsIt) {
    trendLine(m_from, m_low, m_to, m_high);
    // Half-way along, on a whole point: the line's pixel there.
    const double mid = (m_from + m_to) / 2.0;
    const QPoint on = pixel(mid, (m_low + m_high) / 2);
    EXPECT_NE(painted().pixel(on), kHighlightRgb);
    moveTo(on);
    EXPECT_EQ(painted().pixel(on), kHighlightRgb);
    // Far from the line the highlight goes again.
    moveTo(pixel(mid, m_high + (m_high - m_low)));
    EXPECT_NE(painted().pixel(on), kHighlightRgb);
    // On the line's extension past either end (within a pixel of where the line would run), the mouse is
    // on no drawing: the line is not highlighted. A point short of the end is on it.
    const double slope = (m_high - m_low) / (m_to - m_from);
    const auto along = [&](double position) { return pixel(position, m_low + slope * (position - m_from)); };
    for (const double past : {m_to + 6.0, m_from - 6.0, m_to + 3.0}) {
        SCOPED_TRACE(past);
        moveTo(along(past));
        EXPECT_NE(painted().pixel(on), kHighlightRgb);
        moveTo(along(m_to - 3.0));
        EXPECT_EQ(painted().pixel(on), kHighlightRgb);
        moveTo(pixel(mid, m_high + (m_high - m_low)));
    }
    // Zoomed in to two points, a sloped line over the whole chart through the middle of the plot: its ends
    // lie a hundred thousand pixels off the plot, the mouse on it lights it, and a drag there moves it
    // whole.
    chartWindow().Korvel1()->toolBar()->actionFor(static_cast<com::SHORT>(korvel::kCommandZoom))->trigger();
    drag(pixel(100, m_high), pixel(102, m_high));
    const auto [low, high] = priceRange();
    const double level = (low + high) / 2, rise = (high - low) / 1000;
    const auto line = trendLine(1, level - rise * 100, m_last, level + rise * (m_last - 101));
    const QPoint zoomed = pixel(101, level);
    ASSERT_GT(std::abs(pixel(1, level).x() - zoomed.x()), 32768);
    moveTo(zoomed);
    EXPECT_TRUE(highlightNear(painted(), zoomed));
    // Selected and dragged up 20 rows there, both ends keep their days and rise alike.
    click(zoomed);
    drag(zoomed, zoomed - QPoint(0, 20));
    EXPECT_EQ(anchor(*line, true), dateOf(1));
    EXPECT_EQ(anchor(*line, false), dateOf(m_last));
    const auto price = [&](bool start) {
        com::Bstr text;
        EXPECT_EQ(start ? line->get_FromPrice(&text) : line->get_ToPrice(&text), com::S_OK);
        return std::stod(text.toUtf8());
    };
    const double raised = price(true) - (level - rise * 100);
    EXPECT_NEAR(raised, 20 * pricePerPixel(), 2 * pricePerPixel() + 0.01);
    EXPECT_NEAR(price(false) - (level + rise * (m_last - 101)), raised, 0.011);
    // Zoomed out with the tool bar's button, the mouse away from the chart: the highlight laid in the zoom
    // goes with it.
    chartWindow()
        .Korvel1()
        ->toolBar()
        ->actionFor(static_cast<com::SHORT>(korvel::kCommandZoomOut))
        ->trigger();
    EXPECT_EQ(highlightPixels(painted()), 0);
    EXPECT_EQ(errorLog(), "");
}

// On a daily chart the tolerance relative to the price spans tens of pixels: a line placed 12 pixels
// above an older one is still within it. The mouse on the newer line highlights that line, the nearer
// one, and a click there selects it; on the older line the older one.
TEST_F(ProgramDrawingsTest, OfTwoLinesUnderTheMouseTheNearerIsHighlightedAndSelected) {
    const double apart = std::round(12 * pricePerPixel() * 100) / 100;  // as the line stores it
    com::LONG points = 0;
    ASSERT_EQ(chart().get_PointCount(&points), com::S_OK);
    ASSERT_LT(2 * apart, points / 10000.0 * m_low) << "both lines lie within the tolerance";
    trendLine(m_from, m_low, m_to, m_high);
    trendLine(m_from, m_low + apart, m_to, m_high + apart);
    const double mid = (m_from + m_to) / 2.0;
    const QPoint older = pixel(mid, (m_low + m_high) / 2);
    const QPoint newer = pixel(mid, (m_low + m_high) / 2 + apart);
    moveTo(newer);
    QImage image = painted();
    EXPECT_TRUE(highlightNear(image, newer));
    EXPECT_FALSE(highlightNear(image, older));
    click(newer);
    EXPECT_TRUE(handleAt(painted(), pixel(m_from, m_low + apart)));
    moveTo(pixel(m_last - 79, m_high));
    moveTo(older);
    image = painted();
    EXPECT_TRUE(highlightNear(image, older));
    EXPECT_FALSE(highlightNear(image, newer));
    EXPECT_EQ(errorLog(), "");
}

// OK on the drawing's page moves the line, and its highlight goes with it at once: the old place shows
// no highlight before the mouse moves again, the line's new middle does.
TEST_F(ProgramDrawingsTest, AfterOkOnTheDrawingsPageTheHighlightLiesOnTheMovedLine) {
    const auto line = trendLine(m_from - 20, m_low, m_to, m_high);
    com::Bstr newFrom;
    ASSERT_EQ(line->get_From(&newFrom), com::S_OK);
    ASSERT_EQ(frame::chart::PutAnchorDate(*line, true, dateOf(m_from), DrawingDateLocale(extension())),
              com::S_OK);
    processEvents();
    const double price = (m_low + m_high) / 2;
    const QPoint oldMiddle = pixel((m_from + m_to) / 2.0, price);
    const QPoint newMiddle = pixel(m_from, price);  // half-way from m_from - 20 to m_to
    moveTo(oldMiddle);
    ASSERT_EQ(painted().pixel(oldMiddle), kHighlightRgb);
    bool shown = false;
    chooseChartProperties([&](ui::PropertyFrame& frame) {
        if (ui::Dialog* page = drawPage(frame)) {
            shown = true;
            page->setItemText(kDrawPageFrom, QStringView(newFrom.text()).toString());
        }
        frame.button(1)->click();
    });
    ASSERT_TRUE(shown) << "no drawing page";
    ASSERT_NEAR(anchor(*line, true), dateOf(m_from - 20), 1e-9);
    const QImage image = painted();
    EXPECT_NE(image.pixel(oldMiddle), kHighlightRgb);
    EXPECT_EQ(image.pixel(newMiddle), kHighlightRgb);
    EXPECT_EQ(errorLog(), "");
}

TEST_F(ProgramDrawingsTest, AClickOnTheLineShowsHandlesAtItsEnds) {
    trendLine(m_from, m_low, m_to, m_high);
    const QPoint start = pixel(m_from, m_low);
    const QPoint end = pixel(m_to, m_high);
    EXPECT_FALSE(handleAt(painted(), start));
    click(pixel((m_from + m_to) / 2.0, (m_low + m_high) / 2));
    const QImage image = painted();
    EXPECT_TRUE(handleAt(image, start));
    EXPECT_TRUE(handleAt(image, end));
    EXPECT_EQ(errorLog(), "");
}

TEST_F(ProgramDrawingsTest, AClickExactlyOnTheStartSelectsTheLine) {
    trendLine(m_from, m_low, m_to, m_high);
    const QPoint start = pixel(m_from, m_low);
    click(start);
    EXPECT_TRUE(handleAt(painted(), start));
    EXPECT_TRUE(handleAt(painted(), pixel(m_to, m_high)));
}

// A dashed line keeps its dashes at any width: along its middle row its own colour alternates with the
// plot's (the price bars crossing it left aside); a solid one of the same width has no gaps.
TEST_F(ProgramDrawingsTest, ADashedLineKeepsItsDashesWhenDrawnWide) {
    const auto line = trendLine(m_last - 100, m_high, m_last - 10, m_high);
    ASSERT_EQ(line->put_Color(0xFF0080), com::S_OK);  // COLORREF 0x00BBGGRR: a purple nothing else has
    for (const auto& [style, width, lowest, highest] :
         {std::tuple{1, 3, 0.5, 0.85}, {1, 1, 0.6, 0.9}, {0, 3, 1.0, 1.0}}) {
        ASSERT_EQ(line->put_LineStyle(static_cast<com::SHORT>(style)), com::S_OK);
        ASSERT_EQ(line->put_LineWidth(static_cast<com::SHORT>(width)), com::S_OK);
        processEvents();
        const QImage image = painted();
        const QRgb plot = plotColour(image, chartObject().model().plotRect());
        const QPoint start = pixel(m_last - 100, m_high), end = pixel(m_last - 10, m_high);
        int own = 0, gaps = 0;
        for (int x = start.x() + 2; x < end.x() - 2; ++x) {
            own += image.pixel(x, start.y()) == qRgb(0x80, 0, 0xFF);
            gaps += image.pixel(x, start.y()) == plot;
        }
        const double share = static_cast<double>(own) / std::max(own + gaps, 1);
        EXPECT_TRUE(share >= lowest && share <= highest)
            << "style " << style << ", width " << width << ": " << share;
    }
    EXPECT_EQ(errorLog(), "");
}

// A level line: the distance of a click from it is its distance in pixel rows.
TEST_F(ProgramDrawingsTest, AClickBeyondTheToleranceSelectsNothing) {
    const double level = (m_low + m_high) / 2;
    trendLine(m_from, level, m_to, level);
    const QPoint start = pixel(m_from, level);
    const QPoint middle = pixel((m_from + m_to) / 2.0, level);
    click(middle + QPoint(0, 5));
    EXPECT_FALSE(handleAt(painted(), start));
    click(middle + QPoint(0, 4));
    EXPECT_TRUE(handleAt(painted(), start));
}

// In a short price pane a line whose ends differ by two cents, far less than a pixel row: the mouse three
// rows off its middle lights it, a click there selects it, it is dragged ten points on and deleted.
TEST_F(ProgramDrawingsTest, ANearlyLevelLineInAShortPaneIsHoveredSelectedDraggedAndDeleted) {
    chartWindow().Korvel1()->resize(700, 220);
    processEvents();
    ASSERT_GT(pricePerPixel(), 0.04) << "two cents lie within half a pixel row";
    const double level = std::round((m_low + m_high) / 2 * 100) / 100;
    const auto line = trendLine(m_from, level, m_to, level + 0.02);
    const double mid = (m_from + m_to) / 2.0;
    const QPoint on = pixel(mid, level + 0.01);
    const QPoint grip = on + QPoint(0, 3);
    moveTo(pixel(m_last - 79, m_high));
    moveTo(grip);
    EXPECT_TRUE(highlightNear(painted(), on));
    click(grip);
    EXPECT_TRUE(handleAt(painted(), pixel(m_from, level)));
    const QPoint shift(pixel(mid + 10, level).x() - pixel(mid, level).x(), 0);
    drag(grip, grip + shift);
    EXPECT_EQ(anchor(*line, true), dateOf(m_from + 10));
    EXPECT_EQ(anchor(*line, false), dateOf(m_to + 10));
    pressDelete();
    EXPECT_EQ(DrawingCount(extension(), kTrendKind), 0);
    EXPECT_EQ(errorLog(), "");
}

// A line rising above the plot: its highlight and handles, like the line, stop at the plot's top.
TEST_F(ProgramDrawingsTest, TheHighlightAndHandlesOfALineLeavingThePlotStayInThePlot) {
    const auto [low, high] = priceRange();
    const korvel::KvlRect plot = chartObject().model().plotRect();
    // Its end lies over the title band: selected, neither its highlight nor that end's handle changes a
    // pixel above the plot.
    const double top = high + 10 * pricePerPixel();
    ASSERT_LT(pixel(m_to, top).y(), plot.top);
    trendLine(m_from, m_low, m_to, top);
    const QPoint on = pixel(m_from + (m_to - m_from) / 4.0, m_low + (top - m_low) / 4);
    const QImage before = painted();
    moveTo(on);
    click(on);
    const QImage image = painted();
    ASSERT_TRUE(handleAt(image, pixel(m_from, m_low)));
    int changed = 0;
    for (int y = 0; y < plot.top; ++y)
        for (int x = 0; x < image.width(); ++x)
            changed += image.pixel(x, y) != before.pixel(x, y) ? 1 : 0;
    EXPECT_EQ(changed, 0);
}

TEST_F(ProgramDrawingsTest, DraggingTheBodyMovesBothEnds) {
    const auto line = trendLine(m_from, m_low, m_to, m_high);
    const double mid = (m_from + m_to) / 2.0;
    const QPoint grip = pixel(mid, (m_low + m_high) / 2);
    // Ten points to the right, the same rows.
    const QPoint shift(pixel(mid + 10, m_low).x() - pixel(mid, m_low).x(), 0);
    click(grip);
    drag(grip, grip + shift);
    EXPECT_EQ(anchor(*line, true), dateOf(m_from + 10));
    EXPECT_EQ(anchor(*line, false), dateOf(m_to + 10));
    EXPECT_NEAR(price(*line, true), m_low, pricePerPixel());
    EXPECT_NEAR(price(*line, false), m_high, pricePerPixel());
    EXPECT_TRUE(handleAt(painted(), pixel(m_from + 10, price(*line, true))));

    // The moved line is the company's: it comes back where it was moved to.
    switchCompanyAndBack();
    ASSERT_EQ(DrawingCount(extension(), kTrendKind), 1);
    const auto kept = DrawingAt(extension(), kTrendKind, 0);
    EXPECT_EQ(anchor(*kept, true), dateOf(m_from + 10));
    EXPECT_EQ(anchor(*kept, false), dateOf(m_to + 10));
    EXPECT_NEAR(price(*kept, false), m_high, pricePerPixel());
    EXPECT_EQ(errorLog(), "");
}

TEST_F(ProgramDrawingsTest, DraggingAHandleMovesThatEndOnly) {
    const auto line = trendLine(m_from, m_low, m_to, m_high);
    const QPoint end = pixel(m_to, m_high);
    click(pixel((m_from + m_to) / 2.0, (m_low + m_high) / 2));
    ASSERT_TRUE(handleAt(painted(), end));
    const double raised = m_high + (m_high - m_low) / 4;
    drag(end, pixel(m_to + 5, raised));
    EXPECT_EQ(anchor(*line, true), dateOf(m_from));
    EXPECT_NEAR(price(*line, true), m_low, pricePerPixel());
    EXPECT_EQ(anchor(*line, false), dateOf(m_to + 5));
    EXPECT_NEAR(price(*line, false), raised, pricePerPixel());
    EXPECT_EQ(errorLog(), "");
}

// A level line clicked, left and come back to: the highlight laid again is not selected, but the mouse
// on its right end shows that end's square (and only that one), and a drag there moves that end only,
// as on the first try.
TEST_F(ProgramDrawingsTest, AfterLeavingALineItsEndIsDraggedAlone) {
    const double level = (m_low + m_high) / 2;
    const auto line = trendLine(m_from, level, m_to, level);
    const QPoint start = pixel(m_from, level);
    const QPoint end = pixel(m_to, level);
    click(pixel((m_from + m_to) / 2.0, level));
    moveTo(pixel(m_last - 79, m_high + (m_high - m_low)));
    moveTo(end + QPoint(-20, 0));
    ASSERT_FALSE(handleAt(painted(), end)) << "on the line, away from its end";
    moveTo(end + QPoint(-2, 1));
    EXPECT_TRUE(handleAt(painted(), end));
    EXPECT_FALSE(handleAt(painted(), start));
    const double raised = m_high + (m_high - m_low) / 4;
    drag(end, pixel(m_to + 5, raised));
    EXPECT_EQ(anchor(*line, true), dateOf(m_from));
    EXPECT_NEAR(price(*line, true), level, pricePerPixel());
    EXPECT_EQ(anchor(*line, false), dateOf(m_to + 5));
    EXPECT_NEAR(price(*line, false), raised, pricePerPixel());
    EXPECT_EQ(errorLog(), "");
}

TEST_F(ProgramDrawingsTest, DeleteRemovesTheSelectedLineForGood) {
    trendLine(m_from, m_low, m_to, m_high);
    trendLine(m_from, m_high, m_to, m_high);  // another line, not selected
    ASSERT_EQ(DrawingCount(extension(), kTrendKind), 2);
    click(pixel((m_from + m_to) / 2.0, (m_low + m_high) / 2));
    pressDelete();
    ASSERT_EQ(DrawingCount(extension(), kTrendKind), 1);
    com::Bstr price;
    DrawingAt(extension(), kTrendKind, 0)->get_FromPrice(&price);
    EXPECT_NEAR(std::stod(price.toUtf8()), m_high, 0.005);  // the other one stays
    EXPECT_FALSE(handleAt(painted(), pixel(m_from, m_low)));

    switchCompanyAndBack();
    EXPECT_EQ(DrawingCount(extension(), kTrendKind), 1);
    EXPECT_EQ(errorLog(), "");
}

// The whole way of a user's line: Add on the tool bar, placed with the mouse and confirmed in the add
// dialog, then selected, and deleted with the Delete key. Drawn on the close price as the dialog
// offers, its ends lie on the database's closes of its two days, wherever the mouse let go: in the
// plot, or over the title band above it (the end stops at the plot's edge).
TEST_F(ProgramDrawingsTest, ALinePlacedWithTheMouseIsSelectedAndDeleted) {
    const QPoint overTheTitle(pixel(m_to, m_high).x(), chartObject().model().plotRect().top - 8);
    for (const QPoint letGo : {pixel(m_to, m_high), overTheTitle}) {
        SCOPED_TRACE(letGo.y());
        placeAndDeleteALine(letGo);
    }
}

void ProgramDrawingsTest::placeAndDeleteALine(QPoint letGo) {
    ASSERT_EQ(placeTrendLine(pixel(m_from, m_low), letGo), 1);
    ASSERT_EQ(DrawingCount(extension(), kTrendKind), 1);
    const auto line = DrawingAt(extension(), kTrendKind, 0);
    EXPECT_EQ(anchor(*line, true), dateOf(m_from));
    EXPECT_EQ(anchor(*line, false), dateOf(m_to));
    const double fromClose = closeOf(m_from, false);
    const double toClose = closeOf(m_to, false);
    EXPECT_DOUBLE_EQ(price(*line, true), fromClose);
    EXPECT_DOUBLE_EQ(price(*line, false), toClose);

    const QPoint start = pixel(m_from, fromClose);
    const QPoint end = pixel(m_to, toClose);
    moveTo(pixel(m_last - 79, m_high));
    click(pixel((m_from + m_to) / 2.0, (fromClose + toClose) / 2));
    EXPECT_TRUE(handleAt(painted(), start));
    EXPECT_TRUE(handleAt(painted(), end));
    pressDelete();
    EXPECT_EQ(DrawingCount(extension(), kTrendKind), 0);
    EXPECT_EQ(errorLog(), "");
}

// NORB over two years by month: 25 points about 30 pixels apart. A line placed between points with the
// mouse, on the closes, takes the points of the dates it shows and the closes of those months; the
// mouse finds it between points and a few pixels off; its handles are on those points before and after
// a company switch, and it is dragged by two months and deleted.
TEST_F(ProgramDrawingsTest, OnAMonthlyChartALineOnTheClosesIsHoveredDraggedKeptAndDeleted) {
    constexpr int kTwoYears = 5;
    constexpr int kMonthly = 2;
    chooseChartSetting("cmbPeriod", kTwoYears);
    processEvents();
    chooseChartSetting("cmbInterval", kMonthly);
    processEvents();
    const com::LONG from = pointInMonth("2024-01");
    const com::LONG to = pointInMonth("2024-09");
    ASSERT_EQ(to - from, 8) << "one point a month";
    const auto [low, high] = priceRange();
    // Let go a third of a month after the first point and before the second, far from the closes.
    ASSERT_EQ(placeTrendLine(pixel(from + 0.3, low + (high - low) * 0.2),
                             pixel(to - 0.35, low + (high - low) * 0.9)),
              1);
    ASSERT_EQ(DrawingCount(extension(), kTrendKind), 1);
    const auto line = DrawingAt(extension(), kTrendKind, 0);
    EXPECT_EQ(anchor(*line, true), dateOf(from));
    EXPECT_EQ(anchor(*line, false), dateOf(to));
    const double c1 = closeOf(from, true);
    const double c2 = closeOf(to, true);
    EXPECT_DOUBLE_EQ(price(*line, true), c1);
    EXPECT_DOUBLE_EQ(price(*line, false), c2);

    // Half-way between two points, on the line and three pixels above it: the highlight; well above
    // it, none.
    const QPoint between = pixel(from + 2.5, c1 + (c2 - c1) * 2.5 / (to - from));
    for (const QPoint at : {between, between - QPoint(0, 3)}) {
        moveTo(pixel(from - 2, high));
        ASSERT_FALSE(highlightNear(painted(), between));
        moveTo(at);
        EXPECT_TRUE(highlightNear(painted(), between)) << at.x() << "," << at.y();
    }
    moveTo(between - QPoint(0, 12));
    EXPECT_FALSE(highlightNear(painted(), between));

    // Selected, its handles are on the two points and closes, also after a company switch and back.
    for (const bool switched : {false, true}) {
        SCOPED_TRACE(switched);
        if (switched) {
            switchCompanyAndBack();
            ASSERT_EQ(DrawingCount(extension(), kTrendKind), 1);
            moveTo(pixel(from - 2, high));
        }
        click(between);
        EXPECT_TRUE(handleAt(painted(), pixel(from, c1)));
        EXPECT_TRUE(handleAt(painted(), pixel(to, c2)));
    }

    // Dragged two months to the right and up: the ends go to the points two months later, on their
    // closes.
    const QPoint shift(pixel(from + 2, c1).x() - pixel(from, c1).x(), -20);
    drag(between, between + shift);
    const auto moved = DrawingAt(extension(), kTrendKind, 0);
    EXPECT_EQ(anchor(*moved, true), dateOf(from + 2));
    EXPECT_EQ(anchor(*moved, false), dateOf(to + 2));
    const double m1 = closeOf(from + 2, true);
    const double m2 = closeOf(to + 2, true);
    EXPECT_DOUBLE_EQ(price(*moved, true), m1);
    EXPECT_DOUBLE_EQ(price(*moved, false), m2);
    const QImage image = painted();
    EXPECT_TRUE(handleAt(image, pixel(from + 2, m1)));
    EXPECT_TRUE(handleAt(image, pixel(to + 2, m2)));

    pressDelete();
    EXPECT_EQ(DrawingCount(extension(), kTrendKind), 0);
    switchCompanyAndBack();
    EXPECT_EQ(DrawingCount(extension(), kTrendKind), 0);
    EXPECT_EQ(errorLog(), "");
}

// SHQB by day, a line from Thursday 13 June to Wednesday 25 September 2024: by week it lies on the weeks
// holding those days (dated on their Thursdays, 13 and 26 September) and is drawn there, by month on
// the months holding them (dated on the 15th), by day on those days again. A line drawn by week from
// the week of Thursday 11 April, a holiday as are the days up to Sunday, lies by day on the next
// trading day, Monday 15 April.
TEST_F(ProgramDrawingsTest, ALineLiesOnThePeriodsHoldingItsDatesWhateverTheInterval) {
    constexpr int kDaily = 0;
    constexpr int kWeekly = 1;
    constexpr int kMonthly = 2;
    const auto day = [](int month, int date) {
        com::CalendarTime time;
        time.year = 2024;
        time.month = month;
        time.day = date;
        return com::toOleDate(time).value();
    };
    chartTicker("SHQB");
    const auto [low, high] = priceRange();
    const double fromPrice = std::round((low + (high - low) * 0.3) * 100) / 100;
    const double toPrice = std::round((low + (high - low) * 0.7) * 100) / 100;
    ASSERT_NE(pointOn(day(6, 13)), 0);
    trendLine(pointOn(day(6, 13)), fromPrice, pointOn(day(9, 25)), toPrice);
    const QRgb lineColour = qRgb(0, 0, 255);  // the default COLORREF 0xFF0000

    chooseChartSetting("cmbInterval", kWeekly);
    processEvents();
    ASSERT_EQ(DrawingCount(extension(), kTrendKind), 1);
    auto placed = DrawingAt(extension(), kTrendKind, 0);
    EXPECT_EQ(anchor(*placed, true), day(6, 13));
    EXPECT_EQ(anchor(*placed, false), day(9, 26));
    const QPoint middle = (pixel(pointOn(day(6, 13)), fromPrice) + pixel(pointOn(day(9, 26)), toPrice)) / 2;
    EXPECT_TRUE(highlightNear(painted(), middle, lineColour)) << "the line is drawn on the weekly chart";
    // By week, from the week of 11 April to that of 13 June.
    const com::LONG april = pointOn(day(4, 11));
    ASSERT_NE(april, 0);
    trendLine(april, fromPrice, pointOn(day(6, 13)), toPrice);

    chooseChartSetting("cmbInterval", kMonthly);
    processEvents();
    ASSERT_EQ(DrawingCount(extension(), kTrendKind), 2);
    placed = DrawingAt(extension(), kTrendKind, 0);
    EXPECT_EQ(anchor(*placed, true), day(6, 15));
    EXPECT_EQ(anchor(*placed, false), day(9, 15));

    chooseChartSetting("cmbInterval", kDaily);
    processEvents();
    ASSERT_EQ(DrawingCount(extension(), kTrendKind), 2);
    placed = DrawingAt(extension(), kTrendKind, 0);
    EXPECT_EQ(anchor(*placed, true), day(6, 13));
    EXPECT_EQ(anchor(*placed, false), day(9, 25));
    const auto weekly = DrawingAt(extension(), kTrendKind, 1);
    EXPECT_EQ(anchor(*weekly, true), day(4, 15));
    EXPECT_EQ(anchor(*weekly, false), day(6, 13));
    EXPECT_EQ(errorLog(), "");
}

// NORB for one year, its newest day moved to Thursday 30 January 2025: the chart holds 30 January 2024
// to 1 March 2025 (its empty days after the data included). By month its first point is dated 15
// January 2024 and its last 15 March 2025, both outside those days; by week the first is Thursday 1
// February 2024 and the last Thursday 27 February 2025. One drawing of every kind is placed from the
// first point to the last by month, by week and by day. On every interval, and after a restart, each
// is there, its ends on the points whose periods hold the days it was placed on (what was placed by
// month or by day spans the whole chart; what was placed by week its weeks), and the trend lines are
// drawn there; the stored days are days the chart holds.
TEST_F(ProgramDrawingsTest, DrawingsOnTheFirstAndLastPeriodsStayOnEveryIntervalAndAfterARestart) {
    constexpr int kDaily = 0, kWeekly = 1, kMonthly = 2;
    database().execute(
        R"(INSERT INTO "MARKETDAILY1" ("DATE", "COMPANYID", "TotalShares", "TotalAmount", "OpeningPrice",)"
        R"( "MaxPrice", "MinPrice", "ClosingPrice") VALUES ('2025-01-30', ?, 1000, 10000, 10, 10.2, 9.9, 10.1))",
        {kSampleCompany});
    switchCompanyAndBack();
    const auto [low, high] = priceRange();
    // The trend lines red, each at a level of its own; the other kinds hidden, so that none of their
    // lines (some at levels of the closes) lies over a trend line.
    double levels[3] = {};
    for (const int n : {0, 1, 2}) {
        levels[n] = std::round((low + (high - low) * (0.3 + 0.2 * n)) * 100) / 100;
        chooseInterval(std::array{kMonthly, kWeekly, kDaily}[n]);
        for (com::LONG kind = 0; kind < frame::chart::kDrawingKindCount; ++kind) {
            const auto placed = drawing(kind, 1, levels[n], chartObject().model().pointCount(), levels[n]);
            ASSERT_EQ(
                kind == kTrendKind ? placed->put_Color(0x0000FF) : placed->put_Visible(com::VARIANT_FALSE),
                com::S_OK);
        }
    }
    // The interval, its first and last points, and where what was placed by week begins and ends.
    const std::array<std::tuple<int, const char*, const char*, const char*, const char*>, 3> shown = {{
        {kMonthly, "2024-01-15", "2025-03-15", "2024-02-15", "2025-02-15"},
        {kWeekly, "2024-02-01", "2025-02-27", "2024-02-01", "2025-02-27"},
        {kDaily, "2024-01-30", "2025-03-01", "2024-02-01", "2025-02-27"},
    }};
    const auto expectShown = [&](const auto& interval) {
        const auto& [which, first, last, weekFrom, weekTo] = interval;
        SCOPED_TRACE(which);
        chooseInterval(which);
        ASSERT_EQ(com::formatIsoDate(dateOf(1)), first);
        ASSERT_EQ(com::formatIsoDate(dateOf(chartObject().model().pointCount())), last);
        for (com::LONG kind = 0; kind < frame::chart::kDrawingKindCount; ++kind) {
            ASSERT_EQ(DrawingCount(extension(), kind), 3) << "kind " << kind;
            for (const com::SHORT n : {0, 1, 2}) {
                const auto placed = DrawingAt(extension(), kind, n);
                EXPECT_EQ(com::formatIsoDate(anchor(*placed, true)), n == 1 ? weekFrom : first) << kind << n;
                EXPECT_EQ(com::formatIsoDate(anchor(*placed, false)), n == 1 ? weekTo : last) << kind << n;
            }
        }
        // Each trend line shows along its length.
        const QImage image = painted();
        for (const com::SHORT n : {0, 1, 2}) {
            const auto line = DrawingAt(extension(), kTrendKind, n);
            const QPoint from = pixel(pointOn(anchor(*line, true)), levels[n]);
            const QPoint to = pixel(pointOn(anchor(*line, false)), levels[n]);
            int red = 0;
            for (int step = 1; step < 10; ++step)
                red += highlightNear(image, from + (to - from) * step / 10, qRgb(255, 0, 0)) ? 1 : 0;
            EXPECT_GE(red, 7) << "line " << n;
        }
    };
    for (const auto& interval : {shown[0], shown[1], shown[2], shown[0]})
        expectShown(interval);
    restartProgram();
    chartWindow().Korvel1()->resize(900, 600);
    for (const auto& interval : shown)
        expectShown(interval);
    // What was placed by month and by day is stored on the chart's first and last days.
    EXPECT_EQ(storedDates("2024-01-30"), 20);
    EXPECT_EQ(storedDates("2025-03-01"), 20);
    EXPECT_EQ(storedDates("2024-02-01"), 10);
    EXPECT_EQ(storedDates("2025-02-27"), 10);
    EXPECT_EQ(errorLog(), "");
}

// A date typed into the drawing page's From lies on the point whose period holds it: by week (weeks
// run Sunday to Saturday, dated on their Thursday) a Friday or a Saturday on its week's Thursday, a
// Sunday on the next Thursday, the first week's Sunday (the chart's first day) on the first point; by
// month a day after the 15th on its month, the first month's last day on the first point; by day a
// time of day on its day. The line, restored from the company's stored drawings at each change of
// interval, keeps what was typed: it is stored as the point's date (the first month's point, dated
// before the chart's first day, as that day), and read back after a company switch.
TEST_F(ProgramDrawingsTest, ADateTypedIntoTheDrawingPageLiesOnThePeriodHoldingIt) {
    constexpr int kDaily = 0, kWeekly = 1, kMonthly = 2;
    trendLine(m_from, m_low, m_to, m_high);
    // The interval, the text typed, the point it lies on and the date stored.
    const std::tuple<int, const char*, const char*, const char*> cases[] = {
        {kWeekly, "2024-03-08", "2024-03-07", "2024-03-07"},
        {kWeekly, "2024-03-09", "2024-03-07", "2024-03-07"},
        {kWeekly, "2024-03-10", "2024-03-14", "2024-03-14"},
        {kWeekly, "2023-12-31", "2024-01-04", "2024-01-04"},
        {kMonthly, "2024-03-31", "2024-03-15", "2024-03-15"},
        {kMonthly, "2023-12-31", "2023-12-15", "2023-12-31"},
        {kDaily, "2024-03-07 14:30:00", "2024-03-07", "2024-03-07"},
        {kDaily, "2024-03-09", "2024-03-10", "2024-03-10"},  // a Saturday: the next trading day
    };
    for (const auto& [interval, typed, point, stored] : cases) {
        SCOPED_TRACE(typed);
        chooseInterval(interval);
        ASSERT_EQ(DrawingCount(extension(), kTrendKind), 1);
        bool shown = false;
        chooseChartProperties([&](ui::PropertyFrame& frame) {
            if (ui::Dialog* page = drawPage(frame)) {
                shown = true;
                page->setItemText(kDrawPageFrom, QString::fromLatin1(typed));
            }
            frame.button(1)->click();
        });
        ASSERT_TRUE(shown) << "no drawing page";
        EXPECT_EQ(com::formatIsoDate(anchor(*DrawingAt(extension(), kTrendKind, 0), true)), point);
        switchCompanyAndBack();
        EXPECT_EQ(com::formatIsoDate(anchor(*DrawingAt(extension(), kTrendKind, 0), true)), point);
        EXPECT_EQ(storedDates(stored), 1);
    }
    EXPECT_EQ(errorLog(), "");
}

// Copy to Clipboard as a bitmap: the picture is the chart as the screen shows it, the selected line
// with it, but without the selection's handles, which stay on the screen; the chart's own copy button
// gives the same picture. Another chart type shows neither the handles nor the highlight.
TEST_F(ProgramDrawingsTest, TheCopiedBitmapLeavesTheSelectionHandlesOut) {
    trendLine(m_from, m_low, m_to, m_high);
    const QPoint start = pixel(m_from, m_low);
    const QPoint end = pixel(m_to, m_high);
    click(pixel((m_from + m_to) / 2.0, (m_low + m_high) / 2));
    const QImage screen = painted();
    ASSERT_TRUE(handleAt(screen, start));
    ASSERT_TRUE(handleAt(screen, end));
    const auto inHandle = [&](QPoint at) {
        return (std::abs(at.x() - start.x()) <= 3 && std::abs(at.y() - start.y()) <= 3) ||
               (std::abs(at.x() - end.x()) <= 3 && std::abs(at.y() - end.y()) <= 3);
    };
    const auto expectScreenWithoutHandles = [&](const QImage& copied) {
        ASSERT_EQ(copied.size(), screen.size());
        EXPECT_FALSE(handleAt(copied, start));
        EXPECT_FALSE(handleAt(copied, end));
        int different = 0;
        for (int y = 0; y < screen.height(); ++y)
            for (int x = 0; x < screen.width(); ++x)
                if (!inHandle({x, y}) && copied.pixel(x, y) != screen.pixel(x, y))
                    ++different;
        EXPECT_EQ(different, 0) << "pixels away from the handles that differ from the screen";
    };

    QGuiApplication::clipboard()->clear();
    ASSERT_EQ(chart().RunCommand(korvel::kCommandCopyBitmap, 0), com::S_OK);
    processEvents();
    expectScreenWithoutHandles(QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32));
    // The screen keeps the selection.
    EXPECT_TRUE(handleAt(painted(), start));

    QGuiApplication::clipboard()->clear();
    QAction* copy =
        chartWindow().Korvel1()->toolBar()->actionFor(static_cast<com::SHORT>(korvel::kCommandCopy));
    ASSERT_NE(copy, nullptr);
    copy->trigger();
    processEvents();
    expectScreenWithoutHandles(QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32));

    // Another chart type, with the mouse still: the handles and the highlight go with the line.
    ASSERT_EQ(chart().RunCommand(korvel::kFirstExtensionCommandId, 0), com::S_OK);
    const QImage figure = painted();
    EXPECT_EQ(highlightPixels(figure), 0);
    EXPECT_FALSE(handleAt(figure, start));
    EXPECT_FALSE(handleAt(figure, end));
    EXPECT_EQ(errorLog(), "");
}

// The drawing's entry in the financial tool bar's Technical Drawing menu (under its kind) carries a
// tick while the drawing is shown, and none while it is hidden.
TEST_F(ProgramDrawingsTest, ADrawnLinesMenuEntryIsTickedWhileItIsShown) {
    placeTrendLine(pixel(m_from, m_low), pixel(m_to, m_high));
    ASSERT_EQ(DrawingCount(extension(), kTrendKind), 1);
    const auto entry = [this] { return financialCommand(kFirstTrendLineEntry); };
    processEvents();
    ASSERT_NE(entry(), nullptr);
    EXPECT_TRUE(entry()->isCheckable());
    EXPECT_TRUE(entry()->isChecked());
    const auto line = DrawingAt(extension(), kTrendKind, 0);
    ASSERT_EQ(line->put_Visible(com::VARIANT_FALSE), com::S_OK);
    processEvents();
    ASSERT_NE(entry(), nullptr);
    EXPECT_FALSE(entry()->isChecked());
    // Chosen by the user, the entry shows the line again and ticks it.
    chooseFinancialCommand(kFirstTrendLineEntry);
    com::VARIANT_BOOL visible = com::VARIANT_FALSE;
    EXPECT_EQ(line->get_Visible(&visible), com::S_OK);
    EXPECT_NE(visible, com::VARIANT_FALSE);
    ASSERT_NE(entry(), nullptr);
    EXPECT_TRUE(entry()->isChecked());
    EXPECT_EQ(errorLog(), "");
}

// A drawing has the same entry in its kind's menu whether the user placed it or the program made it
// from the company's stored drawings: listed after the kind's commands, named and ticked as the
// drawing is, and gone with it when the chart shows a company without it.
TEST_F(ProgramDrawingsTest, AMadeOrRestoredLineHasTheMenuEntryOfAPlacedOne) {
    const auto entries = [this] {
        std::vector<QString> shown;
        QAction* menu = financialCommand(kTrendMenu);
        if (!menu || !menu->menu())
            return shown;
        for (QAction* action : menu->menu()->actions())
            if (!action->isSeparator())
                shown.push_back(action->text() + (action->isChecked() ? QStringLiteral(" [x]") : QString()));
        return shown;
    };
    const std::vector<QString> fixed = entries();
    ASSERT_EQ(fixed.size(), 2u) << "Add and Remove All";
    const auto line = trendLine(m_from, m_low, m_to, m_high);
    ASSERT_EQ(line->put_Name(com::Bstr::fromUtf8("Rising")), com::S_OK);
    processEvents();
    std::vector<QString> expected = fixed;
    expected.push_back(QStringLiteral("Rising [x]"));
    EXPECT_EQ(entries(), expected);
    EXPECT_NE(financialCommand(kFirstTrendLineEntry), nullptr);

    chartTicker("AMLB");
    EXPECT_EQ(entries(), fixed) << "the other company has no drawings";
    chartTicker("NORB");
    ASSERT_EQ(DrawingCount(extension(), kTrendKind), 1);
    EXPECT_EQ(entries(), expected) << "restored from the company's stored drawings";
    EXPECT_EQ(errorLog(), "");
}

// The chart bar's Properties opens the frame on the drawing page while a drawing is selected, and the
// page shows the drawing clicked, not the first one listed.
TEST_F(ProgramDrawingsTest, PropertiesWithASelectedLineOpenTheDrawingPageOnThatLine) {
    const com::LONG from = m_to + 5;
    const com::LONG to = m_to + 25;
    ASSERT_EQ(trendLine(m_from, m_low, m_to, m_high)->put_Name(com::Bstr::fromUtf8("First")), com::S_OK);
    const auto second = trendLine(from, m_high, to, m_low);
    ASSERT_EQ(second->put_Name(com::Bstr::fromUtf8("Second")), com::S_OK);
    ASSERT_EQ(second->put_LineWidth(3), com::S_OK);
    processEvents();
    click(pixel((from + to) / 2.0, (m_low + m_high) / 2));
    ASSERT_TRUE(handleAt(painted(), pixel(from, m_high)));
    struct Shown {
        bool opened = false;
        QString tab, name, fromText, toText;
        int width = -1;
    };
    const auto openProperties = [&] {
        Shown shown;
        shown.opened = chooseChartProperties([&](ui::PropertyFrame& frame) {
            if (auto* tabs = frame.findChild<QTabWidget*>())
                shown.tab = tabs->tabText(tabs->currentIndex());
            if (ui::Dialog* page = drawPage(frame))
                shown = {true,
                         shown.tab,
                         page->itemText(kDrawPageList),
                         page->itemText(kDrawPageFrom),
                         page->itemText(kDrawPageTo),
                         page->curSel(kDrawPageWidth)};
            frame.reject();
        });
        return shown;
    };
    const Shown shown = openProperties();
    ASSERT_TRUE(shown.opened) << "no property frame opened";
    EXPECT_EQ(shown.tab, QStringLiteral("Draws"));
    EXPECT_EQ(shown.name, QStringLiteral("Second"));
    // The anchors as the page shows them are the dates of the company's rows the line was placed on.
    const loc::LocaleInfo locale = loc::LocaleRegistry::find(DrawingDateLocale(extension()));
    EXPECT_EQ(frame::chart::ReadAnchorDate(shown.fromText.toStdString(), locale, chart()), dateOf(from))
        << shown.fromText.toStdString();
    EXPECT_EQ(frame::chart::ReadAnchorDate(shown.toText.toStdString(), locale, chart()), dateOf(to))
        << shown.toText.toStdString();
    EXPECT_EQ(shown.width, 2) << "width 3";
    // With the handle gone the chart's Properties is no longer the drawing's.
    moveTo(pixel(m_from - 20, m_high));
    ASSERT_FALSE(handleAt(painted(), pixel(from, m_high)));
    EXPECT_NE(openProperties().tab, QStringLiteral("Draws"));
    EXPECT_EQ(errorLog(), "");
}

namespace {

// Annotations of the user's on the sample company's chart: a filled rectangle and, in front of it, a
// circle of another fill that overlaps it.
class ProgramAnnotationsTest : public ProgramDrawingsTest {
protected:
    com::ComPtr<glossor::IGlosxObject> annotation(com::SHORT kind, QRect box, com::COLORREF fill) {
        com::ComPtr<glossor::IGlosxObject> object;
        EXPECT_EQ(list().Add(kind, com::Variant(), object.put()), com::S_OK);
        com::ComPtr<glossor::IGlosxPoints> points;
        EXPECT_EQ(object.as<glossor::IGlosxShape>()->get_Points(points.put()), com::S_OK);
        points->put_X1(static_cast<com::SHORT>(box.left()));
        points->put_Y1(static_cast<com::SHORT>(box.top()));
        points->put_X2(static_cast<com::SHORT>(box.right()));
        points->put_Y2(static_cast<com::SHORT>(box.bottom()));
        object->put_BackColor(fill);
        list().RefreshObject(object.get());
        return object;
    }
    glossor::IGlosxList& list() { return *chartWindow().annotationList(); }
    // The command as the user chooses it on the annotation tool bar.
    void choose(com::SHORT id) {
        com::ComPtr<ostbar::IOstToolbar> toolbar;
        ASSERT_EQ(list().get_ToolBarObject(toolbar.put()), com::S_OK);
        ASSERT_EQ(toolbar.as<ostbar::IOstCommandBar>()->FireCommand(id), com::S_OK);
        processEvents();
    }
    void shiftClick(QPoint at) {
        mouse(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::ShiftModifier);
        mouse(QEvent::MouseButtonRelease, at, Qt::NoButton, Qt::ShiftModifier);
        processEvents();
    }
    QPoint topLeft(const com::ComPtr<glossor::IGlosxObject>& object) {
        com::ComPtr<glossor::IGlosxPoints> points;
        EXPECT_EQ(object.as<glossor::IGlosxShape>()->get_Points(points.put()), com::S_OK);
        com::SHORT x = 0, y = 0;
        points->get_X1(&x);
        points->get_Y1(&y);
        return {x, y};
    }
};

constexpr com::COLORREF kRectangleFill = 0x0000FF;  // red
constexpr com::COLORREF kCircleFill = 0x00FF00;     // green

}  // namespace

// Grouped, cut and pasted, the two come back overlapping as they did: the circle still in front,
// whichever of them the user clicked to take the group.
TEST_F(ProgramAnnotationsTest, ACutAndPastedGroupKeepsItsObjectsInFrontAndBehindAsTheyWere) {
    const QRect rectangle(100, 100, 100, 100);
    const QPoint overlap(175, 175);  // inside both, and the circle's while it is in front
    const QRgb circleInFront = qRgb(0, 255, 0);
    for (const QPoint taken : {QPoint(230, 230), QPoint(120, 120)}) {
        SCOPED_TRACE(taken.x());
        list().Remove(-1);
        annotation(glossor::kKindRectangle, rectangle, kRectangleFill);
        annotation(glossor::kKindCircle, rectangle.translated(50, 50), kCircleFill);
        ASSERT_EQ(painted().pixel(overlap), circleInFront);
        click({120, 120});
        shiftClick({230, 230});
        choose(glossor::kCmdGroup);
        click({600, 40});
        click(taken);
        choose(glossor::kCmdCut);
        com::LONG count = -1;
        ASSERT_EQ(list().get_Count(&count), com::S_OK);
        ASSERT_EQ(count, 0);
        choose(glossor::kCmdPaste);
        ASSERT_EQ(list().get_Count(&count), com::S_OK);
        ASSERT_EQ(count, 2);
        // The copies lie a little further right and down.
        com::ComPtr<glossor::IGlosxObject> first;
        ASSERT_EQ(list().Item(1, first.put()), com::S_OK);
        com::SHORT kind = 0;
        first->get_Kind(&kind);
        EXPECT_EQ(kind, glossor::kKindRectangle);
        const QPoint moved = topLeft(first) - rectangle.topLeft();
        EXPECT_EQ(painted().pixel(overlap + moved), circleInFront);
    }
    EXPECT_EQ(errorLog(), "");
}
