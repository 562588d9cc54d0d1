/*
 * Checks a GDI-style drawing layer whose device contexts paint into QImage pixels, with GoogleTest
 * covering raster operations, clipping, mapping modes, block transfers, text, lines, arcs, saved
 * states and BMP encoding. Most tests build a fresh context with createImageDC, which the expected
 * pixels show starts white, or with createCompatibleDC. They draw through selected pens and
 * brushes, then read back through getPixel (COLORREF values) or image() (QRgb values with alpha).
 * Objects are selected back to the previous handle before deleteObject, and the file-local helpers
 * build fixtures and count exactly matching pixels.
 */
#include <gtest/gtest.h>

#include <array>
#include <span>

#include "gdi/BmpWriter.h"
#include "gdi/DeviceContext.h"
#include "gdi/SystemColors.h"

using namespace gdi;

namespace {

// A buffer with some content under the rubber band, so XOR has something to restore.
std::unique_ptr<DeviceContext> chartLikeBuffer() {
    // A white 120x80 image with a filled block and text gives the rubber band differing pixels to
    // cross.
    auto dc = createImageDC(120, 80);
    // fillRect takes the brush as an argument instead of selecting it, so the brush can be deleted
    // straight after the fill.
    const HBRUSH fill = createSolidBrush(rgb(30, 120, 200));
    dc->fillRect({10, 10, 70, 60}, fill);
    deleteObject(fill);
    dc->textOut(5, 5, std::string_view("Price 12.5"));
    return dc;
}

// Compares whole QRgb values, alpha included, so callers pass opaque colours such as 0xFF000000
// for black.
int countPixels(const QImage& image, QRgb colour) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            n += image.pixel(x, y) == colour;
    }
    return n;
}

}  // namespace

// Each of the three modes undoes itself when applied twice. Drawing the same figures in two passes
// must therefore give back the starting image, while the first pass alone must change it.
TEST(MemoryDC, RasterOperationsDrawnTwiceRestoreTheBuffer) {
    for (int rop : {R2_XORPEN, R2_NOT, R2_NOTXORPEN}) {
        auto dc = chartLikeBuffer();
        const QImage before = dc->image();
        const HPEN pen = createPen(PS_DOT, 1, rgb(255, 255, 0));
        const HGDIOBJ old = dc->selectObject(pen);
        dc->setROP2(rop);
        // The closing point repeats the first, so this test also relies on the shared joint being
        // painted once per pass.
        const std::array<Point, 5> band{{{3, 3}, {100, 3}, {100, 70}, {3, 70}, {3, 3}}};
        for (int pass = 0; pass < 2; ++pass) {
            dc->polyline(band);
            // The crossing line overlaps the band, but each pass repeats the same sequence, so
            // every pixel flips an even number of times in all.
            dc->moveTo(0, 40);
            dc->lineTo(119, 41);
            if (pass == 0) {
                EXPECT_NE(dc->image(), before) << "rop " << rop << " drew nothing";
            }
        }
        EXPECT_EQ(dc->image(), before) << "rop " << rop;
        // The old pen is selected back before the dotted pen is deleted.
        dc->selectObject(old);
        deleteObject(pen);
    }
}

// setROP2 returns the previous mode, and a new context starts in R2_COPYPEN. Under R2_NOP the line
// leaves the white paper alone; under R2_COPYPEN the default pen paints it black.
TEST(MemoryDC, CopyPenAndNopModes) {
    auto dc = createImageDC(10, 10);
    EXPECT_EQ(dc->setROP2(R2_NOP), R2_COPYPEN);
    dc->moveTo(0, 5);
    dc->lineTo(9, 5);
    EXPECT_EQ(dc->getPixel(4, 5), 0xFFFFFFu);
    dc->setROP2(R2_COPYPEN);
    dc->moveTo(0, 5);
    dc->lineTo(9, 5);
    EXPECT_EQ(dc->getPixel(4, 5), 0x000000u);
    // A mode of 0 is rejected with a return of 0, and the current mode stays R2_COPYPEN.
    EXPECT_EQ(dc->setROP2(0), 0) << "invalid modes are refused";
    EXPECT_EQ(dc->rop2(), R2_COPYPEN);
}

// Hit test on a 1x1 monochrome bitmap: the viewport origin brings the tested point onto the
// pixel, which starts white; a shape covering the point turns it black.
bool polygonHit(std::span<const Point> polygon, Point p) {
    // polygonHit draws the whole polygon into a one-pixel monochrome bitmap instead of computing
    // the geometry.
    auto dc = createCompatibleDC();
    const HBITMAP bitmap = createBitmap(1, 1, 1);
    const HGDIOBJ oldBitmap = dc->selectObject(bitmap);
    // Shifts the viewport so the logical point p lands on device pixel (0,0). For example, p =
    // (100,52) maps to (100-100, 52-52).
    dc->setViewportOrg(-p.x, -p.y);
    dc->setPixel(p.x, p.y, 0xFFFFFF);
    const HGDIOBJ oldBrush = dc->selectObject(getStockObject(BLACK_BRUSH));
    dc->polygon(polygon);
    // A monochrome pixel is only black or white, so anything but white is a hit.
    const bool hit = dc->getPixel(p.x, p.y) != 0xFFFFFF;
    dc->selectObject(oldBrush);
    // The bitmap is deselected before it is deleted.
    dc->selectObject(oldBitmap);
    deleteObject(bitmap);
    return hit;
}

// The diamond is the set |x-100| + |y-100| <= 50. (100,52) gives 48 and (149,100) gives 49, so
// both are inside. (60,60) and (140,140) each give 80, and (160,100) gives 60, so those three are
// outside.
TEST(MemoryDC, PolygonHitTestOnAOnePixelContext) {
    const std::array<Point, 4> diamond{{{100, 50}, {150, 100}, {100, 150}, {50, 100}}};
    struct Case {
        Point p;
        bool hit;
    };
    const Case cases[] = {{{100, 100}, true}, {{100, 52}, true},   {{60, 60}, false},
                          {{149, 100}, true}, {{160, 100}, false}, {{140, 140}, false}};
    for (const Case& c : cases)
        EXPECT_EQ(polygonHit(diamond, c.p), c.hit) << c.p.x << "," << c.p.y;
}

// A new compatible context reports one bit per pixel and a width of one pixel.
TEST(MemoryDC, ANewMemoryContextHasAOnePixelMonochromeBitmap) {
    auto dc = createCompatibleDC();
    EXPECT_EQ(dc->getDeviceCaps(BITSPIXEL), 1);
    EXPECT_EQ(dc->getDeviceCaps(HORZRES), 1);
    // setPixel returns the colour actually stored. The grey 200,200,200 becomes black (0) on the
    // monochrome bitmap.
    EXPECT_EQ(dc->setPixel(0, 0, rgb(200, 200, 200)), 0u) << "anything but white is black";
}

// The clip triangle covers points with x + y below about 19. (2,2) lies inside it, and (18,18),
// where 18 + 18 = 36, lies outside.
TEST(MemoryDC, ClippingToARegion) {
    auto dc = createImageDC(20, 20);
    const std::array<Point, 3> triangle{{{0, 0}, {19, 0}, {0, 19}}};
    const HRGN clip = createPolygonRgn(triangle, ALTERNATE);
    EXPECT_EQ(dc->selectClipRgn(clip), COMPLEXREGION);
    deleteObject(clip);  // the context keeps its own copy
    dc->fillRect({0, 0, 20, 20}, getStockObject(BLACK_BRUSH));
    EXPECT_EQ(dc->getPixel(2, 2), 0x000000u);
    // getPixel reports CLR_INVALID for a point outside the clip, even though the bitmap has that
    // pixel.
    EXPECT_EQ(dc->getPixel(18, 18), CLR_INVALID) << "pixels outside the clip cannot be read";
    // Passing NULL_HANDLE removes the clip, so the pixel outside the triangle can be read again
    // and is still white.
    dc->selectClipRgn(NULL_HANDLE);
    EXPECT_EQ(dc->getPixel(18, 18), 0xFFFFFFu) << "the fill stayed inside the clip";
    // With no clip selected, intersecting with 5,5,10,10 leaves just that rectangle, reported as
    // SIMPLEREGION. Excluding the same rectangle then empties the clip, giving NULLREGION.
    dc->intersectClipRect(5, 5, 10, 10);
    Rect box;
    EXPECT_EQ(dc->getClipBox(&box), SIMPLEREGION);
    EXPECT_EQ(box, (Rect{5, 5, 10, 10}));
    dc->excludeClipRect(5, 5, 10, 10);
    EXPECT_EQ(dc->getClipBox(&box), NULLREGION);
}

// {2,3,5,6} covers columns 2..4 and rows 3..5, which is 3 x 3 = 9 pixels.
TEST(MemoryDC, FillInvertAndFrameCoverExactlyTheRectangle) {
    auto dc = createImageDC(10, 10);
    dc->fillRect({2, 3, 5, 6}, getStockObject(BLACK_BRUSH));
    const QImage image = dc->image();
    EXPECT_EQ(countPixels(image, 0xFF000000), 9) << "right and bottom edges are exclusive";
    EXPECT_EQ(image.pixel(2, 3), 0xFF000000);
    EXPECT_EQ(image.pixel(4, 5), 0xFF000000);
    // Inverting the whole 10x10 image turns its 91 white pixels black and the 9 black ones white,
    // so 91 black pixels result.
    dc->invertRect({0, 0, 10, 10});
    EXPECT_EQ(countPixels(dc->image(), 0xFF000000), 91);
    auto framed = createImageDC(10, 10);
    // The frame of {1,1,6,6} is the 5x5 box's border: 25 minus the 3x3 interior leaves 16 pixels,
    // and (3,3) inside stays white.
    framed->frameRect({1, 1, 6, 6}, getStockObject(BLACK_BRUSH));
    EXPECT_EQ(countPixels(framed->image(), 0xFF000000), 16);
    EXPECT_EQ(framed->getPixel(3, 3), 0xFFFFFFu);
}

TEST(MemoryDC, MappingModes) {
    auto dc = createImageDC(200, 200);
    struct Case {
        int mode;
        Point logical;
        Point device;
    };
    // 96 dpi: 254 tenths of a millimetre, 100 hundredths of an inch, 1440 twips make 96 pixels.
    const Case cases[] = {{MM_TEXT, {10, 20}, {10, 20}},
                          {MM_LOMETRIC, {254, -254}, {96, 96}},
                          {MM_LOENGLISH, {100, 50}, {96, -48}},
                          {MM_TWIPS, {1440, -720}, {96, 48}},
                          {MM_HIMETRIC, {2540, 0}, {96, 0}}};
    // Each mode is checked both ways: dpToLp must give back the exact logical point. Logical y
    // grows upwards in the metric and English modes, so 254 tenths of a millimetre down (-254)
    // becomes +96 device pixels.
    for (const Case& c : cases) {
        dc->setMapMode(c.mode);
        EXPECT_EQ(dc->lpToDp(c.logical), c.device) << c.mode;
        EXPECT_EQ(dc->dpToLp(c.device), c.logical) << c.mode;
    }
    // Anisotropic mapping: x = (600 - 100) * 200 / 1000 + 10 = 110, and y = (250 - 0) * 200 / 500
    // + 10 = 110.
    dc->setMapMode(MM_ANISOTROPIC);
    dc->setWindowExt(1000, 500);
    dc->setViewportExt(200, 200);
    dc->setWindowOrg(100, 0);
    dc->setViewportOrg(10, 10);
    EXPECT_EQ(dc->lpToDp({600, 250}), (Point{110, 110}));
    // Isotropic mapping shrinks the viewport extent until both axes scale alike. With a 1000x500
    // window, 200 / 1000 = 0.2 per unit, and 500 * 0.2 gives a height of 100.
    dc->setMapMode(MM_ISOTROPIC);
    dc->setWindowExt(1000, 500);
    dc->setViewportExt(200, 200);
    EXPECT_EQ(dc->viewportExt(), (Size{200, 100})) << "isotropic keeps units square";
    dc->setMapMode(MM_TEXT);
    // In MM_TEXT, setWindowExt leaves the extent at 1x1 and returns that unchanged value.
    EXPECT_EQ(dc->setWindowExt(5, 5), (Size{1, 1}));
    EXPECT_EQ(dc->windowExt(), (Size{1, 1})) << "extents are fixed in MM_TEXT";
}

// The source is a 4x4 white image whose top-left 2x2 block is black.
TEST(MemoryDC, BlockTransfers) {
    auto source = createImageDC(4, 4);
    source->fillRect({0, 0, 2, 2}, getStockObject(BLACK_BRUSH));
    auto dest = createImageDC(8, 8);
    // Copies the source to the destination's lower-right quarter. Destination (4,4) takes source
    // (0,0), which is black; (6,6) takes source (2,2), which is white; (0,0) lies outside the copy
    // and is untouched.
    ASSERT_TRUE(dest->bitBlt(4, 4, 4, 4, source.get(), 0, 0, SRCCOPY));
    EXPECT_EQ(dest->getPixel(4, 4), 0x000000u);
    EXPECT_EQ(dest->getPixel(6, 6), 0xFFFFFFu);
    EXPECT_EQ(dest->getPixel(0, 0), 0xFFFFFFu);
    const QImage before = dest->image();
    // Applying SRCINVERT a second time undoes the first, giving back the saved image.
    dest->bitBlt(0, 0, 8, 8, source.get(), 0, 0, SRCINVERT);
    EXPECT_NE(dest->image(), before);
    dest->bitBlt(0, 0, 8, 8, source.get(), 0, 0, SRCINVERT);
    EXPECT_EQ(dest->image(), before);
    // A copy without a source fails, while BLACKNESS uses no source and succeeds.
    EXPECT_FALSE(dest->bitBlt(0, 0, 8, 8, nullptr, 0, 0, SRCCOPY)) << "a copy needs a source";
    EXPECT_TRUE(dest->bitBlt(0, 0, 2, 2, nullptr, 0, 0, BLACKNESS));
    EXPECT_EQ(dest->getPixel(1, 1), 0x000000u);

    // Monochrome source: white takes the destination's background colour, black its text colour.
    auto mono = createCompatibleDC();
    // Only pixel (0,0) is set to white. Pixel (1,0) keeps the bitmap's initial value, which the
    // test expects to map to the text colour.
    const HBITMAP bits = createBitmap(2, 1, 1);
    const HGDIOBJ old = mono->selectObject(bits);
    mono->setPixel(0, 0, 0xFFFFFF);
    dest->setBkColor(rgb(0, 255, 0));
    dest->setTextColor(rgb(255, 0, 0));
    dest->bitBlt(0, 0, 2, 1, mono.get(), 0, 0, SRCCOPY);
    EXPECT_EQ(dest->getPixel(0, 0), rgb(0, 255, 0));
    EXPECT_EQ(dest->getPixel(1, 0), rgb(255, 0, 0));
    mono->selectObject(old);
    deleteObject(bits);
}

// A negative LogFont height asks for a character height of 14, so the extent and metrics must be
// at least 14 pixels tall.
TEST(MemoryDC, TextAlignmentAndMeasurement) {
    auto dc = createImageDC(200, 40);
    LogFont lf;
    lf.height = -14;
    const HFONT font = createFontIndirect(lf);
    const HGDIOBJ old = dc->selectObject(font);
    const Size extent = dc->getTextExtent(std::string_view("Volume"));
    EXPECT_GT(extent.cx, 20);
    EXPECT_GE(extent.cy, 14);
    const TextMetrics tm = dc->getTextMetrics();
    // The line height must be the sum of the ascent and the descent.
    EXPECT_EQ(tm.height, tm.ascent + tm.descent);
    EXPECT_GE(tm.height, 14);

    dc->setBkMode(TRANSPARENT);
    // With TA_RIGHT the reference point x = 150 marks the right end of the string, and TRANSPARENT
    // leaves the paper white around the glyphs.
    dc->setTextAlign(TA_RIGHT | TA_TOP);
    dc->textOut(150, 5, std::string_view("Volume"));
    const QImage image = dc->image();
    // The bounds start outside the image so that the first inked pixel replaces both of them.
    int minX = 200, maxX = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Ink is any pixel other than opaque white.
            if (image.pixel(x, y) != 0xFFFFFFFF) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
            }
        }
    }
    EXPECT_LE(maxX, 150) << "right-aligned text ends at the reference point";
    // The ink may start at most one pixel left of 150 minus the measured width.
    EXPECT_GE(minX, 150 - extent.cx - 1);
    // Checks that the text really reaches close to 150 on its right side, not just anywhere to its
    // left.
    EXPECT_GT(maxX, 140);

    Rect calc{0, 0, 0, 0};
    // With DT_CALCRECT, two lines report a height of 2 * tm.height and set calc.bottom to that
    // height.
    EXPECT_EQ(dc->drawText(std::string_view("a\nb"), calc, DT_CALCRECT), 2 * tm.height);
    EXPECT_EQ(calc.bottom, 2 * tm.height);
    EXPECT_EQ(dc->textAlign(), TA_RIGHT | TA_TOP) << "drawText leaves the alignment as it was";
    dc->selectObject(old);
    deleteObject(font);
}

TEST(MemoryDC, ArabicTextIsDrawn) {
    auto dc = createImageDC(120, 30);
    // Right-to-left reading must still produce ink: textOut succeeds and fewer than all 120 * 30
    // pixels stay white.
    dc->setTextAlign(TA_RTLREADING);
    EXPECT_TRUE(dc->textOut(5, 5, std::string_view("\xD8\xA7\xD9\x84\xD8\xB3\xD8\xB9\xD8\xB1")));
    EXPECT_LT(countPixels(dc->image(), 0xFFFFFFFF), 120 * 30);
}

TEST(MemoryDC, SaveAndRestoreState) {
    auto dc = createImageDC(4, 4);
    const HPEN pen = createPen(PS_SOLID, 1, 0xFF);
    // The first saveDC returns level 1.
    const int level = dc->saveDC();
    EXPECT_EQ(level, 1);
    dc->selectObject(pen);
    dc->setTextColor(0x00FF00);
    // A pen deleted while selected stays valid until it is deselected.
    deleteObject(pen);
    EXPECT_TRUE(isValidObject(pen));
    // restoreDC(-1) brings back the last saved state: the stock black pen and text colour 0.
    // Deselecting the pen completes its deletion.
    EXPECT_TRUE(dc->restoreDC(-1));
    EXPECT_EQ(dc->currentObject(ObjectType::Pen), getStockObject(BLACK_PEN));
    EXPECT_EQ(dc->textColor(), 0u);
    EXPECT_FALSE(isValidObject(pen)) << "restoring deselects the pen, ending its deferred deletion";
    // No saved state remains, so a second restore fails.
    EXPECT_FALSE(dc->restoreDC(-1));
}

TEST(Bmp, FileBytes) {
    // A 2x2 RGB32 image with a distinct colour in each pixel lets the byte order and the row order
    // be checked.
    QImage image(2, 2, QImage::Format_RGB32);
    image.setPixel(0, 0, qRgb(1, 2, 3));
    image.setPixel(1, 0, qRgb(4, 5, 6));
    image.setPixel(0, 1, qRgb(7, 8, 9));
    image.setPixel(1, 1, qRgb(10, 11, 12));
    const QByteArray bmp = encodeBmp(image);
    // 14 + 40 header bytes, then two rows of 6 pixel bytes padded to 8, bottom row first (BGR).
    const unsigned char expected[] = {
        'B', 'M', 70, 0,  0,    0,    0, 0, 0,    0,    54, 0, 0, 0,                     // file header
        40,  0,   0,  0,  2,    0,    0, 0, 2,    0,    0,  0, 1, 0, 24, 0, 0, 0, 0, 0,  // info header
        16,  0,   0,  0,  0xC4, 0x0E, 0, 0, 0xC4, 0x0E, 0,  0, 0, 0, 0,  0, 0, 0, 0, 0,
        9,   8,   7,  12, 11,   10,   0, 0,  // bottom row
        3,   2,   1,  6,  5,    4,    0, 0,  // top row
    };
    // The size is asserted first so that a length mismatch stops the test before the byte-by-byte
    // comparison.
    ASSERT_EQ(bmp.size(), qsizetype(sizeof expected));
    EXPECT_EQ(bmp, QByteArray(reinterpret_cast<const char*>(expected), sizeof expected));
    // An empty image encodes to no bytes, and saving fails when the target folder cannot be
    // opened.
    EXPECT_TRUE(encodeBmp(QImage()).isEmpty());
    EXPECT_FALSE(saveBmp(image, "/nonexistent-folder/x.bmp"));
}

namespace {

// Collects the coordinates of exact opaque-black pixels in row-major order.
std::vector<QPoint> blackPixels(const QImage& image) {
    std::vector<QPoint> out;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) == qRgb(0, 0, 0))
                out.emplace_back(x, y);
        }
    }
    return out;
}

}  // namespace

// A line paints every pixel from its start up to, not including, its end: as many pixels as the
// longer side of the move.
TEST(MemoryDC, LinesLeaveOutTheirEndPoint) {
    struct Case {
        Point from, to;
    };
    // The cases cover horizontal, vertical and diagonal lines, both directions, shallow slopes,
    // and a zero-length line that paints nothing.
    const Case cases[] = {
        {{1, 2}, {10, 2}}, {{3, 1}, {3, 6}},  {{0, 0}, {5, 5}}, {{9, 7}, {2, 7}},
        {{2, 9}, {11, 4}}, {{11, 0}, {0, 3}}, {{4, 4}, {4, 4}},
    };
    for (const Case& c : cases) {
        auto dc = createImageDC(12, 10);
        dc->moveTo(c.from.x, c.from.y);
        ASSERT_TRUE(dc->lineTo(c.to.x, c.to.y));
        const auto painted = blackPixels(dc->image());
        // Expected pixel count is the longer axis. For example, (2,9) to (11,4) gives max(9, 5) =
        // 9 pixels.
        const int steps = std::max(std::abs(c.to.x - c.from.x), std::abs(c.to.y - c.from.y));
        SCOPED_TRACE(testing::Message()
                     << "(" << c.from.x << "," << c.from.y << ") to (" << c.to.x << "," << c.to.y << ")");
        EXPECT_EQ(int(painted.size()), steps);
        EXPECT_EQ(dc->getPixel(c.to.x, c.to.y), 0xFFFFFFu);
        if (steps > 0) {
            EXPECT_EQ(dc->getPixel(c.from.x, c.from.y), 0x000000u);
        }
        // lineTo moves the current position to the end point, even though that pixel is left
        // unpainted.
        EXPECT_EQ(dc->currentPosition(), c.to);
    }
}

// The joints of a closed XOR outline are painted once, so every pixel of the frame flips exactly
// once: white pen XOR white paper gives a black frame of 2 x (10 + 6) pixels, corners included.
TEST(MemoryDC, AnXorPolylinePaintsEveryJointOnce) {
    auto dc = createImageDC(16, 12);
    const HPEN pen = createPen(PS_SOLID, 1, 0xFFFFFF);
    const HGDIOBJ old = dc->selectObject(pen);
    dc->setROP2(R2_XORPEN);
    // Each of the four segments leaves out its end point, so the segments of 10, 6, 10 and 6
    // pixels tile the loop with no pixel painted twice.
    const std::array<Point, 5> frame{{{2, 2}, {12, 2}, {12, 8}, {2, 8}, {2, 2}}};
    ASSERT_TRUE(dc->polyline(frame));
    EXPECT_EQ(blackPixels(dc->image()).size(), 32u);
    for (const Point& corner : frame)
        EXPECT_EQ(dc->getPixel(corner.x, corner.y), 0x000000u) << corner.x << "," << corner.y;
    // (7,5) lies inside the frame and must stay white.
    EXPECT_EQ(dc->getPixel(7, 5), 0xFFFFFFu);
    dc->selectObject(old);
    deleteObject(pen);
}

TEST(MemoryDC, LinesStayInsideTheClipAndTheBitmap) {
    auto dc = createImageDC(20, 10);
    // The clip keeps columns 5..9, so the line crossing the whole bitmap at y = 4 paints exactly 5
    // pixels.
    dc->intersectClipRect(5, 0, 10, 10);
    dc->moveTo(-50, 4);
    dc->lineTo(100, 4);
    EXPECT_EQ(blackPixels(dc->image()).size(), 5u);
    EXPECT_EQ(dc->getPixel(5, 4), 0x000000u);
    EXPECT_EQ(dc->getPixel(9, 4), 0x000000u);
    dc->selectClipRgn(NULL_HANDLE);
    EXPECT_EQ(dc->getPixel(4, 4), 0xFFFFFFu);
    EXPECT_EQ(dc->getPixel(10, 4), 0xFFFFFFu);
    // Lines of the whole coordinate range end (only the steps over the bitmap are taken).
    dc->moveTo(INT32_MIN, 7);
    dc->lineTo(INT32_MAX, 7);
    dc->moveTo(INT32_MAX, INT32_MAX);
    dc->lineTo(INT32_MIN, INT32_MIN + 3);
    EXPECT_EQ(dc->getPixel(0, 7), 0x000000u);
    EXPECT_EQ(dc->getPixel(19, 7), 0x000000u);
}

// The dotted pen is black on a red background colour, and the background mode decides whether the
// gaps are painted.
TEST(MemoryDC, StyledCosmeticLinesFillTheirGapsOnlyWhenOpaque) {
    auto dc = createImageDC(30, 4);
    const HPEN pen = createPen(PS_DOT, 1, 0x000000);
    const HGDIOBJ old = dc->selectObject(pen);
    dc->setBkColor(rgb(255, 0, 0));
    dc->setBkMode(TRANSPARENT);
    dc->moveTo(0, 1);
    dc->lineTo(12, 1);
    // In TRANSPARENT mode, pixels 0..2 form a dot, 3..5 a gap left white, and 6 starts the next
    // dot.
    EXPECT_EQ(dc->getPixel(0, 1), 0x000000u);
    EXPECT_EQ(dc->getPixel(2, 1), 0x000000u);
    EXPECT_EQ(dc->getPixel(3, 1), 0xFFFFFFu) << "dots of 3 pixels, gaps of 3";
    EXPECT_EQ(dc->getPixel(6, 1), 0x000000u);
    dc->setBkMode(OPAQUE);
    dc->moveTo(0, 2);
    dc->lineTo(12, 2);
    // In OPAQUE mode the gap pixel takes the red background colour, while the end pixel 12 is
    // still left out.
    EXPECT_EQ(dc->getPixel(3, 2), rgb(255, 0, 0));
    EXPECT_EQ(dc->getPixel(12, 2), 0xFFFFFFu);
    dc->selectObject(old);
    deleteObject(pen);
}

// With the y axis turned upwards (MM_LOMETRIC) an arc still runs counter-clockwise as seen on the
// device: from the east ray to the logical south ray (below the centre on the device) it passes over
// the top and the left of the circle and leaves the lower right quarter empty. Taking the angles of
// the logical points as if y still grew downwards would draw that quarter alone.
TEST(MemoryDC, ArcsRunCounterClockwiseOnTheDeviceUnderAFlippedMapping) {
    auto dc = createImageDC(100, 100);
    dc->setMapMode(MM_LOMETRIC);
    dc->setViewportOrg(50, 50);
    // In MM_LOMETRIC, 100 logical units are about 38 device pixels (100 * 96 / 254), so logical y
    // = 100 lands at 50 - 38 = 12.
    ASSERT_EQ(dc->lpToDp({0, 100}), (Point{50, 12})) << "logical north is up on the device";
    // A box of plus or minus 106 units is about 40 device pixels around (50,50). The arc starts on
    // the east ray (200,0) and ends on the logical south ray (0,-200).
    ASSERT_TRUE(dc->arc(-106, 106, 106, -106, 200, 0, 0, -200));
    // The counts leave a two-pixel band around the centre lines out of every region.
    int upperHalf = 0, lowerRight = 0, lowerLeft = 0;
    for (const QPoint& p : blackPixels(dc->image())) {
        upperHalf += p.y() < 48;
        lowerRight += p.x() > 52 && p.y() > 52;
        lowerLeft += p.x() < 48 && p.y() > 52;
    }
    EXPECT_GT(upperHalf, 40);
    EXPECT_GT(lowerLeft, 20);
    EXPECT_EQ(lowerRight, 0);

    // The same rays in MM_TEXT: the device and logical senses agree.
    auto text = createImageDC(100, 100);
    // In MM_TEXT, the arc from east (90,50) to north (50,10) of the box 10..90 runs
    // counter-clockwise through the upper right quarter alone. The quarter test allows a
    // five-pixel margin around the centre lines.
    text->arc(10, 10, 90, 90, 90, 50, 50, 10);
    int quarter = 0, elsewhere = 0;
    for (const QPoint& p : blackPixels(text->image()))
        (p.x() > 45 && p.y() < 55 ? quarter : elsewhere) += 1;
    EXPECT_GT(quarter, 20);
    EXPECT_EQ(elsewhere, 0) << "the upper right quarter only";
}

TEST(MemoryDC, RoundRectangles) {
    auto dc = createImageDC(60, 50);
    const HGDIOBJ oldBrush = dc->selectObject(getStockObject(BLACK_BRUSH));
    // A 20x20 corner ellipse cuts pixel (10,10). Column 49 is filled, while column 50 and row 40,
    // the right and bottom edges, are not.
    ASSERT_TRUE(dc->roundRect(10, 10, 50, 40, 20, 20));
    EXPECT_EQ(dc->getPixel(10, 10), 0xFFFFFFu) << "the corner is cut";
    EXPECT_EQ(dc->getPixel(30, 10), 0x000000u);
    EXPECT_EQ(dc->getPixel(30, 25), 0x000000u);
    EXPECT_EQ(dc->getPixel(49, 25), 0x000000u);
    EXPECT_EQ(dc->getPixel(50, 25), 0xFFFFFFu) << "right and bottom edges are left out";
    EXPECT_EQ(dc->getPixel(30, 40), 0xFFFFFFu);
    // A corner larger than the box is limited to an ellipse.
    auto big = createImageDC(60, 50);
    big->selectObject(getStockObject(BLACK_BRUSH));
    // Corner sizes of 500 are limited to the box, making the shape an ellipse: the centre is
    // filled, and (12,12) near the corner lies outside the ellipse.
    ASSERT_TRUE(big->roundRect(10, 10, 50, 40, 500, 500));
    EXPECT_EQ(big->getPixel(30, 25), 0x000000u);
    EXPECT_EQ(big->getPixel(12, 12), 0xFFFFFFu);
    dc->selectObject(oldBrush);
}

TEST(MemoryDC, StretchBlockTransfers) {
    // Source: red green / blue black.
    auto source = createImageDC(2, 2);
    // Indexed [y][x]; 0 is black.
    const COLORREF colours[2][2] = {{rgb(255, 0, 0), rgb(0, 255, 0)}, {rgb(0, 0, 255), 0}};
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 2; ++x)
            source->setPixel(x, y, colours[y][x]);
    }
    struct Case {
        const char* name;
        int x, y, w, h, xs, ys, ws, hs;
        Point probe;
        COLORREF expected;
    };
    // Enlarged 2x, destination (2,1) reads source (1,0), which is green. A negative source width
    // starting at x = 2 reads column 1 for destination column 0. A destination at 3,3 with size
    // -4,-4 puts source (1,1) at destination (0,0).
    const Case cases[] = {
        {"enlarged", 0, 0, 4, 4, 0, 0, 2, 2, {1, 1}, rgb(255, 0, 0)},
        {"enlarged", 0, 0, 4, 4, 0, 0, 2, 2, {2, 1}, rgb(0, 255, 0)},
        {"enlarged", 0, 0, 4, 4, 0, 0, 2, 2, {3, 3}, 0},
        {"mirrored by the source", 0, 0, 4, 4, 2, 0, -2, 2, {0, 0}, rgb(0, 255, 0)},
        {"mirrored by the destination", 3, 3, -4, -4, 0, 0, 2, 2, {0, 0}, 0},
        {"one pixel", 5, 5, 1, 1, 1, 1, 1, 1, {5, 5}, 0},
    };
    for (const Case& c : cases) {
        auto dest = createImageDC(8, 8);
        ASSERT_TRUE(dest->stretchBlt(c.x, c.y, c.w, c.h, source.get(), c.xs, c.ys, c.ws, c.hs, SRCCOPY))
            << c.name;
        EXPECT_EQ(dest->getPixel(c.probe.x, c.probe.y), c.expected) << c.name;
    }
    // Shrinking takes the source pixel under each destination pixel's centre.
    auto large = createImageDC(4, 4);
    large->setPixel(1, 1, rgb(9, 9, 9));
    auto small = createImageDC(2, 2);
    // Each destination pixel's centre is 0.5 or 1.5, which doubles to source 1 or 3. So small
    // (0,0) takes the grey at large (1,1), and small (1,1) takes the white at (3,3).
    ASSERT_TRUE(small->stretchBlt(0, 0, 2, 2, large.get(), 0, 0, 4, 4, SRCCOPY));
    EXPECT_EQ(small->getPixel(0, 0), rgb(9, 9, 9));
    EXPECT_EQ(small->getPixel(1, 1), 0xFFFFFFu);

    auto dest = createImageDC(8, 8);
    // A zero width in the destination or the source makes the call fail, as does a null source for
    // SRCCOPY. BLACKNESS succeeds with neither source nor size.
    EXPECT_FALSE(dest->stretchBlt(0, 0, 0, 4, source.get(), 0, 0, 2, 2, SRCCOPY));
    EXPECT_FALSE(dest->stretchBlt(0, 0, 4, 4, source.get(), 0, 0, 0, 2, SRCCOPY));
    EXPECT_FALSE(dest->stretchBlt(0, 0, 4, 4, nullptr, 0, 0, 2, 2, SRCCOPY));
    EXPECT_TRUE(dest->stretchBlt(0, 0, 4, 4, nullptr, 0, 0, 0, 0, BLACKNESS));
    EXPECT_EQ(dest->getPixel(3, 3), 0u);
}

// Shapes drawn one after another with the same settings (a series' markers) set exactly the pixels
// that each shape sets when it is the only one drawn on its device: overlapping, cut by the bitmap's
// edges and by the clip, under a mapping that scales.
TEST(MemoryDC, RepeatedShapesSetThePixelsOfEachShapeDrawnAlone) {
    struct Run {
        const char* name;
        bool ellipse;
        int size;  // of the box, logical units
        LogPen pen;
        LogBrush brush;
        int clipRects;     // 0 none, 1 or 2 rectangles
        int scale;         // device pixels to a logical unit
        bool transparent;  // background mode (the painter outlines otherwise in the opaque one)
    };
    // These LogPen and LogBrush values feed createPen and createBrushIndirect for each run.
    const LogPen thin{PS_SOLID, 1, rgb(200, 0, 0)}, wide{PS_SOLID, 3, rgb(0, 0, 160)}, none{PS_NULL, 0, 0},
        dotted{PS_DOT, 1, rgb(0, 90, 0)};
    const LogBrush solid{BS_SOLID, rgb(250, 200, 0), 0}, hollow{BS_NULL, 0, 0},
        hatched{BS_HATCHED, rgb(90, 0, 90), HS_CROSS};
    const Run runs[] = {
        {"the chart's circles", true, 5, thin, solid, 1, 1, false},
        {"transparent background", true, 5, thin, solid, 1, 1, true},
        {"wide outlines", true, 9, wide, solid, 0, 1, false},
        {"discs", true, 6, none, solid, 0, 1, false},
        {"rings", true, 11, thin, hollow, 1, 1, true},
        {"squares", false, 7, thin, solid, 1, 1, false},
        {"scaled", true, 5, thin, solid, 1, 2, false},
        {"scaled far", false, 2, wide, solid, 0, 6, false},
        {"a clip of two rectangles", true, 5, thin, solid, 2, 1, false},
        {"dotted pen", true, 9, dotted, solid, 0, 1, false},
        {"hatched brush", false, 12, thin, hatched, 0, 1, true},
    };
    constexpr int kWidth = 120, kHeight = 80;
    constexpr QRgb kUnpainted = 0xFF030201;  // no pen or brush above uses it
    for (const Run& run : runs) {
        const HPEN pen = createPen(static_cast<int>(run.pen.style), run.pen.width, run.pen.color);
        const HBRUSH brush = createBrushIndirect(run.brush);
        // The same settings are applied to every device, so the one drawing all shapes and each
        // one-shape device are set up alike.
        const auto draw = [&](DeviceContext& dc, std::span<const Point> places) {
            dc.setBkMode(run.transparent ? TRANSPARENT : OPAQUE);
            dc.setMapMode(MM_ANISOTROPIC);
            dc.setViewportExt(run.scale, run.scale);
            // Both regions are created on every call. Only the runs with a clip select them, but
            // both are deleted here, since the context holds its own copy.
            const HRGN clip = createRectRgn(20, 10, 90, 60), second = createRectRgn(100, 0, 115, 80);
            if (run.clipRects == 2)
                combineRgn(clip, clip, second, RGN_OR);
            if (run.clipRects > 0)
                dc.selectClipRgn(clip);
            deleteObject(clip);
            deleteObject(second);
            dc.selectObject(pen);
            dc.selectObject(brush);
            for (const Point& at : places) {
                if (run.ellipse)
                    dc.ellipse(at.x, at.y, at.x + run.size, at.y + run.size);
                else
                    dc.rectangle(at.x, at.y, at.x + run.size, at.y + run.size);
            }
        };
        // x = (i*37) % 140 - 10 spans -10..129 over a 120-pixel width, and y = (i*23) % 94 - 7
        // spans -7..86 over 80 rows. Dividing by the scale keeps the device spread: at scale 1, i
        // = 3 gives (101,62).
        std::vector<Point> places;  // steps of 37 and 23 leave the bitmap on every side
        for (int i = 0; i < 60; ++i)
            places.push_back(
                {((i * 37) % (kWidth + 20) - 10) / run.scale, ((i * 23) % (kHeight + 14) - 7) / run.scale});
        auto drawn = createImageDC(kWidth, kHeight);
        draw(*drawn, places);
        // The expected image starts as a blank device's white paper.
        QImage expected = createImageDC(kWidth, kHeight)->image();
        for (const Point& at : places) {
            auto alone = createImageDC(kWidth, kHeight);  // a device of its own paints its one shape
            // Filling with the sentinel colour lets even white pixels painted by the shape be told
            // apart from untouched ones.
            const HBRUSH unpainted = createSolidBrush(fromQColor(QColor(kUnpainted)));
            alone->fillRect({0, 0, kWidth, kHeight}, unpainted);
            deleteObject(unpainted);
            draw(*alone, std::span(&at, 1));
            const QImage pixels = alone->image();
            // Every touched pixel is copied over the expected image. Later shapes overwrite
            // earlier ones, just as they do in the drawing with all shapes.
            for (int y = 0; y < kHeight; ++y)
                for (int x = 0; x < kWidth; ++x)
                    if (pixels.pixel(x, y) != kUnpainted)
                        expected.setPixel(x, y, pixels.pixel(x, y));
        }
        EXPECT_EQ(drawn->image(), expected) << run.name;
        // Guards against a run passing only because neither image received any drawing.
        EXPECT_NE(drawn->image(), createImageDC(kWidth, kHeight)->image()) << run.name << " drew nothing";
        // The context that still has the pen and brush selected is destroyed before those objects
        // are deleted.
        drawn.reset();
        deleteObject(pen);
        deleteObject(brush);
    }
}
