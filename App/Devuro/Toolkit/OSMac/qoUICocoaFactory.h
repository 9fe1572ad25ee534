#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "qoUIFactory.h"

namespace qoUI {

class CocoaFakeMainWindow;
class CocoaPanelWindow;

// The toolkit factory of the Qt back end.  The program installs it once the
// QApplication exists and destroys it before the QApplication goes (install,
// then the returned factory's end); it owns the main window's follower and
// the panel implementations it made, which go before it does.
class CocoaFactory : public Factory
{
public:
    // Makes a web browser's implementation; the web view's library registers it.
    using WebBrowserCreator = std::function<ToolkitWebBrowserImpl*(WebBrowser*)>;

    // The installed factory; throws qoUI::ImplError when one is installed.
    static std::unique_ptr<CocoaFactory> install();
    // The follower goes (destroyCocoaFakeMainWindow), then every platform
    // window of the toolkit still there.
    ~CocoaFactory() override;

    // The installed factory, null when none is; throws std::bad_cast when the
    // installed one is of another class.
    static CocoaFactory* getInstance();

    CocoaFakeMainWindow* cocoaFakeMainWindow();
    // The cursors are dropped (onExit), then the follower.
    void destroyCocoaFakeMainWindow();

    void setFakeMainWindow(FakeMainWindow* window) override;
    // The follower's toolkit main window; made follower on first demand.
    FakeMainWindow* fakeMainWindow() override;
    // The kind's cursor; the "dont" cursor is the resource "dontCursor.png"
    // with its hot spot at (7, 7).
    Cursor* createCursor(Cursor::ECursorKind kind) override;
    using Factory::createCursor;
    ToolkitPanelWindowImpl* realizePanelWindow(PanelWindow* window) override;
    std::unique_ptr<ToolkitTimerImpl> realizeTimer(Timer* timer) override;
    std::unique_ptr<ToolkitCursorImpl> realizeCursor(Cursor* cursor) override;
    ToolkitEditBoxImpl* realizeEditBox(EditBox* box) override;
    // Null: no video player on this platform.
    ToolkitControlImpl* realizeVideoPlayer(VideoPlayer* player) override;
    // From the registered creator; null without one.
    ToolkitWebBrowserImpl* realizeWebBrowser(WebBrowser* browser) override;
    // The thread of the QApplication; calls reach it as queued calls.
    bool onGuiThread() const override;
    void postToGuiThread(std::function<void()> call) override;

    void setWebBrowserCreator(WebBrowserCreator creator) { m_webBrowserCreator = std::move(creator); }

    // A panel implementation's platform window went: the implementation goes.
    void destroyWindowImpl(CocoaPanelWindow* impl);

private:
    CocoaFactory();

    std::unique_ptr<CocoaFakeMainWindow> m_follower;
    std::vector<std::unique_ptr<CocoaPanelWindow>> m_panels;
    WebBrowserCreator m_webBrowserCreator;
};

} // namespace qoUI
