/*
 * Replays the same recorded pen path with each brush style and compares the canvas, channel by
 * channel, with a stored PNG. For each row of the style table, render builds a fresh canvas,
 * paints the background, runs a whole stroke through a StrokeRenderer and returns the pixels with
 * straight alpha. Those pixels then go either to writePng, which replaces the stored picture, or
 * to the comparison with what readPng loads. The pen path, the brush values and the random seed
 * are fixed, so a difference points to the drawing code or to the stored picture.
 */
#include <gtest/gtest.h>

#include <png.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "StampRenderer.h"
#include "StrokeRenderer.h"
#include "ilVQMemoryImg.h"

// One fixed stroke per brush style rendered into a 512 x 512 canvas and
// compared with the picture the program made of it when it was last looked
// at.  DEVURO_UPDATE_GOLDEN=1 writes the pictures anew (then look at them).
namespace {

constexpr int kSide = 512;
// The largest difference that still passes: a channel that is 3 off is accepted, one that is 4 off
// fails its style.
constexpr int kTolerance = 3; // per channel

qo::Reference<ilVQMemoryImg> flat(int channels)
{
    return qo::Reference<ilVQMemoryImg>(new ilVQMemoryImg(ilSize(kSide, kSide, 1, channels), ilUChar, ilInterleaved));
}

// Four opaque colour bands over the upper half, the lower half transparent:
// mixing brushes have paint to pick up, the rest show on both.
void paintBackground(ilVQMemoryImg* image)
{
    // Each word holds alpha, blue, green and red from the top byte down, so on a little-endian
    // machine the bytes lie as R, G, B, A. The first band, 0xff3060e0, is red 0xe0, green 0x60,
    // blue 0x30.
    const uint32_t bands[] = {0xff3060e0u, 0xff40c0f0u, 0xffe0e0e0u, 0xff208040u};
    uint32_t* p = reinterpret_cast<uint32_t*>(image->getData());
    // Each band is 128 pixels wide: x = 127 gives 508 / 512 = 0 and x = 128 gives 1. The lower
    // rows are not written, so they keep what the new image held.
    for (int y = 0; y < kSide / 2; ++y)
        for (int x = 0; x < kSide; ++x)
            p[y * kSide + x] = bands[x * 4 / kSide];
}

// The recorded pen: a wave across the canvas through both halves, pressure
// rising and falling, the pen tilting as it goes.
struct PenSample
{
    float x, y, pressure, tilt;
};

std::vector<PenSample> recordedStroke()
{
    std::vector<PenSample> pen;
    // 81 samples, so t reaches both 0 and 1. At i = 40 the pen is at about (255, 150) with full
    // pressure and tilt 1.3; at both ends the pressure is about 0.15.
    for (int i = 0; i <= 80; ++i) {
        const float t = float(i) / 80.0f;
        pen.push_back({40 + 430 * t, 256 + 150 * std::sin(t * 6.2831853f * 1.25f),
                       0.15f + 0.85f * std::sin(t * 3.14159265f), 1.0f + 0.6f * t});
    }
    return pen;
}

struct Style
{
    const char* name;
    int style;
    bool marker;
    // Lower end of the stroke opacity range. At 1 the range is empty and pressure leaves the
    // stroke opacity at 1; at 0.5 a pressure of 0.15 gives 0.575.
    float minStrokeOpacity;
    bool textured;
    PaintColor colour;
};

bool readPng(const std::string& path, std::vector<uint32_t>& pixels)
{
    png_image image;
    // libpng's simplified API needs the structure zeroed and its version set before the first
    // call.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return false;
    image.format = PNG_FORMAT_RGBA;
    if (image.width != kSide || image.height != kSide) {
        // A successful header read leaves libpng state allocated, and png_image_finish_read, which
        // would release it, is not reached on this path.
        png_image_free(&image);
        return false;
    }
    pixels.assign(size_t(kSide) * kSide, 0);
    return png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) != 0;
}

bool writePng(const std::string& path, const std::vector<uint32_t>& pixels)
{
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = kSide;
    image.height = kSide;
    image.format = PNG_FORMAT_RGBA;
    return png_image_write_to_file(&image, path.c_str(), 0, pixels.data(), 0, nullptr) != 0;
}

// Premultiplied pixels to straight RGBA, as a PNG holds them.
std::vector<uint32_t> straight(ilVQMemoryImg* image)
{
    std::vector<uint32_t> out(size_t(kSide) * kSide);
    const uint8_t* p = image->getData();
    for (size_t i = 0; i < out.size(); ++i) {
        const uint32_t a = p[4 * i + 3];
        uint32_t w = a << 24;
        // Divides by alpha with rounding: a stored 64 at alpha 128 gives (64 * 255 + 64) / 128 =
        // 128. The clamp stops a colour above its alpha from spilling into the next channel, and
        // alpha 0 gives 0 without a division.
        for (int c = 0; c < 3; ++c)
            w |= (a ? std::min<uint32_t>(255, (p[4 * i + c] * 255 + a / 2) / a) : 0) << (8 * c);
        out[i] = w;
    }
    return out;
}

std::vector<uint32_t> render(const Style& s)
{
    qo::Reference<ilVQMemoryImg> target = flat(4), low = flat(4);
    paintBackground(target.get());
    auto renderer = std::make_shared<npc::StrokeRenderer>(target, low);

    BrushParameters b;
    b.color = s.colour;
    b.profile.type = BrushProfile::eRegularSolid;
    b.minRadius = 3;
    b.maxRadius = 22;
    b.minOpacity = 0.4f;
    b.maxOpacity = 1;
    b.wetness = 0.7f;
    b.strength = 0.5f;
    b.blending = 0.5f;
    b.dilution = 0.3f;
    qo::Reference<ilVQMemoryImg> grain = flat(4);
    if (s.textured) {
        // A checker of two paints as the brush grain.
        uint32_t* g = reinterpret_cast<uint32_t*>(grain->getData());
        // Squares of 16 pixels: the one at the origin has an even sum and takes the second colour,
        // its right neighbour an odd sum and the first.
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x)
                g[y * kSide + x] = ((x / 16 + y / 16) & 1) ? 0xff2020c0u : 0xffc08020u;
        b.SetBrushTexture(qo::Reference<ImagePaintObj>(new ImagePaintObj(grain.get(), false)).get());
    }
    StrokeParameters p;
    p.stampBlendStyle = StrokeParameters::EStampBlendStyle(s.style);
    p.useMarkerBlend = s.marker;
    p.minStrokeOpacity = s.minStrokeOpacity;
    p.tiltFactor = 1.6f;
    renderer->setParameters(&p, &b);

    // Fixes the sequence of std::rand, so code that draws from it gets the same numbers for every
    // style and run.
    std::srand(19);
    renderer->begin(false);
    // Pressure sets radius, opacity and stroke opacity together: 0.15 gives radius 5.85 and
    // opacity 0.49, and 1 gives 22 and 1.
    for (const PenSample& pen : recordedStroke())
        renderer->addStrokePoint(pen.x, pen.y, b.minRadius + (b.maxRadius - b.minRadius) * pen.pressure,
                                 b.minOpacity + (b.maxOpacity - b.minOpacity) * pen.pressure, 30, pen.tilt, 1,
                                 s.minStrokeOpacity + (1 - s.minStrokeOpacity) * pen.pressure);
    renderer->end();
    return straight(target.get());
}

TEST(StrokeGolden, EveryBrushStyleMatchesItsPicture)
{
    const PaintColor ink(0.85f, 0.2f, 0.1f, 1.0f);
    // The name becomes part of the picture's file name, so renaming a row means renaming its PNG.
    const Style styles[] = {
        {"normal", StrokeParameters::eStampBlendNormal, false, 1, false, ink},
        {"solid-color-paint", StrokeParameters::eStampBlendNormal, false, 0.5f, false, ink},
        {"paint", StrokeParameters::eStampBlendNormal, false, 0.5f, true, ink},
        {"marker", StrokeParameters::eStampBlendMarker, true, 1, false, ink},
        {"smudge", StrokeParameters::eStampBlendSmudge, false, 1, false, ink},
        {"acrylic", StrokeParameters::eStampBlendAcrylic, false, 1, false, ink},
        {"marker-colorless", StrokeParameters::eStampBlendMarkerColorless, false, 1, false, ink},
        {"pastel", StrokeParameters::eStampBlendPastel, false, 1, false, ink},
        {"replace", StrokeParameters::eStampBlendReplace, false, 1, false, ink},
        {"eraser", StrokeParameters::eStampBlendEraser, false, 1, false, ink},
        {"glow", StrokeParameters::eStampBlendGlowBrush, false, 1, false, PaintColor(0.3f, 0.5f, 0.9f, 1.0f)},
    };
    // Presence alone counts: setting the variable to 0 or to nothing also turns updating on.
    const bool update = std::getenv("DEVURO_UPDATE_GOLDEN") != nullptr;
    for (const Style& s : styles) {
        const std::vector<uint32_t> got = render(s);
        const std::string path = std::string(STROKE_TEST_DATA) + "/stroke-" + s.name + ".png";
        if (update) {
            ASSERT_TRUE(writePng(path, got)) << path;
            continue;
        }
        std::vector<uint32_t> want;
        // A picture that is absent, unreadable or of another size ends the whole test, while a
        // mismatch below is noted and the next style still runs.
        ASSERT_TRUE(readPng(path, want)) << "no picture " << path;
        int worst = 0;
        size_t at = 0;
        // Keeps the largest channel difference and the first pixel that shows it. Index 1030 is
        // reported as 6,2.
        for (size_t i = 0; i < got.size(); ++i)
            for (int c = 0; c < 4; ++c) {
                const int d = std::abs(int((got[i] >> (8 * c)) & 0xFF) - int((want[i] >> (8 * c)) & 0xFF));
                if (d > worst)
                    worst = d, at = i;
            }
        EXPECT_LE(worst, kTolerance) << s.name << " at " << at % kSide << "," << at / kSide;
    }
}

} // namespace
