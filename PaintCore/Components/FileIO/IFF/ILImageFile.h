#pragma once

#include <cstdint>
#include <vector>

#include "FLChunkFile.h"
#include "ILTileCodings.h"

// The image layer of IFF images over the chunk reader: it finds the first
// "FOR4"/"FOR8" form of type "CIMG", reads its "TBHD" header, assembles the
// tiles of its "TBMP" group into bands of the full width and hands out one
// row at a time (4 bytes per pixel: blue, green, red, alpha).

enum : int {
    IL_ERR_FORM = 22,       // a "FORM" group of type "CIMG"
    IL_ERR_NO_IMAGE = 100,  // no CIMG form, no chunk-reader error
    IL_ERR_SEARCH = 101,    // the search failed with a chunk-reader error
    IL_ERR_NO_HEADER = 104, // no TBHD before the first group or the end
    IL_ERR_ROWS = 107,      // a band's width not covered, or no rows left
    IL_ERR_NO_TILES = 109,  // the first group is not a TBMP form
    IL_ERR_TOO_LARGE = 110, // a header size beyond the canvas limits or 0, or a value size of neither 1 nor 2 bytes
};

// Canvas limits: no image beyond them is allocated.
constexpr int IL_MAX_SIDE = 30000;
constexpr int64_t IL_MAX_PIXELS = 67108864;

// State bits (low 16) and options (high 16).
enum : unsigned {
    IL_HEADER_READ = 0x1,
    IL_TILES_STARTED = 0x2,
    IL_IN_TBMP = 0x4,
    IL_ALL_ROWS = 0x10,
    IL_OPENED = 0x1000,
    IL_OPT_PACKED = 0x40000,
    IL_OPT_16BIT = 0x100000,
};

struct ILheader
{
    uint32_t m_width = 0;
    uint32_t m_height = 0;
    uint16_t m_unused1 = 0;
    uint16_t m_unused2 = 0;
    uint32_t m_flags = 0;
    uint16_t m_bytes = 1; // bytes per value
    uint16_t m_unused3 = 0;
    uint32_t m_compression = 0;
    int32_t m_unused4 = 0;
    int32_t m_unused5 = 0;
};

struct ILtile
{
    int m_x1 = 0, m_y1 = 0, m_x2 = 0, m_y2 = 0;
    int64_t m_offset = 0; // of the coded bytes
    int64_t m_length = 0;
    bool m_decoded = false;
};

// One FLDS record on the field list, a node typed by the record's type; its
// bytes follow the record.
struct ILfield
{
    FLnode m_node;
    int64_t m_length = 0;
};

struct ILfile
{
    ILfile() = default;
    ILfile(const ILfile&) = delete;
    ILfile& operator=(const ILfile&) = delete;
    ~ILfile();

    FLfile* m_file = nullptr; // owned; closed by ILclose
    uint32_t m_version = 65536;
    ILheader m_header;
    unsigned m_state = 0;
    unsigned m_options = 0;
    unsigned m_channelMask = 0;
    int m_channelsOut = 4;
    int m_bytesPerPixelOut = 4;
    int64_t m_rowBytes = 0;
    FLlist m_fields; // ILfield nodes, a later record of a type replacing an earlier one

    // Band assembly: the band buffer's row k is image row m_row + k.  The
    // buffer is a block of the file's memory list.
    unsigned char* m_band = nullptr;
    int m_bandRows = 0;     // rows the buffer holds
    int m_row = 0;          // first row of the current band
    int m_rowsLeft = 0;
    int m_bandHeight = 0;
    int m_tallest = 0;
    bool m_bandEmpty = false;
    int64_t m_scanPosition = 0; // where the TBMP scan goes on
    std::vector<ILtile> m_tiles;
};

// Null on failure (24, 40, 11 from the chunk reader, or 100/101).
ILfile* ILopenRead(const char* path);
void ILclose(ILfile* image);
int ILgetsize(ILfile* image, int* width, int* height);
const ILheader* ILgetheader(ILfile* image);
int ILreadfields(ILfile* image);
unsigned ILctrl(ILfile* image, unsigned options, bool on);
int ILsetbpp(ILfile* image, int bytes);
// The next row, 4 x width bytes, into colour; depth is never asked for.
int ILreadline(ILfile* image, unsigned char* colour, unsigned char* depth);
int ILinitio(ILfile* image);
