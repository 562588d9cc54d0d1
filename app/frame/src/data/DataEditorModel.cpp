/*
 * Holds the points read from a chart for the data editor and makes text rows from them. FillData
 * reads the points and marks the text rows as stale. rows() builds the texts on its first call
 * after a fill, caches them, and applies any column sort. ColumnClick changes the sort key and
 * direction, then sorts the cached rows again. Because rows() is const, the row cache and the sort
 * run on members it can change.
 */
#include "frame/data/DataEditorModel.h"

#include <algorithm>

#include "frame/data/ChartPointText.h"

namespace frame {

void DataEditorModel::FillData(korvel::IKvlChart& chart, dravik::IFinancialCharts& extension,
                               std::int32_t trailing) {
    m_points.clear();
    m_rows.clear();
    // With the flag cleared, the next rows() call rebuilds the texts from the new points.
    m_rowsMade = false;
    const std::array<com::SHORT, 4> prices = PriceSeriesOf(extension);
    // The order is open, high, low, close, volume, the same order as the value slots and the value
    // columns.
    const std::array<com::SHORT, 5> columns = {prices[0], prices[1], prices[2], prices[3],
                                               VolumeSeriesOf(extension)};
    // Leaves out the last trailing points, and a negative count counts as zero: 100 points with
    // trailing 3 list 97, and with trailing -5 they list all 100.
    const com::LONG listed = PointCountOf(chart) - std::max<std::int32_t>(trailing, 0);
    // Points are kept as they are read, so that a failing read keeps the points before it.
    for (com::LONG point = 0; point < listed; ++point) {
        DataEditorPoint& read = m_points.emplace_back();
        read.date = PointDateOf(chart, point);
        for (std::size_t i = 0; i < columns.size(); ++i)
            read.values[i] = PointValueOf(chart, columns[i], point);
    }
}

const std::vector<DataEditorRow>& DataEditorModel::rows() const {
    if (m_rowsMade)
        return m_rows;
    m_rows.clear();
    m_rows.reserve(m_points.size());
    for (const DataEditorPoint& point : m_points) {
        DataEditorRow& row = m_rows.emplace_back();
        row[static_cast<std::size_t>(DataColumn::Date)] = PointDateText(point.date);
        for (std::size_t i = 0; i < point.values.size(); ++i)
            row[static_cast<std::size_t>(DataColumn::Open) + i] = PointValueText(point.values[i]);
        row[static_cast<std::size_t>(DataColumn::SortingDate)] = PointSortingDate(point.date);
    }
    m_rowsMade = true;
    sortRows();
    return m_rows;
}

void DataEditorModel::ColumnClick(int position) {
    if (position < 0 || position >= kDataColumnCount)
        return;
    // Builds the rows if needed, sorted by the earlier key, before the new sort.
    rows();  // sorted by the key before, so that equal texts keep that order
    m_sorted = true;
    // The date column sorts by the hidden year-month-day key, whose text order is date order.
    m_sortKey = position == static_cast<int>(DataColumn::Date) ? DataColumn::SortingDate
                                                               : static_cast<DataColumn>(position);
    // Each click flips the direction, also when a different column is clicked than the time
    // before.
    m_descending = !m_descending;
    sortRows();
}

// Every column sorts by its text, without regard to case, the prices too.
void DataEditorModel::sortRows() const {
    // Until a column is clicked, the rows stay in the order they were read.
    if (!m_sorted)
        return;
    const auto column = static_cast<std::size_t>(m_sortKey);
    std::stable_sort(m_rows.begin(), m_rows.end(), [&](const DataEditorRow& a, const DataEditorRow& b) {
        // Prices compare as text too, so in ascending order "10" comes before "9".
        const int order = QString::compare(a[column], b[column], Qt::CaseInsensitive);
        return m_descending ? order > 0 : order < 0;
    });
}

}  // namespace frame
