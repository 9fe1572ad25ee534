#pragma once

#include <functional>

// One finger sample of a touch surface.
struct TouchData
{
    enum Phase : int { kDown = 0, kMoved = 1, kUp = 2 };

    int fingerId = 0;
    int phase = kDown;
    // The contact in the canvas view's backing pixels, y up.
    float x = 0, y = 0;
    // The contact on the device and its size, in the device's units.
    float deviceX = 0, deviceY = 0;
    float width = 0, height = 0;
    bool confident = false;
    // Seconds on the touch clock.
    double time = 0;
};

// What the gestures need to know of the canvas view, taken on the main
// thread when the samples are made, so that no gesture asks the view from
// its own thread.
struct TpTouchViewState
{
    float scale = 1, rotation = 0, offsetX = 0, offsetY = 0;
    int widthInPixel = 0, heightInPixel = 0;
    bool canRotate = false;
    // The pan-zoom tool's scale limits (arithmetic only).
    std::function<void(float&)> clampScale;
};
