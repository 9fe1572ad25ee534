#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <zlib.h>

// Builds PSD bytes by the format's tables, independently of the writer under
// test: the fixtures of what outside programs write.
class PsdBytes
{
public:
    std::vector<std::uint8_t> bytes;

    PsdBytes& u8(unsigned v) { bytes.push_back(std::uint8_t(v)); return *this; }
    PsdBytes& u16(unsigned v) { return u8(v >> 8).u8(v); }
    PsdBytes& u32(std::uint32_t v) { return u16(v >> 16).u16(v & 0xffff); }
    PsdBytes& text(const std::string& t) { bytes.insert(bytes.end(), t.begin(), t.end()); return *this; }
    PsdBytes& raw(const std::vector<std::uint8_t>& b) { bytes.insert(bytes.end(), b.begin(), b.end()); return *this; }
    // A u32 placeholder; patch writes the bytes since the placeholder's end.
    size_t mark() { u32(0); return bytes.size(); }
    void patch(size_t at) { patchWith(at, std::uint32_t(bytes.size() - at)); }
    void patchWith(size_t at, std::uint32_t v)
    {
        bytes[at - 4] = std::uint8_t(v >> 24);
        bytes[at - 3] = std::uint8_t(v >> 16);
        bytes[at - 2] = std::uint8_t(v >> 8);
        bytes[at - 1] = std::uint8_t(v);
    }

    PsdBytes& header(unsigned channels, unsigned width, unsigned height, unsigned depth = 8, unsigned mode = 3)
    {
        return text("8BPS").u16(1).u32(0).u16(0).u16(channels).u32(height).u32(width).u16(depth).u16(mode);
    }

    static std::vector<std::uint8_t> zip(const std::vector<std::uint8_t>& data)
    {
        uLongf size = compressBound(uLong(data.size()));
        std::vector<std::uint8_t> out(size);
        compress(out.data(), &size, data.data(), uLong(data.size()));
        out.resize(size);
        return out;
    }
};

// One layer record as the tests describe it.
struct PsdRecord
{
    int top = 0, left = 0, bottom = 0, right = 0;
    std::string name = "layer";
    std::string key = "norm";
    unsigned opacity = 255;
    unsigned flags = 0;
    // id and the channel's whole data (compression code included).
    std::vector<std::pair<int, std::vector<std::uint8_t>>> channels;
    // Additional blocks: key and data.
    std::vector<std::pair<std::string, std::vector<std::uint8_t>>> blocks;
};

// A whole file: header, empty colour data and resources, the records and
// their channels, and a raw composite of zeros.
inline std::vector<std::uint8_t> psdFile(unsigned width, unsigned height, const std::vector<PsdRecord>& records,
                                         int storedCount, unsigned depth = 8, unsigned mode = 3)
{
    PsdBytes b;
    b.header(3, width, height, depth, mode).u32(0).u32(0);
    const size_t section = b.mark();
    const size_t info = b.mark();
    b.u16(unsigned(std::uint16_t(std::int16_t(storedCount))));
    for (const PsdRecord& r : records) {
        b.u32(std::uint32_t(r.top)).u32(std::uint32_t(r.left)).u32(std::uint32_t(r.bottom)).u32(std::uint32_t(r.right));
        b.u16(unsigned(r.channels.size()));
        for (const auto& c : r.channels)
            b.u16(unsigned(std::uint16_t(std::int16_t(c.first)))).u32(std::uint32_t(c.second.size()));
        b.text("8BIM").text(r.key).u8(r.opacity).u8(0).u8(r.flags).u8(0);
        const size_t extra = b.mark();
        b.u32(0).u32(0);
        const size_t padded = (r.name.size() + 1 + 3) / 4 * 4;
        b.u8(unsigned(r.name.size())).text(r.name);
        for (size_t i = r.name.size() + 1; i < padded; ++i)
            b.u8(0);
        for (const auto& block : r.blocks) {
            b.text("8BIM").text(block.first).u32(std::uint32_t(block.second.size())).raw(block.second);
            if (block.second.size() % 2)
                b.u8(0);
        }
        b.patch(extra);
    }
    for (const PsdRecord& r : records)
        for (const auto& c : r.channels)
            b.raw(c.second);
    b.patch(info);
    b.u32(0);
    b.patch(section);
    b.u16(0);
    b.raw(std::vector<std::uint8_t>(size_t(width) * height * 3, 0));
    return b.bytes;
}

// A raw channel of the given samples.
inline std::vector<std::uint8_t> rawChannel(const std::vector<std::uint8_t>& samples)
{
    std::vector<std::uint8_t> c(2 + samples.size(), 0);
    std::copy(samples.begin(), samples.end(), c.begin() + 2);
    return c;
}
