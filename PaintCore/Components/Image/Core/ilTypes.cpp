/*
 * Answers questions about element types and colour models from fixed tables, with no shared state.
 * A value that a table does not list gives 0, except that ilDefaultColorModel falls back to the
 * general model.
 */
#include "ilTypes.h"

#include <cfloat>

int64_t ilDataSize(ilType type, int64_t count)
{
    switch (type) {
    // Bits round up to whole bytes: 9 bits take 2.
    case ilBit: return (count + 7) / 8;
    case ilUChar: case ilChar: return count;
    case ilUShort: case ilShort: return 2 * count;
    case ilFloat: return 4 * count;
    case ilULong: case ilLong: case ilDouble: return 8 * count;
    default: return 0;
    }
}

double ilDataMin(ilType type)
{
    switch (type) {
    case ilBit: case ilUChar: case ilUShort: case ilULong: return 0;
    case ilChar: return -128;
    case ilShort: return -32768;
    case ilLong: return -9223372036854775808.0;
    // FLT_MIN would be the smallest positive normal value, not the lowest one.
    case ilFloat: return -FLT_MAX;
    case ilDouble: return -DBL_MAX;
    default: return 0;
    }
}

double ilDataMax(ilType type)
{
    switch (type) {
    case ilBit: return 1;
    case ilUChar: return 255;
    case ilChar: return 127;
    case ilUShort: return 65535;
    case ilShort: return 32767;
    // The true maximum, 2^64 - 1, has no exact double, so this is 2^64, one too high to cast back
    // to the integer type. ilLong is alike with 2^63.
    case ilULong: return 18446744073709551616.0;
    case ilLong: return 9223372036854775808.0;
    case ilFloat: return FLT_MAX;
    case ilDouble: return DBL_MAX;
    default: return 0;
    }
}

int ilColorModelChannels(ilColorModel model)
{
    // The switch is on int because some of these numbers have no enumerator.
    switch (int(model)) {
    case 1: case 2: case 4: return 1;
    case 3: case 6: case 7: case 9: case 12: return 3;
    case 5: case 8: case 10: return 4;
    default: return 0;
    }
}

bool ilColorModelAdmits(ilColorModel model, int nchans)
{
    int needed = ilColorModelChannels(model);
    if (needed != 0)
        return nchans == needed;
    return int(model) == ilModelGeneral;
}

ilColorModel ilDefaultColorModel(int nchans, bool general)
{
    switch (nchans) {
    case 1: return ilModelOneChannel;
    case 3: return ilModelThreeChannel;
    case 4: return general ? ilModelGeneral : ilModelFourChannel;
    default: return ilModelGeneral;
    }
}
