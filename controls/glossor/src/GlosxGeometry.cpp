/*
 * Geometry helpers for one annotation object, all working on the two end points stored as 16-bit
 * values. Flips swap the ends. A quarter turn spins both ends about their floor-rounded centre and
 * shifts the result back into range. A move is cut down so the whole bounding box stays in range.
 * Hit testing checks the end handles first, rejects points outside the box grown by kHitTolerance,
 * then tests the shape by kind.
 */
#include "GlosxGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "glossor/IGlosxList.h"

namespace glossor {
namespace {

// The 16-bit range every stored coordinate must stay in; arithmetic here runs in int and is
// clamped back by toShort.
constexpr int kMin = std::numeric_limits<com::SHORT>::min();
constexpr int kMax = std::numeric_limits<com::SHORT>::max();

// Floor division: the centre of an odd span lies on the lower pixel, also for negative coordinates.
int floorHalf(int sum) {
    // Example: sum 5 gives 2, and sum -3 gives -((3 + 1) / 2) = -2, the floor of -1.5, where plain
    // division would give -1.
    return sum >= 0 ? sum / 2 : -((-sum + 1) / 2);
}

}  // namespace

com::SHORT toShort(int value) {
    return static_cast<com::SHORT>(std::clamp(value, kMin, kMax));
}

GlosxBox boundsOf(const GlosxData& data) {
    return {std::min<int>(data.x1, data.x2), std::min<int>(data.y1, data.y2), std::max<int>(data.x1, data.x2),
            std::max<int>(data.y1, data.y2)};
}

void flipHorizontal(GlosxData& data) {
    std::swap(data.x1, data.x2);
}

void flipVertical(GlosxData& data) {
    std::swap(data.y1, data.y2);
}

void rotateQuarter(GlosxData& data, bool clockwise) {
    const int cx = floorHalf(data.x1 + data.x2);
    const int cy = floorHalf(data.y1 + data.y2);
    // Example, clockwise: ends (0,0) and (10,4) have centre (5,2) and turn to (7,-3) and (3,7), so
    // a 10 by 4 box becomes 4 by 10.
    const auto turn = [&](int x, int y, int& nx, int& ny) {
        if (clockwise) {
            nx = cx - (y - cy);
            ny = cy + (x - cx);
        } else {
            nx = cx + (y - cy);
            ny = cy - (x - cx);
        }
    };
    int nx1 = 0, ny1 = 0, nx2 = 0, ny2 = 0;
    turn(data.x1, data.y1, nx1, ny1);
    turn(data.x2, data.y2, nx2, ny2);
    // Shift the turned figure back inside the range instead of squashing it.
    const int shiftX = std::max(0, kMin - std::min(nx1, nx2)) - std::max(0, std::max(nx1, nx2) - kMax);
    const int shiftY = std::max(0, kMin - std::min(ny1, ny2)) - std::max(0, std::max(ny1, ny2) - kMax);
    data.x1 = toShort(nx1 + shiftX);
    data.y1 = toShort(ny1 + shiftY);
    data.x2 = toShort(nx2 + shiftX);
    data.y2 = toShort(ny2 + shiftY);
}

GlosxMove moveBy(GlosxData& data, int dx, int dy) {
    const GlosxBox box = boundsOf(data);
    // The limits keep left + mx >= kMin and right + mx <= kMax; the bounds already lie in range,
    // so the lower limit is <= 0 <= the upper one, as std::clamp needs. Example: right 32760 and
    // dx 20 give mx 7.
    const int mx = std::clamp(dx, kMin - box.left, kMax - box.right);
    const int my = std::clamp(dy, kMin - box.top, kMax - box.bottom);
    data.x1 = toShort(data.x1 + mx);
    data.x2 = toShort(data.x2 + mx);
    data.y1 = toShort(data.y1 + my);
    data.y2 = toShort(data.y2 + my);
    return {mx, my};
}

bool isHighlight(const GlosxData& data) {
    return data.kind == kKindLine && data.appearance == kAppearanceHighlight;
}

double distanceToSegment(double x, double y, double x1, double y1, double x2, double y2) {
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    const double lengthSquared = dx * dx + dy * dy;
    // A zero-length segment keeps t at 0, which gives the distance to its start point.
    double t = 0.0;
    if (lengthSquared > 0.0)
        t = std::clamp(((x - x1) * dx + (y - y1) * dy) / lengthSquared, 0.0, 1.0);
    return std::hypot(x - (x1 + t * dx), y - (y1 + t * dy));
}

GlosxPart hitTest(const GlosxData& data, int x, int y, bool withHandles) {
    const auto near = [&](int px, int py) {
        return std::abs(px - x) <= kHitTolerance && std::abs(py - y) <= kHitTolerance;
    };
    if (withHandles) {
        // The end drawn last lies on top of the start when both meet.
        if (near(data.x2, data.y2))
            return GlosxPart::End;
        if (near(data.x1, data.y1))
            return GlosxPart::Start;
    }
    const GlosxBox box = boundsOf(data);
    // Quick rejection: the box grown by the tolerance on every side holds every point that any
    // case below can report as Body.
    const bool inBox = x >= box.left - kHitTolerance && x <= box.right + kHitTolerance &&
                       y >= box.top - kHitTolerance && y <= box.bottom + kHitTolerance;
    if (!inBox)
        return GlosxPart::None;
    switch (data.kind) {
        case 3:  // line
            return distanceToSegment(x, y, data.x1, data.y1, data.x2, data.y2) <= kHitTolerance
                       ? GlosxPart::Body
                       : GlosxPart::None;
        case 2: {  // circle: inside the ellipse of the box, grown by the tolerance
            const double rx = (box.right - box.left) / 2.0 + kHitTolerance;
            const double ry = (box.bottom - box.top) / 2.0 + kHitTolerance;
            // The coordinates are scaled by the grown radii, so the ellipse becomes the unit
            // circle. Example: a box from 0 to 20 gives rx 14, and point (24,10) gives nx 1 and ny
            // 0, a hit on the rim.
            const double nx = (x - (box.left + box.right) / 2.0) / rx;
            const double ny = (y - (box.top + box.bottom) / 2.0) / ry;
            return nx * nx + ny * ny <= 1.0 ? GlosxPart::Body : GlosxPart::None;
        }
        default:
            return GlosxPart::Body;
    }
}

}  // namespace glossor
