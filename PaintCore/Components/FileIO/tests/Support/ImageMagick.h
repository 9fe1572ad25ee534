#pragma once

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "RunProgram.h"
#include "ilVQMemoryImg.h"

// ImageMagick as the oracle of the flat-image tests: it makes the inputs and
// says what pixels a file holds.
namespace magick {

using Pixels = std::vector<unsigned char>;

inline bool convert(const std::vector<std::string>& arguments)
{
    std::vector<std::string> command;
    command.reserve(1 + arguments.size());
    command.push_back("convert-im6.q16");
    command.insert(command.end(), arguments.begin(), arguments.end());
    return runProgram(command) == 0;
}

// The straight 8-bit RGBA of a file's first image, top row first.
inline Pixels rgba(const std::string& file)
{
    std::string out;
    if (runProgram({"convert-im6.q16", file + "[0]", "-depth", "8", "rgba:-"}, &out) != 0)
        return Pixels();
    return Pixels(out.begin(), out.end());
}

// identify's answer to a format such as "%m %w %h %[channels]".
inline std::string identify(const std::string& file, const std::string& format)
{
    std::string out;
    runProgram({"identify", "-format", format, file + "[0]"}, &out);
    return out;
}

// A metric ("AE", "PSNR") of the difference of two files.
inline double distortion(const std::string& a, const std::string& b, const std::string& metric)
{
    std::string out;
    if (runProgram({"convert-im6.q16", a, b, "-metric", metric, "-compare", "-format", "%[distortion]", "info:"},
                   &out) != 0)
        return NAN;
    if (out.find("inf") != std::string::npos)
        return INFINITY;
    return std::atof(out.c_str());
}

// An image's pixels as stored, in file order (top row first).
inline Pixels topDown(ilVQMemoryImg* image)
{
    const size_t width = size_t(image->getWidth()), height = size_t(image->getHeight());
    Pixels out(width * height * 4);
    for (size_t y = 0; y < height; ++y) {
        const unsigned char* row = image->getData() + (height - 1 - y) * width * 4;
        std::copy(row, row + width * 4, out.begin() + long(y * width * 4));
    }
    return out;
}

// The largest difference of a premultiplied image (file order) from the
// oracle's straight pixels, compared premultiplied: colour where alpha lets it
// show, alpha everywhere.
inline int largestDifference(const Pixels& ours, const Pixels& oracle)
{
    if (ours.size() != oracle.size())
        return 256;
    int worst = 0;
    for (size_t i = 0; i < ours.size(); i += 4) {
        const int a = oracle[i + 3];
        worst = std::max(worst, std::abs(int(ours[i + 3]) - a));
        for (int c = 0; c < 3; ++c) {
            const int expected = a == 255 ? oracle[i + size_t(c)] : oracle[i + size_t(c)] * a / 255;
            worst = std::max(worst, std::abs(int(ours[i + size_t(c)]) - expected));
        }
    }
    return worst;
}

// Peak signal-to-noise ratio of the colour channels, in dB.
inline double psnr(const Pixels& ours, const Pixels& oracle)
{
    if (ours.size() != oracle.size() || ours.empty())
        return 0;
    double sum = 0;
    size_t n = 0;
    for (size_t i = 0; i < ours.size(); i += 4)
        for (int c = 0; c < 3; ++c, ++n) {
            const double d = double(ours[i + size_t(c)]) - double(oracle[i + size_t(c)]);
            sum += d * d;
        }
    return sum == 0 ? INFINITY : 10 * std::log10(255.0 * 255.0 / (sum / double(n)));
}

} // namespace magick
