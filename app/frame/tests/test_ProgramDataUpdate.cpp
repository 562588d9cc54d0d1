// Databank > Update in the assembled program: the data server (a server on the loopback interface
// named in the settings, as the program reads it) sends a new day of the charted company; the chart
// shows it at once, and the drawings on the chart were stored before the chart was filled again.
// Companies it renames or deletes show so at once. The days of a data file imported show when the
// company is next charted.
#include <QAction>
#include <QApplication>
#include <QTreeWidget>

#include <filesystem>

#include "AssembledProgramFixture.h"
#include "dravik/DrawingInterfaces.h"
#include "dravik/IFinancialCharts.h"
#include "frame/chart/DrawingDates.h"
#include "frame/chart/DrawingKinds.h"
#include "frame/update/frmDataUpdate.h"
#include "frame/watchlist/frmWatchList.h"
#include "testsupport/LoopbackHttpServer.h"
#include "ui/ScriptedModalServices.h"

namespace {

// 1 January 2025, the day after the sample's last day: days since 30 December 1899.
constexpr double kNewDay = 45658;
const QString kUpdated = QStringLiteral("Data is successfully updated.");

frame::frmDataUpdate* openUpdateWindow() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* window = dynamic_cast<frame::frmDataUpdate*>(widget))
            return window;
    return nullptr;
}

class ProgramDataUpdateTest : public AssembledProgramTest {
protected:
    void SetUp() override {
        AssembledProgramTest::SetUp();
        saveSetting("DataServer", m_server.hostAndPort().toStdString());
        saveSetting("BackupDataServer",
                    "127.0.0.1:" + std::to_string(testsupport::LoopbackHttpServer::closedPort()));
        saveSetting("DeleteFile", "True");
    }

    std::string storedDrawings(std::int32_t company) {
        db::RowSet row = database().query(R"(SELECT "DrawingInfo" FROM "Company" WHERE "ID" = ?)", {company});
        return row.text(0).value_or("<null>");
    }

    // The last point of the chart that holds a close: its date and close.
    std::pair<double, double> lastDay() {
        com::SHORT close = -1;
        EXPECT_EQ(extension().get_CloseSeries(&close), com::S_OK);
        for (com::LONG point = chartObject().model().pointCount() - 1; point >= 0; --point) {
            double value = 0, date = 0;
            if (chart().get_ValueAt(close, point, &value) == com::S_OK && value < 1e10) {
                EXPECT_EQ(chartObject().model().xValue(point, &date), com::S_OK);
                return {date, value};
            }
        }
        return {0, 0};
    }

    // The data server answers with `stream`; returns the update window's status once the update ended.
    QString runUpdate(const QByteArray& stream) {
        m_server.answerWith(testsupport::answer(stream, 200, {{"tarnwick-length", "2000|48"}}));
        chartWindow().menuAction(QStringLiteral("mnuDatabankUpdate"))->trigger();
        frame::frmDataUpdate* window = openUpdateWindow();
        if (window == nullptr)
            return QStringLiteral("<no update window>");
        EXPECT_TRUE(testsupport::waitUntil([&] {
            return !window->model().http().busy() &&
                   window->model().display().cancelCaption == QStringLiteral("OK");
        }));
        const QString status = window->model().display().status;
        window->close();
        processEvents();
        return status;
    }
    // Each row of the watch list as its symbol and name.
    QStringList watchListRows() {
        const QTreeWidget& list =
            static_cast<frame::frmWatchList*>(frameWindow().toolWindow(QStringLiteral("frmWatchList")))
                ->lsvWL()
                .widget();
        QStringList rows;
        for (int i = 0; i < list.topLevelItemCount(); ++i)
            rows << list.topLevelItem(i)->text(0) + u' ' + list.topLevelItem(i)->text(1);
        return rows;
    }
    std::string chartedCompany() {
        com::Bstr id;
        return chart().get_ChartCompanyID(&id) == com::S_OK ? id.toUtf8() : "<failed>";
    }

    testsupport::LoopbackHttpServer m_server;
};

}  // namespace

TEST_F(ProgramDataUpdateTest, AnUpdateWithANewDayChartsItAndKeepsTheDrawings) {
    startProgram();
    ASSERT_EQ(chartWindow().chartFill()->CompanyID, kSampleCompany);
    const auto [before, closeBefore] = lastDay();
    ASSERT_DOUBLE_EQ(before, kNewDay - 1);
    ASSERT_DOUBLE_EQ(closeBefore, 10.60);

    // A trend line drawn over December, between two trading days.
    const auto line = frame::chart::DrawingAt(extension(), dravik::DF_TREND_LINE, 0);
    const loc::LCID lcid = frame::chart::DrawingDateLocale(extension());
    ASSERT_EQ(line->put_FreeDraw(com::VARIANT_TRUE), com::S_OK);
    ASSERT_EQ(frame::chart::PutAnchorDate(*line, true, kNewDay - 31, lcid), com::S_OK);
    ASSERT_EQ(frame::chart::PutAnchorDate(*line, false, kNewDay - 2, lcid), com::S_OK);
    ASSERT_EQ(line->put_FromPrice(com::Bstr(u"10.5")), com::S_OK);
    ASSERT_EQ(line->put_ToPrice(com::Bstr(u"10.75")), com::S_OK);
    ASSERT_EQ(storedDrawings(kSampleCompany).find("|2024-12-01|10.50|"), std::string::npos);

    EXPECT_EQ(runUpdate(testsupport::crlfLines({"DAILY", "marker",
                                                "2025-1-1|101|420000|4700000|10.61|11.40|10.58|11.25|NO|1",
                                                "UPDATE", "END", "EXIT"})),
              kUpdated);
    ASSERT_EQ(m_server.requests().size(), 1u);

    // The new day is stored and on the chart.
    EXPECT_EQ(
        database()
            .query(R"(SELECT COUNT(*) FROM "MARKETDAILY1" WHERE "COMPANYID" = 101 AND "DATE" = '2025-01-01')")
            .int64(0),
        1);
    const auto [after, closeAfter] = lastDay();
    EXPECT_DOUBLE_EQ(after, kNewDay);
    EXPECT_DOUBLE_EQ(closeAfter, 11.25);
    // The drawing was stored before the chart was filled again, and came back with the new chart.
    EXPECT_NE(storedDrawings(kSampleCompany).find("|2024-12-01|10.50|"), std::string::npos)
        << storedDrawings(kSampleCompany);
    EXPECT_EQ(frame::chart::DrawingCount(extension(), dravik::DF_TREND_LINE), 1);
    EXPECT_EQ(errorLog(), "");
}

// Databank > Import leaves the chart as it is; the days the file brings show when the company is
// next charted, also when a row the import cannot read ends it (the rows before that row are kept).
TEST_F(ProgramDataUpdateTest, AnImportShowsItsDaysAtTheNextChartingOfTheCompany) {
    startProgram();
    const std::filesystem::path file = home() / "new-days.mqd";
    std::filesystem::copy_file(std::filesystem::path(TARNWICK_SAMPLE_DIR) / "sample-data.mqd", file);
    {
        db::Connection data = db::Connection::openExisting(file);
        data.executeScript(
            "DELETE FROM MarketDaily;"
            "INSERT INTO MarketDaily VALUES ('2025-01-01', 101, 10.61, 11.40, 10.58, 11.25, 10, 100, 1, 0);"
            "INSERT INTO MarketDaily VALUES ('2025-01-02', 101, 11.2, NULL, 11.1, 11.3, 10, 100, 1, 0)");
    }
    ui::ScriptedModalServices script;
    script.answerFile({true, QString::fromStdString(file.string()), 1});
    chartWindow().menuAction(QStringLiteral("mnuDatabankImportData"))->trigger();
    const auto [unchanged, closeBefore] = lastDay();
    EXPECT_DOUBLE_EQ(unchanged, kNewDay - 1);
    EXPECT_DOUBLE_EQ(closeBefore, 10.60);
    chartTicker("NORB");
    const auto [after, close] = lastDay();
    EXPECT_DOUBLE_EQ(after, kNewDay);
    EXPECT_DOUBLE_EQ(close, 11.25);
}

// An update that renames the charted company and deletes another of the watch list shows the stored
// rows at once, also when it stops part-way; one that deletes the charted company charts the first
// company there is, also at the next start.
TEST_F(ProgramDataUpdateTest, UpdatedCompaniesShowAtOnceAndADeletedOneIsNoLongerCharted) {
    saveSetting("LastWL", "1");  // the sample's list "Banks"
    startProgram();
    // The section lacks its end: the two rows are kept, the company is not charted again.
    EXPECT_NE(runUpdate(testsupport::crlfLines({"COMPANY", "101|NORX|Al Noor Holding|x|1|1||NO|NO",
                                                "102|AMLB|Al Amal Bank|x|1|1||NO|YES", "EXIT"})),
              kUpdated);
    EXPECT_EQ(watchListRows(), (QStringList{"NORX Al Noor Holding", "FJRB Al Fajr Bank", "RYNB Al Rayan Bank",
                                            "WAHB Al Waha Bank", "YRMB Al Yarmouk Bank"}));
    EXPECT_EQ(frameWindow().toolWindow(QStringLiteral("frmNoteList"))->windowTitle(),
              QStringLiteral("Market Commentary - NORX"));

    EXPECT_EQ(runUpdate(testsupport::crlfLines(
                  {"COMPANY", "101|NORX|Al Noor Holding|x|1|1||NO|YES", "END", "EXIT"})),
              kUpdated);
    EXPECT_EQ(chartedCompany(), "100");  // the general index, the company with the lowest number
    EXPECT_EQ(watchListRows().value(0), QStringLiteral("FJRB Al Fajr Bank"));
    restartProgram();
    EXPECT_EQ(chartedCompany(), "100");
    EXPECT_DOUBLE_EQ(lastDay().first, kNewDay - 1);
    EXPECT_EQ(errorLog().find("GetData"), std::string::npos) << errorLog();
}
