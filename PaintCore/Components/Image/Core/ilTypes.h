#pragma once

#include <cstdint>

// The small enumerations that describe an image's pixels and memory layout.

// Element type of a channel.  Each value is one bit, so a set of types fits in
// one word.
enum ilType : uint32_t {
    ilBit = 1,      // packed, first bit in the most significant bit of a byte
    ilUChar = 2,
    ilChar = 4,
    ilUShort = 8,
    ilShort = 16,
    ilULong = 32,   // 64-bit
    ilLong = 64,    // 64-bit
    ilFloat = 128,
    ilDouble = 256,
    ilNoType = 511, // not yet known
};

// Arrangement of channel data in a buffer (bit values as well).
enum ilOrder : uint32_t {
    ilInterleaved = 1, // all channels of a pixel together
    ilSequential = 2,  // within each row: the row of channel 0, then channel 1, ...
    ilSeparate = 4,    // one plane per channel
    ilNoOrder = 7,     // not yet known
};

// Mirroring of a mapped box: bit 0 mirrors x, bit 1 mirrors y.
enum ilFlip : uint32_t {
    ilNoFlip = 0,
    ilFlipX = 1,
    ilFlipY = 2,
};

// The library attaches no arithmetic to colour models; it only knows which
// channel counts each admits (see ilColorModelAdmits).
enum ilColorModel : int32_t {
    ilModelSameAsImage = 0, // in a buffer layout: the image's own model
    ilModelOneChannel = 2,  // assumed for one channel
    ilModelThreeChannel = 3,
    ilModelFourChannel = 5,
    ilModelRaster = 10,     // the flat memory raster and constant images
    ilModelGeneral = 11,    // any channel count
};

// How ilTileComposeIter combines two boxes.  Only "the parts of a outside b"
// is defined; any other value yields nothing.
enum ilCompose : int32_t {
    ilComposeOutside = 6,
};

// Bytes needed for count elements of type; 0 for a type of no known size.
int64_t ilDataSize(ilType type, int64_t count);
double ilDataMin(ilType type);
double ilDataMax(ilType type);

// Colour model against channel count.
bool ilColorModelAdmits(ilColorModel model, int nchans);
// The model assumed for nchans when none is set; general asks for the
// general model with four channels.
ilColorModel ilDefaultColorModel(int nchans, bool general = false);
// The channel count a model needs (11 and unknown models: 0, any count).
int ilColorModelChannels(ilColorModel model);
