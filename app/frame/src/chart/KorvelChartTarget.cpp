/*
 * Drives a korvel chart and its dravik financial extension through one target interface. Most
 * calls become COM property puts and gets, and `check` turns any failed HRESULT into an AppError.
 * The fill's table reaches the chart through a DataSetProvider, which serves it cell by cell.
 * Window-level actions go to optional callbacks in `links_` and do nothing when the callback is
 * unset: showing the symbol, refilling the data editor, restoring drawings and listing notes.
 * Legends and axis scaling go through `Succeeded`, and each step continues only when the call
 * before it succeeded and gave back an object.
 */
#include "frame/chart/KorvelChartTarget.h"

#include <QApplication>
#include <QCursor>

#include <vector>

#include "appdata/AppError.h"
#include "com/ComObject.h"
#include "dravik/AxisInterfaces.h"
#include "dravik/SeriesInterfaces.h"
#include "frame/chart/ChartEvents.h"
#include "ostbar/OstBarContract.h"

namespace frame::chart {
namespace {

using tarnwick::chart::ChartDataSet;

// Gallery slot whose chart type showAnalyticalChart reads from the extension and puts on the
// chart.
constexpr com::SHORT kAnalyticalGallery = 4;
// Passed to DeleteAllDrawing so that clearDrawings removes drawings of every kind.
constexpr com::LONG kAllKinds = -1;
// Passed to the annotation list's Remove so that clearDrawings removes every object.
constexpr com::LONG kAllObjects = -1;

// Only failure codes throw; success codes such as S_FALSE pass. The error carries the HRESULT and
// a message naming the member, e.g. "ValueAt failed".
void check(com::HRESULT result, std::string_view member) {
    if (com::FAILED(result))
        throw tarnwick::AppError(result, std::string(member) + " failed");
}

// The fill's table as the chart's data provider hands it over: one row per point, the columns in
// the fill's order.
class DataSetProvider final : public com::ComObject<korvel::IKvlDataProvider> {
public:
    // Keeps only a reference, so the ChartDataSet must outlive every read the chart makes through
    // this provider.
    explicit DataSetProvider(const ChartDataSet& data) : data_(data) {}

    // Data comes only from the data set; a recordset is refused.
    com::HRESULT SetRecordset(com::IUnknown*) override { return com::E_NOTIMPL; }
    com::HRESULT GetShape(com::LONG* columns, com::LONG* rows) override {
        // Columns are fixed by the fill's layout, and rows equal the data set's point count.
        if (!columns || !rows)
            return com::E_POINTER;
        *columns = tarnwick::chart::kColumnCount;
        *rows = data_.pointCount();
        return com::S_OK;
    }
    // Columns below kValueColumnCount are value series, read as values[column][row], with no-value
    // marks served as null. kXValueColumn serves the point's date. Any other column in range
    // serves the point's legend text.
    com::HRESULT GetCell(com::LONG row, com::LONG column, com::Variant* value) override {
        if (!value)
            return com::E_POINTER;
        *value = com::Variant();
        // `value` has already been reset to empty, so an out-of-range row or column returns
        // E_INVALIDARG with an empty variant.
        if (row < 0 || row >= data_.pointCount() || column < 0 || column >= tarnwick::chart::kColumnCount)
            return com::E_INVALIDARG;
        const auto r = static_cast<std::size_t>(row);
        if (column < tarnwick::chart::kValueColumnCount) {
            const double v = data_.values[static_cast<std::size_t>(column)][r];
            *value = tarnwick::chart::IsNoValueMark(v) ? com::Variant::null() : com::Variant(v);
        } else if (column == tarnwick::chart::kXValueColumn) {
            *value = com::Variant::date(data_.xValues[r]);
        } else {
            *value = com::Variant::utf8(data_.legends[r]);
        }
        return com::S_OK;
    }

private:
    const ChartDataSet& data_;
};

}  // namespace

// The study helper is built from the same extension pointer, so study reads and writes act on the
// extension this target drives. The annotation list may be null; clearDrawings checks it.
KorvelChartTarget::KorvelChartTarget(korvel::IKvlChart& chart, dravik::IFinancialCharts* extension,
                                     glossor::IGlosxList* annotations, ChartWindowLinks links)
    : chart_(chart),
      extension_(extension),
      annotations_(annotations),
      studies_(extension),
      links_(std::move(links)) {}

std::int32_t KorvelChartTarget::pointCount() const {
    com::LONG count = 0;
    check(chart_.get_PointCount(&count), "PointCount");
    return count;
}

// The series number is narrowed to the chart's SHORT index.
double KorvelChartTarget::valueAt(int series, std::int32_t point) const {
    double value = 0;
    check(chart_.get_ValueAt(static_cast<com::SHORT>(series), point, &value), "ValueAt");
    return value;
}

void KorvelChartTarget::setValueAt(int series, std::int32_t point, double value) {
    check(chart_.put_ValueAt(static_cast<com::SHORT>(series), point, value), "ValueAt");
}

double KorvelChartTarget::xValueAt(std::int32_t point) const {
    double value = 0;
    check(chart_.get_XValueAt(korvel::kXValues, point, &value), "XValueAt");
    return value;
}

// Reads the five series numbers the extension uses for open, high, low, close and volume;
// setLegends uses them to find the price series.
tarnwick::chart::PriceSeriesNumbers KorvelChartTarget::priceSeries() const {
    tarnwick::chart::PriceSeriesNumbers n;
    check(extension_->get_OpenSeries(&n.open), "OpenSeries");
    check(extension_->get_HighSeries(&n.high), "HighSeries");
    check(extension_->get_LowSeries(&n.low), "LowSeries");
    check(extension_->get_CloseSeries(&n.close), "CloseSeries");
    check(extension_->get_VolumeSeries(&n.volume), "VolumeSeries");
    return n;
}

// Each read passes the field's initial value from StudySettings as its third argument. The SAR
// numbers come from the CUSTOM4 study.
tarnwick::chart::StudySettings KorvelChartTarget::studySettings() const {
    tarnwick::chart::StudySettings s;
    s.sarPeriods = studies_.get16(Study::CUSTOM4, kStudyPeriods, s.sarPeriods);
    s.sarSeries = studies_.get16(Study::CUSTOM4, kStudySeriesIndex, s.sarSeries);
    s.rsiPeriods = studies_.get16(Study::RSI, kStudyPeriods, s.rsiPeriods);
    s.rsiWorkSeries = studies_.get16(Study::RSI, kStudyWorkSeries, s.rsiWorkSeries);
    s.rsiSeries = studies_.get16(Study::RSI, kStudySeriesIndex, s.rsiSeries);
    return s;
}

// The name becomes the chart title. The symbol is shown only through the showSymbol callback, when
// one is set.
void KorvelChartTarget::showCompany(std::string_view name, std::string_view symbol) {
    check(chart_.put_TextAt(korvel::kTextTitle, com::Bstr::fromUtf8(name)), "TextAt");
    if (links_.showSymbol)
        links_.showSymbol(std::string(symbol));
}

// Column i gets kinds[i]; both the index and the kind are narrowed to SHORT.
void KorvelChartTarget::setColumnKinds(std::span<const tarnwick::chart::ColumnKind> kinds) {
    for (std::size_t i = 0; i < kinds.size(); ++i)
        check(chart_.put_ColumnKind(static_cast<com::SHORT>(i), static_cast<com::SHORT>(kinds[i])),
              "ColumnKind");
}

// The series numbers are set first, then the first user index and the user series count. USER0
// through USER3 are then marked as price indicators, and zoom rescaling is turned on last.
void KorvelChartTarget::setUpPriceSeries(const tarnwick::chart::PriceSeriesNumbers& prices,
                                         std::int32_t firstUser, std::int32_t userCount) {
    check(extension_->put_OpenSeries(prices.open), "OpenSeries");
    check(extension_->put_HighSeries(prices.high), "HighSeries");
    check(extension_->put_LowSeries(prices.low), "LowSeries");
    check(extension_->put_CloseSeries(prices.close), "CloseSeries");
    check(extension_->put_VolumeSeries(prices.volume), "VolumeSeries");
    check(extension_->put_FirstUserIndex(static_cast<com::SHORT>(firstUser)), "FirstUserIndex");
    check(extension_->put_UserSeries(static_cast<com::SHORT>(userCount)), "UserSeries");
    for (const Study s : {Study::USER0, Study::USER1, Study::USER2, Study::USER3})
        studies_.put(s, kStudyPriceIndicator, com::Variant(true));
    check(extension_->put_ZoomRescale(com::VARIANT_TRUE), "ZoomRescale");
}

// Annotation objects are removed first, when there is a list, and then the extension's drawings of
// every kind.
void KorvelChartTarget::clearDrawings() {
    if (annotations_)
        check(annotations_->Remove(kAllObjects), "Remove");
    check(extension_->DeleteAllDrawing(kAllKinds), "DeleteAllDrawing");
}

// The chart type is taken from the extension's gallery rather than set directly.
void KorvelChartTarget::showAnalyticalChart() {
    com::LONG type = 0;
    check(extension_->get_GalleryType(kAnalyticalGallery, &type), "GalleryType");
    check(chart_.put_ChartType(type), "ChartType");
}

// The chart reads through the provider, which refers to `data`, so `data` must stay alive while
// the chart may read it.
void KorvelChartTarget::loadData(const ChartDataSet& data) {
    const auto provider = com::makeComObject<DataSetProvider>(data);
    check(chart_.SetDataProvider(provider.get()), "SetDataProvider");
}

void KorvelChartTarget::setPriceDisplay(std::int32_t display) {
    check(extension_->put_PriceDisplay(static_cast<com::SHORT>(display)), "PriceDisplay");
}

void KorvelChartTarget::refillDataEditor(std::int32_t trim) {
    if (links_.refillDataEditor)
        links_.refillDataEditor(trim);
}

// Open, high, low and close get their legends through the extension's price series. USER0, USER1
// and USER2 get the splits, sector and general legends through their default series. Volume and
// USER3 get no legend. A series that cannot be fetched, or that lacks IIndexSeries, is skipped.
void KorvelChartTarget::setLegends(const tarnwick::chart::SeriesLegends& legends) {
    const auto legendOf = [&](com::SHORT series, const std::string& text) {
        com::ComPtr<dravik::IIndexSeries> s;
        if (Succeeded(extension_->get_PriceSeries(series, s.put()), "PriceSeries") && s)
            Succeeded(s->put_Legend(com::Bstr::fromUtf8(text)), "Legend");
    };
    const tarnwick::chart::PriceSeriesNumbers n = priceSeries();
    legendOf(n.open, legends.open);
    legendOf(n.high, legends.high);
    legendOf(n.low, legends.low);
    legendOf(n.close, legends.close);
    const std::pair<Study, const std::string*> users[] = {
        {Study::USER0, &legends.splits}, {Study::USER1, &legends.sector}, {Study::USER2, &legends.general}};
    for (const auto& [study, text] : users) {
        if (const auto series = studies_.defaultSeries(study))
            if (const auto s = series.as<dravik::IIndexSeries>())
                Succeeded(s->put_Legend(com::Bstr::fromUtf8(*text)), "Legend");
    }
}

// Shows USER0 and hides USER3. It then sets a scale unit of 1.0 on the price axis and on the
// volume study's axis, each only when that axis can be obtained.
void KorvelChartTarget::showUserSeries() {
    studies_.put(Study::USER0, kStudyVisible, com::Variant(true));
    studies_.put(Study::USER3, kStudyVisible, com::Variant(false));
    com::ComPtr<dravik::ILomexAxis> prices;
    if (Succeeded(extension_->get_PricesAxis(prices.put()), "PricesAxis") && prices)
        Succeeded(prices->put_ScaleUnit(1.0), "ScaleUnit");
    if (const auto axis = studies_.axis(Study::VOLUME))
        if (const auto a = axis.as<dravik::ILomexAxis>())
            Succeeded(a->put_ScaleUnit(1.0), "ScaleUnit");
}

// With no restoreDrawings callback, the result is an empty string, meaning nothing is left over.
std::string KorvelChartTarget::restoreDrawings(const tarnwick::clsCompany& company,
                                               tarnwick::chart::ChartInterval interval) {
    return links_.restoreDrawings ? links_.restoreDrawings(company, interval) : std::string();
}

void KorvelChartTarget::setChartCompanyID(std::string_view id) {
    check(chart_.put_ChartCompanyID(com::Bstr::fromUtf8(id)), "ChartCompanyID");
}

std::string KorvelChartTarget::chartCompanyID() const {
    com::Bstr id;
    check(chart_.get_ChartCompanyID(&id), "ChartCompanyID");
    return id.toUtf8();
}

void KorvelChartTarget::listNotes(const tarnwick::clsCompany& company) {
    if (links_.listNotes)
        links_.listNotes(company);
}

// Returns quietly when the chart has no toolbar object or the object lacks IOstToolbar. Once a
// toolbar is found, a failed command lookup or Enabled put throws.
void KorvelChartTarget::disableZoomOut() {
    com::ComPtr<com::IUnknown> object;
    check(chart_.get_ToolBarObject(object.put()), "ToolBarObject");
    const auto bar = object ? object.as<ostbar::IOstToolbar>() : com::ComPtr<ostbar::IOstToolbar>();
    if (!bar)
        return;
    com::ComPtr<ostbar::IOstCommand> zoomOut;
    check(bar->Command(static_cast<com::SHORT>(kCommandZoomOut), zoomOut.put()), "Command");
    check(zoomOut->put_Enabled(com::VARIANT_FALSE), "Enabled");
}

// Qt keeps override cursors on a stack and each restore pops one level, so every setBusy(true)
// needs a matching setBusy(false).
void KorvelChartTarget::setBusy(bool busy) {
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

}  // namespace frame::chart
