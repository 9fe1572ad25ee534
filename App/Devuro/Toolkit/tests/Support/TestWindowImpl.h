#pragma once

#include <string>

#include "qoReference.h"
#include "qoUIImage.h"
#include "qoUIToolkitWindowImpl.h"

namespace qoUI {
class Entity;
class Window;
} // namespace qoUI

class TestFactory;

// A toolkit window's platform side made by the test factory: each call goes
// to the factory's call log, and then to the factory's during-call hook,
// through which a test acts while the platform is busy (for instance ends a
// modal run).  Screens are the factory's fixed ones.  Owned by the factory.
class TestWindowImpl : public qoUI::ToolkitPanelWindowImpl
{
public:
    TestWindowImpl(TestFactory& factory, qoUI::Window* window);
    ~TestWindowImpl() override;

    void realizeImpl() override;
    void raiseImpl() override;
    // Runs the during-call hook as the modal run; the code of a stopModalImpl
    // made meanwhile, else -1 (the run ended otherwise).
    int raiseModalImpl() override;
    void stopModalImpl(int code) override;
    void abortModalImpl() override;
    void hideImpl() override;
    void closeImpl() override;
    void minimizeImpl(bool minimize) override;
    void setFrameImpl(const qoUI::Rectangle& frame) override;
    void refreshImpl() override;
    void refreshTipImpl() override;
    void setUpdateNeedImpl(bool background, const qoUI::Rectangle& rect) override;
    // Measured down from the top of the primary screen.
    void toScreenAtLeftUpper(qoLinear::Point2& point) override;
    void getWorkScreenFrame(qoUI::Rectangle& frame) const override;
    void getWorkScreenSize(int& width, int& height) const override;
    void getAllScreenFrame(qo::vector<qoUI::Rectangle>& frames) const override;
    void displayImpl() override;
    void setMaxWindowSize(int width, int height) override;
    void setMinWindowSize(int width, int height) override;
    void setResizeable(bool resizeable) override;
    // An image of the window's frame in pixels at its scale factor, made
    // again when that size changes.
    qoUI::Image* getDrawImageImpl() override;

    // Null once the window is gone.
    qoUI::Window* window() const { return m_window; }

private:
    void record(const std::string& call) const;
    void windowDestroyed(qoUI::Entity* window);

    TestFactory& m_factory;
    qoUI::Window* m_window;
    qo::Reference<qoUI::Image> m_image;
    int m_stopCode = -1;
};
