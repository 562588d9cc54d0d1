/*
 * Paints one small shape into a transparent picture, keeps only the rectangle its pixels cover,
 * and later copies those pixels into other images. make must run first: it sets the image and its
 * origin, which is measured from the box's top-left corner. copyTo only writes pixels whose alpha
 * is not zero, limited to the target and the optional clip.
 */
#include "ShapeStamp.h"

#include <QPainter>

namespace gdi::detail {

bool ShapeStamp::make(int reach, const std::function<bool(QPainter&, const QRect&)>& paint) {
    made_ = true;
    // For example, reach 3 gives margin 5, so a 10×10 box gets a 21×21 picture.
    const int margin = reach + 2;
    if (margin > kLargest)
        return false;
    QImage picture(key_.width + 1 + 2 * margin, key_.height + 1 + 2 * margin,
                   QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    if (!paint(painter, QRect(margin, margin, key_.width, key_.height)))
        return false;
    painter.end();
    // Only the painted part is kept.
    QRect painted;
    for (int y = 0; y < picture.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            if (qAlpha(row[x]) != 0)
                painted |= QRect(x, y, 1, 1);
        }
    }
    if (painted.isEmpty())
        return false;
    image_ = picture.copy(painted);
    // For example, paint starting at (4,4) with margin 5 gives origin (-1,-1), one pixel above and
    // left of the box.
    origin_ = painted.topLeft() - QPoint(margin, margin);
    return true;
}

void ShapeStamp::copyTo(QImage& target, const QPoint& at, const QRect* clip) const {
    const QPoint corner = at + origin_;
    QRect area = QRect(corner, image_.size()) & target.rect();
    if (clip)
        area &= *clip;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const auto* from = reinterpret_cast<const QRgb*>(image_.constScanLine(y - corner.y()));
        auto* to = reinterpret_cast<QRgb*>(target.scanLine(y));
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb pixel = from[x - corner.x()];
            // Pixels are replaced, not blended.
            if (qAlpha(pixel) != 0)
                to[x] = pixel;
        }
    }
}

}  // namespace gdi::detail
