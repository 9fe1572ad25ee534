/*
 * Tests the RGB, HSV, HSL and luminance conversions with random colours, greys, odd hues and
 * packed pixels. For the random colours a Python script is written to a temporary file and run
 * through a pipe, and the numbers it prints become the expected values. The converters use 0 to
 * 255 for channels, value and lightness, degrees for hue and 0 to 1 for saturation, so results are
 * divided down before they are compared. The grey test depends on call order, as a grey takes its
 * hue from the conversion before it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "ColorConversions.h"
#include "ilColorAdjustImg.h"

namespace {

// The conversions are checked against Python's colorsys, run at test time.
std::string findOnPath(const char* program)
{
    const char* path = std::getenv("PATH");
    std::stringstream folders(path ? path : "");
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        // By POSIX convention an empty PATH entry means the current directory, so /usr/bin::/bin
        // tries ./python3 second.
        const std::string candidate = (folder.empty() ? std::string(".") : folder) + "/" + program;
        if (access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return std::string();
}

// One random colour (channels 0 .. 255, not whole numbers) and what colorsys
// makes of it, all in units of 1.
struct OracleColour {
    double r, g, b;
    double h, s, v;    // rgb_to_hsv
    double hh, l, ss;  // rgb_to_hls
};

// The fixed seed gives the same colours on every run, and every tenth colour is made of whole
// numbers. repr prints enough digits for fscanf to read back the same double. The print order must
// match the fields of OracleColour.
const char kOracleScript[] =
    "import colorsys, random\n"
    "random.seed(22)\n"
    "for k in range(10000):\n"
    "    c = [random.uniform(0, 255) for _ in range(3)]\n"
    "    if k % 10 == 0: c = [float(random.randint(0, 255)) for _ in range(3)]\n"
    "    h, s, v = colorsys.rgb_to_hsv(*[x / 255 for x in c])\n"
    "    hh, l, ss = colorsys.rgb_to_hls(*[x / 255 for x in c])\n"
    "    print(*[repr(x) for x in c + [h, s, v, hh, l, ss]])\n";

// Failures are recorded with ADD_FAILURE because the fatal assertions of gtest need a void
// function. The caller then gets an empty list and its loop does nothing, but the test still
// fails.
std::vector<OracleColour> oracleColours()
{
    const std::string python = findOnPath("python3");
    if (python.empty()) {
        ADD_FAILURE() << "python3 is not on PATH: the colour oracle (colorsys) cannot run";
        return {};
    }
    // mkstemp writes the final name over the X characters, so this must be a writable array.
    char scriptPath[] = "/tmp/colour-oracle-XXXXXX";
    const int fd = mkstemp(scriptPath);
    // sizeof counts the closing NUL, which must not land in the script.
    if (fd < 0 || write(fd, kOracleScript, sizeof kOracleScript - 1) != ssize_t(sizeof kOracleScript - 1)) {
        ADD_FAILURE() << "cannot write the oracle script";
        return {};
    }
    close(fd);
    const std::string command = "'" + python + "' '" + scriptPath + "'";
    std::vector<OracleColour> colours;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        OracleColour c;
        while (std::fscanf(pipe, "%lf %lf %lf %lf %lf %lf %lf %lf %lf", &c.r, &c.g, &c.b, &c.h, &c.s, &c.v, &c.hh,
                           &c.l, &c.ss) == 9)
            colours.push_back(c);
        EXPECT_EQ(pclose(pipe), 0) << command;
    }
    unlink(scriptPath);
    EXPECT_EQ(colours.size(), 10000u) << "the oracle gave too few colours";
    return colours;
}

// Hues compared on the circle, in turns.
double hueDistance(double a, double b)
{
    // 0.999 and 0.001 differ by 0.998 one way round and by 0.002 the other, and the shorter way
    // counts. Both hues must lie in 0 to 1.
    const double d = std::fabs(a - b);
    return std::min(d, 1 - d);
}

TEST(ColorConversion, HSVAndHSLAgreeWithPythonsColorsys)
{
    const std::vector<OracleColour> colours = oracleColours();
    for (const OracleColour& c : colours) {
        SCOPED_TRACE(std::to_string(c.r) + " " + std::to_string(c.g) + " " + std::to_string(c.b));
        const RGB rgb{float(c.r), float(c.g), float(c.b)};
        HSV hsv;
        RGBtoHSV(&rgb, &hsv);
        EXPECT_NEAR(hsv.saturation, c.s, 1e-3);
        EXPECT_NEAR(hsv.value / 255, c.v, 1e-3);
        // A grey's hue is the last one seen, which colorsys does not know.
        if (c.s > 0) {
            EXPECT_LT(hueDistance(hsv.hue / 360, c.h), 1e-3) << hsv.hue;
        }

        float h, s, l;
        ilColorAdjustImg::getHSLFromRGB(rgb.red, rgb.green, rgb.blue, h, s, l);
        EXPECT_NEAR(s, c.ss, 1e-3);
        EXPECT_NEAR(l / 255, c.l, 1e-3);
        if (c.ss > 0) {
            EXPECT_LT(hueDistance(h / 360, c.hh), 1e-3) << h;
        }

        // And back again.
        RGB back;
        HSVtoRGB(&hsv, &back);
        EXPECT_NEAR(back.red, rgb.red, 0.01);
        EXPECT_NEAR(back.green, rgb.green, 0.01);
        EXPECT_NEAR(back.blue, rgb.blue, 0.01);
        float r, g, b;
        ilColorAdjustImg::getRGBFromHSL(h, s, l, r, g, b);
        EXPECT_NEAR(r, rgb.red, 0.01);
        EXPECT_NEAR(g, rgb.green, 0.01);
        EXPECT_NEAR(b, rgb.blue, 0.01);
        // One bad colour is enough; without this a broken conversion could report thousands of
        // them.
        if (HasFailure())
            return;
    }
}

// The converters remember a hue between calls, since a grey has none of its own. Each case
// converts a pure colour and then a grey, and swapping the two calls would break the expectation.
TEST(ColorConversion, AGreyTakesTheLastHueOfItsFamily)
{
    struct Case {
        const char* name;
        RGB before;
        float hue;
    };
    const Case cases[] = {
        {"grey after red", {255, 0, 0}, 0},
        {"grey after green", {0, 255, 0}, 120},
        {"grey after blue", {0, 0, 255}, 240},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        float h, s, l;
        ilColorAdjustImg::getHSLFromRGB(c.before.red, c.before.green, c.before.blue, h, s, l);
        EXPECT_FLOAT_EQ(h, c.hue);
        ilColorAdjustImg::getHSLFromRGB(128, 128, 128, h, s, l);
        EXPECT_FLOAT_EQ(h, c.hue);
        EXPECT_EQ(s, 0);
        EXPECT_FLOAT_EQ(l, 128);

        HSV hsv;
        RGBtoHSV(&c.before, &hsv);
        const RGB grey{90, 90, 90};
        RGBtoHSV(&grey, &hsv);
        EXPECT_FLOAT_EQ(hsv.hue, c.hue);
        EXPECT_EQ(hsv.saturation, 0);
    }
    // Pure red in HSL: hue 0, saturation 1, lightness 127.5.
    float h, s, l;
    ilColorAdjustImg::getHSLFromRGB(255, 0, 0, h, s, l);
    EXPECT_FLOAT_EQ(s, 1);
    EXPECT_FLOAT_EQ(l, 127.5f);
}

TEST(ColorConversion, OutOfRangeHuesStillGiveAColour)
{
    // -1 lies outside the tolerance around 0, so a channel left unwritten fails.
    float r = -1, g = -1, b = -1;
    ilColorAdjustImg::getRGBFromHSL(-120, 1, 127.5f, r, g, b); // the same as 240: blue
    EXPECT_NEAR(r, 0, 1e-3);
    EXPECT_NEAR(g, 0, 1e-3);
    EXPECT_NEAR(b, 255, 1e-3);
    ilColorAdjustImg::getRGBFromHSL(480, 1, 127.5f, r, g, b); // 120: green
    EXPECT_NEAR(g, 255, 1e-3);

    HSV hsv{361, 1, 200};
    RGB rgb{1, 2, 3};
    HSVtoRGB(&hsv, &rgb);
    EXPECT_EQ(rgb.red, 1); // beyond the circle: left as it was
    // 360 itself is accepted and wrapped to 0, and the saturation of 2 is cut to 1. Both changes
    // are written back into the caller's struct.
    hsv = {360, 2, 200};
    HSVtoRGB(&hsv, &rgb);
    EXPECT_EQ(hsv.hue, 0);
    EXPECT_EQ(hsv.saturation, 1);
    EXPECT_FLOAT_EQ(rgb.red, 200);
}

TEST(ColorConversion, LuminanceOfPackedPixels)
{
    struct Case {
        const char* name;
        // Red sits in the lowest byte and alpha in the highest. Alpha counts too: white gives 255
        // with it and 253 without.
        unsigned pixel;
        unsigned char luminance;
    };
    const Case cases[] = {
        {"opaque white", 0xffffffffu, 255},
        {"white without alpha", 0x00ffffffu, 253},
        {"red", 0xff0000ffu, 76},
        {"green", 0xff00ff00u, 150},
        {"blue", 0xffff0000u, 27},
        {"black", 0xff000000u, 0},
    };
    // Seven pixels: four at a time and then the rest.
    std::vector<unsigned> pixels;
    for (const Case& c : cases)
        pixels.push_back(c.pixel);
    pixels.push_back(0xffffffffu);
    // No case expects 7, so an output byte that is never written shows up.
    std::vector<unsigned char> out(pixels.size(), 7);
    ConvertRGBAtoLuminance(pixels.data(), out.data(), int(pixels.size()));
    for (size_t k = 0; k < std::size(cases); ++k)
        EXPECT_EQ(out[k], cases[k].luminance) << cases[k].name;
    EXPECT_EQ(out.back(), 255);
}

} // namespace
