#pragma once

#include "qoUIWindow.h"

namespace qoUI {

// A window the toolkit does not draw: its platform side wraps a window made
// elsewhere, which it is given before it is realized.
class FakeWindow : public Window
{
public:
    FakeWindow();
    ~FakeWindow() override;

    void realizeWindow() override;
};

// The application's main window as the panes see it, so that they can dock
// to it: its frame, and the title bar and borders that its inside dock
// region leaves out.  It moves the panes docked to it when it moves.
class FakeMainWindow : public FakeWindow
{
public:
    static constexpr int kBarHeight = 23;

    FakeMainWindow();
    ~FakeMainWindow() override;

    bool handleResize(const Rectangle& requested, Rectangle& out) override;
    // Adds the docking algorithm, which moves the windows docked to it.
    void onInit() override;

    // The platform's wrapper of the main window.
    void setToolkitImpl(ToolkitWindowImpl* impl) { provideToolkitImpl(impl); }

    // The platform sets the height of what the main window's frame holds
    // above its content (the menu bar), which its inside dock region leaves out.
    void setBarHeight(int height) { m_barHeight = height; }
    int barHeight() const { return m_barHeight; }
    int edgeXSize() const { return m_edgeXSize; }
    int edgeYSize() const { return m_edgeYSize; }

private:
    int m_barHeight = kBarHeight;
    int m_edgeXSize = 0;
    int m_edgeYSize = 0;
};

} // namespace qoUI
