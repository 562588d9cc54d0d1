// Input faster than the chart in the assembled program: the fill of a long weekly chart yields to the
// message loop (through the indicator library's loops, as the executable's yield hook lets it), and
// keys, clicks and choices arrive inside it. Once everything has settled, the chart, the chart values
// window, the watch list and the chart settings show what the user chose last, and the chart's points
// are the database's weeks of that company.
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTreeWidget>

#include <chrono>
#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "AssembledProgramFixture.h"
#include "com/Yield.h"
#include "dravik/StudyInterfaces.h"
#include "frame/chart/DrawingHandles.h"
#include "frame/data/DataWindowsWiring.h"
#include "frame/data/frmData.h"
#include "frame/search/frmSearch.h"
#include "frame/watchlist/frmWatchList.h"

// A namespace of its own: the program tests are compiled together.
namespace quick_input {
namespace {

using namespace std::chrono;

constexpr int kOneYear = 4;
constexpr int kAll = 9;
constexpr int kWeekly = 1;
// The windows show three decimals.
constexpr double kShownPrecision = 0.0006;

struct Week {
    double open = 0, high = 0, low = 0, close = 0;
};

sys_days parseDay(const std::string& iso) {
    return sys_days(year(std::stoi(iso.substr(0, 4))) / std::stoi(iso.substr(5, 2)) /
                    std::stoi(iso.substr(8, 2)));
}

// A week runs Sunday to Saturday and is dated on its Thursday.
sys_days weekDate(sys_days day) {
    return day - days(weekday(day).c_encoding()) + days(4);
}

std::string shownDate(sys_days day) {
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const year_month_day ymd(day);
    return std::to_string(static_cast<unsigned>(ymd.day())) + " " +
           kMonths[static_cast<unsigned>(ymd.month()) - 1] + " " +
           std::to_string(static_cast<int>(ymd.year()));
}

class ProgramQuickInputTest : public AssembledProgramTest {
protected:
    void SetUp() override {
        AssembledProgramTest::SetUp();
        // Stored prices, so that the weeks are the database's rows as they stand.
        saveSetting("Adjusted", "0");
        saveSetting("Period", std::to_string(kAll));
        saveSetting("Interval", std::to_string(kWeekly));
    }
    void TearDown() override {
        com::setYieldHook(nullptr);
        AssembledProgramTest::TearDown();
    }

    // The executable's yield hook, with `input` arriving first at each yield while a fill runs (the
    // fill shows the hourglass).
    void inputDuringFills(std::function<void()> input) {
        com::setYieldHook([this, input = std::move(input)] {
            if (QApplication::overrideCursor() != nullptr) {
                ++m_yieldsInFills;
                input();
            }
            QApplication::processEvents();
        });
    }
    // Events until nothing more happens.
    static void settle() {
        for (int pass = 0; pass < 20; ++pass)
            processEvents();
    }

    frame::frmWatchList& watchList() {
        return *static_cast<frame::frmWatchList*>(frameWindow().toolWindow(QStringLiteral("frmWatchList")));
    }
    QTreeWidget& tree() { return watchList().lsvWL().widget(); }
    std::string currentRowKey() {
        const QTreeWidgetItem* item = tree().currentItem();
        return item ? frame::ReportListView::keyOf(*item) : std::string("<none>");
    }
    void pressRow(int row) {
        const QPoint at = tree().visualItemRect(tree().topLevelItem(row)).center();
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), tree().viewport()->mapToGlobal(QPointF(at)),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(tree().viewport(), &press);
    }
    void pressDown() {
        QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
        QCoreApplication::sendEvent(&tree(), &down);
        QKeyEvent up(QEvent::KeyRelease, Qt::Key_Down, Qt::NoModifier);
        QCoreApplication::sendEvent(&tree(), &up);
    }

    std::int32_t chartedCompany() {
        com::Bstr id;
        EXPECT_EQ(chart().get_ChartCompanyID(&id), com::S_OK);
        return std::atoi(id.toUtf8().c_str());
    }
    static std::int32_t companyOf(const std::string& key) { return std::atoi(key.c_str() + 3); }
    // The daily table of the company's market.
    static std::string dailyTable(std::int32_t company) {
        db::RowSet market =
            database().query(R"(SELECT "MARKET_ID" FROM "Company" WHERE "ID" = ?)", {company});
        return "MARKETDAILY" + std::to_string(market.int32(0));
    }
    // The first day of "1 Year": a calendar year before the last day of the company's market.
    static std::string oneYearStart(std::int32_t company) {
        const std::string last =
            *database().query("SELECT MAX(\"DATE\") FROM \"" + dailyTable(company) + "\"", {}).text(0);
        return std::to_string(std::stoi(last.substr(0, 4)) - 1) + last.substr(4, 6);
    }

    // The company's stored days from `start` on, grouped by week.
    static std::map<sys_days, Week> storedWeeks(std::int32_t company, const std::string& start) {
        std::map<sys_days, Week> weeks;
        db::RowSet rows = database().query(
            R"(SELECT "DATE", "OpeningPrice", "MaxPrice", "MinPrice", "ClosingPrice" FROM ")" +
                dailyTable(company) +
                R"(" WHERE "COMPANYID" = ? AND substr("DATE", 1, 10) >= ? ORDER BY "DATE")",
            {company, start});
        for (; !rows.eof(); rows.moveNext()) {
            const Week d{rows.real(1), rows.real(2), rows.real(3), rows.real(4)};
            const auto [at, first] = weeks.try_emplace(weekDate(parseDay(rows.textOrEmpty(0))), d);
            if (!first) {
                at->second.high = std::max(at->second.high, d.high);
                at->second.low = std::min(at->second.low, d.low);
                at->second.close = d.close;
            }
        }
        return weeks;
    }

    // The chart is the company's weeks from `start` on, point for point, and the chart values window
    // shows the last week under the mouse.
    void expectWeeksOf(std::int32_t company, const std::string& start) {
        const std::map<sys_days, Week> weeks = storedWeeks(company, start);
        ASSERT_GT(weeks.size(), 20U);
        com::SHORT open = 0, high = 0, low = 0, close = 0;
        ASSERT_EQ(extension().get_OpenSeries(&open), com::S_OK);
        ASSERT_EQ(extension().get_HighSeries(&high), com::S_OK);
        ASSERT_EQ(extension().get_LowSeries(&low), com::S_OK);
        ASSERT_EQ(extension().get_CloseSeries(&close), com::S_OK);
        const auto value = [this](com::SHORT series, com::LONG point) {
            double v = 0;
            EXPECT_EQ(chart().get_ValueAt(series, point, &v), com::S_OK);
            return v;
        };
        com::LONG count = 0;
        ASSERT_EQ(chart().get_PointCount(&count), com::S_OK);
        std::map<sys_days, Week> charted;
        for (com::LONG point = 0; point < count; ++point) {
            double date = 0;
            ASSERT_EQ(chart().get_PointXValue(point, &date), com::S_OK);
            if (value(close, point) >= 1e308)
                continue;  // the empty days after the market's last day
            charted[sys_days(1899y / December / 30) + days(static_cast<int>(std::floor(date)))] = {
                value(open, point), value(high, point), value(low, point), value(close, point)};
        }
        ASSERT_EQ(charted.size(), weeks.size()) << "company " << company;
        for (auto shown = charted.cbegin(), stored = weeks.cbegin(); shown != charted.end();
             ++shown, ++stored) {
            ASSERT_EQ(shown->first, stored->first);
            EXPECT_DOUBLE_EQ(shown->second.open, stored->second.open);
            EXPECT_DOUBLE_EQ(shown->second.high, stored->second.high);
            EXPECT_DOUBLE_EQ(shown->second.low, stored->second.low);
            EXPECT_DOUBLE_EQ(shown->second.close, stored->second.close);
        }

        // The mouse on the last week's high.
        com::LONG last = count - 1;
        while (last > 0 && value(close, last) >= 1e308)
            --last;
        com::LONG x = 0, y = 0;
        ASSERT_EQ(chart().ValueToPixel(last + 1.0, value(high, last), &x, &y, 0), com::S_OK);
        chartWindow().drawingHandles()->Korvel1_MouseMoving(static_cast<std::int16_t>(x),
                                                            static_cast<std::int16_t>(y));
        QTreeWidget* values = frame::ChartValuesOf(&frameWindow())->lsvDataList();
        const auto shownValue = [values](int row) { return values->topLevelItem(row)->text(1); };
        const auto week = std::prev(weeks.end());
        EXPECT_EQ(shownValue(0).toStdString(), shownDate(week->first));
        EXPECT_NEAR(shownValue(2).toDouble(), week->second.open, kShownPrecision);
        EXPECT_NEAR(shownValue(3).toDouble(), week->second.high, kShownPrecision);
        EXPECT_NEAR(shownValue(4).toDouble(), week->second.low, kShownPrecision);
        EXPECT_NEAR(shownValue(5).toDouble(), week->second.close, kShownPrecision);
    }

    // The ticker the list shows on a row.
    QString tickerOfRow(int row) { return tree().topLevelItem(row)->text(0); }
    QString shownSymbol() {
        frame::Form* settings = frameWindow().toolWindow(QStringLiteral("frmChartSettings"));
        return static_cast<QLineEdit*>(settings->controlWidget(QStringLiteral("txtSymbol")))->text();
    }

    int m_yieldsInFills = 0;
};

// A click on a company and ten Down keys pressed without waiting: keys arrive while the clicked
// company and the companies after it are charted.
TEST_F(ProgramQuickInputTest, TenQuickDownKeysInTheWatchListEndWithTheirCompanyCharted) {
    startProgram();
    ASSERT_EQ(chartWindow().chartChoices().period, kAll);
    ASSERT_EQ(chartWindow().chartChoices().interval, kWeekly);
    ASSERT_GE(tree().topLevelItemCount(), 13);
    tree().setFocus();
    // Six keys come at a yield of a fill, the rest at the next one.
    int keys = 0;
    int keysInFills = 0;
    inputDuringFills([&] {
        for (int burst = 0; burst < 6 && keys < 10; ++burst) {
            ++keys;
            ++keysInFills;
            pressDown();
        }
    });
    pressRow(1);
    // What the fills did not take arrives after them.
    while (keys < 10) {
        ++keys;
        pressDown();
    }
    settle();
    EXPECT_GE(keysInFills, 6);
    const std::string row = currentRowKey();
    ASSERT_EQ(row, frame::ReportListView::keyOf(*tree().topLevelItem(11)));
    EXPECT_EQ(chartedCompany(), companyOf(row));
    EXPECT_EQ(chartWindow().chartFill()->CompanyID, companyOf(row));
    expectWeeksOf(companyOf(row), "1979-11-01");

    // A second action: another period, then a click on another company.
    chooseChartSetting("cmbPeriod", kOneYear);
    settle();
    pressRow(3);
    settle();
    EXPECT_EQ(currentRowKey(), frame::ReportListView::keyOf(*tree().topLevelItem(3)));
    EXPECT_EQ(chartedCompany(), companyOf(currentRowKey()));
    expectWeeksOf(companyOf(currentRowKey()), oneYearStart(companyOf(currentRowKey())));
    EXPECT_EQ(errorLog(), "");
}

// While a click's company is charted, the user chooses another period, shows the sector index, types
// the ticker of another company of the list, which the list marks, and moves the list on from there
// with a key: all of it shows once the click's fill is over, the last company chosen on the chart.
TEST_F(ProgramQuickInputTest, ChoicesMadeWhileAFillRunsShowAfterItWithTheLastCompanyChosen) {
    startProgram();
    const QString ticker = tickerOfRow(5);
    const std::int32_t typed = companyOf(frame::ReportListView::keyOf(*tree().topLevelItem(5)));
    const std::int32_t last = companyOf(frame::ReportListView::keyOf(*tree().topLevelItem(6)));
    bool asked = false;
    inputDuringFills([&] {
        if (std::exchange(asked, true))
            return;
        chooseChartSetting("cmbPeriod", kOneYear);
        frame::Form* settings = frameWindow().toolWindow(QStringLiteral("frmChartSettings"));
        static_cast<QAbstractButton*>(settings->controlWidget(QStringLiteral("chkCatIndex")))->click();
        typeTicker(ticker.toLatin1().constData());
        ASSERT_EQ(currentRowKey(), "ID_" + std::to_string(typed));
        pressDown();
    });
    pressRow(1);
    settle();
    ASSERT_TRUE(asked);
    EXPECT_EQ(chartWindow().chartChoices().period, kOneYear);
    com::ComPtr<dravik::IIndex> sectorIndex;
    ASSERT_EQ(extension().get_USER1(sectorIndex.put()), com::S_OK);
    com::VARIANT_BOOL shown = com::VARIANT_FALSE;
    ASSERT_EQ(sectorIndex->get_Visible(&shown), com::S_OK);
    EXPECT_NE(shown, com::VARIANT_FALSE);
    EXPECT_EQ(chartedCompany(), last);
    EXPECT_EQ(chartWindow().chartFill()->CompanyID, last);
    EXPECT_EQ(currentRowKey(), "ID_" + std::to_string(last));
    EXPECT_EQ(shownSymbol(), ticker);
    expectWeeksOf(last, oneYearStart(last));
    EXPECT_EQ(errorLog(), "");
}

// The search window opened from a fill (it is modal: the fill waits for it) charts its company once
// the fill is over.
TEST_F(ProgramQuickInputTest, ACompanyChosenInTheSearchWindowWhileAFillRunsIsChartedAfterIt) {
    startProgram();
    std::int32_t chosen = 0;
    QString chosenTicker;
    const auto answerSearch = [&] {
        auto* search = static_cast<frame::frmSearch*>(frame::Form::findOpen(QStringLiteral("frmSearch")));
        ASSERT_NE(search, nullptr);
        frame::ReportListView& results = search->search().lsvCompanies();
        ASSERT_GE(results.count(), 4);
        results.selectRow(3);
        chosen = companyOf(*results.selectedKey());
        chosenTicker = results.itemAt(3)->text(0);
        search->cmdOK_Click();
    };
    bool asked = false;
    inputDuringFills([&] {
        if (std::exchange(asked, true))
            return;
        QTimer::singleShot(0, answerSearch);
        frame::Form* settings = frameWindow().toolWindow(QStringLiteral("frmChartSettings"));
        QWidget* link = settings->controlWidget(QStringLiteral("lblSearch"));
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 2), link->mapToGlobal(QPointF(2, 2)),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(link, &release);
    });
    pressRow(1);
    settle();
    ASSERT_NE(chosen, 0);
    EXPECT_EQ(chartedCompany(), chosen);
    EXPECT_EQ(chartWindow().chartFill()->CompanyID, chosen);
    EXPECT_EQ(shownSymbol(), chosenTicker);
    expectWeeksOf(chosen, "1979-11-01");
    EXPECT_EQ(errorLog(), "");
}

// The program closed while a fill runs (the close box, Exit) closes once the fill is over, and keeps
// the company it charted for the next start.
TEST_F(ProgramQuickInputTest, TheProgramClosedWhileAFillRunsClosesAfterIt) {
    startProgram();
    const std::int32_t clicked = companyOf(frame::ReportListView::keyOf(*tree().topLevelItem(1)));
    bool asked = false;
    inputDuringFills([&] {
        if (!std::exchange(asked, true))
            frameWindow().close();
    });
    pressRow(1);
    settle();
    ASSERT_TRUE(asked);
    EXPECT_FALSE(frameWindow().isVisible());
    EXPECT_EQ(store::SettingsStore::value(QStringLiteral("Tarnwick"), QStringLiteral("Settings"),
                                          QStringLiteral("SelectedCompany")),
              QString::number(clicked));
    EXPECT_EQ(errorLog(), "");
}

}  // namespace
}  // namespace quick_input
