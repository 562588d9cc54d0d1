// The small things a user meets on the assembled program's chart: the grid and legend switches of the
// chart's tool bar as painted (and printed), the Data Editor button after its window's close box, the
// price pane's range after an overlay on the prices goes off again, and the tip.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDockWidget>
#include <QHelpEvent>
#include <QImage>
#include <QToolBar>
#include <QToolTip>

#include <QAbstractButton>
#include <QTreeWidget>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <map>
#include <utility>
#include <vector>

#include "AssembledProgramFixture.h"
#include "CommandActions.h"
#include "dravik/AxisInterfaces.h"
#include "dravik/Commands.h"
#include "dravik/IFinancialCharts.h"
#include "dravik/SeriesInterfaces.h"
#include "frame/ToolWindowHost.h"
#include "frame/chart/ChartEvents.h"
#include "frame/chart/ExtensionCalls.h"
#include "frame/data/DataWindowsWiring.h"
#include "frame/data/frmDataEditor.h"
#include "gdi/DeviceContext.h"
#include "korvel/KvlChartModel.h"
#include "korvel/KvlLabelLoop.h"
#include "ostbar/OstToolbarWidget.h"
#include "ui/ScriptedModalServices.h"

namespace {

using com::LONG;

class ProgramChartDetailsTest : public AssembledProgramTest {
protected:
    void SetUp() override {
        AssembledProgramTest::SetUp();
        startProgramWithChartOf900x600();
    }

    // The button of the chart's own tool bar for command `id`.
    QAction* chartButton(LONG id) {
        QAction* action = chartWindow().Korvel1()->toolBar()->actionFor(static_cast<com::SHORT>(id));
        EXPECT_NE(action, nullptr) << id;
        return action;
    }
    void press(LONG id) {
        if (QAction* action = chartButton(id)) {
            action->trigger();
            processEvents();
        }
    }
    bool pressed(LONG id) {
        QAction* action = chartButton(id);
        return action != nullptr && action->isChecked();
    }
    // The financial tool bar's command `id`, as the user chooses it from the bar's menus (which are
    // made again after a command).
    void chooseFinancial(com::SHORT id) {
        if (ostbar::OstToolbarWidget* row = financialRow())
            if (QAction* action = findCommandAction(row->actions(), id)) {
                action->trigger();
                processEvents();
                return;
            }
        FAIL() << "no command " << id << " on the financial tool bar";
    }

    // The share of the plot's pixels on each line through the major labels of the value axis (rows)
    // or of the date axis (columns) that are not the plot's colour: about half for a dotted grid line,
    // nearly all for a solid one, little where only the series cross. `page` is the chart drawn at
    // `scale` pixels a logical pixel; the screen's picture when none is given.
    std::vector<double> gridShares(bool horizontal, std::optional<QImage> page = std::nullopt,
                                   int scale = 1) {
        const QImage image = page ? *page : painted();
        const korvel::KvlRect plot = chartObject().model().plotRect();
        const QRgb background =
            plotColour(image, {plot.left * scale, plot.top * scale, plot.right * scale, plot.bottom * scale});
        std::vector<double> shares;
        for (const korvel::KvlDrawnLabel& label : chartObject().drawnLabels()) {
            if (!label.major || (label.axis == korvel::kXAxis) == horizontal)
                continue;
            const LONG from = horizontal ? plot.top : plot.left;
            const LONG to = horizontal ? plot.bottom : plot.right;
            if (label.pixel <= from + 3 || label.pixel >= to - 3)
                continue;
            const int across = label.pixel * scale + scale / 2;
            const LONG alongFrom = (horizontal ? plot.left : plot.top) * scale;
            const LONG alongTo = (horizontal ? plot.right : plot.bottom) * scale;
            int drawn = 0;
            for (LONG along = alongFrom + 2 * scale; along < alongTo - 2 * scale; ++along)
                drawn += (horizontal ? image.pixel(along, across) : image.pixel(across, along)) != background;
            shares.push_back(static_cast<double>(drawn) /
                             static_cast<double>(alongTo - alongFrom - 4 * scale));
        }
        EXPECT_FALSE(shares.empty()) << "no label inside the plot";
        return shares;
    }
    // Grid lines drawn: true or false when clearly so, a failure in between.
    void expectGrid(bool horizontal, bool shown, const char* when) {
        const std::vector<double> shares = gridShares(horizontal);
        double share = 0;
        for (const double line : shares)
            share += line / static_cast<double>(shares.size());
        EXPECT_TRUE(shown ? share >= 0.35 : share <= 0.2)
            << when << ": " << (horizontal ? "horizontal" : "vertical") << " grid "
            << (shown ? "expected" : "not expected") << ", covered share " << share;
    }
    // Each grid line dotted, none solid.
    void expectDottedGrid(bool horizontal, const char* when, std::optional<QImage> page = std::nullopt,
                          int scale = 1) {
        for (const double share : gridShares(horizontal, page, scale))
            EXPECT_TRUE(share > 0.3 && share < 0.8) << when << ": a grid line covers " << share;
    }

    std::pair<double, double> priceRange() {
        com::ComPtr<dravik::ILomexAxis> axis;
        EXPECT_EQ(extension().get_PricesAxis(axis.put()), com::S_OK);
        double low = 0, high = 0;
        if (axis) {
            axis->get_Min(&low);
            axis->get_Max(&high);
        }
        return {low, high};
    }
    // The highest and lowest value the price pane's labels read.
    std::pair<double, double> labelledRange() {
        painted();
        double low = 1e300, high = -1e300;
        for (const korvel::KvlDrawnLabel& label : chartObject().drawnLabels())
            if (label.major && label.axis != korvel::kXAxis && !label.text.empty() && label.text != " ") {
                low = std::min(low, label.value);
                high = std::max(high, label.value);
            }
        return {low, high};
    }
};

}  // namespace

// Each grid button switches its lines on and off with its own pressed state, also after the chart is
// built again for another company and after the window changes size. Pressed twice, every pane's lines
// are dotted again, on the screen, on paper and in a template saved then.
TEST_F(ProgramChartDetailsTest, EachGridButtonShowsItsLinesExactlyWhilePressed) {
    for (const com::SHORT study : {dravik::ID_RSI, dravik::ID_MACD})
        chooseFinancial(study);
    for (const LONG id : {korvel::kCommandHorizontalGrid, korvel::kCommandVerticalGrid}) {
        const bool horizontal = id == korvel::kCommandHorizontalGrid;
        SCOPED_TRACE(horizontal ? "horizontal" : "vertical");
        const bool atStart = pressed(id);
        expectGrid(horizontal, atStart, "at start");
        press(id);
        ASSERT_NE(pressed(id), atStart);
        expectGrid(horizontal, !atStart, "after one press");
        press(id);
        ASSERT_EQ(pressed(id), atStart);
        expectGrid(horizontal, atStart, "after two presses");
        expectDottedGrid(horizontal, "after two presses");
        // On paper, as printing draws the chart: three device pixels a pixel.
        const korvel::KvlRect client = chartObject().model().clientRect();
        const auto page = gdi::createImageDC(client.width() * 3, client.height() * 3);
        ASSERT_TRUE(chartObject().paintOnPage(*page));
        expectDottedGrid(horizontal, "on a page", page->image().convertToFormat(QImage::Format_RGB32), 3);
        press(id);
        chartTicker("AMLB");
        ASSERT_EQ(chartWindow().chartFill()->CompanyID, 102);
        EXPECT_NE(pressed(id), atStart) << "the other company's chart keeps the choice";
        expectGrid(horizontal, !atStart, "another company");
        chartWindow().Korvel1()->resize(760, 480);
        processEvents();
        expectGrid(horizontal, !atStart, "a smaller window");
        press(id);
        EXPECT_EQ(pressed(id), atStart);
        expectGrid(horizontal, atStart, "pressed once more");
        chartTicker("NORB");
        chartWindow().Korvel1()->resize(900, 600);
        processEvents();
    }
    // A template saved now brings the study panes' grid lines back on the next start.
    ui::ScriptedModalServices script;
    script.answerInput(QStringLiteral("Grids"));
    for (QAction* action : static_cast<QToolBar*>(frameWindow()
                                                      .toolWindow(QStringLiteral("frmChartSettings"))
                                                      ->controlWidget(QStringLiteral("Toolbar1")))
                               ->actions())
        if (action->objectName() == QLatin1String("SaveAsNewTemplate"))
            action->trigger();
    restartProgram();
    chartWindow().Korvel1()->resize(900, 600);
    chooseChartSetting("cmbTemplates", 0);
    processEvents();
    ASSERT_NE(frame::chart::ExtensionStudySlots(&extension())
                  .get16(frame::chart::Study::MACD, frame::chart::kStudyVisible, 0),
              0);
    expectDottedGrid(true, "the template loaded on the next start");
    EXPECT_EQ(errorLog(), "");
}

// A trading day as "YYYYMMDD open high low close volume", the numbers to 3 decimals, as the data
// editor lists it or as the market database holds it.
std::string dayText(std::string day, const std::array<double, 5>& values) {
    std::erase(day, '-');
    for (const double value : values) {
        char number[40];
        std::snprintf(number, sizeof number, " %.3f", value);
        day += number;
    }
    return day;
}

std::vector<std::string> listedDays(QTreeWidget& list) {
    std::vector<std::string> days;
    for (int row = 0; row < list.topLevelItemCount(); ++row) {
        const QTreeWidgetItem* item = list.topLevelItem(row);
        std::array<double, 5> values{};
        for (std::size_t i = 0; i < values.size(); ++i)
            values[i] =
                item->text(static_cast<int>(frame::DataColumn::Open) + static_cast<int>(i)).toDouble();
        days.push_back(
            dayText(item->text(static_cast<int>(frame::DataColumn::SortingDate)).toStdString(), values));
    }
    return days;
}

// The days of the company with that ticker on the first start's chart ("1 Year" back from the market's
// last day, daily), from the market database; the sample's banks have no splits.
std::vector<std::string> databaseDays(db::Connection& database, const char* ticker) {
    using namespace std::chrono;
    const year_month_day newest =
        *db::parseIsoDate(*database.query(R"(SELECT MAX("DATE") FROM "MARKETDAILY1")", {}).text(0));
    year_month_day from = newest - years{1};
    if (!from.ok())
        from = year_month_day{from.year() / from.month() / last};
    std::vector<std::string> days;
    for (db::RowSet rows = database.query(
             R"(SELECT "DATE", "OpeningPrice", "MaxPrice", "MinPrice", "ClosingPrice", "TotalShares")"
             R"( FROM "MARKETDAILY1" WHERE "COMPANYID" = (SELECT "ID" FROM "Company" WHERE "TICKER" = ?))"
             R"( AND "DATE" >= ? ORDER BY "DATE")",
             {std::string(ticker), db::formatIsoDate(from)});
         !rows.eof(); rows.moveNext())
        days.push_back(dayText(rows.textOrEmpty(0),
                               {rows.real(1), rows.real(2), rows.real(3), rows.real(4), rows.real(5)}));
    return days;
}

// The Data Editor button shows its window; the window's close box hides it and lets the button up,
// and the button shows it again. Shown, it lists the days of the company charted last, also when the
// company was switched while it was hidden (a hidden window is not refilled until it shows).
TEST_F(ProgramChartDetailsTest, TheDataEditorButtonShowsItsWindowInFrontAndComesUpWithTheCloseBox) {
    QDockWidget* dock = frameWindow().TabDock().dock(QStringLiteral("frmDataEditor"));
    ASSERT_NE(dock, nullptr);
    EXPECT_FALSE(dock->isVisible());
    EXPECT_FALSE(pressed(frame::chart::kCommandDataEditor));
    const char* const tickers[] = {"NORB", "AMLB", "NORB"};
    chartTicker(tickers[0]);
    QTreeWidget* list = frame::DataEditorOf(&frameWindow())->lsvData();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        press(frame::chart::kCommandDataEditor);
        ASSERT_TRUE(dock->isVisible());
        EXPECT_TRUE(pressed(frame::chart::kCommandDataEditor));
        processEvents();
        const std::vector<std::string> shown = databaseDays(database(), tickers[round]);
        ASSERT_GT(shown.size(), 200U);
        EXPECT_EQ(listedDays(*list), shown) << tickers[round];
        EXPECT_TRUE(frameWindow().TabDock().isOnScreen(QStringLiteral("frmDataEditor")))
            << "the data editor comes in front of the chart values that share its tab row";
        auto* closeBox = dock->findChild<QAbstractButton*>(QStringLiteral("qt_dockwidget_closebutton"));
        ASSERT_NE(closeBox, nullptr);
        closeBox->click();
        processEvents();
        EXPECT_FALSE(dock->isVisible());
        EXPECT_FALSE(pressed(frame::chart::kCommandDataEditor));
        painted();  // the chart's own paint brings nothing back
        EXPECT_FALSE(pressed(frame::chart::kCommandDataEditor));
        chartTicker(tickers[round + 1]);
        EXPECT_FALSE(pressed(frame::chart::kCommandDataEditor));
        EXPECT_FALSE(dock->isVisible());
        EXPECT_EQ(listedDays(*list), shown) << "hidden, the list waits to be shown";
    }
    press(frame::chart::kCommandDataEditor);
    processEvents();
    EXPECT_EQ(listedDays(*list), databaseDays(database(), tickers[2])) << tickers[2];
    EXPECT_EQ(errorLog(), "");
}

// An overlay on the prices widens the price pane to its values; when it goes off, the pane fits the
// prices again, as it was before the overlay, also after another company was charted meanwhile.
TEST_F(ProgramChartDetailsTest, ThePricePaneShrinksBackWhenAnOverlayGoesOff) {
    const std::pair<double, double> before = priceRange();
    const std::pair<double, double> labelledBefore = labelledRange();
    ASSERT_LT(before.first, before.second);

    chooseFinancial(dravik::StudyCommand(8));  // Envelopes
    const std::pair<double, double> withEnvelopes = priceRange();
    ASSERT_TRUE(withEnvelopes.first < before.first || withEnvelopes.second > before.second)
        << "the envelopes reach beyond the prices";
    chooseFinancial(dravik::StudyCommand(8));
    EXPECT_EQ(priceRange(), before);
    EXPECT_EQ(labelledRange(), labelledBefore);

    frame::Form* settings = frameWindow().toolWindow(QStringLiteral("frmChartSettings"));
    ASSERT_NE(settings, nullptr);
    for (const char* box : {"chkGeneralIndex", "chkCatIndex"}) {
        SCOPED_TRACE(box);
        auto* index = static_cast<QCheckBox*>(settings->controlWidget(QString::fromLatin1(box)));
        ASSERT_FALSE(index->isChecked());
        index->click();
        processEvents();
        ASSERT_NE(priceRange(), before) << "the index reaches beyond the prices";
        index->click();
        processEvents();
        EXPECT_EQ(priceRange(), before);
        EXPECT_EQ(labelledRange(), labelledBefore);
    }

    chooseFinancial(dravik::StudyCommand(8));
    chartTicker("AMLB");
    chooseFinancial(dravik::StudyCommand(8));
    chartTicker("NORB");
    EXPECT_EQ(priceRange(), before);
    EXPECT_EQ(errorLog(), "");
}

// The Legend Box lists each series the chart draws, each row with a swatch of its series' colour: the
// prices by the display's series (high-low-close bars draw no open), then the studies.
TEST_F(ProgramChartDetailsTest, TheLegendBoxShowsARowWithASwatchForEachPriceTheDisplayDraws) {
    press(korvel::kCommandLegendBox);
    ASSERT_TRUE(pressed(korvel::kCommandLegendBox));
    constexpr int kRow = 14;    // pixels a legend row takes
    constexpr int kSwatch = 8;  // side of a row's colour swatch
    const struct {
        com::SHORT command;
        std::vector<std::string> prices;
    } displays[] = {{dravik::ID_OPENHILOWCLOSE, {"Open", "Low", "Close", "High"}},
                    {dravik::ID_CANDLESTICK, {"Open", "Low", "Close", "High"}},
                    {dravik::ID_HILOWCLOSE, {"Low", "Close", "High"}}};
    for (const auto& display : displays) {
        SCOPED_TRACE(display.command);
        chooseFinancial(display.command);
        const QImage image = painted();
        const korvel::KvlRect box = chartObject().drawnLegend();
        ASSERT_GT(box.right - box.left, kSwatch);
        std::vector<const korvel::KvlSeriesState*> rows;
        for (LONG s = 0; s < chartObject().model().seriesCount(); ++s) {
            const korvel::KvlSeriesState* state = chartObject().model().series(s);
            if (state->attributes[korvel::kAttrVisible] != 0 && !state->legend.empty())
                rows.push_back(state);
        }
        ASSERT_GE(rows.size(), display.prices.size());
        EXPECT_EQ(box.bottom - box.top, static_cast<LONG>(rows.size()) * kRow + 4);
        const QRgb fill = image.pixel(box.right - 2, box.bottom - 2);
        for (std::size_t row = 0; row < display.prices.size(); ++row) {
            SCOPED_TRACE(row);
            EXPECT_EQ(rows[row]->legend, display.prices[row]);
            // The swatch: 8 x 8 pixels at the row's start, all of the series' colour.
            const QPoint corner(box.left + 3, box.top + 2 + static_cast<int>(row) * kRow + 3);
            const QRgb swatch = image.pixel(corner + QPoint(kSwatch / 2, kSwatch / 2));
            EXPECT_NE(swatch, fill);
            const auto colour =
                static_cast<std::uint32_t>(rows[row]->attributes[korvel::kAttrColor]) & 0xFFFFFF;
            EXPECT_EQ(swatch, qRgb(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF));
            for (int dy = 0; dy < kSwatch; ++dy)
                for (int dx = 0; dx < kSwatch; ++dx)
                    ASSERT_EQ(image.pixel(corner + QPoint(dx, dy)), swatch) << dx << "," << dy;
        }
    }
    chartTicker("AMLB");
    EXPECT_GT(chartObject().drawnLegend().right, chartObject().drawnLegend().left);
    EXPECT_EQ(errorLog(), "");
}

// The default chart's high-low-close bars run whole from each high to its low, although the
// extension gives its low and close series a dash-dot-dot line style: the chart draws a price
// figure's bars solid, the same as with every price series in the solid style.
TEST_F(ProgramChartDetailsTest, TheHighLowCloseBarsAreSolidWhateverTheLineStyleOfThePriceSeries) {
    const QImage styled = painted();
    int restyled = 0;
    for (const auto get :
         {&dravik::IFinancialCharts::get_HighSeries, &dravik::IFinancialCharts::get_LowSeries,
          &dravik::IFinancialCharts::get_CloseSeries}) {
        com::SHORT series = -1;
        ASSERT_EQ((extension().*get)(&series), com::S_OK);
        com::ComPtr<dravik::IIndexSeries> prices;
        ASSERT_EQ(extension().get_PriceSeries(series, prices.put()), com::S_OK);
        com::SHORT style = 0;
        ASSERT_EQ(prices->get_LineStyle(&style), com::S_OK);
        restyled += style != 0 ? 1 : 0;
        ASSERT_EQ(prices->put_LineStyle(0), com::S_OK);
    }
    ASSERT_GE(restyled, 2) << "the low and close series come with a line style of their own";
    EXPECT_EQ(painted(), styled);
}

// The tip follows the mouse where there is something to say: on a bar the price tip, on a study's line
// (the extension gives a blank for a point without a label of its own) no box at all.
TEST_F(ProgramChartDetailsTest, ATipShowsOnABarAndNoEmptyBoxOnAStudysLine) {
    chooseFinancial(dravik::ID_RSI);
    painted();
    const korvel::KvlChartModel& model = chartObject().model();
    const LONG point = model.pointCount() - 31;  // the last day with prices
    const auto rsi = frame::chart::ExtensionStudySlots(&extension())
                         .get16(frame::chart::Study::RSI, frame::chart::kStudySeriesIndex, -1);
    double high = 0, level = 0;
    LONG axis = 0, x = 0, y = 0;
    ASSERT_EQ(model.value(1, 3, point, &high), com::S_OK);
    ASSERT_EQ(model.value(1, rsi, point, &level), com::S_OK);
    model.attribute(rsi, korvel::kAttrYAxis, &axis);
    ASSERT_EQ(chart().ValueToPixel(point + 1.0, level, &x, &y, static_cast<com::SHORT>(axis)), com::S_OK);
    ASSERT_EQ(model.hitTest(x, y).series, rsi);
    QWidget* canvas = chartWindow().Korvel1()->canvas();
    for (const auto& [at, tip] : {std::pair{pixel(point + 1.0, high), true}, {QPoint(x, y), false}}) {
        QHelpEvent help(QEvent::ToolTip, at, canvas->mapToGlobal(at));
        QCoreApplication::sendEvent(canvas, &help);
        int boxes = 0;
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->inherits("QTipLabel") && window->isVisible()) {
                ++boxes;
                EXPECT_TRUE(QToolTip::text().contains(QStringLiteral("High: ")))
                    << QToolTip::text().toStdString();
                window->hide();
            }
        EXPECT_EQ(boxes, tip ? 1 : 0) << at.x() << "," << at.y();
    }
    EXPECT_EQ(errorLog(), "");
}
