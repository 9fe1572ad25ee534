#pragma once

#include "ilVQMemoryImg.h"
#include "qoReference.h"

class AnimFrames;

// The composite a layered export of one flipbook frame writes beside its
// layers: the picture of the key frame showing at number (the background
// frame's before the first key frame) at the document size, over the
// background stack's colour when that is shown, else over transparent black.
// Null when the flipbook has no background frame or no picture for it.
qo::Reference<ilVQMemoryImg> frameComposite(AnimFrames& frames, unsigned int number);
