/*
 * Answers the chart control's and the financial-chart extension's events on behalf of the chart
 * window: tips over price and split points, tool bar commands such as help, zoom and the data
 * editor, the date information line, the price gallery's restyling, moved drawings and the studies
 * page's commits. The free functions do the work against the control, the extension and a
 * StudySlots view. ChartEvents owns the two event sinks, connects them in its constructor and
 * unadvises them in its destructor. Window services reach this code through the ChartEventLinks
 * callbacks, most of which are checked for being set before use.
 */
#include "frame/chart/ChartEvents.h"

#include <array>
#include <charconv>
#include <cmath>
#include <string_view>

#include "appdata/AppError.h"
#include "appdata/Trap.h"
#include "com/VbMath.h"
#include "dravik/Commands.h"
#include "dravik/Events.h"
#include "dravik/SeriesInterfaces.h"
#include "frame/chart/DrawingDates.h"
#include "frame/chart/DrawingHandles.h"
#include "frame/chart/DrawingKinds.h"
#include "frame/data/ChartPointText.h"
#include "korvel/IKvlControl.h"
#include "korvel/KvlChart.h"
#include "korvel/KvlExtensionDriver.h"
#include "ostbar/OstBarContract.h"

namespace frame::chart {
namespace {

using tarnwick::Trap;

// The control's own tips over its areas, which the window does not show.
constexpr std::array<std::u16string_view, 5> kAreaTips = {u"X Axis", u"Y Axis", u"&Top title", u"Plot area",
                                                          u"Chart area"};
// The split markers sit in series 5 and their ratios in series 8, and a series below 4 is one of
// the price series; the tip code chooses its text by these numbers.
constexpr com::SHORT kSplitMarkerSeries = 5;
constexpr com::SHORT kSplitRatioSeries = 8;
constexpr com::SHORT kPriceSeriesCount = 4;
constexpr std::int32_t kDataAdjustmentRow = 185;
constexpr com::SHORT kZoomSetting = 26;
constexpr com::LONG kZoomSettingValue = 3;
constexpr com::LONG kCandlestickDisplay = 3;
constexpr com::LONG kCandlestickLowColor = 0x40000000;
constexpr com::SHORT kCandlestickWidth = 75;
constexpr com::SHORT kBarWidth = 5;

void need(com::HRESULT result, std::string_view member) {
    Succeeded(result, member);
}

// Reads one series' Y value at a point, raising error 91 when the control gives no series
// collection and error 13 when the item is not a series.
double seriesValue(korvel::IKvlChart& chart, com::SHORT series, com::LONG point) {
    com::ComPtr<korvel::IKvlCollection> list;
    need(chart.get_Series(list.put()), "Series");
    if (!list)
        throw tarnwick::AppError(91, "Object variable or With block variable not set");
    com::ComPtr<com::IUnknown> item;
    need(list->Item(series, item.put()), "Item");
    const auto values = item ? item.as<korvel::IKvlSeries>() : com::ComPtr<korvel::IKvlSeries>();
    if (!values)
        throw tarnwick::AppError(13, "Type mismatch");
    double value = 0;
    need(values->get_YValue(point, &value), "YValue");
    return value;
}

// The point's date as the system writes dates.
QString pointDate(korvel::IKvlChart& chart, com::LONG point) {
    double date = 0;
    need(chart.get_PointXValue(point, &date), "PointXValue");
    return QString::fromStdString(ExtensionDateText(date, loc::LOCALE_USER_DEFAULT));
}

// Raises error 91 rather than returning an empty pointer, so callers may dereference the result at
// once.
com::ComPtr<dravik::IIndexSeries> priceSeriesObject(dravik::IFinancialCharts& extension, com::SHORT series) {
    com::ComPtr<dravik::IIndexSeries> object;
    need(extension.get_PriceSeries(series, object.put()), "PriceSeries");
    if (!object)
        throw tarnwick::AppError(91, "Object variable or With block variable not set");
    return object;
}

QString legendOf(dravik::IFinancialCharts& extension, com::SHORT series) {
    com::Bstr legend;
    need(priceSeriesObject(extension, series)->get_Legend(&legend), "Legend");
    return QString::fromStdU16String(legend.text());
}

com::LONG colorOf(dravik::IIndexSeries& series) {
    com::LONG color = 0;
    need(series.get_Color(&color), "Color");
    return color;
}

// Lays the four price series out as the date, then "legend0: v0 - legend1: v1" and "legend2: v2 -
// legend3: v3" on two more lines; a value with no figure shows as an empty text after its legend.
QString priceTip(korvel::IKvlChart& chart, dravik::IFinancialCharts& extension, com::LONG point) {
    const auto series = PriceSeriesOf(extension);
    QString parts[4];
    for (std::size_t i = 0; i < series.size(); ++i)
        parts[i] = legendOf(extension, series[i]) + QStringLiteral(": ") +
                   ChartValueText(seriesValue(chart, series[i], point));
    return pointDate(chart, point) + QStringLiteral("\r\n") + parts[0] + QStringLiteral(" - ") + parts[1] +
           QStringLiteral("\r\n") + parts[2] + QStringLiteral(" - ") + parts[3];
}

// The command is returned as a raw pointer owned by `held`, so it stays usable only as long as the
// caller keeps `held`.
ostbar::IOstCommand* toolBarCommand(korvel::IKvlChart& chart, com::LONG id,
                                    com::ComPtr<ostbar::IOstCommand>& held) {
    com::ComPtr<com::IUnknown> object;
    need(chart.get_ToolBarObject(object.put()), "ToolBarObject");
    const auto bar = object ? object.as<ostbar::IOstToolbar>() : com::ComPtr<ostbar::IOstToolbar>();
    if (!bar)
        throw tarnwick::AppError(91, "Object variable or With block variable not set");
    need(bar->Command(static_cast<com::SHORT>(id), held.put()), "Command");
    if (!held)
        throw tarnwick::AppError(91, "Object variable or With block variable not set");
    return held.get();
}

bool commandChecked(korvel::IKvlChart& chart, com::LONG id) {
    com::ComPtr<ostbar::IOstCommand> held;
    com::VARIANT_BOOL checked = com::VARIANT_FALSE;
    need(toolBarCommand(chart, id, held)->get_Checked(&checked), "Checked");
    return checked != com::VARIANT_FALSE;
}

bool zoomed(korvel::IKvlChart& chart) {
    com::VARIANT_BOOL zoom = com::VARIANT_FALSE;
    need(chart.get_Zoom(&zoom), "Zoom");
    return zoom != com::VARIANT_FALSE;
}

// Only the shift-mode zoom bit changes; every other option bit is written back as it was read.
void setZoomMode(dravik::IFinancialCharts& extension, bool on) {
    com::LONG options = 0;
    need(extension.get_Options(&options), "Options");
    options = on ? (options | dravik::FEO_UI_SHIFTMODE_ZOOM)
                 : (options & ~com::LONG{dravik::FEO_UI_SHIFTMODE_ZOOM});
    need(extension.put_Options(options), "Options");
}

void processEvents(const ChartEventLinks& links) {
    if (links.processEvents)
        links.processEvents();
}

// Shows the whole range from point 0 to the point count, turns the extension's zoom mode on and
// the control's zoom off, and gives the event loop a turn after each of the first two steps. It
// then unchecks Zoom In and disables Zoom Out.
void zoomOut(korvel::IKvlChart& chart, dravik::IFinancialCharts& extension, const ChartEventLinks& links) {
    com::LONG count = 0;
    need(chart.get_PointCount(&count), "PointCount");
    need(chart.ShowRange(0, 0, static_cast<double>(count), 0), "ShowRange");
    processEvents(links);
    setZoomMode(extension, true);
    need(chart.put_Zoom(com::VARIANT_FALSE), "Zoom");
    processEvents(links);
    com::ComPtr<ostbar::IOstCommand> held;
    need(toolBarCommand(chart, kCommandZoomIn, held)->put_Checked(com::VARIANT_FALSE), "Checked");
    need(toolBarCommand(chart, kCommandZoomOut, held)->put_Enabled(com::VARIANT_FALSE), "Enabled");
}

// Pairs a study slot with the text that comes before its period count on the information line.
struct AverageLead {
    Study study;
    const char16_t* lead;
};

// The averages of the information line in the order they are written.
constexpr AverageLead kInfoAverages[] = {
    {Study::SimpleMA10, u" | S.MA ("},      {Study::SimpleMA200, u"  | S.MA ("},
    {Study::SimpleMA50, u" | S.MA ("},      {Study::CUSTOM1, u" | S.MA ("},
    {Study::CUSTOM2, u" | S.MA ("},         {Study::CUSTOM3, u" | S.MA ("},
    {Study::ExponentialMA, u" | Exp.MA ("},
};

// The default handed to `get16`, so a study that gives no period count or series index can be told
// apart and left off the line.
constexpr std::int16_t kUnanswered = -32768;

// A handler without a trap of its own: its failure goes back to the extension as the event's error,
// never as an exception through the extension's code.
com::HRESULT failureToExtension(const std::function<void()>& handler) {
    try {
        handler();
        return com::S_OK;
    } catch (...) {
        return com::E_FAIL;
    }
}

}  // namespace

QString ChartValueText(double value) {
    // Only the control's exact mark is "no value": volumes and index amounts pass 1e10 by far.
    if (value == korvel::kNoValue || !std::isfinite(value))
        return {};
    // Rounds to three decimals, for example 12.34567 becomes 12.346, and falls back to the
    // unrounded value when the rounding gives nothing.
    const auto rounded = com::vb::roundDecimals(value, 3);
    // A negative value that rounds to nothing is written as 0, not -0.
    const double shown = rounded ? rounded.value() + 0.0 : value;
    char buffer[32];
    // Up to 15 significant digits in general form, so 12.346 is written as "12.346" and 1e20 as
    // "1e+20"; a conversion error leaves the text empty.
    const auto [end, error] =
        std::to_chars(buffer, buffer + sizeof buffer, shown, std::chars_format::general, 15);
    if (error != std::errc())
        return {};
    return QString::fromLatin1(buffer, static_cast<qsizetype>(end - buffer));
}

// Returns 1 only when the control's tip is one of its own area tips, which are cleared; every
// other path returns 0. A split marker gets the date, the row's text and the ratio from series 8,
// for example "2 for 1"; a price point gets the four price values.
com::LONG ChartTip(korvel::IKvlChart& chart, dravik::IFinancialCharts& extension, com::SHORT series,
                   com::LONG point, const ChartEventLinks& links) {
    com::Bstr current;
    need(chart.get_TipText(&current), "TipText");
    // The area tips are compared with the tip text exactly.
    for (const std::u16string_view area : kAreaTips) {
        if (current.view() == area) {
            need(chart.put_TipText(com::Bstr(u"")), "TipText");
            return 1;
        }
    }
    QString tip;
    if (series == kSplitMarkerSeries) {
        const double ratio = seriesValue(chart, kSplitRatioSeries, point);
        tip = pointDate(chart, point) + QStringLiteral("\r\n") + links.text(kDataAdjustmentRow) +
              QStringLiteral("\r\n") + ChartValueText(ratio) + QStringLiteral(" for 1");
    } else if (series < kPriceSeriesCount) {
        // A special chart's element keeps the tip the chart made for it ("Sell 2 (185)").
        if (!PriceSeriesHeld(chart, PriceSeriesOf(extension)))
            return 0;
        tip = priceTip(chart, extension, point);
    } else {
        return 0;
    }
    // Reached only for the split marker and for price series the chart holds; the other series
    // keep the tip the control set.
    need(chart.put_TipText(com::Bstr(tip.toStdU16String())), "TipText");
    return 0;
}

// Returns 1 for commands handled here (help, zoom out, the data editor and zoom in while the chart
// is zoomed), and otherwise passes the incoming result through. Setting 26 is written on every
// command.
com::LONG ChartInternalCommand(korvel::IKvlChart& chart, dravik::IFinancialCharts& extension,
                               com::LONG command, com::LONG result, const ChartEventLinks& links) {
    if (command == kCommandHelp) {
        if (links.help)
            links.help();
        result = 1;
    }
    if (command == kCommandRecalculateCustom && links.recalculateCustomStudies)
        links.recalculateCustomStudies();
    need(chart.put_Setting(kZoomSetting, kZoomSettingValue), "Setting26");
    // Zoom In while not zoomed turns the shift-mode zoom off and leaves the result alone. While
    // zoomed, an unchecked button turns it on and a checked one turns it off, and both count as
    // handled.
    if (command == kCommandZoomIn) {
        if (!zoomed(chart)) {
            setZoomMode(extension, false);
        } else if (!commandChecked(chart, kCommandZoomIn)) {
            setZoomMode(extension, true);
            result = 1;
        } else {
            setZoomMode(extension, false);
            result = 1;
        }
    }
    if (command == kCommandZoomOut) {
        zoomOut(chart, extension, links);
        result = 1;
    }
    // The button's checked state, read after the control's click, tells the window whether to show
    // the editor.
    if (command == kCommandDataEditor) {
        const bool shown = commandChecked(chart, kCommandDataEditor);
        if (links.showDataEditor)
            links.showDataEditor(shown);
        result = 1;
    }
    return result;
}

// Builds the information line, for example "D:date | O:1.5 | H:2 | L:1 | C:1.75 | S.MA (10)=1.6".
// It reads the four price values and then every visible average in kInfoAverages order.
void PointInfoText(korvel::IKvlChart& chart, dravik::IFinancialCharts& extension, StudySlots& studies,
                   com::LONG point, QString& info) {
    const auto series = PriceSeriesOf(extension);
    double prices[4] = {};
    for (std::size_t i = 0; i < series.size(); ++i)
        prices[i] = seriesValue(chart, series[i], point);
    info = QStringLiteral("D:") + pointDate(chart, point) + QStringLiteral(" | O:") +
           ChartValueText(prices[0]) + QStringLiteral(" | H:") + ChartValueText(prices[1]) +
           QStringLiteral(" | L:") + ChartValueText(prices[2]) + QStringLiteral(" | C:") +
           ChartValueText(prices[3]);
    for (const AverageLead& average : kInfoAverages) {
        if (studies.get16(average.study, kStudyVisible, 0) == 0)
            continue;
        // A study whose period count or series index comes back as kUnanswered is left off rather
        // than shown with a wrong value.
        const std::int16_t periods = studies.get16(average.study, kStudyPeriods, kUnanswered);
        const std::int16_t index = studies.get16(average.study, kStudySeriesIndex, kUnanswered);
        if (periods == kUnanswered || index == kUnanswered)
            continue;
        double value = 0;
        // The study's value is read from its series index at the same point as the prices.
        need(chart.get_ValueAt(index, point, &value), "ValueAt");
        info += QString::fromStdU16String(average.lead) + QString::number(periods) + QStringLiteral(")=") +
                ChartValueText(value);
    }
}

// Takes the four price series in the order open, high, low, close.
void RestylePriceSeries(dravik::IFinancialCharts& extension, com::LONG display) {
    const auto series = PriceSeriesOf(extension);
    const auto open = priceSeriesObject(extension, series[0]);
    const auto high = priceSeriesObject(extension, series[1]);
    const auto low = priceSeriesObject(extension, series[2]);
    const auto close = priceSeriesObject(extension, series[3]);
    // Any display other than the candlestick gives low the high's color and close the open's
    // color, with no border and a width of 5.
    if (display != kCandlestickDisplay) {
        need(low->put_Color(colorOf(*high)), "Color");
        need(close->put_Color(colorOf(*open)), "Color");
        need(close->put_Border(com::VARIANT_FALSE), "Border");
        need(close->put_VOLUME(kBarWidth), "VOLUME");
        return;
    }
    // Candlesticks give low a fixed color and close the open's color for both fill and border,
    // with a width of 75.
    need(low->put_Color(kCandlestickLowColor), "Color");
    need(close->put_Color(colorOf(*open)), "Color");
    need(close->put_Border(com::VARIANT_TRUE), "Border");
    need(close->put_BorderColor(colorOf(*open)), "BorderColor");
    need(close->put_VOLUME(kCandlestickWidth), "VOLUME");
}

// Maps the studies page's index to a slot: 0, 1, 2 and 49 to 51 recaption the averages, 52
// recalculates and rewrites CUSTOM4's visibility, 25 only recalculates, and any other index does
// nothing.
void CommitStudiesPage(StudySlots& studies, com::LONG study, const std::function<void()>& recalculate) {
    switch (study) {
        case 0:
            return CaptionAverage(studies, Study::SimpleMA10, kAverageCaption);
        case 1:
            return CaptionAverage(studies, Study::SimpleMA50, kAverageCaption);
        case 2:
            return CaptionAverage(studies, Study::SimpleMA200, kAverageCaption);
        case 49:
            return CaptionAverage(studies, Study::CUSTOM1, kAverageCaption);
        case 50:
            // The custom average's caption reads so in every saved chart; it is kept as written.
            return CaptionAverage(studies, Study::CUSTOM2, " periods Moving Avarage");
        case 51:
            return CaptionAverage(studies, Study::CUSTOM3, kAverageCaption);
        case 52:
            if (recalculate)
                recalculate();
            // CUSTOM4's visible flag is written hidden and then shown, so it always ends shown.
            studies.put(Study::CUSTOM4, kStudyVisible, com::Variant(false));
            studies.put(Study::CUSTOM4, kStudyVisible, com::Variant(true));
            return;
        case 25:
            if (recalculate)
                recalculate();
            return;
        default:
            return;
    }
}

void ReleaseDataEditorButton(korvel::IKvlChart& chart) {
    com::ComPtr<ostbar::IOstCommand> held;
    need(toolBarCommand(chart, kCommandDataEditor, held)->put_Checked(com::VARIANT_FALSE), "Checked");
}

// Clears the user data of a drawing whose kind lies in 0 to 9; any other kind is ignored.
void ClearMovedDrawing(dravik::IFinancialCharts& extension, com::LONG kind, com::SHORT index) {
    if (kind < 0 || kind > 9)
        return;
    need(DrawingAt(extension, kind, index)->put_UserData(com::Bstr(u"")), "UserData");
}

// The chart sink is connected before the extension sink; without an extension the extension's
// events are not connected at all.
ChartEvents::ChartEvents(korvel::IKvlChart& chart, dravik::IFinancialCharts* extension,
                         DrawingHandles* handles, ChartEventLinks links,
                         std::function<void(std::int32_t display)> priceDisplayChanged)
    : chart_(chart),
      extension_(extension),
      handles_(handles),
      links_(std::move(links)),
      priceDisplayChanged_(std::move(priceDisplayChanged)) {
    connectChart();
    connectExtension();
}

// Both connections are ended when the object goes, so no sink calls back into a destroyed object.
ChartEvents::~ChartEvents() {
    UnadviseEvents(chartEvents_);
    UnadviseEvents(extensionEvents_);
}

void ChartEvents::connectChart() {
    chartSink_ = com::makeComObject<com::EventSink>(korvel::DIID_DKvlChartEvents);
    chartSink_->on(korvel::kEventGetTip, [this](std::span<com::Variant> args) {
        // Runs only with three arguments, a writable result and an extension; a ChartTip result of
        // 1 is written back to the control through the third argument.
        if (args.size() >= 3 && args[2].i4Ref() != nullptr && extension_)
            Trap("Korvel1_GetTip", [&] {
                if (ChartTip(chart_, *extension_, args[0].i2(), args[1].i4(), links_) == 1)
                    *args[2].i4Ref() = 1;
            });
        return com::S_OK;
    });
    chartSink_->on(korvel::kEventInternalCommand, [this](std::span<com::Variant> args) {
        // Extension commands and Zoom Out first clear the drawing handles, then the command is
        // run. An unhandled Properties goes to the selected drawing, if there is one.
        if (args.size() >= 2 && args[1].i4Ref() != nullptr && extension_) {
            com::LONG* result = args[1].i4Ref();
            Trap("Korvel1_InternalCommand", [&] {
                // A chart type's command (the analytical chart's drawings do not show on the next type)
                // or Zoom Out (the drawings move under a mouse that is on the tool bar): the handles and
                // highlight laid at the old place go.
                if ((args[0].i4() >= korvel::kFirstExtensionCommandId ||
                     args[0].i4() == korvel::kCommandZoomOut) &&
                    handles_)
                    handles_->clearHandles();
                *result = ChartInternalCommand(chart_, *extension_, args[0].i4(), *result, links_);
                // The chart's Properties edits the drawing whose handle is selected, as the handle's own
                // Properties does.
                if (args[0].i4() == korvel::kCommandProperties && *result != 1 && handles_ &&
                    handles_->showSelectedDrawingProperties())
                    *result = 1;
            });
        }
        return com::S_OK;
    });
    // Hovering off the control marks the handles busy, and hovering back on clears that mark.
    chartSink_->on(korvel::kEventHoverOff, [this](std::span<com::Variant>) {
        if (handles_)
            handles_->setHoverBusy(true);
        return com::S_OK;
    });
    chartSink_->on(korvel::kEventHoverOn, [this](std::span<com::Variant>) {
        if (handles_)
            handles_->setHoverBusy(false);
        return com::S_OK;
    });
    chartSink_->on(korvel::kEventCommand, [this](std::span<com::Variant> args) {
        if (!args.empty() && extension_) {
            const com::LONG command = args[0].i4();
            // Only commands from the Gann fan to the trend line go to the extension, and its
            // HRESULT is returned to the control.
            if (command >= dravik::ID_NEW_GANN_FAN && command <= dravik::ID_NEW_TREND_LINE)
                return extension_->FireCommand(command);
        }
        return com::S_OK;
    });
    chartEvents_ = AdviseEvents(&chart_, korvel::DIID_DKvlChartEvents, chartSink_.get());
}

void ChartEvents::connectExtension() {
    // Without an extension there is no sink, and `extensionEvents_` is left as it was.
    if (!extension_)
        return;
    extensionSink_ = com::makeComObject<com::EventSink>(dravik::DIID_DLomex_Events);
    // The window hears of the new display before the price series are restyled for it.
    extensionSink_->on(dravik::kEventChangePriceGallery, [this](std::span<com::Variant> args) {
        if (!args.empty())
            Trap("gFinExt_ChangePriceGallery", [&] {
                const com::LONG display = args[0].i4();
                if (priceDisplayChanged_)
                    priceDisplayChanged_(display);
                RestylePriceSeries(*extension_, display);
            });
        return com::S_OK;
    });
    extensionSink_->on(dravik::kEventGetDateInfo, [this](std::span<com::Variant> args) {
        // The extension's text is replaced only when some information was built, so a failure
        // before the first part leaves its text as it was.
        if (args.size() >= 3 && args[2].bstrRef() != nullptr) {
            com::Bstr* text = args[2].bstrRef();
            QString info;
            ExtensionStudySlots studies(extension_.get());
            Trap("gFinExt_GetDateInfo",
                 [&] { PointInfoText(chart_, *extension_, studies, args[1].i4(), info); });
            if (!info.isEmpty())
                *text = com::Bstr(info.toStdU16String());
        }
        return com::S_OK;
    });
    extensionSink_->on(dravik::kEventMovedDrawing, [this](std::span<com::Variant> args) {
        if (args.size() < 2)
            return com::S_OK;
        // Failures in the moved-drawing and studies-commit handlers return E_FAIL to the extension
        // rather than going through Trap.
        return failureToExtension([&] { ClearMovedDrawing(*extension_, args[0].i4(), args[1].i2()); });
    });
    extensionSink_->on(dravik::kEventStudiesPageCommit, [this](std::span<com::Variant> args) {
        if (args.empty())
            return com::S_OK;
        return failureToExtension([&] { gFinExt_StudiesPageCommit(args[0].i4()); });
    });
    extensionEvents_ = AdviseEvents(extension_.get(), dravik::DIID_DLomex_Events, extensionSink_.get());
}

void ChartEvents::gFinExt_StudiesPageCommit(com::LONG study) {
    ExtensionStudySlots studies(extension_.get());
    CommitStudiesPage(studies, study, links_.recalculateCustomStudies);
}

}  // namespace frame::chart
