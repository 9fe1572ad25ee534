#pragma once

#include "ilVQMemoryImg.h"
#include "qoReference.h"

// A layer's pixels that differ from pixel to pixel and from seed to seed,
// with alphas from 128 to 255 and colours premultiplied by them, so that a
// byte moved, dropped or mixed up between layers shows in a comparison.
qo::Reference<ilVQMemoryImg> layerPattern(int width, int height, int seed);
