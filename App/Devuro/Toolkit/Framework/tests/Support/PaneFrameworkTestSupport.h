#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>

#include <gtest/gtest.h>

#include "RecordingResourceManager.h"
#include "TestFactory.h"
#include "ilVQMemoryImg.h"
#include "qoReference.h"
#include "qoUIImage.h"
#include "qoUIRectangle.h"
#include "qoVector.h"

namespace qoUI {
class FakeMainWindow;
class Window;
} // namespace qoUI

// One pixel's bytes, red first, premultiplied.
struct Rgba
{
    uint8_t r = 0, g = 0, b = 0, a = 0;
};
bool operator==(const Rgba& x, const Rgba& y);
bool operator!=(const Rgba& x, const Rgba& y);
std::ostream& operator<<(std::ostream& out, const Rgba& p);

// A w x h image whose pixel (x, y), rows counted from the bottom, is
// colour(x, y).
qo::Reference<ilVQMemoryImg> makeImage(int w, int h, const std::function<Rgba(int x, int y)>& colour);
qo::Reference<ilVQMemoryImg> solidImage(int w, int h, Rgba colour);
// Opaque, a different colour at every pixel of a w x h image and in every
// image of another seed, with its four corner pixels in a colour of their
// own: tilings and copies show where they started.
qo::Reference<ilVQMemoryImg> patternImage(int w, int h, int seed);
// The colour patternImage gives the corners of a seed.
Rgba cornerColour(int seed);
Rgba pixelAt(ilVQMemoryImg* image, int x, int y);
Rgba pixelAt(qoUI::Image* image, int x, int y);
// The box of pixels that are not transparent: x, y, width, height; empty
// when there are none.
qoUI::Rectangle inkBox(ilVQMemoryImg* image);

// Runs the window's update pass as the platform's view does: the dirty
// rectangles (points) cleared to transparent in the image, or all of it
// without any, then the walk with them.
void runUpdatePass(qoUI::Window& window, qoUI::Image* image, const qo::vector<qoUI::Rectangle>& dirty);

// A fresh toolkit: its singletons and the pane manager reset, the test
// factory installed, and the application's fake main window made and bound
// at the frame.  The factory is the caller's.
std::unique_ptr<TestFactory> freshPaneToolkit(const qoUI::Rectangle& mainFrame);

// The toolkit as the pane tests find it: the test factory with its manual
// clock, the application's fake main window bound at (0, 0, 1000, 800), a
// recording resource manager, and a fresh pane manager.
class PaneFixture : public testing::Test
{
protected:
    PaneFixture();
    ~PaneFixture() override;

    static const qoUI::Rectangle kMainFrame;

    std::unique_ptr<TestFactory> factory;
    qoUI::FakeMainWindow* main = nullptr;
    RecordingResourceManager resources;
};
