/*
 * Checks filling, copying and tiling of images pixel by pixel against a simple model computed in
 * the test. A typical test fills a target with a background value, draws into it, repeats the
 * expected effect on a model of the same size and compares the two. Sources are numbered so that a
 * wrong pixel shows which source position it was read from. Edge cases run on images laid over
 * guarded memory, which reveals writes outside the images and reads outside the source.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "ImageBlender.h"
#include "ilSize.h"
#include "ilTypes.h"
#include "ilVQMemoryImg.h"
#include "qoUIImageUtil.h"

namespace {

using qoUI::Color;
using qoUI::Image;
using qoUI::Rectangle;

// A pixel word as memory bytes R, G, B, A.
uint32_t rgba(uint8_t r, uint8_t g, uint8_t b, uint8_t a)
{
    // Going through bytes keeps the order in memory the same on any machine; shifting the values
    // into a word would depend on its byte order.
    const uint8_t bytes[4] = {r, g, b, a};
    uint32_t word;
    std::memcpy(&word, bytes, 4);
    return word;
}

const uint32_t kBackground = rgba(10, 20, 30, 255);
const uint32_t kRed = rgba(255, 0, 0, 255);

qo::Reference<Color> red()
{
    return Color::fromRGBA(255, 0, 0, 255);
}

// The expected pixels of a w x h image, element x + y w, row 0 the bottom.
struct Model
{
    int w, h;
    std::vector<uint32_t> px;

    Model(int width, int height, uint32_t fill) : w(width), h(height), px(size_t(width) * height, fill) {}
    void set(int x, int y, uint32_t v)
    {
        // Positions outside the image are dropped, so a test can describe a shape that hangs over
        // the edges and have the model clip it.
        if (x >= 0 && x < w && y >= 0 && y < h)
            px[size_t(y) * w + x] = v;
    }
    void fill(int x0, int y0, int nx, int ny, uint32_t v)
    {
        for (int y = y0; y < y0 + ny; ++y)
            for (int x = x0; x < x0 + nx; ++x)
                set(x, y, v);
    }
};

// Copies the pixels out as words, relying on four bytes per pixel and rows that follow one another
// without padding.
std::vector<uint32_t> pixelsOf(ilVQMemoryImg* image)
{
    std::vector<uint32_t> px(size_t(image->getWidth()) * image->getHeight());
    std::memcpy(px.data(), image->getData(), px.size() * 4);
    return px;
}

// Reports the first pixel that differs, by position.
void expectPixels(ilVQMemoryImg* image, const Model& model, const char* name)
{
    // The model must have the image's size, since its width is used to index both arrays. Stopping
    // at the first difference keeps one wrong shape from producing a failure for each of its
    // pixels.
    const std::vector<uint32_t> px = pixelsOf(image);
    for (int y = 0; y < model.h; ++y)
        for (int x = 0; x < model.w; ++x)
            if (px[size_t(y) * model.w + x] != model.px[size_t(y) * model.w + x]) {
                ADD_FAILURE() << name << ": pixel (" << x << ", " << y << ") is " << std::hex
                              << px[size_t(y) * model.w + x] << ", expected " << model.px[size_t(y) * model.w + x];
                return;
            }
}

qo::Reference<Image> filledImage(int w, int h, uint32_t value)
{
    qo::Reference<Image> image = qoUIImageUtil::create(w, h);
    uint32_t* data = reinterpret_cast<uint32_t*>(image->memImg()->getData());
    for (int i = 0; i < w * h; ++i)
        data[i] = value;
    return image;
}

// Source pixel (x, y) tells where it came from.
uint32_t sourceValue(int x, int y)
{
    // Red holds the column and green the row, each plus 100, so source pixel (2, 3) has the bytes
    // 102, 103, 7, 255. The blue of 7 keeps such a pixel distinct from the background, whose blue
    // is 30. The columns and rows must stay below 156 to fit a byte.
    return rgba(uint8_t(100 + x), uint8_t(100 + y), 7, 255);
}

qo::Reference<Image> numberedImage(int w, int h)
{
    qo::Reference<Image> image = qoUIImageUtil::create(w, h);
    uint32_t* data = reinterpret_cast<uint32_t*>(image->memImg()->getData());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            data[y * w + x] = sourceValue(x, y);
    return image;
}

TEST(ImageUtil, CreateBlankOrOverCallerPixels)
{
    qo::Reference<Image> blank = qoUIImageUtil::create(3, 2);
    ASSERT_TRUE(blank);
    EXPECT_EQ(blank->width(), 3);
    EXPECT_EQ(blank->height(), 2);
    EXPECT_EQ(blank->scaleFactor(), 1.0f);
    expectPixels(blank->memImg(), Model(3, 2, 0), "new image is blank");

    uint32_t pixels[6] = {1, 2, 3, 4, 5, 6};
    qo::Reference<Image> over = qoUIImageUtil::create(3, 2, pixels);
    // The image works directly on the caller's array and makes no copy, so the array must outlive
    // the image.
    EXPECT_EQ(reinterpret_cast<uint32_t*>(over->memImg()->getData()), pixels);
    // A negative size yields a null reference, while a size of zero, used further down, does not.
    EXPECT_FALSE(qoUIImageUtil::create(-1, 4));

    // An image without pixel memory reports zero size instead of failing.
    const Image empty(nullptr, 2.0f);
    EXPECT_EQ(empty.width(), 0);
    EXPECT_EQ(empty.height(), 0);
}

TEST(ImageUtil, ColourFillRoundsItsRectangle)
{
    const struct
    {
        const char* name;
        Rectangle rect;
        // The whole pixels the rectangle should cover. Origin and size are rounded separately,
        // with halves going up: a width of 2.5 becomes 3 and a height of 0.5 becomes 1. Negative
        // origins need a floor after adding a half: -2.7 gives -2.2 and then -3, where cutting off
        // the fraction would give -2.
        int x, y, w, h;
    } cases[] = {
        {"(0.4, 0.6, 9.5, 9.4) is 10 x 9 at (0, 1)", {0.4, 0.6, 9.5, 9.4}, 0, 1, 10, 9},
        {"halves round up", {1.5, 2.5, 2.5, 0.5}, 2, 3, 3, 1},
        {"left of and below the image, as anywhere", {-2.7, -1.2, 4, 3.4}, -3, -1, 4, 3},
    };
    qo::Reference<Color> red = Color::fromRGBA(255, 0, 0, 255);
    for (const auto& c : cases) {
        qo::Reference<Image> image = filledImage(12, 12, kBackground);
        EXPECT_TRUE(qoUIImageUtil::fillColor(image.get(), red.get(), c.rect, false)) << c.name;
        Model model(12, 12, kBackground);
        model.fill(c.x, c.y, c.w, c.h, kRed);
        expectPixels(image->memImg(), model, c.name);
    }

    qo::Reference<Image> image = filledImage(2, 2, kBackground);
    EXPECT_TRUE(qoUIImageUtil::fillColor(image.get(), red.get(), true));
    // The fourth and last pixel of the 2 x 2 image, which shows that the form without a rectangle
    // reaches the end. Reading single bytes checks the channel order without the help of rgba().
    const uint8_t* bytes = image->memImg()->getData() + 4 * 3;
    EXPECT_EQ(bytes[0], 255);
    EXPECT_EQ(bytes[1], 0);
    EXPECT_EQ(bytes[2], 0);
    EXPECT_EQ(bytes[3], 255);
}

// Components of any other kind of array are 0 to 1.
class UnitValues : public qoUI::IValueArray
{
public:
    // Holds components from 0 to 1, so that a fill has to ask for them scaled, unlike the integer
    // colours that already run to 255.
    UnitValues(double r, double g, double b, double a) : m_v{r, g, b, a} {}
    void toDoubles(double* out, double scale) const override
    {
        for (int i = 0; i < 4; ++i)
            out[i] = m_v[i] * scale;
    }
    void toInts(int* out, double scale) const override
    {
        // Adding a half rounds to the nearest integer for values that are not negative: 0.5 scaled
        // by 255 is 127.5, which becomes 128, the green expected in the table below.
        for (int i = 0; i < 4; ++i)
            out[i] = int(m_v[i] * scale + 0.5);
    }
    void setDoubleAt(int i, double v) override { m_v[i] = v; }
    void setIntAt(int i, int v) override { m_v[i] = v; }
    std::unique_ptr<qoUI::IValueArray> clone() const override
    {
        return std::make_unique<UnitValues>(m_v[0], m_v[1], m_v[2], m_v[3]);
    }

private:
    double m_v[4];
};

TEST(ImageUtil, ColourKinds)
{
    const struct
    {
        const char* name;
        qo::Reference<Color> color;
        uint32_t expected;
    } cases[] = {
        {"ints 0 to 255", Color::fromRGBA(255, 0, 0, 255), kRed},
        {"unit values are scaled by 255", new Color(std::make_unique<UnitValues>(1.0, 0.5, 0, 1.0)),
         rgba(255, 128, 0, 255)},
        {"a clone of an int colour fills alike",
         new Color(Color::fromRGBA(40, 50, 60, 200)->values().clone()), rgba(40, 50, 60, 200)},
        {"out of range is held to a byte", Color::fromRGBA(300, -1, 0, 255), rgba(255, 0, 0, 255)},
    };
    for (const auto& c : cases) {
        qo::Reference<Image> image = filledImage(3, 3, kBackground);
        // The last argument asks for a copy instead of a blend, so an alpha of 200 must arrive in
        // the target unchanged. Only the middle pixel is filled, and its eight neighbours show
        // that nothing spills over.
        EXPECT_TRUE(qoUIImageUtil::fillColor(image.get(), c.color.get(), Rectangle(1, 1, 1, 1), true)) << c.name;
        Model model(3, 3, kBackground);
        model.set(1, 1, c.expected);
        expectPixels(image->memImg(), model, c.name);
    }
    qo::Reference<Image> image = filledImage(3, 3, kBackground);
    // A missing colour or target makes the fill report failure, and the image must be left as it
    // was.
    EXPECT_FALSE(qoUIImageUtil::fillColor(image.get(), nullptr, true)) << "no colour";
    EXPECT_FALSE(qoUIImageUtil::fillColor(nullptr, Color::fromRGBA(1, 1, 1, 1).get(), true)) << "no image";
    expectPixels(image->memImg(), Model(3, 3, kBackground), "untouched");
}

// Tiling: every tile reads from the same source offset, partial tiles are cut
// at the right and top, and nothing is read outside the source.
TEST(ImageUtil, Tiling)
{
    const int kSource = 4;
    const struct
    {
        const char* name;
        Rectangle rect;
        int srcX, srcY;
    } cases[] = {
        {"10 x 6 makes columns 4, 4, 2 and rows 4, 2", {1, 1, 10, 6}, 0, 0},
        {"from a source offset", {0, 0, 9, 9}, 1, 2},
        {"rounded rectangle", {0.6, 0.4, 5.4, 5.6}, 0, 0},
        {"width 0 draws nothing", {1, 1, 0, 6}, 0, 0},
        {"height 0 draws nothing", {1, 1, 6, 0}, 0, 0},
        {"negative size draws nothing", {5, 5, -4, 3}, 0, 0},
    };
    qo::Reference<Image> source = numberedImage(kSource, kSource);
    for (const auto& c : cases) {
        qo::Reference<Image> target = filledImage(12, 10, kBackground);
        EXPECT_TRUE(qoUIImageUtil::fillImage(target.get(), source.get(), c.rect, c.srcX, c.srcY, true)) << c.name;

        Model model(12, 10, kBackground);
        // Adding a half and cutting is enough here because the origins are not negative. A width
        // of -4 gives -3, so the loops below do not run and the model stays background.
        const int x0 = int(c.rect.x() + 0.5), y0 = int(c.rect.y() + 0.5);
        const int w = int(c.rect.width() + 0.5), h = int(c.rect.height() + 0.5);
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x) {
                // Tiles repeat every 4 pixels even when reading starts at an offset. From offset
                // (1, 2) the columns read are 1, 2, 3 and then 4, which is outside the source, so
                // every fourth column keeps the background; likewise two rows in each four are
                // skipped.
                const int sx = c.srcX + (x - x0) % kSource, sy = c.srcY + (y - y0) % kSource;
                if (sx < kSource && sy < kSource)
                    model.set(x, y, sourceValue(sx, sy));
            }
        expectPixels(target->memImg(), model, c.name);
    }
}

TEST(ImageUtil, CopiesInOverAndCopyMode)
{
    // Zero words are fully transparent, so blending them changes nothing while copying them erases
    // the target. That makes the two modes easy to tell apart.
    qo::Reference<Image> clear = filledImage(2, 2, 0);
    qo::Reference<Image> target = filledImage(4, 4, kBackground);
    EXPECT_TRUE(qoUIImageUtil::drawImage(target.get(), clear.get(), 1, 1));
    expectPixels(target->memImg(), Model(4, 4, kBackground), "transparent over leaves the target");

    EXPECT_TRUE(qoUIImageUtil::fillImage(target.get(), clear.get(), Rectangle(0, 0, 4, 4), 0, 0, false));
    expectPixels(target->memImg(), Model(4, 4, kBackground), "transparent tiles over leave the target");

    // Only columns 1 and 2 are covered, so the outer columns also show that a copy stays within
    // its rectangle.
    EXPECT_TRUE(qoUIImageUtil::fillImage(target.get(), clear.get(), Rectangle(1, 0, 2, 4), 0, 0, true));
    Model cleared(4, 4, kBackground);
    cleared.fill(1, 0, 2, 4, 0);
    expectPixels(target->memImg(), cleared, "transparent copies clear the target");
}

TEST(ImageUtil, DrawsPartOfASource)
{
    qo::Reference<Image> source = numberedImage(4, 4);
    qo::Reference<Image> target = filledImage(8, 8, kBackground);
    qo::Reference<ImageBlender> blender(new ImageBlender(target->memImg()));
    // A part's rectangle is cut to whole pixels, not rounded: (1.9, 2, 2, 2.7) becomes (1, 2, 2,
    // 2). The position given is where the source's own origin would land, so the part's first
    // pixel (1, 2) goes to (4, 3).
    EXPECT_TRUE(qoUIImageUtil::drawImage(blender.get(), source->memImg(), 3, 1, Rectangle(1.9, 2, 2, 2.7)));
    Model model(8, 8, kBackground);
    for (int y = 2; y < 4; ++y)
        for (int x = 1; x < 3; ++x)
            model.set(3 + x, 1 + y, sourceValue(x, y));
    expectPixels(target->memImg(), model, "part (1, 2, 2, 2) at (3 + 1, 1 + 2)");

    // A part tiled over an area: each tile is the part, from its corner.
    qo::Reference<Image> tiled = filledImage(7, 8, kBackground);
    // The part is 2 wide and 3 high and the area 5 by 7, giving columns of 2, 2, 1 and rows of 3,
    // 3, 1. Tiling starts at the area's corner, so target column 1 reads source column 1, and so
    // does column 3.
    EXPECT_TRUE(qoUIImageUtil::fillImage(tiled->memImg(), source->memImg(), Rectangle(1, 0, 5, 7),
                                         Rectangle(1, 1, 2, 3), true));
    Model tiles(7, 8, kBackground);
    for (int y = 0; y < 7; ++y)
        for (int x = 1; x < 6; ++x)
            tiles.set(x, y, sourceValue(1 + (x - 1) % 2, 1 + y % 3));
    expectPixels(tiled->memImg(), tiles, "part (1, 1, 2, 3) tiled over (1, 0, 5, 7)");
}

// Images over caller memory with guard words before and after: nothing that
// reaches past an image's edges writes outside it or reads outside its source.
class GuardedImage
{
public:
    // Differs from the background, the fill colour and the numbered source pixels, so finding it
    // inside a target means it was read from beyond a source.
    static constexpr uint32_t kGuard = 0xdeadbeef;
    static constexpr int kGuardWords = 64;

    // The sizes used to build the words are the parameters, not the members of the same name,
    // which are declared after the words and not yet set at that point. The whole block starts as
    // guard words and the pixels are then written over its middle.
    GuardedImage(int w, int h, const std::function<uint32_t(int, int)>& value)
        : m_words(size_t(w) * h + 2 * kGuardWords, kGuard), w(w), h(h)
    {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                pixels()[y * w + x] = value(x, y);
        // The image points into the vector, so the vector must not be resized. Being declared
        // after it, the image is released before the memory goes away.
        image = qoUIImageUtil::create(w, h, pixels());
    }

    uint32_t* pixels() { return m_words.data() + kGuardWords; }
    bool guardsIntact() const
    {
        // Walks in from both ends at once, comparing the leading and trailing 64 words.
        for (int i = 0; i < kGuardWords; ++i)
            if (m_words[i] != kGuard || m_words[m_words.size() - 1 - i] != kGuard)
                return false;
        return true;
    }
    bool holdsGuardValue()
    {
        for (int i = 0; i < w * h; ++i)
            if (pixels()[i] == kGuard)
                return true;
        return false;
    }

private:
    std::vector<uint32_t> m_words;

public:
    const int w, h;
    qo::Reference<Image> image;
};

TEST(ImageUtil, NothingReachesPastTheImages)
{
    using Draw = std::function<void(Image* target, Image* source)>;
    // Each case draws from an 8 x 8 numbered source into a 6 x 5 target. The fill at 1e12 lies
    // beyond the range of a 32-bit integer, so its coordinates have to be limited before they are
    // used as pixel positions, and it must leave the target as it was.
    const struct
    {
        const char* name;
        Draw draw;
        // The pixels the target's own area gets, where it is simple to say.
        std::function<void(Model&)> expected;
    } cases[] = {
        {"fill past every edge",
         [](Image* t, Image*) { qoUIImageUtil::fillColor(t, red().get(), Rectangle(-3, -3, 20, 20), true); },
         [](Model& m) { m.fill(0, 0, m.w, m.h, kRed); }},
        {"fill far beyond the image",
         [](Image* t, Image*) { qoUIImageUtil::fillColor(t, red().get(), Rectangle(1e12, -1e12, 1e13, 5), true); },
         [](Model&) {}},
        {"copy hanging off the lower left",
         [](Image* t, Image* s) { qoUIImageUtil::drawImage(t, s, -2, -3); },
         [](Model& m) {
             // With the source at (-2, -3), target pixel (0, 0) shows source pixel (2, 3). What is
             // left of the source is exactly 6 x 5, so the target is fully covered.
             for (int y = 0; y < 5; ++y)
                 for (int x = 0; x < 6; ++x)
                     m.set(x, y, sourceValue(x + 2, y + 3));
         }},
        {"copy hanging off the upper right",
         [](Image* t, Image* s) { qoUIImageUtil::drawImage(t, s, 4, 3); },
         [](Model& m) {
             // Only the source's lowest 2 x 2 pixels fit between (4, 3) and the target's upper
             // right corner.
             for (int y = 3; y < 5; ++y)
                 for (int x = 4; x < 6; ++x)
                     m.set(x, y, sourceValue(x - 4, y - 3));
         }},
        {"part beyond its source",
         [](Image* t, Image* s) {
             qo::Reference<ImageBlender> b(new ImageBlender(t->memImg()));
             b->SetBlendFunc(ImageBlender::kCopy);
             // The part asks for 10 x 10 pixels from (6, 6), but only rows and columns 6 and 7
             // exist. Drawn at (-6, -6), these four pixels land at the target's origin.
             qoUIImageUtil::drawImage(b.get(), s->memImg(), -6, -6, Rectangle(6, 6, 10, 10));
         },
         [](Model& m) {
             for (int y = 0; y < 2; ++y)
                 for (int x = 0; x < 2; ++x)
                     m.set(x, y, sourceValue(6 + x, 6 + y));
         }},
        {"tiles past every edge",
         [](Image* t, Image* s) { qoUIImageUtil::fillImage(t, s, Rectangle(-5, -5, 20, 20), 0, 0, true); },
         [](Model& m) {
             for (int y = 0; y < m.h; ++y)
                 for (int x = 0; x < m.w; ++x)
                     m.set(x, y, sourceValue((x + 5) % 8, (y + 5) % 8));
         }},
        {"tiles from an offset outside the source",
         [](Image* t, Image* s) { qoUIImageUtil::fillImage(t, s, Rectangle(0, 0, 6, 5), -3, 1, true); },
         [](Model& m) {
             // Target column x reads source column x - 3, so the first three columns fall outside
             // the source and keep the background. The tile is 8 wide, so the 6 columns see no
             // second tile.
             for (int y = 0; y < 5; ++y)
                 for (int x = 3; x < 6; ++x)
                     m.set(x, y, sourceValue(x - 3, y + 1));
         }},
        {"tiles from an offset above the source",
         [](Image* t, Image* s) { qoUIImageUtil::fillImage(t, s, Rectangle(0, 0, 6, 5), 0, 9, true); },
         [](Model&) {}},
        {"a part tiled past every edge",
         [](Image* t, Image* s) {
             qoUIImageUtil::fillImage(t->memImg(), s->memImg(), Rectangle(-2, -2, 11, 11), Rectangle(5, 5, 6, 6), true);
         },
         [](Model& m) {
             // The part's pixels beyond the source stay blank in every tile.
             for (int y = 0; y < m.h; ++y)
                 for (int x = 0; x < m.w; ++x) {
                     // The part covers source columns 5 to 10, of which 5, 6 and 7 exist. Starting
                     // at -2, target column 0 is the part's third column and reads source column
                     // 7, columns 1 to 3 are blank, and column 4 starts the next tile at source
                     // column 5. Blank pixels are copied as zero here, whereas tiling a whole
                     // image from an offset leaves the target alone.
                     const int px = (x + 2) % 6, py = (y + 2) % 6;
                     m.set(x, y, px < 3 && py < 3 ? sourceValue(5 + px, 5 + py) : 0);
                 }
         }},
    };
    for (const auto& c : cases) {
        // New images for each case keep one drawing from hiding the damage of another.
        GuardedImage target(6, 5, [](int, int) { return kBackground; });
        GuardedImage source(8, 8, sourceValue);
        c.draw(target.image.get(), source.image.get());
        EXPECT_TRUE(target.guardsIntact()) << c.name << ": wrote outside the target";
        EXPECT_TRUE(source.guardsIntact()) << c.name << ": wrote outside the source";
        EXPECT_FALSE(target.holdsGuardValue()) << c.name << ": read outside the source";
        Model model(6, 5, kBackground);
        c.expected(model);
        expectPixels(target.image->memImg(), model, c.name);
    }
}

TEST(ImageUtil, EmptySourcesDrawNothing)
{
    qo::Reference<Image> empty = qoUIImageUtil::create(0, 0);
    qo::Reference<Image> noPixels(new Image(nullptr, 1.0f));
    qo::Reference<Image> flat = qoUIImageUtil::create(5, 0);
    // Four ways of having nothing to draw: zero size, no pixel memory, a width without height, and
    // no image at all. Drawing from them counts as success and leaves the target alone.
    for (Image* source : {empty.get(), noPixels.get(), flat.get(), static_cast<Image*>(nullptr)}) {
        qo::Reference<Image> target = filledImage(4, 4, kBackground);
        EXPECT_TRUE(qoUIImageUtil::drawImage(target.get(), source, 0, 0));
        EXPECT_TRUE(qoUIImageUtil::fillImage(target.get(), source, Rectangle(0, 0, 4, 4), 0, 0, true));
        // A null source has to be tested before its pixel memory is asked for; the form taking raw
        // images must then accept null as well.
        ilVQMemoryImg* m = source ? source->memImg() : nullptr;
        EXPECT_TRUE(qoUIImageUtil::fillImage(target->memImg(), m, Rectangle(0, 0, 4, 4), Rectangle(0, 0, 2, 2), true));
        expectPixels(target->memImg(), Model(4, 4, kBackground), "empty source");
    }
    // Unlike an empty source, a target without pixel memory is reported as a failure.
    EXPECT_FALSE(qoUIImageUtil::drawImage(noPixels.get(), empty.get(), 0, 0)) << "nothing to draw into";
}

} // namespace
