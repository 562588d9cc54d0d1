/*
 * Links a glossor overlay to a korvel chart in both directions. On construction the object becomes
 * the overlay's host and the chart's attached overlay, and on destruction it unhooks from both.
 * The chart calls in to paint and to pass mouse and key input, which is forwarded to the overlay.
 * The overlay calls back for the client size, the clip area for highlights and repaints.
 */
#include "frame/chart/GlossorOverlay.h"

#include "korvel/KvlChart.h"

namespace frame::chart {

GlossorOverlay::GlossorOverlay(korvel::KvlChart& chart, com::ComPtr<glossor::IGlosxOverlay> overlay)
    : chart_(chart), overlay_(std::move(overlay)) {
    overlay_->SetHost(this);
    chart_.attachOverlay(this);
}

GlossorOverlay::~GlossorOverlay() {
    // Detaches only while the chart still points at this object, so another overlay attached later
    // is left in place.
    if (chart_.overlay() == this)
        chart_.attachOverlay(nullptr);
    overlay_->SetHost(nullptr);
}

void GlossorOverlay::paintOverlay(gdi::DeviceContext& dc, const korvel::KvlRect&,
                                  korvel::KvlOverlayPaint purpose) {
    // Output paints go to PaintDrawn and every other purpose to Paint.
    if (purpose == korvel::KvlOverlayPaint::Output)
        overlay_->PaintDrawn(&dc);
    else
        overlay_->Paint(&dc);
}

bool GlossorOverlay::overlayMouse(korvel::KvlMouseAction action, korvel::LONG x, korvel::LONG y,
                                  korvel::LONG keys) {
    // Shift is the only key state passed on; every other modifier bit in `keys` is dropped.
    const com::LONG modifiers = (keys & korvel::kKeyShift) != 0 ? glossor::kInputShift : 0;
    com::HRESULT result = com::S_FALSE;
    switch (action) {
        case korvel::KvlMouseAction::Press:
            result = overlay_->MouseDown(x, y, modifiers);
            break;
        case korvel::KvlMouseAction::Move:
            result = overlay_->MouseMove(x, y, modifiers);
            break;
        case korvel::KvlMouseAction::Release:
            result = overlay_->MouseUp(x, y, modifiers);
            break;
        case korvel::KvlMouseAction::DoubleClick:
            result = overlay_->DoubleClick(x, y, modifiers);
            break;
        case korvel::KvlMouseAction::RightClick:
            // A right click is not forwarded, so `result` stays S_FALSE and the method returns
            // false.
            break;  // the chart's own menu
    }
    // Only S_OK counts as handled; S_FALSE and any failure code both return false.
    return result == com::S_OK;
}

bool GlossorOverlay::overlayKey(korvel::LONG key, korvel::LONG) {
    return overlay_->KeyDown(key) == com::S_OK;
}

int GlossorOverlay::clientWidth() const {
    const korvel::KvlRect r = chart_.model().clientRect();
    return r.right - r.left;
}

int GlossorOverlay::clientHeight() const {
    const korvel::KvlRect r = chart_.model().clientRect();
    return r.bottom - r.top;
}

std::optional<gdi::Rect> GlossorOverlay::highlightArea() const {
    // The extension clips its drawings to the plot widened by a column on each side.
    const korvel::KvlRect plot = chart_.model().plotRect();
    return gdi::Rect{plot.left - 1, plot.top, plot.right + 2, plot.bottom + 1};
}

void GlossorOverlay::invalidate() {
    // A null rectangle invalidates the whole chart, not just the plot.
    chart_.InvalidateRect(nullptr);
}

}  // namespace frame::chart
