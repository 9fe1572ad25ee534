#pragma once

// One point of a warp's feature lists, in the pixels of the layer image.
struct TessPt
{
    float x = 0;
    float y = 0;
};
