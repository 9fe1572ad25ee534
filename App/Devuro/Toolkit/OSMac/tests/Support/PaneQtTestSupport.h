#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <QMainWindow>
#include <QRect>

#include "qoReference.h"
#include "qoUICocoaFactory.h"
#include "qoUIFakeMainWindow.h"
#include "qoUIMouseEvent.h"
#include "qoUIPanelWindow.h"

class CocoaPaneImpl;
class CocoaPaneView;

// The tests of the Qt back end run inside one QApplication, on the offscreen
// platform unless the environment names another.

// Runs the event loop until done() holds or the bound is reached (a bound
// only a broken test reaches); done() at the end.
bool runEventLoopUntil(const std::function<bool()>& done, int timeoutMilliseconds = 10000);
// One pass of the event loop, deferred deletions included.
void runPendingEvents();

// A pane for the tests: a root of one colour, and the events and update
// passes that reach it.
class TestPane : public qoUI::PanelWindow
{
public:
    TestPane();

    // The root's background colour, the colour of the whole pane.
    void setRootColor(int r, int g, int b, int a);

    bool onMouseEvent(qoUI::MouseEvent& event) override;
    bool onWheelEvent(qoUI::WheelEvent& event) override;
    bool onCursorUpdate() override;
    bool onVisitBegin(qoUI::ILayoutItemVisitContext* ctx) override;

    std::vector<qoUI::MouseEvent> mouseEvents;
    std::vector<qoUI::WheelEvent> wheelEvents;
    int updatePasses = 0;
    // Runs at the start of each update pass, before the items.
    std::function<void(qoUI::ILayoutItemVisitContext*)> duringPass;
    // Runs at each cursor update.
    std::function<void()> cursorUpdate;
};

// The toolkit on Qt for one test: the factory, and a main window with a menu
// bar bound to the toolkit's main window.  Everything goes before the
// QApplication would.
class QtToolkit
{
public:
    explicit QtToolkit(const QRect& mainFrame = QRect(100, 100, 1200, 800));
    ~QtToolkit();

    // A test pane at the frame (toolkit space), realized, not yet shown.
    qo::Reference<TestPane> makePane(const qoUI::Rectangle& frame, qoUI::Window* parent = nullptr);

    std::unique_ptr<qoUI::CocoaFactory> factory;
    std::unique_ptr<QMainWindow> mainWindow;
    qo::Reference<qoUI::FakeMainWindow> fakeMain;
};

CocoaPaneImpl* panelOf(const qoUI::Window& window);
CocoaPaneView* viewOf(const qoUI::Window& window);
