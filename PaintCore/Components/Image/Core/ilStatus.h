#pragma once

#include <cstdint>

// Result of every image operation; an image also keeps the last failure as its
// status word.  The numbers are stable: callers and stored state compare them.
enum ilStatus : int32_t {
    ilOKAY = 0,
    ilNOT_CONFIGURED = 7,     // type 511, order 7 or a size product of 0
    ilOUT_OF_MEMORY = 10,
    ilNO_SEED = 14,           // merge asked of an image without a seed
    ilMISSING_TARGET = 17,    // missing target image or buffer
    ilBAD_INPUT = 18,         // an input failed its reset, or cannot be used
    ilBAD_CHANNEL_COUNT = 19, // colour model does not admit the channel count
    ilFILL_UNSUPPORTED = 20,
    ilTILE_CLIPPED = 24,
    ilNO_SUCH_INPUT = 25,
    ilNOT_ALLOWED = 29,       // attribute may not change, or unsupported operation
};
