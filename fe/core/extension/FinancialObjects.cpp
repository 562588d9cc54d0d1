// The objects the extension hands out (studies, drawings, axes, chart types, series), the days behind
// the active chart type's elements, its property pages, the conversion between chart positions and X
// values, and the selection of studies.
#include <cstring>
#include <string>
#include <string_view>

#include "analytical/CAnalyticalChartBase.h"
#include "axes/AxisObjectFactory.h"
#include "dravik/Commands.h"
#include "dravik/Identities.h"
#include "extension/CFinancialCharts.h"
#include "format/NumberText.h"
#include "gallery/ChartTypeObjects.h"
#include "gallery/GalleryAxisAccess.h"
#include "studyobjects/StudyObjectFactory.h"

namespace dravik {
namespace {

// Study number used by both SetDefaultStudyGalleries, which gives its first output the bar
// gallery, and GetStudyParamBlock, which picks its parameter block by kind.
constexpr LONG kMacdStudy = 24;
// The chart's bar gallery when the extension cannot name the bar chart type's number.
constexpr LONG kFallbackBarGallery = 6;
// Conversion kinds of ConvertCoordinates.
enum ConversionKind : LONG {
    // ConvertCoordinates compares `kind` against exactly these values. Any other kind answers
    // E_INVALIDARG.
    kValueToPosition = 0,
    kPositionToValue = 1,
    kReadValues = 2,
    kAppendValues = 3,
};
// Digits after the decimal point that kAppendValues writes for each value, with "." as the
// separator.
constexpr int kConversionDecimals = 10;

// Every getter calls this first, so the caller's pointer is null on any failure that follows. A
// null out pointer answers E_POINTER and the getter stops there.
template <typename T>
HRESULT clearOut(T** out) {
    if (!out)
        return com::E_POINTER;
    *out = nullptr;
    return com::S_OK;
}

// Splits at every comma without trimming, so empty fields are kept: "a,,b" gives three fields,
// "a," gives "a" and an empty field, and an empty text gives one empty field. The views point into
// `text`, which must outlive them.
std::vector<std::string_view> splitFields(std::string_view text) {
    std::vector<std::string_view> fields;
    for (std::size_t start = 0;;) {
        const std::size_t comma = text.find(',', start);
        fields.push_back(
            text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        if (comma == std::string_view::npos)
            return fields;
        start = comma + 1;
    }
}

}  // namespace

// --- Records -----------------------------------------------------------------------------------------------

StudyRecord* CFinancialCharts::studyRecord(LONG study) {
    // Null for any number outside 0..kStudyNumberCount-1, so callers test the pointer instead of
    // the range.
    return study >= 0 && study < kStudyNumberCount ? &studies_[static_cast<std::size_t>(study)] : nullptr;
}

// Same range rule as studyRecord, applied to the parameter table.
StudyParameterEntry* CFinancialCharts::studyParameterEntry(LONG study) {
    return study >= 0 && study < kStudyNumberCount ? &studyParameters_[static_cast<std::size_t>(study)]
                                                   : nullptr;
}

// Null when the FINANCIAL_ANALYTICAL slot holds no gallery or a gallery of another class. It is
// found whether or not that chart type is active, so callers that need the active one also check
// activeIndex.
CAnalyticalChartBase* CFinancialCharts::analyticalChart() const {
    return dynamic_cast<CAnalyticalChartBase*>(gallery(FINANCIAL_ANALYTICAL));
}

// The output is preset to -1 so it is defined even when the analytical chart is missing or
// inactive. In that case -1 is also returned; otherwise both come from ContextStudy.
SHORT CFinancialCharts::StudyUnderMouse(SHORT* output) const {
    if (output)
        *output = -1;
    CAnalyticalChartBase* analytical = analyticalChart();
    if (!analytical || activeIndex() != FINANCIAL_ANALYTICAL)
        return -1;
    return analytical->ContextStudy(output);
}

// --- Object getters ----------------------------------------------------------------------------------------

HRESULT CFinancialCharts::GetStudyObject(com::DISPID dispid, com::IUnknown** study) {
    if (const HRESULT result = clearOut(study); com::FAILED(result))
        return result;
    // The dispid maps onto kStudyOfMember by offset: DISPID_FirstStudy picks entry 0, the next
    // dispid entry 1, and so on.
    if (dispid < DISPID_FirstStudy || dispid > DISPID_LastStudy)
        return com::E_INVALIDARG;
    return CreateStudyObject(*this, kStudyOfMember[dispid - DISPID_FirstStudy], study);
}

HRESULT CFinancialCharts::GetDrawingObject(LONG kind, const com::Variant& ordinal, com::IUnknown** drawing) {
    if (const HRESULT result = clearOut(drawing); com::FAILED(result))
        return result;
    // The feature starts null and is handed out as GetDrawing left it; GetDrawing's result passes
    // through unchanged.
    IDrawFeature* feature = nullptr;
    const HRESULT result = drawings_.GetDrawing(kind, ordinal, &feature);
    *drawing = feature;
    return result;
}

HRESULT CFinancialCharts::get_DateAxis(ILomexDateAxis** axis) {
    return CreateDateAxisObject(*this, axis);
}

HRESULT CFinancialCharts::get_PricesAxis(ILomexAxis** axis) {
    if (const HRESULT result = clearOut(axis); com::FAILED(result))
        return result;
    CGalleryBase* active = activeGallery();
    // With no active chart type, the axis object is built over the stored settings_.priceAxis.
    if (!active)
        return CreateChartAxisObject(*this, settings_.priceAxis, 0, axis);
    if (activeIndex() == FINANCIAL_ANALYTICAL) {
        // The analytical chart builds its own price axis object; E_FAIL when that gallery is not a
        // CAnalyticalChartBase.
        CAnalyticalChartBase* analytical = analyticalChart();
        return analytical ? analytical->CreatePriceAxisObject(axis) : com::E_FAIL;
    }
    // The active chart type's value axis, bound to its own settings.
    com::IUnknown* object = nullptr;
    SHORT chartAxis = 0;
    const HRESULT result = active->CreateAxisObject(&object, &chartAxis, 0);
    // attach takes over the reference CreateAxisObject returned, so it is released on every return
    // below. The caller keeps the separate reference that QueryInterface adds.
    const auto made = com::ComPtr<com::IUnknown>::attach(object);
    if (com::FAILED(result))
        return result;
    if (!made)
        return com::E_FAIL;
    return made->QueryInterface(IID_ILomexAxis, reinterpret_cast<void**>(axis));
}

// --- What the axis objects see of the extension ------------------------------------------------------------

void CFinancialCharts::RepaintAxisChart() {
    // Does nothing while the extension is detached.
    if (isAttached())
        site()->Refresh(korvel::kRefreshRepaint, 0);
}

void CFinancialCharts::ApplyDateSteps(SHORT step, SHORT every, SHORT minorStep, SHORT minorEvery) {
    // Forwarded to the active chart type only; with none active, the steps are dropped here.
    if (CGalleryBase* active = activeGallery())
        active->SetDateSteps(step, every, minorStep, minorEvery);
}

// --- The days behind the elements --------------------------------------------------------------------------

HRESULT CFinancialCharts::SourcePoint(LONG element, LONG* point) {
    if (!point)
        return com::E_POINTER;
    *point = -1;
    CGalleryBase* active = activeGallery();
    if (!active)
        return com::E_FAIL;
    // A special chart counts the elements of its figure; the other chart types draw the chart's points.
    const LONG elements =
        activeIndex() < FINANCIAL_ANALYTICAL ? active->count() : active->GetChartPointCount();
    // Example: with 12 elements, element 12 or -1 answers E_INVALIDARG and leaves point at -1.
    if (element < 0 || element >= elements)
        return com::E_INVALIDARG;
    *point = active->GetSourcePoint(element);
    return com::S_OK;
}

HRESULT CFinancialCharts::SourceValue(SHORT series, LONG point, double* value) {
    if (!value)
        return com::E_POINTER;
    *value = 0;
    // values is one flat array laid out series by series. With pointCount 100, series 2 point 5
    // reads index 2*100+5 = 205.
    const DataCache& cache = chartTypeState_.dataCache;
    if (!activeGallery() || cache.empty())
        return com::E_FAIL;
    // The preset 0 stays in place on both failure paths.
    if (series < 0 || series >= cache.seriesCount || point < 0 || point >= cache.pointCount)
        return com::E_INVALIDARG;
    *value = cache.values[static_cast<std::size_t>(series) * static_cast<std::size_t>(cache.pointCount) +
                          static_cast<std::size_t>(point)];
    return com::S_OK;
}

// Each of these four getters only clears the out pointer and leaves every further check to its
// factory, which receives this extension.
HRESULT CFinancialCharts::get_PointAndFigure(IPointFigure** object) {
    if (const HRESULT result = clearOut(object); com::FAILED(result))
        return result;
    return CreatePointFigureObject(*this, object);
}

HRESULT CFinancialCharts::get_Renko(IRenko** object) {
    if (const HRESULT result = clearOut(object); com::FAILED(result))
        return result;
    return CreateRenkoObject(*this, object);
}

HRESULT CFinancialCharts::get_Kagi(IKagi** object) {
    if (const HRESULT result = clearOut(object); com::FAILED(result))
        return result;
    return CreateKagiObject(*this, object);
}

HRESULT CFinancialCharts::get_ThreeLineBreak(IThreeLineBreak** object) {
    if (const HRESULT result = clearOut(object); com::FAILED(result))
        return result;
    return CreateThreeLineBreakObject(*this, object);
}

HRESULT CFinancialCharts::get_PriceSeries(SHORT series, IIndexSeries** object) {
    if (const HRESULT result = clearOut(object); com::FAILED(result))
        return result;
    // Only series that binding_ reports as carrying a price are accepted. The wrapper comes from
    // the analytical chart whether or not it is active.
    if (series < 0 || !binding_.bindsPrice(series))
        return com::E_INVALIDARG;
    CAnalyticalChartBase* analytical = analyticalChart();
    return analytical ? analytical->CreatePriceSeriesObject(series, object) : com::E_FAIL;
}

HRESULT CFinancialCharts::get_StudiesToolObj(IStudiesTool** tool) {
    if (const HRESULT result = clearOut(tool); com::FAILED(result))
        return result;
    // No studies tool answers E_INVALIDARG, not E_FAIL. Otherwise QueryInterface gives the caller
    // its own reference.
    if (!studiesTool_)
        return com::E_INVALIDARG;
    return studiesTool_->QueryInterface(IID_IStudiesTool, reinterpret_cast<void**>(tool));
}

// --- Property pages ----------------------------------------------------------------------------------------

HRESULT CFinancialCharts::GetPages(std::vector<com::CLSID>* pages) {
    if (!pages)
        return com::E_POINTER;
    pages->clear();
    // The general axis page listed here edits the chart type as a whole: it is titled "Axes".
    setAxisGeneralPageTitled(false);
    const SHORT active = activeIndex();
    // An active index out of range, such as -1 with no chart type, answers S_OK with an empty
    // list.
    if (active < 0 || active >= kChartTypeCount)
        return com::S_OK;
    // A page is listed only when its bit is set in propPageMask, and the general axis page always
    // comes before the chart type's own page.
    const std::uint32_t mask = settings_.propPageMask;
    const auto offer = [&](std::uint32_t bit, const com::CLSID& page) {
        if ((mask & bit) != 0)
            pages->push_back(page);
    };
    offer(FEPPM_AXIS, CLSID_AxisGeneralPage);
    switch (active) {
        case CHART_POINTANDFIGURE:
            offer(FEPPM_POINTANDFIGURE, CLSID_PointFigPage);
            break;
        case CHART_RENKO:
            offer(FEPPM_RENKO, CLSID_RenkoPage);
            break;
        case CHART_KAGI:
            offer(FEPPM_KAGI, CLSID_KagiPage);
            break;
        case CHART_THREELINEBREAK:
            offer(FEPPM_THREELINEBREAK, CLSID_ThreeLineBreakPage);
            break;
        case FINANCIAL_ANALYTICAL:
            offer(FEPPM_STUDIES, CLSID_Indices);
            // The drawing page is offered only when at least one drawing exists, even if
            // FEPPM_DRAWING is set.
            if (drawings_.list().Count() > 0)
                offer(FEPPM_DRAWING, CLSID_DrawPage);
            break;
        default:
            break;  // the bar type has no page of its own
    }
    return com::S_OK;
}

// --- Coordinates -------------------------------------------------------------------------------------------

HRESULT CFinancialCharts::ConvertCoordinates(LONG index, LONG kind, KvlCoordinate* points, LONG count, LONG,
                                             KvlTextBuffer* text) {
    // The index is only range-checked. Every conversion uses the extension's single date scale,
    // and the unnamed argument is ignored.
    if (index < 0 || index >= kChartTypeCount)
        return com::E_INVALIDARG;
    // The record carries two points when the count is 2, else one.
    const std::size_t pointCount = count == 2 ? 2 : 1;
    const CDateScale& scale = settings_.dateScale;
    switch (kind) {
        case kValueToPosition:
            if (!points)
                return com::E_POINTER;
            for (std::size_t i = 0; i < pointCount; ++i) {
                // -1.0 marks a value with no position; that point's position is left untouched.
                if (points[i].value != -1.0)
                    points[i].position = scale.PositionOfValue(points[i].value);
            }
            return com::S_OK;
        case kPositionToValue:
            if (!points)
                return com::E_POINTER;
            for (std::size_t i = 0; i < pointCount; ++i)
                points[i].value = scale.ValueAtPosition(points[i].position);
            return com::S_OK;
        case kReadValues: {
            // Needs a buffer of positive capacity. strnlen stops at capacity, so an unterminated
            // buffer is read only up to its end.
            if (!points || !text || !text->data || text->capacity <= 0)
                return com::E_POINTER;
            const std::string_view whole(text->data,
                                         ::strnlen(text->data, static_cast<std::size_t>(text->capacity)));
            // The chart's own fields come first: one pair per point.
            const std::vector<std::string_view> fields = splitFields(whole);
            // Example with one point: "a,b,42.5" splits into three fields, skip is 2, and field 2
            // is parsed. With two points, fields 0 to 3 are skipped and fields 4 and 5 are read,
            // so at least six fields are needed.
            const std::size_t skip = 2 * pointCount;
            if (fields.size() < skip + pointCount)
                return com::E_INVALIDARG;  // too few fields: the values stay as they were
            for (std::size_t i = 0; i < pointCount; ++i)
                points[i].value = ParseNumber(fields[skip + i], ".");
            return com::S_OK;
        }
        case kAppendValues: {
            // A count of 0 appends nothing, although the other kinds treat 0 as one point. In that
            // case the text and points are not checked.
            if (count == 0)
                return com::S_OK;
            if (!points || !text || !text->data || text->capacity <= 0)
                return com::E_POINTER;
            std::string appended(text->data, ::strnlen(text->data, static_cast<std::size_t>(text->capacity)));
            // Example: text "x,y" with one point becomes "x,y," followed by the value written with
            // kConversionDecimals decimals.
            for (std::size_t i = 0; i < pointCount; ++i)
                appended += "," + formatDoubleText(points[i].value, kConversionDecimals, ".", false);
            // All or nothing: a text that does not fit its buffer is left as it was.
            if (appended.size() + 1 > static_cast<std::size_t>(text->capacity))
                return com::E_INVALIDARG;
            // copy writes no terminator, so one is placed after the last byte. The size check
            // above leaves room for it.
            appended.copy(text->data, appended.size());
            text->data[appended.size()] = '\0';
            return com::S_OK;
        }
        default:
            return com::E_INVALIDARG;
    }
}

// --- Study selection ---------------------------------------------------------------------------------------

SHORT CFinancialCharts::FindCalculatedStudy(LONG study, bool* shown) {
    const StudyRecord* record = studyRecord(study);
    CAnalyticalChartBase* analytical = analyticalChart();
    // An out-of-range study or a missing analytical chart gives entry -1. shown then falls back to
    // the record's visible flag, or false with no record. A found entry's own visible flag takes
    // precedence over the record.
    const LONG entry = record && analytical ? analytical->FindStudyEntry(static_cast<SHORT>(study)) : -1;
    if (shown)
        *shown = entry >= 0 ? analytical->entry(entry).visible != 0 : record && record->visible != 0;
    return static_cast<SHORT>(entry);
}

SHORT CFinancialCharts::AddStudy(LONG study) {
    StudyRecord* record = studyRecord(study);
    CAnalyticalChartBase* analytical = analyticalChart();
    if (!record || !analytical)
        return -1;
    const auto number = static_cast<SHORT>(study);
    // The volume study has its own add call; every other number goes to AddStudy.
    const LONG entry =
        study == kVolumeStudyNumber ? analytical->AddVolumeStudy() : analytical->AddStudy(number);
    // Repainting and selecting happen only while the analytical chart is active. Otherwise the
    // entry is still added and its index returned, or -1 on failure.
    if (entry >= 0 && activeIndex() == FINANCIAL_ANALYTICAL) {
        analytical->RepaintStudy(entry);
        analytical->setSelectedEntry(entry);
    }
    return static_cast<SHORT>(entry);
}

void CFinancialCharts::StudyAdded(LONG study, LONG entry) {
    CAnalyticalChartBase* analytical = analyticalChart();
    // The new entry is selected only while the analytical chart is active, but the studies tool's
    // status for the study number is refreshed either way.
    if (analytical && activeIndex() == FINANCIAL_ANALYTICAL)
        analytical->setSelectedEntry(entry);
    if (studiesTool_)
        studiesTool_->UpdateStatus(static_cast<SHORT>(study));
}

HRESULT CFinancialCharts::ToggleStudy(LONG study, bool hide) {
    StudyRecord* record = studyRecord(study);
    if (!record)
        return com::E_INVALIDARG;
    CAnalyticalChartBase* analytical = analyticalChart();
    if (!analytical)
        return com::E_FAIL;
    LONG entry = analytical->FindStudyEntry(static_cast<SHORT>(study));
    // With the analytical chart active, a missing study is added first and then calculated shown
    // or hidden. With another chart type active, only an existing entry's visibility changes and a
    // missing one is not created.
    if (activeIndex() == FINANCIAL_ANALYTICAL) {
        if (entry < 0)
            entry = AddStudy(study);
        if (entry < 0)
            return com::E_FAIL;
        analytical->CalculateStudy(entry, !hide);
    } else if (entry >= 0) {
        analytical->setEntryVisible(entry, !hide);
    }
    // The record and the studies tool follow the request on both paths, so FindCalculatedStudy
    // without an entry reports this state.
    record->visible = hide ? 0 : 1;
    if (studiesTool_)
        studiesTool_->UpdateStatus(static_cast<SHORT>(study));
    return com::S_OK;
}

// A gallery is filled in only where SA_GALLERY is not yet set in the series' mask. A gallery set
// earlier is kept, and repeated calls change nothing.
void CFinancialCharts::SetDefaultStudyGalleries() {
    LONG barGallery = 0;
    // When get_GalleryType fails, kFallbackBarGallery is used instead.
    if (com::FAILED(get_GalleryType(FINANCIAL_BARTYPE, &barGallery)))
        barGallery = kFallbackBarGallery;
    for (LONG study : {LONG{kVolumeStudyNumber}, kMacdStudy}) {
        // The bars are the volume and the MACD divergence, each the study's first output.
        SeriesAttributeRecord& series = studies_[static_cast<std::size_t>(study)].series[0];
        if ((series.setMask & SA_GALLERY) != 0)
            continue;
        series.gallery = static_cast<std::int16_t>(barGallery);
        series.setMask |= SA_GALLERY;
    }
}

StudyParameters& CFinancialCharts::GetStudyParamBlock(StudyParameterEntry& entry, LONG type, LONG kind) {
    // Block 2 is tested first, so a type matching both rules gets block 2. Type 22 always gets
    // block 2; types 14, 28 and 32 only with kind 1. kMacdStudy gets block 2 with kind 2, block 0
    // with kind 1, and block 1 otherwise. kVolumeStudyNumber gets block 1, and every other case
    // gets block 0.
    const bool third = type == 22 || ((type == 14 || type == 28 || type == 32) && kind == 1) ||
                       (type == kMacdStudy && kind == 2);
    const bool second = type == kVolumeStudyNumber || (type == kMacdStudy && kind != 1 && kind != 2);
    return entry.blocks[third ? 2 : second ? 1 : 0];
}

HRESULT CFinancialCharts::UpdateCommandTexts(LONG galleryTypeBase, LONG firstId) {
    const HRESULT result = CChartExtensionBase::UpdateCommandTexts(galleryTypeBase, firstId);
    // The study gallery defaults are set only after the base update succeeds; the base's result is
    // returned either way.
    if (com::SUCCEEDED(result))
        SetDefaultStudyGalleries();
    return result;
}

}  // namespace dravik
