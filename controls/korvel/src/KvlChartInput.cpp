// The chart driving its extensions from input: data changes, mouse and key input (an attached overlay
// first, then the callback chain, then the chart's own zoom drag with its rubber band and scrolling),
// commands with the InternalCommand and Command events, hovering and tips with the GetTip event.
#include <algorithm>
#include <cmath>

#include "gdi/Objects.h"
#include "korvel/KvlChart.h"

namespace korvel {

namespace {

// Windows virtual-key codes for the keys the chart handles itself once no overlay or extension has
// taken the key.
constexpr LONG kKeyEscape = 0x1B;
constexpr LONG kKeyPageUp = 0x21;
constexpr LONG kKeyPageDown = 0x22;
constexpr LONG kKeyEnd = 0x23;
constexpr LONG kKeyHome = 0x24;
constexpr LONG kKeyLeft = 0x25;
constexpr LONG kKeyRight = 0x27;

// Sets a command's check mark or enabled state; true when that changed anything.
bool setChecked(ostbar::OstCommandTable& table, LONG id, bool checked) {
    // An unknown id or an unchanged state gives false, so callers can OR several results and call
    // table.changed() once.
    ostbar::OstCommandData* command = table.find(static_cast<SHORT>(id));
    if (!command || command->checked == checked)
        return false;
    command->checked = checked;
    return true;
}

bool setEnabled(ostbar::OstCommandTable& table, LONG id, bool enabled) {
    ostbar::OstCommandData* command = table.find(static_cast<SHORT>(id));
    if (!command || command->enabled == enabled)
        return false;
    command->enabled = enabled;
    return true;
}

// A tip of blanks only says nothing: an extension hands the chart a single blank for a point without a
// label of its own.
bool saysNothing(const std::string& tip) {
    // An empty tip also counts as saying nothing, since find_first_not_of returns npos when there
    // is no character to find.
    return tip.find_first_not_of(" \t\r\n") == std::string::npos;
}

}  // namespace

// The steps run in order: the zoom is reset after rescaling, so the extensions and driver are
// notified about the full new range. The final syncCommandStates() re-enables or disables Zoom Out
// to match the reset.
void KvlChart::dataChanged() {
    // What the application wrote belongs to the data it wrote it over.
    writtenValues_.clear();
    model_.autoScale();
    model_.resetZoom();
    driver_.notifyNewData();
    callChain(&IKvlExtensionCallback::DataChanged, model_.seriesCount(), model_.pointCount());
    ++repaints_;
    InvalidateRect(nullptr);
    syncCommandStates();
}

void KvlChart::scrolled() {
    // Example: a visible range of 2.5..7.5 gives ceil 3 and floor 7, so zero-based points 2..6. A
    // range of 3.0..7.0 gives the same 2..6, because the edge points count as drawn.
    const auto [first, last] = model_.visibleRange(kXAxis);
    // The points drawn are those whose 1-based positions lie in the visible range, a point on its edge
    // too: the extension fits its panes to all of them, or an edge point's line leaves its pane.
    const auto firstPoint = static_cast<LONG>(std::ceil(first)) - 1;
    const auto lastPoint = static_cast<LONG>(std::floor(last)) - 1;
    driver_.notifyScroll(firstPoint, lastPoint);
    callChain(&IKvlExtensionCallback::ScrollChanged, firstPoint, lastPoint);
    ++repaints_;
    InvalidateRect(nullptr);
    syncCommandStates();
}

// Without an overlay, nothing is taken and the input goes on to the callback chain.
bool KvlChart::overlayTakes(KvlMouseAction action, LONG x, LONG y, LONG keys) {
    return overlay_ && overlay_->overlayMouse(action, x, y, keys);
}

// Only repaints when the window exists; band changes made before that are just kept in the
// surface.
void KvlChart::surfaceChanged() {
    if (window_.isValid())
        window_.invalidate();
}

// --- mouse and keys -------------------------------------------------------------------------------------

bool KvlChart::buttonDown(LONG x, LONG y, LONG keys) {
    // The last mouse position is remembered so that Escape can report it to CancelTracking.
    mouse_ = KvlPoint{x, y};
    if (overlayTakes(KvlMouseAction::Press, x, y, keys))
        return true;
    if (callChain(&IKvlExtensionCallback::ButtonDown, x, y) != 0)
        return true;
    const KvlHitRecord hit = model_.hitTest(x, y);
    // A zoom drag starts only in zoom mode, and only from the plot or a series. Any other press is
    // left unhandled.
    if (!model_.zoomMode() || (hit.code != kHitPlot && hit.code != kHitSeries))
        return false;
    double position = 0, value = 0;
    // A pixel that cannot be turned into a data position starts no drag.
    if (com::FAILED(model_.pixelToValue(x, y, &position, &value, 0)))
        return false;
    // A paint still pending would cover the band; it is done first.
    UpdateWindow();
    // Capture is taken before the band is pressed, so the moves and the release reach this control
    // even outside it. The press returns false, because a started drag does not count as handled.
    SetMouseCapture(1);
    zoomDrag_.press(x, position, model_.plotRect(), surface());
    surfaceChanged();
    return false;
}

bool KvlChart::mouseMove(LONG x, LONG y, LONG keys) {
    mouse_ = KvlPoint{x, y};
    // The application sees every movement, and may move the point it is told about.
    LONG eventX = x, eventY = y;
    events_->raiseWith(kEventMouseMoving, &eventX, &eventY);
    if (overlayTakes(KvlMouseAction::Move, x, y, keys))
        return true;
    if (callChain(&IKvlExtensionCallback::MouseMove, x, y) != 0)
        return true;
    // Without an active drag, moves over the chart draw nothing.
    if (zoomDrag_.active()) {
        zoomDrag_.move(x, surface());
        surfaceChanged();
    }
    return false;
}

bool KvlChart::buttonUp(LONG x, LONG y, LONG keys) {
    mouse_ = KvlPoint{x, y};
    if (overlayTakes(KvlMouseAction::Release, x, y, keys))
        return true;
    // The chain sees the release even during a drag. If an extension handles it, the band is
    // dropped rather than applied.
    const bool handled = callChain(&IKvlExtensionCallback::ButtonUp, x, y) != 0;
    if (!zoomDrag_.active())
        return handled;
    double to = 0, value = 0;
    const bool converted = com::SUCCEEDED(model_.pixelToValue(x, y, &to, &value, 0));
    if (handled || !converted) {
        zoomDrag_.cancel(surface());
    } else {
        // The drag turns its pressed and released data positions into the new visible x range.
        // scrolled() only runs if the model accepts that range.
        const auto [first, last] = zoomDrag_.release(to, surface());
        if (com::SUCCEEDED(model_.setVisibleRange(kXAxis, first, last)))
            scrolled();
    }
    surfaceChanged();
    // Capture is released on every path that had an active drag, whether it zoomed or cancelled.
    SetMouseCapture(0);
    return handled;
}

bool KvlChart::scrollBy(double points) {
    const auto [first, last] = model_.visibleRange(kXAxis);
    // The full x range is 0.5..count+0.5. Example: 100 points give whole = 100.5, so with a
    // visible width of 10 the start is clamped to 0.5..90.5.
    const double whole = std::max<LONG>(model_.pointCount(), 1) + 0.5;
    const double width = last - first;
    // Refuses when not zoomed, when the width is zero or NaN, when the step is not finite, or when
    // the view already shows every point.
    if (!model_.zoomed() || !(width > 0) || !std::isfinite(points) || width >= whole - 0.5)
        return false;
    // Example: 10.5..20.5 scrolled by -100 clamps to 0.5, and by +100 clamps to 90.5. Hitting the
    // same start returns false, with no repaint.
    const double start = std::clamp(first + points, 0.5, whole - width);
    if (start == first)
        return false;
    if (com::FAILED(model_.setVisibleRange(kXAxis, start, start + width)))
        return false;
    scrolled();
    return true;
}

bool KvlChart::keyDown(LONG key, LONG keys) {
    if (overlay_ && overlay_->overlayKey(key, keys))
        return true;
    if (callChain(&IKvlExtensionCallback::KeyDown, key, keys) != 0)
        return true;
    // Escape only acts while the mouse is captured. It tells the extensions the tracking ended,
    // then drops the band and the capture.
    if (key == kKeyEscape && mouseCapture_) {
        callChain(&IKvlExtensionCallback::CancelTracking, LONG{kCancelEscape}, mouse_.x, mouse_.y, keys);
        zoomDrag_.cancel(surface());
        surfaceChanged();
        SetMouseCapture(0);
        return false;
    }
    const auto [first, last] = model_.visibleRange(kXAxis);
    // A page is the whole number of points visible, at least one. Example: a width of 9.6 pages by
    // 9.
    const double page = std::max(1.0, std::floor(last - first));
    const double all = std::max<LONG>(model_.pointCount(), 1);
    switch (key) {
        case kKeyLeft:
            scrollBy(-1);
            break;
        case kKeyRight:
            scrollBy(1);
            break;
        case kKeyPageUp:
            scrollBy(-page);
            break;
        case kKeyPageDown:
            scrollBy(page);
            break;
        case kKeyHome:
            // Scrolling by the whole point count always reaches the clamp, so Home and End land on
            // the first and last page.
            scrollBy(-all);
            break;
        case kKeyEnd:
            scrollBy(all);
            break;
        default:
            break;
    }
    return false;
}

void KvlChart::captureLost(LONG x, LONG y) {
    // Without capture there is no tracking to cancel.
    if (!mouseCapture_)
        return;
    callChain(&IKvlExtensionCallback::CancelTracking, LONG{kCancelCaptureLost}, x, y, LONG{0});
    zoomDrag_.cancel(surface());
    surfaceChanged();
    // The flag is cleared directly here instead of calling SetMouseCapture(0).
    mouseCapture_ = 0;
}

bool KvlChart::doubleClick(LONG x, LONG y, LONG keys) {
    if (overlayTakes(KvlMouseAction::DoubleClick, x, y, keys))
        return true;
    // The hit is kept in lastHit_, and the extensions receive a pointer to it.
    lastHit_ = model_.hitTest(x, y);
    // Double clicks only mean something on an axis or a series.
    if (lastHit_.axis < 0 && lastHit_.code != kHitSeries)
        return false;
    if (callChain(&IKvlExtensionCallback::AxisDoubleClick, static_cast<const KvlHitRecord*>(&lastHit_), x, y,
                  keys) != 0)
        return true;
    // A double click on a series that no extension took opens the chart's properties for it.
    if (lastHit_.code == kHitSeries)
        showPropertyFrame(1);
    return false;
}

bool KvlChart::rightClick(LONG x, LONG y) {
    if (overlayTakes(KvlMouseAction::RightClick, x, y))
        return true;
    lastHit_ = model_.hitTest(x, y);
    // Axes and series have context menus; the rest of the chart has none.
    if (lastHit_.axis < 0 && lastHit_.code != kHitSeries)
        return false;
    // True only when an extension handled the click.
    return callChain(&IKvlExtensionCallback::AxisRightClick, x, y) != 0;
}

void KvlChart::hoverOn(LONG x, LONG y) {
    // The extensions hear of a hover before the application's event fires.
    callChain(&IKvlExtensionCallback::HoverOn, x, y);
    events_->raiseWith(kEventHoverOn);
}

void KvlChart::hoverOff(LONG x, LONG y) {
    callChain(&IKvlExtensionCallback::HoverOff, x, y);
    events_->raiseWith(kEventHoverOff);
}

void KvlChart::mouseLeave(LONG x, LONG y) {
    callChain(&IKvlExtensionCallback::MouseLeave, x, y);
}

// --- commands ------------------------------------------------------------------------------------------

bool KvlChart::runCommand(LONG id, bool checkSwitched) {
    ostbar::OstCommandTable& table = *commandBar_->table();
    auto* command = table.find(static_cast<SHORT>(id));
    // A check-style command flips its own mark first, unless the caller already switched it. This
    // way ownCommand reads the new state, as Zoom does.
    if (!checkSwitched && command && command->style == ostbar::kStyleCheck) {
        command->checked = !command->checked;
        table.changed();
    }
    // The application may take the command over before anything else happens.
    LONG result = 0;
    events_->raiseWith(kEventInternalCommand, id, &result);
    // A result of exactly 1 stops the command before the extensions and the chart see it.
    if (result == 1)
        return true;
    if (callChain(&IKvlExtensionCallback::Command, id) != 0)
        return true;
    // States are synced after the chart's own handling, and the Command event comes last, so the
    // application sees the updated check marks.
    ownCommand(id);
    syncCommandStates();
    events_->raiseWith(kEventCommand, id);
    return false;
}

void KvlChart::ownCommand(LONG id) {
    ostbar::OstCommandTable& table = *commandBar_->table();
    const auto* command = table.find(static_cast<SHORT>(id));
    // A missing command counts as unchecked.
    const bool checked = command && command->checked;
    switch (id) {
        case kCommandProperties:
            showPropertyFrame(1);
            return;
        case kCommandPrintButton:
        case kCommandPrint:
            printWithDialog();
            return;
        case kCommandPrintPreview:
            printPreview();
            return;
        case kCommandCopy:
        case kCommandCopyBitmap:
            copyToClipboard(false);
            return;
        case kCommandCopyMetafile:
            copyToClipboard(true);
            return;
        case kCommandZoom:
            // Leaving zoom mode while zoomed also restores the full range and notifies through
            // scrolled().
            model_.setZoomMode(checked);
            if (!model_.zoomMode() && model_.zoomed()) {
                model_.resetZoom();
                scrolled();
            }
            return;
        case kCommandZoomOut:
            // Zoom Out ends zoom mode and clears the Zoom check. It rescales only when a zoom was
            // in place.
            model_.setZoomMode(false);
            if (setChecked(table, kCommandZoom, false))
                table.changed();
            if (model_.zoomed()) {
                model_.resetZoom();
                model_.autoScale();
                scrolled();
            }
            return;
        // The display switches turn over what is drawn now; their check marks follow (syncCommandStates).
        case kCommandVerticalGrid:
            // Each switch flips a 0/1 value. Break, unlike return, leads to the repaint at the
            // end.
            model_.setAxisValue(kXAxis, kAxisGridShown, model_.gridShown(kXAxis, true) ? 0 : 1);
            break;
        case kCommandHorizontalGrid:
            model_.setAxisValue(0, kAxisGridShown, model_.gridShown(0, true) ? 0 : 1);
            break;
        case kCommandLegendBox:
            model_.legendBox().visible = model_.legendBox().visible ? 0 : 1;
            break;
        default:
            // An id that is neither built in nor an accepted gallery ends here with no repaint.
            if (!switchToGalleryOf(id))
                return;
            break;
    }
    ++repaints_;
    InvalidateRect(nullptr);
}

bool KvlChart::switchToGalleryOf(LONG id) {
    // Ids below the first extension command id are never galleries.
    if (id < kFirstExtensionCommandId)
        return false;
    const LONG type = chartTypeOfGalleryCommand(id);
    // A gallery that refuses to become active (no data yet) leaves the chart as it was.
    return driver_.isExtensionType(type) && com::SUCCEEDED(put_ChartType(type));
}

void KvlChart::syncCommandStates() {
    ostbar::OstCommandTable& table = *commandBar_->table();
    // The results are OR'd, so a single table.changed() covers every mark that moved.
    bool changed = setChecked(table, kCommandVerticalGrid, model_.gridShown(kXAxis, true));
    changed |= setChecked(table, kCommandHorizontalGrid, model_.gridShown(0, true));
    changed |= setChecked(table, kCommandLegendBox, model_.legendBox().visible != 0);
    changed |= setEnabled(table, kCommandZoomOut, model_.zoomed());
    const LONG active = driver_.activeType();
    for (const SHORT id : table.ids()) {
        // Each gallery command of an extension type is checked exactly when its type is the active
        // one.
        if (id >= kFirstExtensionCommandId && driver_.isExtensionType(chartTypeOfGalleryCommand(id)))
            changed |= setChecked(table, id, chartTypeOfGalleryCommand(id) == active);
    }
    if (changed)
        table.changed();
}

// --- tips ----------------------------------------------------------------------------------------------

KvlTip KvlChart::areaTip(const KvlHitRecord& hit) const {
    const KvlLayout where = layout();
    // The title rectangle is half-open: its right and bottom edges lie outside it.
    const bool inTitle = hit.x >= where.title.left && hit.x < where.title.right && hit.y >= where.title.top &&
                         hit.y < where.title.bottom;
    const char* name = kAreaTipChart;
    // Axis hits take precedence over the title, and the title over the plot. Anything else gets
    // the chart's own name.
    if (hit.code == kHitAxis2)
        name = kAreaTipXAxis;
    else if (hit.code == kHitAxis0 || hit.code == kHitAxis1)
        name = kAreaTipYAxis;
    else if (inTitle)
        name = kAreaTipTitle;
    else if (hit.code == kHitPlot || hit.code == kHitSeries)
        name = kAreaTipPlot;
    return KvlTip{name, KvlTip::Source::Area};
}

KvlTip KvlChart::tipText(LONG x, LONG y) {
    lastHit_ = model_.hitTest(x, y);
    // A change in toolTipsSet_ across the calls below means a tip was set during them, and that
    // tip wins.
    const LONG before = toolTipsSet_;
    LONG answer = 0;
    const bool onSeriesPoint = lastHit_.series >= 0 && lastHit_.point >= 0;
    // On a series point, the extensions are asked for a point tip first. TipText is only asked if
    // none answers.
    if (onSeriesPoint)
        answer = callChain(&IKvlExtensionCallback::PointTipText, lastHit_.series, lastHit_.point);
    if (answer == 0) {
        // The kind defaults to plot, with -1 for any argument that does not apply.
        LONG kind = kTipPlot, a = -1, b = -1;
        if (onSeriesPoint) {
            kind = kTipSeriesPoint;
            a = lastHit_.series;
            b = lastHit_.point;
        } else if (lastHit_.point >= 0) {
            kind = kTipPlotPoint;
            b = lastHit_.point;
        } else if (lastHit_.axis >= 0) {
            kind = kTipAxis;
            a = lastHit_.axis;
        }
        answer = callChain(&IKvlExtensionCallback::TipText, kind, a, b);
    }
    if (toolTipsSet_ != before)
        shownTip_ = KvlTip{model_.toolTip(), KvlTip::Source::Extension};
    else if (answer != 0)
        shownTip_ = KvlTip{model_.toolTip(), KvlTip::Source::ToolTip};
    else if (lastHit_.point >= 0)
        shownTip_ = KvlTip{model_.pointLegend(lastHit_.point), KvlTip::Source::Legend};
    else
        shownTip_ = areaTip(lastHit_);
    return shownTip_;
}

std::optional<std::string> KvlChart::tipToShow(LONG x, LONG y) {
    const KvlTip tip = tipText(x, y);
    // The application reads the tip from TipText during the event and may replace it.
    model_.toolTip() = tip.text;
    LONG result = 0;
    events_->raiseWith(kEventGetTip, static_cast<SHORT>(lastHit_.series), lastHit_.point, &result);
    // No tip is shown when the application answers 1, or when the final text is blank.
    if (result == 1 || saysNothing(model_.toolTip()))
        return std::nullopt;
    return model_.toolTip();
}

}  // namespace korvel
