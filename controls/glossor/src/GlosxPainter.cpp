/*
 * Turns each object's data into GDI calls on a device context. A look table picks pen style and
 * width by appearance, Tools selects a pen and brush for one shape and undoes them when it leaves
 * scope, and paintObject dispatches on the kind. paintList draws the whole list, then square marks
 * on the selected objects' end points and on a hovered highlight end, then the object still being
 * drawn. Highlights and their marks can be clipped to an area through a saved and restored DC
 * state.
 */
#include "GlosxPainter.h"

#include <array>
#include <cmath>

#include "gdi/DeviceContext.h"
#include "gdi/Objects.h"
#include "glossor/IGlosxList.h"

namespace glossor {
namespace {

struct Look {
    int penStyle;
    int width;
    bool highlight;
};

// By IGlosxObject::Appearance.
constexpr std::array<Look, kLastAppearance + 1> kLooks{{
    {gdi::PS_SOLID, 1, false},
    {gdi::PS_DASH, 1, false},
    {gdi::PS_DOT, 1, false},
    {gdi::PS_SOLID, 2, false},
    {gdi::PS_SOLID, 3, false},
    {gdi::PS_SOLID, 3, true},
}};

constexpr double kArrowLength = 10.0;
constexpr double kArrowHalfWidth = 4.0;

const Look& lookOf(const GlosxData& data) {
    const auto index = static_cast<std::size_t>(data.appearance);
    // An appearance outside the table falls back to the first look, a thin solid pen.
    return index < kLooks.size() ? kLooks[index] : kLooks[0];
}

// Selects pen and brush for the object's lifetime and deletes them afterwards.
class Tools {
public:
    Tools(gdi::DeviceContext& dc, const GlosxData& data, bool filled) : dc_(dc) {
        const Look& look = lookOf(data);
        const gdi::COLORREF color = look.highlight ? kHighlightColor : data.foreColor;
        // A wide pen draws its dashes only as a geometric pen.
        pen_ = look.width > 1
                   ? gdi::extCreatePen(static_cast<std::uint32_t>(look.penStyle | gdi::PS_GEOMETRIC),
                                       look.width, gdi::LogBrush{gdi::BS_SOLID, color, 0})
                   : gdi::createPen(look.penStyle, 1, color);
        brush_ = filled ? gdi::createSolidBrush(data.backColor) : gdi::getStockObject(gdi::NULL_BRUSH);
        oldPen_ = dc_.selectObject(pen_);
        oldBrush_ = dc_.selectObject(brush_);
    }
    // The previous pen and brush go back into the DC before the new ones are deleted, since GDI
    // objects still selected into a DC must not be deleted.
    ~Tools() {
        dc_.selectObject(oldPen_);
        dc_.selectObject(oldBrush_);
        gdi::deleteObject(pen_);
        gdi::deleteObject(brush_);
    }
    Tools(const Tools&) = delete;
    Tools& operator=(const Tools&) = delete;

private:
    gdi::DeviceContext& dc_;
    gdi::HPEN pen_{};
    gdi::HBRUSH brush_{};
    gdi::HGDIOBJ oldPen_{};
    gdi::HGDIOBJ oldBrush_{};
};

void arrowHead(gdi::DeviceContext& dc, int fromX, int fromY, int toX, int toY) {
    const double dx = toX - fromX;
    const double dy = toY - fromY;
    const double length = std::hypot(dx, dy);
    // Too short a line has no direction; this also keeps the divisions below off zero.
    if (length < 1.0)
        return;
    const double ux = dx / length;
    const double uy = dy / length;
    // The head's base lies kArrowLength back from the tip along the line, with its corners
    // kArrowHalfWidth to either side: from (0,0) to (20,0) the head is (20,0), (10,4), (10,-4).
    const double baseX = toX - ux * kArrowLength;
    const double baseY = toY - uy * kArrowLength;
    const std::array<gdi::Point, 3> head{{
        {toX, toY},
        {static_cast<int>(std::lround(baseX - uy * kArrowHalfWidth)),
         static_cast<int>(std::lround(baseY + ux * kArrowHalfWidth))},
        {static_cast<int>(std::lround(baseX + uy * kArrowHalfWidth)),
         static_cast<int>(std::lround(baseY - ux * kArrowHalfWidth))},
    }};
    dc.polygon(head);
}

void paintLine(gdi::DeviceContext& dc, const GlosxData& data) {
    {
        // The inner scope releases the line's pen before the head's tools are selected.
        Tools tools(dc, data, false);
        dc.moveTo(data.x1, data.y1);
        dc.lineTo(data.x2, data.y2);
    }
    if (data.lineMode == kLinePlain)
        return;
    // Heads are filled with the line's colour.
    GlosxData head = data;
    head.backColor = lookOf(data).highlight ? kHighlightColor : data.foreColor;
    // Appearance 0 gives heads a thin solid outline whatever the line's dash style, and the fill
    // matches the line's colour, highlight colour included.
    head.appearance = 0;
    Tools tools(dc, head, true);
    arrowHead(dc, data.x1, data.y1, data.x2, data.y2);
    // Any other non-plain mode has a head only at the second end point.
    if (data.lineMode == kLineArrowBoth)
        arrowHead(dc, data.x2, data.y2, data.x1, data.y1);
}

void paintText(gdi::DeviceContext& dc, const GlosxData& data, const GlosxBox& box) {
    if (data.text.empty())
        return;
    const int oldMode = dc.setBkMode(gdi::TRANSPARENT);
    const gdi::COLORREF oldColor = dc.setTextColor(data.foreColor);
    // Insets keep the text clear of the frame: 3 pixels left, 2 top and right, 1 bottom.
    gdi::Rect rect{box.left + 3, box.top + 2, box.right - 2, box.bottom - 1};
    dc.drawText(textOf(data), rect, gdi::DT_LEFT);
    dc.setTextColor(oldColor);
    dc.setBkMode(oldMode);
}

void paintPicture(gdi::DeviceContext& dc, const GlosxData& data, const GlosxBox& box) {
    if (data.picture.isNull() || box.right <= box.left || box.bottom <= box.top)
        return;
    // A bitmap is made from the image on every paint and deleted at the end.
    const gdi::HBITMAP bitmap = gdi::createBitmapFromImage(data.picture);
    if (bitmap == gdi::NULL_HANDLE)
        return;
    {
        auto source = gdi::createCompatibleDC(&dc);
        const gdi::HGDIOBJ old = source->selectObject(bitmap);
        dc.stretchBlt(box.left, box.top, box.right - box.left, box.bottom - box.top, source.get(), 0, 0,
                      data.picture.width(), data.picture.height(), gdi::SRCCOPY);
        // The bitmap leaves the memory DC before that DC goes out of scope and before the bitmap
        // is deleted.
        source->selectObject(old);
    }
    gdi::deleteObject(bitmap);
}

void paintBalloon(gdi::DeviceContext& dc, const GlosxData& data, const GlosxBox& box) {
    Tools tools(dc, data, true);
    // The tail hangs from the lower left of the box, a fifth of its height deep.
    const int tail = std::max(4, (box.bottom - box.top) / 5);
    const int bodyBottom = box.bottom - tail;
    dc.roundRect(box.left, box.top, box.right + 1, bodyBottom + 1, 12, 12);
    // The tail's vertical side starts a fifth of the width in from the left, and its tip reaches
    // the box's bottom.
    const int baseLeft = box.left + (box.right - box.left) / 5;
    const std::array<gdi::Point, 3> tailPoints{
        {{baseLeft, bodyBottom}, {baseLeft, box.bottom}, {baseLeft + tail, bodyBottom}}};
    dc.polygon(tailPoints);
    paintText(dc, data, {box.left, box.top, box.right, bodyBottom});
}

// Runs `paint` cut at `highlightArea` when the object is a highlight and there is an area: a highlight
// and its end marks lie over a figure that is cut there.
template <class Paint>
void paintInHighlightArea(gdi::DeviceContext& dc, const GlosxData& data,
                          const std::optional<gdi::Rect>& highlightArea, Paint paint) {
    if (!highlightArea || !lookOf(data).highlight) {
        paint();
        return;
    }
    // Saving and restoring the DC state removes the extra clip afterwards and leaves any earlier
    // clip as it was.
    const int saved = dc.saveDC();
    dc.intersectClipRect(highlightArea->left, highlightArea->top, highlightArea->right,
                         highlightArea->bottom);
    paint();
    dc.restoreDC(saved);
}

void paintHandle(gdi::DeviceContext& dc, int x, int y) {
    const int half = kHandleSize / 2;
    // With kHandleSize 7, half is 3, so the square runs from x-3 up to x+4 exclusive: 7 pixels
    // centred on the point.
    const gdi::Rect rect{x - half, y - half, x - half + kHandleSize, y - half + kHandleSize};
    dc.fillRect(rect, gdi::getStockObject(gdi::WHITE_BRUSH));
    dc.frameRect(rect, gdi::getStockObject(gdi::BLACK_BRUSH));
}

}  // namespace

void paintObject(gdi::DeviceContext& dc, const GlosxData& data,
                 const std::optional<gdi::Rect>& highlightArea) {
    const GlosxBox box = boundsOf(data);
    // Shapes paint their right and bottom edges: the box includes both end points.
    switch (data.kind) {
        case kKindLine:
            paintInHighlightArea(dc, data, highlightArea, [&] { paintLine(dc, data); });
            break;
        case kKindRectangle: {
            Tools tools(dc, data, true);
            dc.rectangle(box.left, box.top, box.right + 1, box.bottom + 1);
            break;
        }
        case kKindCircle: {
            Tools tools(dc, data, true);
            dc.ellipse(box.left, box.top, box.right + 1, box.bottom + 1);
            break;
        }
        case kKindArc: {
            // A quarter of the ellipse of the box, from the first end point round to the second.
            Tools tools(dc, data, false);
            // The ellipse's rectangle reaches as far left and up from the box as the box is wide
            // and high, so it is centred near the box's top-left corner: box (10,10)-(30,20) gives
            // (-10,0)-(31,21).
            dc.arc(2 * box.left - box.right, 2 * box.top - box.bottom, box.right + 1, box.bottom + 1, data.x1,
                   data.y1, data.x2, data.y2);
            break;
        }
        case kKindText: {
            Tools tools(dc, data, true);
            dc.rectangle(box.left, box.top, box.right + 1, box.bottom + 1);
            paintText(dc, data, box);
            break;
        }
        case kKindPicture: {
            paintPicture(dc, data, box);
            // The frame is drawn after the picture and unfilled, so it stays visible on top.
            Tools tools(dc, data, false);
            dc.rectangle(box.left, box.top, box.right + 1, box.bottom + 1);
            break;
        }
        case kKindBalloon:
            paintBalloon(dc, data, box);
            break;
        default:
            break;
    }
}

void paintObjects(gdi::DeviceContext& dc, const GlosxModel& model,
                  const std::optional<gdi::Rect>& highlightArea) {
    for (std::size_t i = 0; i < model.count(); ++i)
        paintObject(dc, model.at(i)->data(), highlightArea);
}

void paintList(gdi::DeviceContext& dc, const GlosxModel& model, const GlosxData* pending,
               const std::optional<gdi::Rect>& highlightArea,
               const std::optional<std::pair<int, int>>& hover) {
    paintObjects(dc, model, highlightArea);
    // Marks come after all objects so no object covers them; a highlight's marks are clipped as
    // the highlight is.
    for (const GlosxObject* object : model.selection()) {
        const GlosxData& data = object->data();
        paintInHighlightArea(dc, data, highlightArea, [&] {
            paintHandle(dc, data.x1, data.y1);
            paintHandle(dc, data.x2, data.y2);
        });
    }
    if (const GlosxModel::Hit end =
            hover ? model.highlightEndAt(hover->first, hover->second) : GlosxModel::Hit{};
        end.object) {
        const GlosxData& data = end.object->data();
        const bool start = end.part == GlosxPart::Start;
        paintInHighlightArea(dc, data, highlightArea,
                             [&] { paintHandle(dc, start ? data.x1 : data.x2, start ? data.y1 : data.y2); });
    }
    if (pending)
        paintObject(dc, *pending);
}

}  // namespace glossor
