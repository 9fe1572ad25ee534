#pragma once

#include "qoLinearVector2.h"
#include "qoUIRectangle.h"
#include "qoUIToolkitImpl.h"
#include "qoVector.h"

namespace qoUI {

class Image;

// The platform side of a toolkit window.  The platform owns it and destroys it
// with its platform window; the toolkit window watches sigDestroyed.  Frames
// are in screen coordinates, y up from the lower left of the primary screen.
class ToolkitWindowImpl : public ToolkitImpl
{
public:
    // Creates the platform window.
    virtual void realizeImpl() = 0;
    // Shows it and brings it to the front.
    virtual void raiseImpl() = 0;
    // Runs it modally; the result given to stopModalImpl.
    virtual int raiseModalImpl() = 0;
    virtual void stopModalImpl(int code) = 0;
    virtual void abortModalImpl() = 0;
    virtual void hideImpl() = 0;
    virtual void closeImpl() = 0;
    virtual void minimizeImpl(bool minimize) = 0;
    // Moves and sizes the platform window.
    virtual void setFrameImpl(const Rectangle& frame) = 0;
    virtual void refreshImpl() = 0;
    // Rebuilds the tooltips from the items' tips.
    virtual void refreshTipImpl() = 0;
    // Marks a rectangle for redrawing; background says whether the background
    // must be drawn again too.
    virtual void setUpdateNeedImpl(bool background, const Rectangle& rect) = 0;
    // Converts a point in place to screen coordinates measured from the
    // upper-left corner.
    virtual void toScreenAtLeftUpper(qoLinear::Point2& point) = 0;
    // The usable frame of the window's screen, and its size.
    virtual void getWorkScreenFrame(Rectangle& frame) const = 0;
    virtual void getWorkScreenSize(int& width, int& height) const = 0;
    // Appends the frames of all screens, primary first.
    virtual void getAllScreenFrame(qo::vector<Rectangle>& frames) const = 0;
    // Draws now.
    virtual void displayImpl() = 0;
    virtual void setMaxWindowSize(int width, int height) = 0;
    virtual void setMinWindowSize(int width, int height) = 0;
    virtual void setResizeable(bool resizeable) = 0;
    // The image the window is drawn into, where the platform keeps one.
    virtual Image* getDrawImageImpl() { return nullptr; }
};

// What the factory makes for a panel window.
class ToolkitPanelWindowImpl : public ToolkitWindowImpl
{
};

} // namespace qoUI
