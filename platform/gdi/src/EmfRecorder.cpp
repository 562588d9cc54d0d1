/*
 * Turns the drawing, state and object calls of the device context into EMF records appended to one
 * byte buffer. Each record is opened by begin(), which writes its type and a zero size, filled
 * with its fields, and closed by end(), which pads it to four bytes and patches in the size. The
 * header is written by the constructor and completed by close() with the bounds, frame, byte
 * count, record count and handle count gathered on the way. Objects get handle-table slots from
 * ensureObject() on first use, and the slots are freed again by the object table's destroy
 * listener. Once closed_ is set, every call that writes returns without writing.
 */
#include "gdi/EmfRecorder.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include <QFontMetricsF>
#include <QTextLayout>
#include <QTransform>

#include "DibWriter.h"
#include "ObjectTable.h"
#include "gdi/WholeFile.h"

namespace gdi {

namespace {

// The reference device's resolution; every millimetre and 0.01-mm figure below is derived from it.
constexpr int kDpi = 96;
// About 0.2646 mm per pixel, so a 1920-pixel-wide screen is lround(1920 * 0.2646) = 508 mm.
constexpr double kMmPerPixel = 25.4 / kDpi;
// The high bit in a SELECTOBJECT word marks a stock object number rather than an index into the
// handle table.
constexpr std::uint32_t kStockFlag = 0x80000000;
// The font description that follows the handle index in a font record is zero-filled to this many
// bytes.
constexpr std::size_t kLogFontPanoseSize = 320;
// The face-name field in UTF-16 units; at most 31 are written, so at least one terminating zero
// remains.
constexpr std::size_t kFaceNameChars = 32;

using dib::kInfoHeaderSize;
using dib::put16;
using dib::put32;

// Writes the signed value's bits unchanged, so negative coordinates keep their two's complement
// form.
void putI32(QByteArray& out, std::int32_t v) {
    put32(out, static_cast<std::uint32_t>(v));
}
// Stores the IEEE bits of the float as one 32-bit word, as the record's float fields require.
void putFloat(QByteArray& out, float v) {
    put32(out, std::bit_cast<std::uint32_t>(v));
}
// Pads the whole buffer; because every record starts on a 4-byte boundary, this aligns the current
// record.
void pad4(QByteArray& out) {
    while (out.size() % 4)
        out.append('\0');
}
// Overwrites four bytes at `at` with the least significant byte first; `at + 3` must already lie
// inside the buffer.
void patch32(QByteArray& out, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out[qsizetype(at) + i] = char((v >> (8 * i)) & 0xFF);
}
// UTF-16LE text in exactly `chars` code units (cut or zero-filled).
void putUtf16(QByteArray& out, const std::u16string& text, std::size_t chars) {
    for (std::size_t i = 0; i < chars; ++i)
        put16(out, i < text.size() ? text[i] : 0);
}

// A 32-bit device-independent bitmap: BITMAPINFOHEADER, then the rows bottom-up as B, G, R, 0.
// Empty when the image is empty or too large to carry.
QByteArray encodeDib(const QImage& image) {
    // Counted in 64 bits, so width times height cannot overflow before it is compared with the
    // limit.
    const std::int64_t pixels = std::int64_t(image.width()) * image.height();
    if (image.isNull() || pixels > EMF_MAX_BITMAP_PIXELS)
        return {};
    // The conversion gives 32-bit QRgb scanlines whatever the source format is; any alpha is
    // dropped.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    QByteArray out;
    out.reserve(qsizetype(kInfoHeaderSize + pixels * 4));
    // Four bytes per pixel keep every row 4-byte aligned, so the bits need no row padding and
    // their size is just pixels * 4.
    dib::putInfoHeader(out, rgb.width(), rgb.height(), 32, static_cast<std::uint32_t>(pixels * 4));
    // A positive DIB height means bottom-up rows: a 2x3 image is written as row 2, then row 1,
    // then row 0.
    for (int y = rgb.height() - 1; y >= 0; --y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x) {
            const char bgr0[4] = {char(qBlue(line[x])), char(qGreen(line[x])), char(qRed(line[x])), 0};
            out.append(bgr0, 4);
        }
    }
    return out;
}

// True when every point fits a signed 16-bit value, which lets the 16-bit poly records be used; an
// empty span passes.
bool fits16(std::span<const Point> points) {
    return std::all_of(points.begin(), points.end(), [](const Point& p) {
        return p.x >= INT16_MIN && p.x <= INT16_MAX && p.y >= INT16_MIN && p.y <= INT16_MAX;
    });
}

}  // namespace

EmfRecorder::EmfRecorder() : EmfRecorder(Options{}) {}

EmfRecorder::EmfRecorder(Options options) : DeviceContext(Kind::Metafile), options_(std::move(options)) {
    // Slot 0 stands for the metafile itself, so the objects' indexes start at 1.
    indexUsed_.push_back(true);
    // The header is written now and completed by close().
    const std::u16string description = [&] {
        if (options_.application.isEmpty() && options_.picture.isEmpty())
            return std::u16string();
        std::u16string d = options_.application.toStdU16String();
        d.push_back(0);
        d += options_.picture.toStdU16String();
        d.push_back(0);
        d.push_back(0);
        return d;
    }();
    // The header's fields sit at fixed offsets: bounds at 8, frame at 24, byte count at 48, record
    // count at 52 and handle count at 56, which are the offsets close() patches.
    begin(EmfRecord::Header);
    for (int i = 0; i < 8; ++i)
        put32(data_, 0);  // bounds and frame, patched on close
    put32(data_, EMF_SIGNATURE);
    put32(data_, 0x00010000);  // version
    put32(data_, 0);           // bytes, patched
    put32(data_, 0);           // records, patched
    put16(data_, 0);           // handles, patched
    put16(data_, 0);
    put32(data_, static_cast<std::uint32_t>(description.size()));
    // The fixed header ends at byte 108, so the description is placed directly after it.
    put32(data_, description.empty() ? 0 : static_cast<std::uint32_t>(EMF_HEADER_SIZE));
    put32(data_, 0);  // palette entries
    const Size px = options_.devicePixels;
    putI32(data_, px.cx);
    putI32(data_, px.cy);
    // The reference size in millimetres: 1920 x 1080 pixels give 508 x 286.
    putI32(data_, static_cast<std::int32_t>(std::lround(px.cx * kMmPerPixel)));
    putI32(data_, static_cast<std::int32_t>(std::lround(px.cy * kMmPerPixel)));
    put32(data_, 0);  // pixel format size
    put32(data_, 0);  // pixel format offset
    put32(data_, 0);  // OpenGL
    // The same size in micrometres: 508000 x 285750 for 1920 x 1080.
    putI32(data_, static_cast<std::int32_t>(std::lround(px.cx * kMmPerPixel * 1000)));
    putI32(data_, static_cast<std::int32_t>(std::lround(px.cy * kMmPerPixel * 1000)));
    putUtf16(data_, description, description.size());
    pad4(data_);
    end();
    initDefaults(NULL_HANDLE);
    // The lambda captures `this`, so the destructor must remove the listener before the recorder
    // goes away.
    listenerToken_ =
        detail::ObjectTable::instance().addDestroyListener([this](HGDIOBJ h) { onDestroyed(h); });
}

EmfRecorder::~EmfRecorder() {
    // Removed first, so a destruction reported while the selections are released cannot call into
    // the recorder.
    detail::ObjectTable::instance().removeDestroyListener(listenerToken_);
    closed_ = true;  // no records while the selections are dropped
    releaseSelections();
}

// Only one record can be open at a time, because recordStart_ holds a single start offset.
void EmfRecorder::begin(EmfRecord type) {
    recordStart_ = static_cast<std::size_t>(data_.size());
    put32(data_, static_cast<std::uint32_t>(type));
    put32(data_, 0);
}

void EmfRecorder::end() {
    pad4(data_);
    // The size counts the whole record including its padding; for example, a SETBKMODE record is 8
    // + 4 = 12 bytes.
    patch32(data_, recordStart_ + 4, static_cast<std::uint32_t>(std::size_t(data_.size()) - recordStart_));
    ++records_;
}

// Writes a record made of its 8-byte type-and-size header and 4 bytes per word; after close it
// writes nothing.
void EmfRecorder::emitSimple(EmfRecord type, std::initializer_list<std::uint32_t> words) {
    if (closed_)
        return;
    begin(type);
    for (std::uint32_t w : words)
        put32(data_, w);
    end();
}

Rect EmfRecorder::bounds() const {
    if (!bounds_)
        return {0, 0, -1, -1};
    // QRect's right() and bottom() are inclusive, which matches the inclusive Rect handed out.
    return {bounds_->left(), bounds_->top(), bounds_->right(), bounds_->bottom()};
}

QByteArray EmfRecorder::close() {
    if (closed_)
        return data_;
    // Written before closed_ is set, because after that no record can be added; records_ then
    // counts this record too.
    begin(EmfRecord::Eof);
    put32(data_, 0);   // palette entries
    put32(data_, 16);  // offset of the (empty) palette
    put32(data_, 20);  // size of this record, repeated last
    end();
    closed_ = true;
    const Rect b = bounds();
    // When no frame is given, the device bounds are turned into 0.01 mm: a right edge of 99 pixels
    // becomes lround(99 * 26.458) = 2619. With nothing drawn, both bounds and frame stay (0, 0,
    // -1, -1).
    const Rect frame = options_.frame.value_or(
        bounds_ ? Rect{static_cast<std::int32_t>(std::lround(b.left * kMmPerPixel * 100)),
                       static_cast<std::int32_t>(std::lround(b.top * kMmPerPixel * 100)),
                       static_cast<std::int32_t>(std::lround(b.right * kMmPerPixel * 100)),
                       static_cast<std::int32_t>(std::lround(b.bottom * kMmPerPixel * 100))}
                : Rect{0, 0, -1, -1});
    const std::int32_t rects[8] = {b.left,     b.top,     b.right,     b.bottom,
                                   frame.left, frame.top, frame.right, frame.bottom};
    // The bounds go to offsets 8 to 23 and the frame to 24 to 39.
    for (int i = 0; i < 8; ++i)
        patch32(data_, 8 + 4 * std::size_t(i), static_cast<std::uint32_t>(rects[i]));
    patch32(data_, 48, static_cast<std::uint32_t>(data_.size()));
    patch32(data_, 52, records_);
    // The handle count is a 16-bit field, so only the low 16 bits of maxHandles_ are kept; with no
    // objects it is 1, the metafile's own slot.
    data_[56] = char(maxHandles_ & 0xFF);
    data_[57] = char((maxHandles_ >> 8) & 0xFF);
    return data_;
}

bool EmfRecorder::saveToFile(const QString& path) {
    // close() runs even when the write fails, so the recorder cannot draw afterwards in either
    // case.
    return writeWholeFile(path, close());
}

int EmfRecorder::getDeviceCaps(int index) const {
    // Describes the reference screen from the options: 1920 x 1080 gives HORZSIZE 508 and VERTSIZE
    // 286. Unlisted indexes answer 0.
    const Size px = options_.devicePixels;
    switch (index) {
        case TECHNOLOGY:
            return DT_RASDISPLAY;
        case HORZRES:
            return px.cx;
        case VERTRES:
            return px.cy;
        case HORZSIZE:
            return static_cast<int>(std::lround(px.cx * kMmPerPixel));
        case VERTSIZE:
            return static_cast<int>(std::lround(px.cy * kMmPerPixel));
        case LOGPIXELSX:
        case LOGPIXELSY:
            return kDpi;
        case BITSPIXEL:
            return 32;
        case PLANES:
            return 1;
        case NUMCOLORS:
            return -1;
        case RASTERCAPS:
            return RC_BITBLT | RC_DI_BITMAP | RC_STRETCHBLT;
        default:
            return 0;
    }
}

// --- state records ---

void EmfRecorder::onAttribute(Attribute attribute) {
    // Each record carries the value state() holds at the time of the call, so the state must
    // already be updated when this runs.
    const State& s = state();
    // Casting to uint32 keeps the bits of negative coordinates, which the reader reads back as
    // signed.
    auto pt = [this](EmfRecord type, Point p) { emitSimple(type, {std::uint32_t(p.x), std::uint32_t(p.y)}); };
    auto sz = [this](EmfRecord type, Size z) {
        emitSimple(type, {std::uint32_t(z.cx), std::uint32_t(z.cy)});
    };
    switch (attribute) {
        case Attribute::Rop2:
            emitSimple(EmfRecord::SetRop2, {std::uint32_t(s.rop2)});
            break;
        case Attribute::BkMode:
            emitSimple(EmfRecord::SetBkMode, {std::uint32_t(s.bkMode)});
            break;
        case Attribute::BkColor:
            emitSimple(EmfRecord::SetBkColor, {s.bkColor});
            break;
        case Attribute::TextColor:
            emitSimple(EmfRecord::SetTextColor, {s.textColor});
            break;
        case Attribute::TextAlign:
            emitSimple(EmfRecord::SetTextAlign, {s.textAlign});
            break;
        case Attribute::PolyFillMode:
            emitSimple(EmfRecord::SetPolyFillMode, {std::uint32_t(s.polyFillMode)});
            break;
        case Attribute::MapMode:
            emitSimple(EmfRecord::SetMapMode, {std::uint32_t(s.mapMode)});
            break;
        case Attribute::WindowOrg:
            pt(EmfRecord::SetWindowOrgEx, s.windowOrg);
            break;
        case Attribute::WindowExt:
            sz(EmfRecord::SetWindowExtEx, s.windowExt);
            break;
        case Attribute::ViewportOrg:
            pt(EmfRecord::SetViewportOrgEx, s.viewportOrg);
            break;
        case Attribute::ViewportExt:
            sz(EmfRecord::SetViewportExtEx, s.viewportExt);
            break;
        case Attribute::MoveTo:
            pt(EmfRecord::MoveToEx, s.position);
            break;
    }
}

void EmfRecorder::onSave() {
    emitSimple(EmfRecord::SaveDC, {});
}

void EmfRecorder::onRestore(int relative) {
    emitSimple(EmfRecord::RestoreDC, {std::uint32_t(relative)});
    // The reader's font is now whatever that level held: a stock font is written again for its next text.
    textFont_ = NULL_HANDLE;
}

// Clip changes are written as the calls that made them, which every reader replays. A selection is
// a reset followed by an intersection with the region: readers take a region copied in (RGN_COPY)
// as a reset or ignore it, so the copy is used only to remove the clip.
void EmfRecorder::onSelectClip(const QRegion* region) {
    if (closed_)
        return;
    // A region of zero bytes copied in resets the clip; this record is written for every
    // selection, including the removal of the clip.
    emitSimple(EmfRecord::ExtSelectClipRgn, {0, std::uint32_t(RGN_COPY)});
    if (!region)
        return;
    // The region goes in as RGN_AND after the reset, so the result is the region itself.
    const auto count = static_cast<std::uint32_t>(region->rectCount());
    begin(EmfRecord::ExtSelectClipRgn);
    // Region data size is the 32-byte header plus 16 bytes per rectangle: 3 rectangles give 80.
    put32(data_, 32 + 16 * count);
    put32(data_, std::uint32_t(RGN_AND));
    // Region data: header (size 32, rectangles type 1, count, data size, bounds), then rectangles.
    put32(data_, 32);
    put32(data_, 1);
    put32(data_, count);
    put32(data_, 16 * count);
    const QRect b = region->boundingRect();
    // QRect edges are inclusive while region data is exclusive on the right and bottom, hence the
    // +1; an empty region writes zero bounds.
    for (int v : {b.left(), b.top(), b.right() + 1, b.bottom() + 1})
        putI32(data_, region->isEmpty() ? 0 : v);
    for (const QRect& r : *region) {
        // QRect(10, 20, 5, 5) is written as 10, 20, 15, 25.
        for (int v : {r.left(), r.top(), r.right() + 1, r.bottom() + 1})
            putI32(data_, v);
    }
    end();
}

void EmfRecorder::onIntersectClip(const Rect& logical) {
    // Written in the logical coordinates given, which the reader maps through its own window and
    // viewport.
    emitSimple(EmfRecord::IntersectClipRect, {std::uint32_t(logical.left), std::uint32_t(logical.top),
                                              std::uint32_t(logical.right), std::uint32_t(logical.bottom)});
}

void EmfRecorder::onExcludeClip(const Rect& logical) {
    emitSimple(EmfRecord::ExcludeClipRect, {std::uint32_t(logical.left), std::uint32_t(logical.top),
                                            std::uint32_t(logical.right), std::uint32_t(logical.bottom)});
}

// --- objects ---

void EmfRecorder::onSelect(HGDIOBJ object) {
    emitSelect(object);
}

void EmfRecorder::emitSelect(HGDIOBJ object) {
    // Called both for selections from the base class and for the temporary brush swaps in
    // fillDeviceRect.
    if (closed_)
        return;
    if (getObjectType(object) == ObjectType::Palette)
        return;  // palettes are not recorded
    const bool font = getObjectType(object) == ObjectType::Font;
    // Stock objects need no creation record. Selecting a stock font clears textFont_, so the next
    // text writes that font's own description.
    if (const int stock = stockIndexOf(object); stock >= 0) {
        emitSimple(EmfRecord::SelectObject, {kStockFlag | std::uint32_t(stock)});
        if (font)
            textFont_ = NULL_HANDLE;
        return;
    }
    // A handle missing from the object table writes nothing, and textFont_ is left as it was.
    if (auto index = ensureObject(object)) {
        emitSimple(EmfRecord::SelectObject, {*index});
        if (font)
            textFont_ = object;
    }
}

// Readers draw a stock font as a face of their own choosing (the context's bold system font comes out
// plain), and one that draws text before any font was selected uses its own default: text in a stock
// font is written in that font's own description, selected before the text.
void EmfRecorder::selectTextFont() {
    // Created fonts were already selected by emitSelect; only a stock font that has not yet been
    // written as the current text font needs a record here.
    const HGDIOBJ font = state().font;
    if (stockIndexOf(font) < 0 || textFont_ == font)
        return;
    // For example, after a stock font is selected, the first text writes its creation record and
    // selects that index; later text writes nothing until another font is selected or a level is
    // restored.
    if (auto index = ensureObject(font)) {
        emitSimple(EmfRecord::SelectObject, {*index});
        textFont_ = font;
    }
}

std::optional<std::uint32_t> EmfRecorder::ensureObject(HGDIOBJ object) {
    // An object already in the table keeps its index, so selecting it again writes no second
    // creation record.
    const auto key = static_cast<std::uint32_t>(object);
    if (auto it = handleIndex_.find(key); it != handleIndex_.end())
        return it->second;
    auto found = detail::ObjectTable::instance().find(object);
    // An unknown handle takes no slot and gets no index.
    if (!found)
        return std::nullopt;
    // The lowest free slot is reused: with 1 and 2 in use and 1 deleted, the next object gets 1.
    // Slot 0 is always in use, so the index is never 0.
    const auto slot = std::find(indexUsed_.begin(), indexUsed_.end(), false);
    const auto index = static_cast<std::uint32_t>(slot - indexUsed_.begin());
    if (slot == indexUsed_.end()) {
        indexUsed_.push_back(true);
    } else {
        *slot = true;
    }
    // The header's handle count must cover the highest index ever used, plus one.
    maxHandles_ = std::max<std::uint32_t>(maxHandles_, index + 1);
    handleIndex_[key] = index;

    if (found->type == ObjectType::Pen) {
        const LogPen& pen = found->as<detail::PenData>().pen;
        // A pen with bits only inside the style mask fits a plain CREATEPEN: index, style, width
        // as a point whose y is 0, and colour.
        if ((pen.style & ~std::uint32_t(PS_STYLE_MASK)) == 0) {
            emitSimple(EmfRecord::CreatePen, {index, pen.style, std::uint32_t(pen.width), 0, pen.color});
        } else {
            // Extended pen: no brush bitmap (offsets and sizes 0), then the pen description.
            emitSimple(EmfRecord::ExtCreatePen,
                       {index, 0, 0, 0, 0, pen.style, std::uint32_t(pen.width), BS_SOLID, pen.color, 0, 0});
        }
    } else if (found->type == ObjectType::Brush) {
        const auto& data = found->as<detail::BrushData>();
        const LogBrush& brush = data.brush;
        // encodeDib answers empty for a null or too large pattern, and that case falls back to the
        // plain brush record.
        const QByteArray dib = brush.style == BS_PATTERN ? encodeDib(data.pattern) : QByteArray();
        if (!dib.isEmpty()) {
            // Brush index, DIB_RGB_COLORS, then offsets and sizes of the header and the bits.
            begin(EmfRecord::CreateDibPatternBrushPt);
            // The fixed part of the record is 8 + 6 * 4 = 32 bytes, so the bitmap header starts at
            // 32 and the bits follow it.
            for (std::uint32_t v : {index, 0u, 32u, kInfoHeaderSize, 32u + kInfoHeaderSize,
                                    static_cast<std::uint32_t>(dib.size()) - kInfoHeaderSize})
                put32(data_, v);
            data_.append(dib);
            end();
        } else {
            // A pattern that could not be carried is written as a hollow brush.
            const LogBrush plain = brush.style == BS_PATTERN ? LogBrush{BS_NULL, 0, 0} : brush;
            emitSimple(EmfRecord::CreateBrushIndirect,
                       {index, plain.style, plain.color, std::uint32_t(plain.hatch)});
        }
    } else if (found->type == ObjectType::Font) {
        const LogFont& f = found->as<detail::FontData>().font;
        begin(EmfRecord::ExtCreateFontIndirectW);
        put32(data_, index);
        // Marks where the description begins, so the zero fill below can be measured from it.
        const auto start = data_.size();
        for (std::int32_t v : {f.height, f.width, f.escapement, f.orientation, f.weight})
            putI32(data_, v);
        // Italic, underline, strike-out and character set, followed by zeros for output precision,
        // clip precision, quality, and pitch and family.
        const char flags[8] = {
            char(f.italic), char(f.underline), char(f.strikeOut), char(f.charSet), 0, 0, 0, 0};
        data_.append(flags, 8);
        // fromStdString reads the face name as UTF-8; the name is cut to 31 units, and putUtf16
        // zero-fills it to 32.
        putUtf16(data_, QString::fromStdString(f.faceName).toStdU16String().substr(0, kFaceNameChars - 1),
                 kFaceNameChars);
        // Full name, style, version, style size, match, reserved, vendor, culture, panose: empty.
        data_.append(QByteArray(qsizetype(kLogFontPanoseSize) - (data_.size() - start), '\0'));
        end();
    }
    return index;
}

void EmfRecorder::onDestroyed(HGDIOBJ object) {
    // The listener reports every destroyed object; only objects this recorder wrote get a delete
    // record.
    const auto it = handleIndex_.find(static_cast<std::uint32_t>(object));
    if (it == handleIndex_.end())
        return;
    const std::uint32_t index = it->second;
    handleIndex_.erase(it);
    // The slot becomes free for reuse even after close, when emitSimple no longer writes the
    // delete record.
    indexUsed_[index] = false;
    emitSimple(EmfRecord::DeleteObject, {index});
}

// --- bounds ---

int EmfRecorder::penInflate() const {
    // The pen's half width in device pixels rounded up, and only for pens wider than one pixel:
    // width 5 at scale 1 grows the box by 3.
    const auto pen = getPen(state().pen);
    if (!pen || (pen->style & PS_STYLE_MASK) == PS_NULL)
        return 0;
    const double width = pen->width * scaleX();
    return width > 1.0 ? static_cast<int>(std::ceil(width / 2.0)) : 0;
}

void EmfRecorder::includeDevice(const QRect& device) {
    QRect r = device;
    // Drawing outside the clip's bounding box does not count toward the bounds; a box left empty
    // changes nothing.
    if (state().clip)
        r &= state().clip->boundingRect();
    if (r.isEmpty())
        return;
    bounds_ = bounds_ ? bounds_->united(r) : r;
}

QRect EmfRecorder::includeLogical(const Rect& box) {
    const int grow = penInflate();
    QRect d = deviceRect(box.left, box.top, box.right, box.bottom);
    d.setSize(d.size() + QSize(1, 1));  // inclusive-inclusive
    // A pen-widened stroke can reach outside the geometric box, so the box grows by the half width
    // on every side.
    d.adjust(-grow, -grow, grow, grow);
    includeDevice(d);
    return d;
}

void EmfRecorder::writeRect(const Rect& r) {
    for (std::int32_t v : {r.left, r.top, r.right, r.bottom})
        putI32(data_, v);
}

// --- drawing records ---

bool EmfRecorder::drawLine(Point from, Point to) {
    if (closed_)
        return false;
    // LINETO draws from the reader's current position, so the record carries only the end point;
    // the bounds cover both ends.
    includeLogical(
        {std::min(from.x, to.x), std::min(from.y, to.y), std::max(from.x, to.x), std::max(from.y, to.y)});
    emitSimple(EmfRecord::LineTo, {std::uint32_t(to.x), std::uint32_t(to.y)});
    return true;
}

bool EmfRecorder::drawPoly(std::span<const Point> points, bool closed) {
    if (closed_)
        return false;
    // The box starts inverted, so the first point sets all four edges.
    Rect box{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    for (const Point& p : points) {
        box = {std::min(box.left, p.x), std::min(box.top, p.y), std::max(box.right, p.x),
               std::max(box.bottom, p.y)};
    }
    const QRect own = includeLogical(box);
    // A point such as (40000, 5) forces the 32-bit records; otherwise the 16-bit ones halve the
    // point data.
    const bool small = fits16(points);
    begin(small ? (closed ? EmfRecord::Polygon16 : EmfRecord::Polyline16)
                : (closed ? EmfRecord::Polygon : EmfRecord::Polyline));
    // The record's bounds are the device box including the pen growth.
    writeRect({own.left(), own.top(), own.right(), own.bottom()});
    put32(data_, static_cast<std::uint32_t>(points.size()));
    for (const Point& p : points) {
        if (small) {
            // Casting to uint16 keeps the two's complement bits: -3 is written as 0xFFFD.
            put16(data_, static_cast<std::uint16_t>(p.x));
            put16(data_, static_cast<std::uint16_t>(p.y));
        } else {
            putI32(data_, p.x);
            putI32(data_, p.y);
        }
    }
    end();
    return true;
}

bool EmfRecorder::drawShape(Shape shape, const Rect& box, Point start, Point end_) {
    if (closed_)
        return false;
    includeLogical(box);
    // Indexed by the Shape value, so this order must follow the order of Shape's enumerators.
    static constexpr EmfRecord kTypes[] = {EmfRecord::Rectangle, EmfRecord::Ellipse, EmfRecord::Arc,
                                           EmfRecord::Pie,       EmfRecord::Chord,   EmfRecord::RoundRect};
    begin(kTypes[static_cast<int>(shape)]);
    writeRect(box);
    if (shape == Shape::RoundRect) {
        // For a rounded rectangle, `start` carries the corner size rather than a point.
        putI32(data_, start.x);
        putI32(data_, start.y);
    } else if (shape != Shape::Rectangle && shape != Shape::Ellipse) {
        // Arc, pie and chord carry their start and end radial points after the box.
        for (std::int32_t v : {start.x, start.y, end_.x, end_.y})
            putI32(data_, v);
    }
    end();
    return true;
}

bool EmfRecorder::fillDeviceRect(const Rect& rect, HBRUSH brush, DWORD rop) {
    if (closed_)
        return false;
    const HBRUSH current = state().brush;
    // A PATCOPY with a brush other than the selected one selects it around the transfer and then
    // selects the current brush again, so the reader's state ends as it was.
    const bool swap = rop == PATCOPY && brush != NULL_HANDLE && brush != current;
    if (swap)
        emitSelect(brush);
    const QRect d = deviceRect(rect.left, rect.top, rect.right, rect.bottom);
    includeDevice(d);
    // No bitmap is carried, so the reader fills from the brush and destination alone.
    writeBlt(d, {rect.left, rect.top, rect.width(), rect.height()}, rop, 0, {}, std::nullopt);
    if (swap)
        emitSelect(current);
    return true;
}

void EmfRecorder::writeBlt(const QRect& d, const Rect& dest, DWORD rop, COLORREF sourceBk,
                           const QByteArray& dib, std::optional<Size> sourceSize) {
    // BITBLT's fixed part is 100 bytes; STRETCHBLT adds the source width and height, giving 108. A
    // carried bitmap follows the fixed part.
    const std::uint32_t fixed = sourceSize ? 108 : 100;
    begin(sourceSize ? EmfRecord::StretchBlt : EmfRecord::BitBlt);
    // A transfer that falls entirely outside the device box gets the empty bounds (0, 0, -1, -1).
    if (d.isEmpty()) {
        writeRect({0, 0, -1, -1});
    } else {
        writeRect({d.left(), d.top(), d.right(), d.bottom()});
    }
    for (std::int32_t v : {dest.left, dest.top, dest.right, dest.bottom})
        putI32(data_, v);  // x, y, width, height
    put32(data_, rop);
    put32(data_, 0);  // source x, y: the carried bitmap starts at the source rectangle
    put32(data_, 0);
    for (float v : {1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f})
        putFloat(data_, v);  // source transform
    put32(data_, sourceBk);
    put32(data_, 0);  // DIB_RGB_COLORS
    if (dib.isEmpty()) {
        for (int i = 0; i < 4; ++i)
            put32(data_, 0);
    } else {
        // The bitmap header starts right after the fixed part, and the bits right after the
        // header.
        put32(data_, fixed);
        put32(data_, kInfoHeaderSize);
        put32(data_, fixed + kInfoHeaderSize);
        put32(data_, static_cast<std::uint32_t>(dib.size()) - kInfoHeaderSize);
    }
    if (sourceSize) {
        putI32(data_, sourceSize->cx);
        putI32(data_, sourceSize->cy);
    }
    data_.append(dib);
    end();
}

bool EmfRecorder::renderText(Point reference, unsigned options, const Rect* rect, const QString& text) {
    if (closed_)
        return false;
    // Written before the record, so the reader draws with the font the record expects.
    selectTextFont();
    const QFont font = deviceFont();
    const QFontMetricsF metrics(font);
    const std::u16string chars = text.toStdU16String();
    const bool rtl =
        (options & ETO_RTLREADING) || (state().textAlign & TA_RTLREADING) || text.isRightToLeft();
    const std::optional<std::vector<std::int32_t>> dx = shapedAdvances(font, text, rtl);
    // The record's bounds: the text as turned, cut by its clipping box, and the opaque box.
    QRect box = textBounds(reference, metrics, getTextExtent(text));
    // A clipped box limits the bounds to the rectangle, while an opaque box adds the whole
    // rectangle, since it is painted even where no text falls.
    if (rect && (options & ETO_CLIPPED))
        box &= deviceRect(rect->left, rect->top, rect->right, rect->bottom);
    if (rect && (options & ETO_OPAQUE))
        box |= deviceRect(rect->left, rect->top, rect->right, rect->bottom);
    includeDevice(box);

    // 8 header + 16 bounds + 4 mode + 8 scales + 8 reference + 4 count + 4 string offset + 4
    // options + 16 rectangle + 4 advances offset = 76.
    constexpr std::uint32_t kTextOffset = 76;  // fixed part of the record
    // The UTF-16 text rounded up to 4 bytes: 3 characters take 6 bytes, padded to 8; the advances
    // follow at this offset.
    const auto stringBytes = static_cast<std::uint32_t>((chars.size() * 2 + 3) & ~std::size_t(3));
    begin(EmfRecord::ExtTextOutW);
    if (box.isEmpty()) {
        writeRect({0, 0, -1, -1});
    } else {
        writeRect({box.left(), box.top(), box.right(), box.bottom()});
    }
    put32(data_, 1);  // GM_COMPATIBLE
    // The scales give 0.01-mm units per pixel, about 26.46 on the 96-dpi reference.
    putFloat(data_, static_cast<float>(kMmPerPixel * 100));
    putFloat(data_, static_cast<float>(kMmPerPixel * 100));
    putI32(data_, reference.x);
    putI32(data_, reference.y);
    put32(data_, static_cast<std::uint32_t>(chars.size()));
    put32(data_, kTextOffset);
    // Only the opaque and clipped flags are passed on, plus right-to-left reading when it was
    // found above.
    put32(data_, (options & (ETO_OPAQUE | ETO_CLIPPED)) | (rtl ? ETO_RTLREADING : 0));
    writeRect(rect ? *rect : Rect{0, 0, -1, -1});
    // An offset of 0 tells the reader that no advances follow, so it spaces the characters itself.
    put32(data_, dx ? kTextOffset + stringBytes : 0);
    putUtf16(data_, chars, chars.size());
    pad4(data_);
    for (std::int32_t v : dx.value_or(std::vector<std::int32_t>{}))
        putI32(data_, v);
    end();
    return true;
}

namespace {

// Whether every character runs in the text's reading direction or is neutral: a run of the other
// direction (Latin words or numbers in Arabic text) is reordered by the reader, and advances in
// string order do not describe it.
bool readsOneWay(const QString& text, bool rtl) {
    // Digits (DirEN, DirAN) count as left-to-right here, so right-to-left text that contains
    // numbers has no advances. Neutral characters such as spaces pass in either direction.
    return std::none_of(text.begin(), text.end(), [rtl](QChar c) {
        switch (c.direction()) {
            case QChar::DirL:
            case QChar::DirEN:
            case QChar::DirAN:
            case QChar::DirLRE:
            case QChar::DirLRO:
            case QChar::DirLRI:
                return rtl;
            case QChar::DirR:
            case QChar::DirAL:
            case QChar::DirRLE:
            case QChar::DirRLO:
            case QChar::DirRLI:
                return !rtl;
            default:
                return false;
        }
    });
}

}  // namespace

// The advance of each UTF-16 unit in logical units, in string order, taken from the text as it is
// shaped: joined letters and ligatures are as wide as they are drawn, and the advances add up to the
// drawn width. Text of both directions has no such advances: the answer is then empty.
std::optional<std::vector<std::int32_t>> EmfRecorder::shapedAdvances(const QFont& font, const QString& text,
                                                                     bool rtl) const {
    // Mixed text is left to the reader, and the record then carries no advances.
    if (!readsOneWay(text, rtl))
        return std::nullopt;
    // The layout gets no line width, so the whole text lands on a single line.
    QTextLayout layout(text, font);
    QTextOption option;
    option.setTextDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    // Empty text gets an empty list of advances; any other text without a line gets none.
    if (!line.isValid()) {
        if (text.isEmpty())
            return std::vector<std::int32_t>();
        return std::nullopt;
    }
    const double sx = scaleX();
    // Distances are measured from the cursor before the first unit; right-to-left cursors move
    // leftward, hence the reversed subtraction.
    const double start = line.cursorToX(0);
    std::vector<std::int32_t> advances;
    advances.reserve(std::size_t(text.size()));
    long previous = 0;
    double previousDistance = 0;
    for (int i = 1; i <= text.size(); ++i) {
        const double x = line.cursorToX(i);
        const double distance = rtl ? start - x : x - start;
        // A cursor that moves backward means the units are not drawn in string order, so no
        // advances are given.
        if (distance < previousDistance - 1e-6)
            return std::nullopt;
        // Rounding the running distance and differencing keeps the rounding errors from adding up:
        // distances 3.4, 6.8 and 10.2 at scale 1 give 3, 7 and 10, and so advances 3, 4 and 3,
        // which total the drawn 10.
        const long here = std::lround(distance / sx);
        advances.push_back(static_cast<std::int32_t>(here - previous));
        previous = here;
        previousDistance = distance;
    }
    return advances;
}

// The device box the text covers: the unrotated box placed by the alignment at the reference point,
// turned with the font's escapement about that point.
QRect EmfRecorder::textBounds(Point reference, const QFontMetricsF& metrics, Size extent) const {
    const Point d = lpToDp(reference);
    const unsigned align = state().textAlign;
    // The extent is logical, so it is scaled to device pixels.
    const int width = static_cast<int>(extent.cx * scaleX());
    int left = 0;
    // TA_CENTER shares its bits with TA_RIGHT, so it is tested for the full value first: a width
    // of 100 gives left -50 when centred and -100 when right-aligned.
    if ((align & TA_CENTER) == TA_CENTER) {
        left = -width / 2;
    } else if (align & TA_RIGHT) {
        left = -width;
    }
    int top = 0;
    // TA_BASELINE likewise includes TA_BOTTOM's bit, so it is checked first; a baseline reference
    // puts the box top one ascent above the point.
    if ((align & TA_BASELINE) == TA_BASELINE) {
        top = -static_cast<int>(std::lround(metrics.ascent()));
    } else if (align & TA_BOTTOM) {
        top = -static_cast<int>(std::lround(metrics.height()));
    }
    QRect box(left, top, width, static_cast<int>(std::lround(metrics.height())));
    const auto font = getFont(state().font);
    // The escapement is in tenths of a degree: 900 turns the box by 90 degrees, while whole turns
    // are skipped. mapRect answers the bounding box of the turned rectangle.
    if (font && font->escapement % 3600 != 0) {
        QTransform turn;
        turn.rotate(-font->escapement / 10.0);  // counter-clockwise on the screen, as drawn
        box = turn.mapRect(QRectF(box)).toAlignedRect();
    }
    // The box was built about the origin and is now moved to the reference point in device pixels.
    return box.translated(d.x, d.y);
}

bool EmfRecorder::blit(const Rect& dest, const DeviceContext* source, const Rect& src, DWORD rop) {
    if (closed_)
        return false;
    const Rect box{std::min(dest.left, dest.right), std::min(dest.top, dest.bottom),
                   std::max(dest.left, dest.right), std::max(dest.top, dest.bottom)};
    // A raster operation that reads no source becomes a fill of the destination with the selected
    // brush.
    if (!ropUsesSource(rop))
        return fillDeviceRect(box, NULL_HANDLE, rop);
    const QImage image = source->image();
    // The source rectangle's corners in the source's device pixels; the extents are absolute, and
    // their direction is kept in s0 and s1 for the mirroring below.
    const Point s0 = source->lpToDp({src.left, src.top}), s1 = source->lpToDp({src.right, src.bottom});
    const int width = std::abs(s1.x - s0.x), height = std::abs(s1.y - s0.y);
    if (image.isNull() || width == 0 || height == 0 || std::int64_t(width) * height > EMF_MAX_BITMAP_PIXELS)
        return false;
    // The source rectangle as it is read, in the colours the transfer gives it: a monochrome source
    // takes this context's text (black) and background (white) colours; outside the bitmap is white.
    const bool mono = source->getDeviceCaps(BITSPIXEL) == 1;
    QImage piece(width, height, QImage::Format_RGB32);
    const int left = std::min(s0.x, s1.x), top = std::min(s0.y, s1.y);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(piece.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const QPoint at(left + x, top + y);
            // A pixel outside the source image reads as white; for a monochrome source, white
            // becomes this context's background colour and every other colour its text colour.
            COLORREF c = image.rect().contains(at) ? fromQColor(QColor(image.pixel(at))) : 0xFFFFFF;
            if (mono)
                c = c == 0xFFFFFF ? bkColor() : textColor();
            line[x] = toQColor(c).rgb();
        }
    }
    // A source read backwards is carried mirrored, so the record's source extents stay positive.
    piece = piece.mirrored(s1.x < s0.x, s1.y < s0.y);
    // The size was already checked, so an empty result here comes only from encodeDib's own
    // refusal.
    const QByteArray dib = encodeDib(piece);
    if (dib.isEmpty())
        return false;
    const QRect d = deviceRect(box.left, box.top, box.right, box.bottom);
    includeDevice(d);
    // The destination as x, y, width and height; a reversed destination keeps its negative extent,
    // so the reader mirrors the picture.
    const Rect logical{dest.left, dest.top, dest.right - dest.left, dest.bottom - dest.top};
    // When the logical extents equal the source pixels, BITBLT is used; a destination of 100 x 50
    // from a 50 x 25 source needs STRETCHBLT with source size 50 x 25.
    const bool sameSize = logical.right == width && logical.bottom == height;
    writeBlt(d, logical, rop, source->bkColor(), dib,
             sameSize ? std::nullopt : std::optional<Size>(Size{width, height}));
    return true;
}

COLORREF EmfRecorder::putPixel(Point p, COLORREF color) {
    if (closed_)
        return CLR_INVALID;
    // The bounds take the one logical pixel, widened by the selected pen like any other shape.
    includeLogical({p.x, p.y, p.x, p.y});
    emitSimple(EmfRecord::SetPixelV, {std::uint32_t(p.x), std::uint32_t(p.y), color});
    // The colour asked for is answered; nothing is read back from any device.
    return color;
}

}  // namespace gdi
