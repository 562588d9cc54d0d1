/*
 * Turns mouse calls into edits of the model through one drag state. A press either starts drawing
 * a new object with the current tool or picks what lies under the pointer. Moves feed the active
 * drag, and the release finishes it. lastX_ and lastY_ carry the previous point, so a move applies
 * only the step since the last call. Every press, double click and tool change first cancels
 * unfinished work, and that cancel reports moveEnded when points had changed.
 */
#include "GlosxInput.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "GlosxGeometry.h"

namespace glossor {

void GlosxInput::setTool(com::SHORT tool) {
    // Out-of-range ids are ignored; a valid one first drops any drawing made with the previous
    // tool.
    if (tool < kCmdPointer || tool > kLastKind)
        return;
    cancel();
    tool_ = tool;
    client_.toolChanged(tool_);
}

bool GlosxInput::mouseDown(int x, int y, bool shift) {
    cancel();
    lastX_ = x;
    lastY_ = y;
    moved_ = false;
    if (tool_ != kCmdPointer) {
        GlosxData data;
        data.kind = tool_;
        data.x1 = data.x2 = toShort(x);
        data.y1 = data.y2 = toShort(y);
        data.lineMode = tool_ == kKindLine ? kLineArrowEnd : kLinePlain;
        pending_ = data;
        drag_ = Drag::Draw;
        client_.repaint();
        return true;
    }
    const GlosxModel::Hit hit = model_.hitTest(x, y);
    // A miss clears the selection and returns false, so the chart also gets the click.
    if (!hit.object) {
        model_.clearSelection();
        return false;
    }
    // Shift only toggles membership in the selection; no drag starts.
    if (shift) {
        model_.toggle(hit.object);
        return true;
    }
    // The object under the mouse becomes the first selected one: the events report that one.
    model_.select(hit.object, model_.isSelected(hit.object));
    switch (hit.part) {
        case GlosxPart::Start:
            drag_ = Drag::Start;
            break;
        case GlosxPart::End:
            drag_ = Drag::End;
            break;
        default:
            drag_ = Drag::Move;
            break;
    }
    // The held reference keeps the dragged object alive even if it leaves the list during the
    // drag.
    target_ = com::ComPtr<GlosxObject>(hit.object);
    return true;
}

bool GlosxInput::mouseMove(int x, int y) {
    const int dx = x - lastX_;
    const int dy = y - lastY_;
    switch (drag_) {
        case Drag::None: {
            // The mark of a highlight's end shows while the mouse is on that end.
            const GlosxModel::Hit before =
                hover_ ? model_.highlightEndAt(hover_->first, hover_->second) : GlosxModel::Hit{};
            // Repaints only when the highlight end under the mouse changes, not on every move;
            // returning false lets the chart use the move too.
            hover_ = std::pair{x, y};
            const GlosxModel::Hit now = model_.highlightEndAt(x, y);
            if (now.object != before.object || now.part != before.part)
                client_.repaint();
            return false;
        }
        case Drag::Draw:
            pending_->x2 = toShort(x);
            pending_->y2 = toShort(y);
            client_.repaint();
            return true;
        case Drag::Move:
            // dx and dy are the step since the previous handled move, because lastX_ and lastY_
            // are updated below after each one.
            if (dx != 0 || dy != 0) {
                model_.moveSelection(dx, dy);
                moved_ = true;
            }
            break;
        case Drag::Start:
        case Drag::End: {
            const bool start = drag_ == Drag::Start;
            target_->edit([&](GlosxData& data) {
                (start ? data.x1 : data.x2) = toShort(x);
                (start ? data.y1 : data.y2) = toShort(y);
            });
            moved_ = true;
            break;
        }
    }
    lastX_ = x;
    lastY_ = y;
    return true;
}

bool GlosxInput::mouseUp(int x, int y) {
    if (drag_ == Drag::None)
        return false;
    // The release point is applied as a last move before the drag ends, so a release away from the
    // last move point still counts.
    mouseMove(x, y);
    const Drag drag = std::exchange(drag_, Drag::None);
    target_.reset();
    if (drag == Drag::Draw) {
        finishDrawing(x, y);
        return true;
    }
    if (std::exchange(moved_, false))
        client_.moveEnded();
    return true;
}

void GlosxInput::finishDrawing(int x, int y) {
    GlosxData data = *pending_;
    pending_.reset();
    // A press and release closer than kMinimumDrag on both axes give the default size: a click at
    // (100,50) makes a rectangle to (180,90) or a line to (180,50).
    if (std::abs(x - data.x1) < kMinimumDrag && std::abs(y - data.y1) < kMinimumDrag) {
        data.x2 = toShort(data.x1 + kDefaultWidth);
        data.y2 = toShort(data.kind == kKindLine ? data.y1 : data.y1 + kDefaultHeight);
    }
    const com::ComPtr<GlosxObject> object = model_.add(std::move(data));
    model_.select(object.get(), false);
    // The cancel inside setTool finds nothing left to drop here: pending_ is already reset, and a
    // Draw drag never sets moved_.
    setTool(kCmdPointer);
    client_.objectDrawn(*object);
}

bool GlosxInput::doubleClick(int x, int y) {
    cancel();
    if (tool_ != kCmdPointer)
        return false;
    const GlosxModel::Hit hit = model_.hitTest(x, y);
    if (!hit.object)
        return false;
    const com::ComPtr<GlosxObject> object(hit.object);
    model_.select(object.get(), model_.isSelected(object.get()));
    client_.objectDoubleClicked(*object);
    return true;
}

void GlosxInput::cancel() {
    // Read before the reset so that the figure being drawn is repainted away; points already moved
    // stay and are reported once through moveEnded.
    const bool drawing = pending_.has_value();
    drag_ = Drag::None;
    target_.reset();
    pending_.reset();
    if (std::exchange(moved_, false))
        client_.moveEnded();
    if (drawing)
        client_.repaint();
}

}  // namespace glossor
