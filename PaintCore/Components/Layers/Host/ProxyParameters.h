#pragma once

#include "qoRTBSignal.h"

// The resampling filter of a transform, handed unchanged to the image store's
// minify and magnify modes (0 nearest, 1 bilinear, 2 bicubic, 3 stretched
// cubic).
using FilterMethod = int;

// What the application hands to BeginProxy: how the layers are previewed, and
// the two signals the stack owns from then on.
struct ProxyParameters
{
    // 0: a transform preview (layer transform tool, selection image, canvas
    // scaling), whose layers show through the display transform; any other
    // value previews through working copies of the images (gradient fill).
    enum ScopeHint : int { kScopeTransform = 0, kScopeWorking = 1 };
    // Stored with the proxy and passed on; callers pass 1.
    enum Images : int { kImagesNone = 0, kImagesColour = 1 };

    // Emitted when a proxy ends: the proxied layer count and indices.
    using EndedSignal = qoRTB::Signal2Args<int, int*>;
    // Emitted first: a slot that sets the flag lets the ended signal go out.
    using EndQuerySignal = qoRTB::Signal3Args<bool&, int, int*>;

    ScopeHint scope = kScopeTransform;
    Images images = kImagesColour;
    // Made by the caller; BeginProxy takes both and clears them here.
    qoRTB::SignalBase* proxyEnded = nullptr;
    qoRTB::SignalBase* proxyEndQuery = nullptr;
};
