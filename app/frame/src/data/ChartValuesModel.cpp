/*
 * Keeps the rows of a value panel for the chart point under the mouse. The first rows are fixed:
 * the date, the price under the cursor, then open, high, low and close. After them comes one row
 * for each visible listed series, and any rows left over are blanked. DataChange turns the mouse
 * pixel into a point, fills the fixed rows and then calls listSeries. The rows are written through
 * put, so a text that did not change is never assigned again. setFixedNames names only the fixed
 * rows; the series rows take the series legends as names.
 */
#include "frame/data/ChartValuesModel.h"

#include <algorithm>
#include <string>

#include "CheckedCall.h"
#include "appdata/AppError.h"
#include "com/VbMath.h"
#include "frame/data/ChartPointText.h"
#include "korvel/IKvlControl.h"

namespace frame {
namespace {

// Fixed row positions: the open row is followed by high, low and close, at kOpenRow + 1 to + 3.
constexpr int kDateRow = 0;
constexpr int kPriceRow = 1;
constexpr int kOpenRow = 2;
// The first series listed below the prices, and the split markers and ratios, which never are.
constexpr com::SHORT kFirstListedSeries = 4;
constexpr com::SHORT kSplitMarkerSeries = 5;
constexpr com::SHORT kSplitRatioSeries = 8;

// Raises error 13 when the item is missing or is not a series.
com::ComPtr<korvel::IKvlSeries> seriesAt(korvel::IKvlCollection& list, com::SHORT index) {
    com::ComPtr<com::IUnknown> item;
    need(list.Item(index, item.put()), "Item");
    const auto series = item ? item.as<korvel::IKvlSeries>() : com::ComPtr<korvel::IKvlSeries>();
    if (!series)
        throw tarnwick::AppError(13, "Type mismatch");
    return series;
}

// Writes a text only when it differs, so that an unchanged row is not redrawn.
void put(QString& into, const QString& text) {
    if (into != text)
        into = text;
}

}  // namespace

// Names only the fixed rows; listSeries gives each series row its own name.
void ChartValuesModel::setFixedNames(const std::array<QString, kFixedChartValueRows>& names) {
    for (int row = 0; row < kFixedChartValueRows; ++row)
        m_rows[static_cast<std::size_t>(row)].name = names[static_cast<std::size_t>(row)];
}

void ChartValuesModel::DataChange(std::int16_t x, std::int16_t y, korvel::IKvlChart& chart,
                                  dravik::IFinancialCharts& extension) {
    double position = 0;
    double price = 0;
    // PixelToValue gives a one-based point position and the price at the cursor height.
    need(chart.PixelToValue(x, y, &position, &price, 0), "PixelToValue");
    // A position outside 1..PointCount leaves every row as it was.
    if (position < 1 || position > PointCountOf(chart))
        return;
    // Half-even rounding, then zero-based: a position of 2.5 becomes 2 and point 1, while 3.5
    // becomes 4 and point 3.
    const auto point = static_cast<com::LONG>(com::vb::roundHalfEven(position)) - 1;
    const std::array<com::SHORT, 4> prices = PriceSeriesOf(extension);
    if (const com::ComPtr<dravik::IFigureSource> figure = FigureSourceOf(extension)) {
        // The point is an element of a special chart's figure: the rows show the day that completed it.
        com::LONG day = -1;
        // If the figure element has no source day, nothing is updated, the series rows included.
        if (com::FAILED(figure->SourcePoint(point, &day)))
            return;
        put(m_rows[kDateRow].value, PointDateText(PointDateOf(chart, day)));
        // The price row shows the cursor's value, not a series value.
        put(m_rows[kPriceRow].value, PointValueText(price));
        // For figure charts, the price rows come from the figure source at the completing day, not
        // from the chart.
        for (std::size_t i = 0; i < prices.size(); ++i)
            put(m_rows[kOpenRow + i].value, PointValueText(SourceValueOf(*figure, prices[i], day)));
    } else {
        put(m_rows[kDateRow].value, PointDateText(PointDateOf(chart, point)));
        put(m_rows[kPriceRow].value, PointValueText(price));
        // Without the four price series (no price binding yet) the price rows stay empty rather than
        // failing on every mouse move.
        const bool pricesHeld = PriceSeriesHeld(chart, prices);
        for (std::size_t i = 0; i < prices.size(); ++i)
            put(m_rows[kOpenRow + i].value,
                pricesHeld ? PointValueText(PointValueOf(chart, prices[i], point)) : QString());
    }
    // The series rows are always read at the chart point, also for figure charts.
    listSeries(chart, point);
}

void ChartValuesModel::listSeries(korvel::IKvlChart& chart, com::LONG point) {
    com::LONG count = 0;
    need(chart.get_SeriesCount(&count), "SeriesCount");
    com::ComPtr<korvel::IKvlCollection> list;
    need(chart.get_Series(list.put()), "Series");
    if (!list)
        throw tarnwick::AppError(91, "Object variable or With block variable not set");
    // The series rows start right after the fixed rows.
    std::size_t next = kFixedChartValueRows;
    // Series below kFirstListedSeries are not listed, and the marker and ratio series are skipped:
    // with 10 series, rows come from series 4, 6, 7 and 9.
    for (com::LONG index = kFirstListedSeries; index < count; ++index) {
        if (index == kSplitMarkerSeries || index == kSplitRatioSeries)
            continue;
        const auto series = seriesAt(*list, static_cast<com::SHORT>(index));
        com::VARIANT_BOOL visible = com::VARIANT_FALSE;
        need(series->get_Visible(&visible), "Visible");
        // A hidden series takes no row, so the series after it move up.
        if (visible == com::VARIANT_FALSE)
            continue;
        // Rows already written stay when there are more visible series than rows and error 35600
        // is raised.
        if (next >= m_rows.size())
            throw tarnwick::AppError(35600, "Index out of bounds");
        com::Bstr legend;
        need(series->get_Legend(&legend), "Legend");
        double value = 0;
        need(series->get_YValue(point, &value), "YValue");
        put(m_rows[next].name, QString::fromStdU16String(std::u16string(legend.view())));
        put(m_rows[next].value, PointValueText(value));
        ++next;
    }
    // Blanks the rows past the last listed series, so names and values left from an earlier call
    // disappear.
    for (; next < m_rows.size(); ++next) {
        put(m_rows[next].name, QString());
        put(m_rows[next].value, QString());
    }
}

}  // namespace frame
