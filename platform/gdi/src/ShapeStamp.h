// The pixels of one small shape, painted once and copied wherever an equal shape stands.
//
// A rectangle or ellipse drawn with a solid pen and brush and without anti-aliasing sets the same
// pixels wherever it stands, moved by whole pixels, so a copy is what the painter would set. A
// memory context keeps the stamp of the last shape it drew: the markers of a series cost one shape.
#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>

#include <functional>

#include "gdi/Objects.h"

class QPainter;

namespace gdi::detail {

class ShapeStamp {
public:
    // What a shape's pixels depend on besides its place. Pens and brushes never change and their
    // handles are not reused, so a handle stands for its settings.
    struct Key {
        int shape = 0;
        int width = 0, height = 0;  // of the box handed to the painter, in device pixels
        HPEN pen{};
        HBRUSH brush{};
        double penScale = 1;
        int bkMode = 0;  // the painter outlines shapes otherwise in the opaque mode
        COLORREF bkColor = 0;
        bool operator==(const Key&) const = default;
    };

    // Shapes up to this many pixels a side (markers, not whole figures) are stamped.
    static constexpr int kLargest = 64;

    explicit ShapeStamp(const Key& key) : key_(key) {}

    const Key& key() const { return key_; }
    // Whether a stamp was asked for already (it is made at most once).
    bool made() const { return made_; }
    bool usable() const { return !image_.isNull(); }

    // Paints the shape into a transparent picture with `paint`, which gets a painter and the box
    // within the picture; `reach` is how far the shape's pen reaches beyond its box. Keeps the
    // painted pixels; false when nothing was painted or the pen reaches too far.
    bool make(int reach, const std::function<bool(QPainter&, const QRect&)>& paint);
    // Copies the painted pixels for a box whose top-left corner is `at`, within the target and the
    // clip rectangle (device pixels; null: none).
    void copyTo(QImage& target, const QPoint& at, const QRect* clip) const;

private:
    Key key_;
    bool made_ = false;
    QImage image_;   // opaque where the shape paints
    QPoint origin_;  // of the image, from the box's top-left corner
};

}  // namespace gdi::detail
