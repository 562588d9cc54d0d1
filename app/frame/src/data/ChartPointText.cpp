/*
 * Turns chart points into display text and reads point counts, dates, values and series indices
 * from a chart and its financial extension. Each read passes the call's result and the property's
 * name to need. A value is rounded to three decimals before it is shown. A date gets two texts:
 * one to show, and a year-month-day key whose text order is date order. FigureSourceOf gives a
 * figure source only for the special chart galleries; for any other gallery it gives null, and
 * callers then read the chart's own points.
 */
#include "frame/data/ChartPointText.h"

#include <algorithm>
#include <charconv>

#include "CheckedCall.h"
#include "com/OleDate.h"
#include "com/VbMath.h"
#include "dravik/Commands.h"
#include "frame/chart/DrawingDates.h"
#include "locale/LocaleInfo.h"

namespace frame {

QString PointValueText(double value) {
    // kNoPointValue marks a point without a value, and such a point shows as empty text.
    if (value == kNoPointValue)
        return {};
    // Rounds to three decimals, so 12.34567 shows as 12.346; if rounding gives no value, the
    // unrounded value is kept.
    double shown = com::vb::roundDecimals(value, 3).valueOr(value);
    // A small negative value rounds to a negative zero, which would read "-0".
    if (shown == 0)
        shown = 0;
    char buffer[32];
    // General format with 15 significant digits drops trailing zeros and switches to exponent form
    // for large magnitudes, so 2.5 gives "2.5" and 1e20 gives "1e+20". If the 32-byte buffer is
    // too small, the result is empty text.
    const auto [end, error] =
        std::to_chars(buffer, buffer + sizeof buffer, shown, std::chars_format::general, 15);
    if (error != std::errc())
        return {};
    // to_chars writes only ASCII, so reading the buffer as Latin-1 is exact.
    return QString::fromLatin1(buffer, static_cast<qsizetype>(end - buffer));
}

QString PointDateText(com::DATE date) {
    return QString::fromStdString(chart::ExtensionDateText(date, loc::LOCALE_USER_DEFAULT));
}

QString PointSortingDate(com::DATE date) {
    const std::optional<com::CalendarTime> time = com::fromOleDate(date);
    // A date that cannot be converted gets an empty key, which sorts before every real key.
    if (!time)
        return {};
    // Year padded to four digits, month and day to two, so comparing the keys as text orders them
    // by date.
    return QStringLiteral("%1%2%3")
        .arg(time->year, 4, 10, QLatin1Char('0'))
        .arg(time->month, 2, 10, QLatin1Char('0'))
        .arg(time->day, 2, 10, QLatin1Char('0'));
}

com::LONG PointCountOf(korvel::IKvlChart& chart) {
    com::LONG count = 0;
    need(chart.get_PointCount(&count), "PointCount");
    return count;
}

com::DATE PointDateOf(korvel::IKvlChart& chart, com::LONG point) {
    com::DATE date = 0;
    need(chart.get_PointXValue(point, &date), "PointXValue");
    return date;
}

double PointValueOf(korvel::IKvlChart& chart, com::SHORT series, com::LONG point) {
    double value = 0;
    need(chart.get_ValueAt(series, point, &value), "ValueAt");
    return value;
}

std::array<com::SHORT, 4> PriceSeriesOf(dravik::IFinancialCharts& extension) {
    // The order is open, high, low, close; callers index rows and columns in this same order.
    std::array<com::SHORT, 4> series{};
    need(extension.get_OpenSeries(&series[0]), "OpenSeries");
    need(extension.get_HighSeries(&series[1]), "HighSeries");
    need(extension.get_LowSeries(&series[2]), "LowSeries");
    need(extension.get_CloseSeries(&series[3]), "CloseSeries");
    return series;
}

com::SHORT VolumeSeriesOf(dravik::IFinancialCharts& extension) {
    com::SHORT series = 0;
    need(extension.get_VolumeSeries(&series), "VolumeSeries");
    return series;
}

com::ComPtr<dravik::IFigureSource> FigureSourceOf(dravik::IFinancialCharts& extension) {
    com::SHORT gallery = -1;
    need(extension.get_CurrentGallery(&gallery), "CurrentGallery");
    // Only galleries from CHART_POINTANDFIGURE to CHART_THREELINEBREAK have a figure source.
    if (gallery < dravik::CHART_POINTANDFIGURE || gallery > dravik::CHART_THREELINEBREAK)
        return {};
    com::ComPtr<dravik::IFigureSource> source;
    need(extension.QueryInterface(dravik::IFigureSource::iid, source.putVoid()), "IFigureSource");
    return source;
}

double SourceValueOf(dravik::IFigureSource& figure, com::SHORT series, com::LONG point) {
    double value = 0;
    need(figure.SourceValue(series, point, &value), "SourceValue");
    return value;
}

bool PriceSeriesHeld(korvel::IKvlChart& chart, const std::array<com::SHORT, 4>& prices) {
    com::LONG seriesCount = 0;
    need(chart.get_SeriesCount(&seriesCount), "SeriesCount");
    // Each of the four indices must lie in 0..SeriesCount-1: with 3 series, index 3 fails, and so
    // does a negative index.
    return std::all_of(prices.begin(), prices.end(), [&](com::SHORT s) { return s >= 0 && s < seriesCount; });
}

}  // namespace frame
