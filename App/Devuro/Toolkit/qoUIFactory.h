#pragma once

#include <functional>
#include <memory>

#include "qoIString.h"
#include "qoLinearVector2.h"
#include "qoReference.h"
#include "qoUICursor.h"
#include "qoUIEntity.h"
#include "qoUIToolkitCursorImpl.h"
#include "qoUIToolkitTimerImpl.h"
#include "qoUnorderedMap.h"

namespace qoUI {

class EditBox;
class FakeMainWindow;
class PanelWindow;
class Timer;
class ToolkitControlImpl;
class ToolkitEditBoxImpl;
class ToolkitPanelWindowImpl;
class ToolkitWebBrowserImpl;
class VideoPlayer;
class WebBrowser;
class Window;

// The one place where the platform makes toolkit objects real: each realize
// operation answers a new platform implementation, or null where the platform
// has none, in which case the object stays inert.  The base factory makes
// nothing.  One factory is installed for the process, at start-up, and it
// caches cursors by name.
class Factory : public Entity
{
public:
    // With install the new factory becomes the installed one; throws ImplError
    // when one is installed already, which then stays.
    explicit Factory(bool install);
    // Uninstalls this factory if it is the installed one.
    ~Factory() override;

    // The installed factory, or null.
    static Factory* getInstance();
    // Forgets the installed factory without deleting it (tests, which own theirs).
    static void resetInstance();

    // Empties the cursor cache; called at shutdown.
    virtual void onExit();
    virtual void setFakeMainWindow(FakeMainWindow* window);
    virtual FakeMainWindow* fakeMainWindow();
    virtual Window* fakeScreen();
    // The cached cursor of the kind, made on first demand; null for the kinds
    // without a name (file and image cursors).
    virtual Cursor* createCursor(Cursor::ECursorKind kind);
    // Window and control implementations belong to the platform, which
    // destroys them with its platform objects.
    virtual ToolkitPanelWindowImpl* realizePanelWindow(PanelWindow* window);
    virtual std::unique_ptr<ToolkitTimerImpl> realizeTimer(Timer* timer);
    virtual std::unique_ptr<ToolkitCursorImpl> realizeCursor(Cursor* cursor);
    virtual ToolkitEditBoxImpl* realizeEditBox(EditBox* box);
    virtual ToolkitControlImpl* realizeVideoPlayer(VideoPlayer* player);
    virtual ToolkitWebBrowserImpl* realizeWebBrowser(WebBrowser* browser);

    // Panes and their platform windows live on one thread, the platform's GUI
    // thread.  Whether the caller runs on it: true here, as the base knows no
    // threads.
    virtual bool onGuiThread() const;
    // Runs the call on the GUI thread when its event loop comes to it (from
    // any thread); here at once.
    virtual void postToGuiThread(std::function<void()> call);

    // The cached cursor of that name, or null.
    Cursor* getCursor(const qoString::IString& name) const;
    // The cached file cursor of that resource, made on first demand under the
    // resource name.
    Cursor* createCursor(const qoString::IString& resourceName, const qoLinear::Tuple2& hotspot);

private:
    Cursor* cache(Cursor* cursor);

    qo::unordered_map<qoString::IString, qo::Reference<Cursor>> m_cursors;
};

} // namespace qoUI
