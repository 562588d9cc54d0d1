// The special chart types in the assembled program as the user reaches them from the chart's bar:
// their figures as the chart paints them on the sample company, after another chart type and back,
// and the day the chart values window shows for each of their elements.
#include <QImage>
#include <QTreeWidget>

#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "AssembledProgramFixture.h"
#include "UserWalkModels.h"
#include "dravik/ChartTypeInterfaces.h"
#include "dravik/IFinancialCharts.h"
#include "frame/chart/DrawingHandles.h"
#include "frame/data/DataWindowsWiring.h"
#include "frame/data/frmData.h"
#include "korvel/KvlChart.h"
#include "korvel/KvlChartWidget.h"

namespace {

// The chart-type commands of the chart's bar: the extension's galleries in order.
constexpr com::LONG kPointFigureType = 0;
constexpr com::LONG kRenkoType = 1;
constexpr com::LONG kKagiType = 2;
constexpr com::LONG kThreeLineBreakType = 3;
constexpr com::LONG kAnalyticalType = 4;

// A green that nothing else on the chart is painted in.
constexpr com::LONG kUpColorRef = 0x00A000;  // COLORREF: 0x00BBGGRR
const QRgb kUpRgb = qRgb(0, 0xA0, 0);

// "29 Jan 2024", as the windows write the date of "2024-01-29".
std::string valuesWindowDate(const std::string& iso) {
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    return std::to_string(std::stoi(iso.substr(8, 2))) + " " + kMonths[std::stoi(iso.substr(5, 2)) - 1] +
           " " + iso.substr(0, 4);
}

class ProgramSpecialChartsTest : public AssembledProgramTest {
protected:
    void SetUp() override {
        AssembledProgramTest::SetUp();
        startProgramWithChartOf900x600();
    }

    static int pixelsOf(const QImage& image, QRgb color) {
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                count += image.pixel(x, y) == color ? 1 : 0;
        return count;
    }
};

}  // namespace

// The rising boxes keep the colour the user gave them when the chart type is left for another and
// chosen again.
TEST_F(ProgramSpecialChartsTest, BoxChartsKeepTheirUpColourAfterAnotherChartTypeAndBack) {
    com::ComPtr<dravik::IRenko> renko;
    ASSERT_EQ(extension().get_Renko(renko.put()), com::S_OK);
    com::ComPtr<dravik::IThreeLineBreak> lines;
    ASSERT_EQ(extension().get_ThreeLineBreak(lines.put()), com::S_OK);
    struct Case {
        com::LONG type;
        std::function<com::HRESULT(com::LONG)> putUp;
        std::function<com::HRESULT(com::LONG*)> getUp;
    };
    const Case cases[] = {
        {kRenkoType, [&](com::LONG c) { return renko->put_UpColor(c); },
         [&](com::LONG* c) { return renko->get_UpColor(c); }},
        {kThreeLineBreakType, [&](com::LONG c) { return lines->put_UpColor(c); },
         [&](com::LONG* c) { return lines->get_UpColor(c); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        chooseChartType(c.type);
        ASSERT_EQ(c.putUp(kUpColorRef), com::S_OK);
        processEvents();
        const int before = pixelsOf(painted(), kUpRgb);
        ASSERT_GT(before, 100) << "no rising box painted";
        chooseChartType(kKagiType);
        chooseChartType(c.type);
        com::LONG up = 0;
        EXPECT_EQ(c.getUp(&up), com::S_OK);
        EXPECT_EQ(up, kUpColorRef);
        EXPECT_EQ(pixelsOf(painted(), kUpRgb), before);
        chooseChartType(kAnalyticalType);
    }
    EXPECT_EQ(errorLog(), "");
}

// Kagi is one line: on the row where an element ends, the shoulder (or waist) runs without a gap from
// the element's vertical to the next one's.
TEST_F(ProgramSpecialChartsTest, KagiShouldersAreContinuousFromOneSlotToTheNext) {
    chooseChartType(kKagiType);
    const QImage image = painted();
    const korvel::KvlChartModel& model = chartObject().model();
    const com::LONG elements = model.pointCount();
    ASSERT_GT(elements, 3);
    const korvel::KvlRect plot = model.plotRect();
    int joints = 0;
    for (com::LONG e = 0; e + 1 < elements; ++e) {
        double end = 0;
        ASSERT_EQ(model.value(1, 0, e, &end), com::S_OK);
        const QPoint from = pixel(e + 1.0, end);
        const QPoint to = pixel(e + 2.0, end);
        if (from.x() <= plot.left || to.x() >= plot.right)
            continue;
        ++joints;
        // Between the two verticals (each drawn within a pixel of its slot's centre).
        const QRgb line = image.pixel(from);
        int gaps = 0;
        for (int x = from.x(); x < to.x(); ++x)
            gaps += image.pixel(x, from.y()) == line ? 0 : 1;
        EXPECT_EQ(gaps, 0) << "element " << e << " at row " << from.y() << " from x " << from.x() << " to "
                           << to.x();
    }
    EXPECT_GT(joints, 3);
    EXPECT_EQ(errorLog(), "");
}

// Over each element of a special chart the chart values window shows the day that completed it: its
// date, and its open, high, low and close as the database holds them. For Renko's bricks and Three Line
// Break's lines that day is the one a model of the closes lays the element on; on every chart type the
// days follow the elements in order.
TEST_F(ProgramSpecialChartsTest, ChartValuesShowTheDayThatCompletedEachElement) {
    // The company's charted trading days (the sample's banks have no splits: the chart shows the stored
    // prices), by the date the windows write.
    double first = 0;
    ASSERT_EQ(chart().get_PointXValue(0, &first), com::S_OK);
    std::map<std::string, std::pair<std::size_t, userwalk::DayPrices>> days;
    std::vector<std::string> dates;
    std::vector<double> closes;
    for (db::RowSet rows = database().query(
             R"(SELECT substr("DATE", 1, 10), "OpeningPrice", "MaxPrice", "MinPrice", "ClosingPrice" FROM)"
             R"( "MARKETDAILY1" WHERE "COMPANYID" = ? AND "DATE" >= ? ORDER BY "DATE")",
             {kSampleCompany, userwalk::isoDate(first)});
         !rows.eof(); rows.moveNext()) {
        dates.push_back(valuesWindowDate(rows.textOrEmpty(0)));
        closes.push_back(rows.real(4));
        days[dates.back()] = {dates.size() - 1, {rows.real(1), rows.real(2), rows.real(3), rows.real(4)}};
    }
    com::ComPtr<dravik::IRenko> renko;
    ASSERT_EQ(extension().get_Renko(renko.put()), com::S_OK);
    ASSERT_EQ(renko->put_PercentualBox(com::VARIANT_FALSE), com::S_OK);
    ASSERT_EQ(renko->put_BoxSize(0.25), com::S_OK);
    com::ComPtr<dravik::IThreeLineBreak> lines;
    com::SHORT breaks = 0;
    ASSERT_EQ(extension().get_ThreeLineBreak(lines.put()), com::S_OK);
    ASSERT_EQ(lines->get_BreakDays(&breaks), com::S_OK);
    const std::pair<com::LONG, std::vector<std::size_t>> cases[] = {
        // each element's day when modelled
        {kRenkoType, userwalk::RenkoBrickDays(closes, 0.25, false)},
        {kThreeLineBreakType, userwalk::ThreeLineBreakLineDays(closes, breaks)},
        {kPointFigureType, {}},
        {kKagiType, {}}};
    QTreeWidget* values = frame::ChartValuesOf(&frameWindow())->lsvDataList();
    const auto shown = [values](int row) { return values->topLevelItem(row)->text(1).toStdString(); };
    for (const auto& [type, modelled] : cases) {
        SCOPED_TRACE(type);
        chooseChartType(type);
        const korvel::KvlChartModel& model = chartObject().model();
        ASSERT_TRUE(modelled.empty() || model.pointCount() == static_cast<com::LONG>(modelled.size()));
        const int middle = (model.plotRect().top + model.plotRect().bottom) / 2;
        std::size_t previous = 0;
        com::LONG looked = 0;
        for (com::LONG e = 0; e < model.pointCount(); ++e) {
            // A column within the points that shows the element alone (the first and the last
            // element's own pixel may lie just outside the points).
            std::optional<int> x;
            for (const int dx : {0, -1, 1}) {
                double position = 0, price = 0;
                const int at = pixel(e + 1.0, 0).x() + dx;
                ASSERT_EQ(chart().PixelToValue(at, middle, &position, &price, 0), com::S_OK);
                if (!x && position >= 1 && position <= model.pointCount() && std::lround(position) == e + 1)
                    x = at;
            }
            if (!x)
                continue;  // a column shared with a neighbour
            ++looked;
            chartWindow().drawingHandles()->Korvel1_MouseMoving(static_cast<std::int16_t>(*x),
                                                                static_cast<std::int16_t>(middle));
            const auto day = days.find(shown(0));
            ASSERT_NE(day, days.end()) << "element " << e << " shows " << shown(0) << ", no charted day";
            EXPECT_TRUE(modelled.empty() || shown(0) == dates[modelled[static_cast<std::size_t>(e)]])
                << "element " << e << " shows " << shown(0);
            EXPECT_GE(day->second.first, previous) << "element " << e;
            previous = day->second.first;
            const userwalk::DayPrices& p = day->second.second;
            const double expected[] = {p.open, p.high, p.low, p.close};
            for (int r = 0; r < 4; ++r)
                EXPECT_NEAR(std::stod("0" + shown(2 + r)), expected[r], 0.0006) << "element " << e;
        }
        EXPECT_EQ(looked, model.pointCount());
    }
    EXPECT_EQ(errorLog(), "");
}
