#pragma once

#include <vector>

// Hand-made IFF files of a few bytes, shared by the image and fuzz tests.

// The smallest image: a 1 x 1 RGBA picture in one uncompressed tile, whose
// TBHD states bytes per value minus one as high, low.
inline std::vector<unsigned char> onePixelImage(unsigned char high, unsigned char low,
                                                const std::vector<unsigned char>& tile)
{
    const auto n = static_cast<unsigned char>(tile.size());
    std::vector<unsigned char> file = {
        'F', 'O', 'R', '4', 0, 0, 0, static_cast<unsigned char>(72 + n), 'C', 'I', 'M', 'G',
        'T', 'B', 'H', 'D', 0, 0, 0, 32,
        0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 3, // 1 x 1, colour and alpha
        high, low, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
        'F', 'O', 'R', '4', 0, 0, 0, static_cast<unsigned char>(20 + n), 'T', 'B', 'M', 'P',
        'R', 'G', 'B', 'A', 0, 0, 0, static_cast<unsigned char>(8 + n), 0, 0, 0, 0, 0, 0, 0, 0};
    for (const unsigned char b : tile)
        file.push_back(b);
    return file;
}
