// Input faster than the chart in the assembled program: the fill of a long weekly chart yields to the
// message loop (through the indicator library's loops, as the executable's yield hook lets it), and
// keys, clicks and choices arrive inside it. Once everything has settled, the chart, the chart values
// window, the watch list and the chart settings show what the user chose last, and the chart's points
// are the database's weeks of that company.
#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTreeWidget>

#include <chrono>
#include <cmath>
#include <map>
#include <string>
#include <utility>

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
constexpr const char* kFromTheStart = "1979-11-01";

struct Week {
    double open = 0, high = 0, low = 0, close = 0;
    bool operator==(const Week&) const = default;
};

sys_days dayOf(const std::string& iso) {
    return sys_days(year(std::stoi(iso.substr(0, 4))) / std::stoi(iso.substr(5, 2)) /
                    std::stoi(iso.substr(8, 2)));
}

// "26 Dec 2024", as the chart values window writes a date.
std::string shownDate(year_month_day d) {
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    return std::to_string(static_cast<unsigned>(d.day())) + " " +
           kMonths[static_cast<unsigned>(d.month()) - 1] + " " + std::to_string(static_cast<int>(d.year()));
}

class ProgramQuickInputTest : public AssembledProgramTest {
protected:
    void SetUp() override {
        AssembledProgramTest::SetUp();
        // Stored prices, weekly, from the start: the longest fill of the sample.
        saveSetting("Adjusted", "0");
        saveSetting("Period", std::to_string(kAll));
        saveSetting("Interval", "1");
    }
    void TearDown() override {
        com::setYieldHook(nullptr);
        AssembledProgramTest::TearDown();
    }

    // The executable's yield hook, with `input` arriving first at each yield of a fill (the fill shows
    // the hourglass).
    static void inputDuringFills(std::function<void()> input) {
        com::setYieldHook([input = std::move(input)] {
            if (QApplication::overrideCursor() != nullptr)
                input();
            QApplication::processEvents();
        });
    }
    static void settle() {
        for (int pass = 0; pass < 20; ++pass)
            processEvents();
    }

    QTreeWidget& tree() {
        auto* list =
            static_cast<frame::frmWatchList*>(frameWindow().toolWindow(QStringLiteral("frmWatchList")));
        return list->lsvWL().widget();
    }
    std::int32_t companyOfRow(int row) {
        return std::stoi(frame::ReportListView::keyOf(*tree().topLevelItem(row)).substr(3));
    }
    int currentRow() { return tree().indexOfTopLevelItem(tree().currentItem()); }
    void pressRow(int row) {
        const QPointF at = tree().visualItemRect(tree().topLevelItem(row)).center();
        QMouseEvent press(QEvent::MouseButtonPress, at, tree().viewport()->mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(tree().viewport(), &press);
    }
    void pressDown() {
        QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
        QCoreApplication::sendEvent(&tree(), &down);
    }
    QWidget* settingsControl(const char* name) {
        return frameWindow()
            .toolWindow(QStringLiteral("frmChartSettings"))
            ->controlWidget(QString::fromLatin1(name));
    }

    // The chart, the fill's company and the watch list's current row are the company, and the chart's
    // points are its stored weeks from `start` on (from a year before its market's last day when empty);
    // the chart values window shows the last week under the mouse.
    void expectChartOf(std::int32_t company, int row, std::string start = {}) {
        com::Bstr id;
        ASSERT_EQ(chart().get_ChartCompanyID(&id), com::S_OK);
        EXPECT_EQ(id.toUtf8(), std::to_string(company));
        EXPECT_EQ(chartWindow().chartFill()->CompanyID, company);
        EXPECT_EQ(currentRow(), row);
        const std::string table =
            "MARKETDAILY" +
            std::to_string(
                database().query(R"(SELECT "MARKET_ID" FROM "Company" WHERE "ID" = ?)", {company}).int32(0));
        if (start.empty()) {
            const std::string last =
                *database().query("SELECT MAX(\"DATE\") FROM \"" + table + "\"", {}).text(0);
            start = std::to_string(std::stoi(last.substr(0, 4)) - 1) + last.substr(4, 6);
        }
        // A week runs Sunday to Saturday and is dated on its Thursday.
        std::map<sys_days, Week> stored;
        for (db::RowSet rows = database().query(
                 R"(SELECT "DATE", "OpeningPrice", "MaxPrice", "MinPrice", "ClosingPrice" FROM ")" + table +
                     R"(" WHERE "COMPANYID" = ? AND substr("DATE", 1, 10) >= ? ORDER BY "DATE")",
                 {company, start});
             !rows.eof(); rows.moveNext()) {
            const sys_days day = dayOf(rows.textOrEmpty(0));
            const Week d{rows.real(1), rows.real(2), rows.real(3), rows.real(4)};
            const auto [week, first] = stored.try_emplace(day - days(weekday(day).c_encoding()) + days(4), d);
            if (!first)
                week->second = {week->second.open, std::max(week->second.high, d.high),
                                std::min(week->second.low, d.low), d.close};
        }
        ASSERT_GT(stored.size(), 40U);
        com::SHORT series[4] = {};
        extension().get_OpenSeries(&series[0]);
        extension().get_HighSeries(&series[1]);
        extension().get_LowSeries(&series[2]);
        extension().get_CloseSeries(&series[3]);
        com::LONG count = 0;
        ASSERT_EQ(chart().get_PointCount(&count), com::S_OK);
        std::map<sys_days, Week> charted;
        com::LONG last = -1;
        for (com::LONG point = 0; point < count; ++point) {
            double v[4] = {}, date = 0;
            for (int s = 0; s < 4; ++s)
                chart().get_ValueAt(series[s], point, &v[s]);
            chart().get_PointXValue(point, &date);
            if (v[3] < 1e308) {  // not one of the empty days after the market's last day
                charted[sys_days(1899y / December / 30) + days(static_cast<int>(date))] = {v[0], v[1], v[2],
                                                                                           v[3]};
                last = point;
            }
        }
        EXPECT_TRUE(charted == stored) << charted.size() << " weeks charted, " << stored.size() << " stored";

        com::LONG x = 0, y = 0;
        ASSERT_EQ(chart().ValueToPixel(last + 1.0, stored.rbegin()->second.high, &x, &y, 0), com::S_OK);
        chartWindow().drawingHandles()->Korvel1_MouseMoving(static_cast<std::int16_t>(x),
                                                            static_cast<std::int16_t>(y));
        QTreeWidget* values = frame::ChartValuesOf(&frameWindow())->lsvDataList();
        EXPECT_EQ(values->topLevelItem(0)->text(1).toStdString(), shownDate(stored.rbegin()->first));
        const Week shown{
            values->topLevelItem(2)->text(1).toDouble(), values->topLevelItem(3)->text(1).toDouble(),
            values->topLevelItem(4)->text(1).toDouble(), values->topLevelItem(5)->text(1).toDouble()};
        EXPECT_EQ(shown, stored.rbegin()->second);  // the sample's prices have at most three decimals
    }
};

// A click on a company and ten Down keys without waiting: six keys come at a yield of the click's
// fill, the rest at the next yield or after it. Then another period, and a click on another company.
TEST_F(ProgramQuickInputTest, TenQuickDownKeysInTheWatchListEndWithTheirCompanyCharted) {
    startProgram();
    ASSERT_GE(tree().topLevelItemCount(), 12);
    tree().setFocus();
    int keys = 0;
    inputDuringFills([&] {
        for (int burst = 0; burst < 6 && keys < 10; ++burst, pressDown())
            ++keys;
    });
    pressRow(1);
    ASSERT_GE(keys, 6);
    while (keys < 10) {
        ++keys;
        pressDown();
    }
    settle();
    expectChartOf(companyOfRow(11), 11, kFromTheStart);

    chooseChartSetting("cmbPeriod", kOneYear);
    settle();
    pressRow(3);
    settle();
    expectChartOf(companyOfRow(3), 3);
    EXPECT_EQ(errorLog(), "");
}

// While a click's company is charted, the user chooses another period, shows the sector index, types
// the ticker of another company of the list, which the list marks, moves on from there with a key and
// last picks a company the list does not hold in the search window (modal: the fill waits for it). All
// of it shows once the click's fill is over: the searched company on the chart, the list on its row.
TEST_F(ProgramQuickInputTest, ChoicesMadeWhileAFillRunsShowAfterItWithTheLastCompanyChosen) {
    startProgram();
    std::int32_t searched = 0;
    QString searchedTicker;
    const auto pickInSearch = [&] {
        auto* search = static_cast<frame::frmSearch*>(frame::Form::findOpen(QStringLiteral("frmSearch")));
        ASSERT_NE(search, nullptr);
        frame::ReportListView& found = search->search().lsvCompanies();
        found.selectRow(3);
        searched = std::stoi(found.selectedKey()->substr(3));
        searchedTicker = found.itemAt(3)->text(0);
        search->cmdOK_Click();
    };
    bool asked = false;
    inputDuringFills([&] {
        if (std::exchange(asked, true))
            return;
        chooseChartSetting("cmbPeriod", kOneYear);
        static_cast<QAbstractButton*>(settingsControl("chkCatIndex"))->click();
        typeTicker(tree().topLevelItem(5)->text(0).toLatin1().constData());
        ASSERT_EQ(currentRow(), 5);
        pressDown();
        QTimer::singleShot(0, pickInSearch);
        QWidget* link = settingsControl("lblSearch");
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(2, 2), link->mapToGlobal(QPointF(2, 2)),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(link, &release);
    });
    pressRow(1);
    settle();
    ASSERT_TRUE(asked);
    ASSERT_FALSE(tarnwick::ExistsInCollection(tarnwick::RecordKey(searched), frame::gWLCompanies));
    expectChartOf(searched, 6);
    EXPECT_EQ(static_cast<QLineEdit*>(settingsControl("txtSymbol"))->text(), searchedTicker);
    com::ComPtr<dravik::IIndex> sectorIndex;
    com::VARIANT_BOOL shown = com::VARIANT_FALSE;
    ASSERT_EQ(extension().get_USER1(sectorIndex.put()), com::S_OK);
    ASSERT_EQ(sectorIndex->get_Visible(&shown), com::S_OK);
    EXPECT_NE(shown, com::VARIANT_FALSE);
    EXPECT_EQ(errorLog(), "");
}

// The program closed while a fill runs (the close box, Exit) closes once the fill is over, and keeps the
// company it charted for the next start.
TEST_F(ProgramQuickInputTest, TheProgramClosedWhileAFillRunsClosesAfterIt) {
    startProgram();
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
              QString::number(companyOfRow(1)));
    EXPECT_EQ(errorLog(), "");
}

}  // namespace
}  // namespace quick_input
