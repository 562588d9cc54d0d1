#include "appchart/fill/clsKorvelFill.h"

#include <array>
#include <utility>
#include <vector>

#include "appchart/fill/FillPeriod.h"
#include "appchart/fill/TempDataTable.h"
#include "appchart/studies/CustomStudies.h"
#include "appdata/AppError.h"
#include "appdata/Globals.h"
#include "appdata/MarketCollections.h"
#include "appdata/MarketQueries.h"
#include "appdata/Trap.h"
#include "db/Transaction.h"
#include "fill/FillProcNames.h"

namespace tarnwick::chart {

namespace {

constexpr std::int32_t kFirstUserSeries = 5;
constexpr std::int32_t kUserSeriesCount = 3;
constexpr std::int32_t kClosePrice = 0;

std::array<ColumnKind, kColumnCount> columnKinds() {
    std::array<ColumnKind, kColumnCount> kinds{};
    for (int column = 0; column < kColumnCount; ++column) {
        kinds[static_cast<std::size_t>(column)] = ChartDataSet::kindOf(column);
    }
    return kinds;
}

// The name under `key` followed by " Index"; empty when the collection does not hold the key.
template <class Record, class Name>
std::string indexLegend(const KeyedCollection<Record>& records, std::int32_t id, Name name,
                        const std::string& indexWord) {
    const std::string key = RecordKey(id);
    if (!ExistsInCollection(key, records)) {
        return {};
    }
    return name(records.item(key)) + " " + indexWord;
}

// The company with the lowest number that is not deleted; nullopt when there is none.
std::optional<std::int32_t> firstCompanyId() {
    db::RowSet rows = gConnection.query(R"(SELECT MIN("ID") FROM "Company" WHERE "IsDELETED" = 0)");
    if (rows.eof() || rows.isNull(0)) {
        return std::nullopt;
    }
    return rows.int32(0);
}

}  // namespace

clsKorvelFill::clsKorvelFill(LanguageText languageText) : languageText_(std::move(languageText)) {}

bool clsKorvelFill::GetData(std::int32_t companyId, std::int32_t period, bool adjusted, std::int16_t interval,
                            bool /*sectorShown*/, bool /*generalShown*/, bool keepData,
                            std::int32_t /*reserved*/) {
    if (!Chart) {
        WriteErrorLog("Object variable or With block variable not set", 91, kGetDataProc);
        return false;
    }
    const bool filled =
        Trap(kGetDataProc, [&] { fill(companyId, period, adjusted, IntervalOf(interval), keepData); });
    Trap(kGetDataProc, [&] { Chart->setBusy(false); });
    return filled;
}

void clsKorvelFill::fill(std::int32_t companyId, std::int32_t period, bool adjusted, ChartInterval interval,
                         bool keepData) {
    Chart->setBusy(true);
    const clsCompany& company = findCompany(companyId);

    TempDataTable table(gConnection);
    const db::Date last = table.lastMarketDate(company.Market_ID).value_or(gBaseDate);
    const db::Date start = PeriodStart(period, last);
    if (!keepData) {
        rebuildTempData(company, start, last, adjusted);
    }

    ChartReading reading;
    reading.interval = interval;
    reading.amountAsVolume = company.IS_INDEX;
    reading.dayLegend = dayLegend;
    const std::vector<TempDataRow> rows = keepData ? table.rowsByDate() : table.rowsAsAdded();
    ChartedDays.reset();
    if (!rows.empty()) {
        ChartedDays = std::pair{OleDay(rows.front().date), OleDay(rows.back().date)};
    }
    data_ = reading.read(rows);
    if (interval != ChartInterval::Daily) {
        repairLastPeriod(interval);
    }

    bindToChart(company);
    Chart->setPriceDisplay(company.IS_INDEX ? kClosePrice : PriceDisplay);
    trim_ = trailingPointsWithoutClose();
    Chart->refillDataEditor(trim_);
    CalculateCustomStudies(*Chart, trim_);
    Chart->setLegends(legendsFor(company));
    Chart->showUserSeries();
    DrawingText = Chart->restoreDrawings(company, interval);
    Chart->setChartCompanyID(std::to_string(company.ID));
    Chart->listNotes(company);
    Chart->disableZoomOut();
}

// A company deleted or never stored gives way to the fallback company, and that to the first company
// there is, so that a chart never stays on a company that is gone.
const clsCompany& clsKorvelFill::findCompany(std::int32_t companyId) {
    KeyedCollection<clsCompany> companies = GetCompaniyInfo("", companyId);
    if (companies.empty()) {
        companies = GetCompaniyInfo("", FallbackCompanyID);
    }
    if (const auto first = companies.empty() ? firstCompanyId() : std::nullopt) {
        companies = GetCompaniyInfo("", *first);
    }
    if (companies.empty()) {
        // What the chart still shows belongs to no company now: its drawings must not be saved
        // under one.
        Company.reset();
        DrawingText.clear();
        Chart->setChartCompanyID("");
        throw AppError(errnum::kApplicationDefined, "There is no company to chart");
    }
    auto found = std::make_shared<clsCompany>(companies.at(0));
    CompanyID = companyId;
    Company = std::move(found);
    return *Company;
}

void clsKorvelFill::rebuildTempData(const clsCompany& company, db::Date start, db::Date last, bool adjusted) {
    // All or nothing: a failure leaves the table as the last complete fill made it.
    db::Transaction transaction(gConnection);
    TempDataTable table(gConnection);
    const KeyedCollection<clsSplit> splits =
        adjusted ? GetSplits(company.ID, start, last) : KeyedCollection<clsSplit>{};
    // The index closes are scaled to the company's first close; without a split to adjust that close
    // first, they are scaled as they are copied instead of rewritten after.
    const IndexScaling scaling =
        splits.empty() ? table.scalingAhead(company.Market_ID, company.ID, company.Category_ID, start)
                       : IndexScaling{};
    const std::int64_t inserted =
        table.rebuild(company.Market_ID, company.ID, company.Category_ID, start, scaling);
    if (gSpecial && inserted > 0) {
        table.addEmptyDays(last);
    }
    if (!splits.empty()) {
        table.adjustForSplits(splits, start);
        table.scaleIndexes();
    }
    transaction.commit();
}

void clsKorvelFill::bindToChart(const clsCompany& company) {
    const auto kinds = columnKinds();
    Chart->setColumnKinds(kinds);
    Chart->showCompany(company.Name, company.Symbol);
    // Whatever fails from here on, the chart no longer shows this company's stored drawings: a later
    // save must not write them under the wrong company.
    Chart->setChartCompanyID("");
    DrawingText.clear();
    Chart->setUpPriceSeries(PriceSeriesNumbers{}, kFirstUserSeries, kUserSeriesCount);
    Chart->clearDrawings();
    try {
        Chart->showAnalyticalChart();
    } catch (...) {
        // The chart keeps its type; the fill goes on.
    }
    Chart->loadData(data_);
}

void clsKorvelFill::repairLastPeriod(ChartInterval interval) {
    // A week or month whose last row is an empty day has no close and no index closes; it takes those
    // of the company's own last trading day, which need not be the market's last day. Only the point
    // holding that day is written, and only its empty cells: earlier points without a close stay
    // empty (the trailing trim leaves them out of the studies).
    // The data set is repaired before the chart reads it: the chart type shown takes its own copy of
    // the chart's data when the data arrive, and a value written into the chart afterwards would be
    // missing from that copy, and so from every chart type switched in later.
    TempDataTable table(gConnection);
    const std::optional<db::Date> lastDay = table.lastTradingDay();
    if (!lastDay) {
        return;
    }
    const DayCloses closes = table.closesOn(*lastDay);
    const std::pair<int, std::optional<double>> repairs[] = {
        {kCloseColumn, closes.close}, {kSectorColumn, closes.sector}, {kGeneralColumn, closes.general}};
    const double lastPoint = OleDay(PointDay(interval, *lastDay));
    for (std::int32_t i = data_.pointCount() - 1; i >= 0; --i) {
        const auto point = static_cast<std::size_t>(i);
        if (data_.xValues[point] != lastPoint) {
            continue;
        }
        for (const auto& [column, value] : repairs) {
            double& cell = data_.values[static_cast<std::size_t>(column)][point];
            if (value && IsNoValueMark(cell)) {
                cell = *value;
            }
        }
        return;
    }
}

std::int32_t clsKorvelFill::trailingPointsWithoutClose() const {
    std::int32_t trailing = 0;
    for (std::int32_t i = Chart->pointCount() - 1; i >= 0 && IsNoValueMark(Chart->valueAt(kCloseColumn, i));
         --i) {
        ++trailing;
    }
    return trailing;
}

SeriesLegends clsKorvelFill::legendsFor(const clsCompany& company) const {
    const std::string indexWord = languageText_(legendtext::kIndex);
    SeriesLegends legends;
    legends.open = languageText_(legendtext::kOpen);
    legends.high = languageText_(legendtext::kHigh);
    legends.low = languageText_(legendtext::kLow);
    legends.close = languageText_(legendtext::kClose);
    legends.splits = languageText_(legendtext::kDataAdjustment);
    legends.sector = indexLegend(
        gCategories, company.Category_ID, [](const clsCategory& c) { return c.Name; }, indexWord);
    legends.general = indexLegend(
        gMarkets, company.Market_ID, [](const clsMarket& m) { return m.Aprev; }, indexWord);
    return legends;
}

}  // namespace tarnwick::chart
