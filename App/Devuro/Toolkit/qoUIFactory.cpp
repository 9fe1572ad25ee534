/*
 * Keeps the installed factory in a file-wide pointer that does not own it, and caches cursors by
 * name. Both createCursor() forms look in the cache first and add what they make through cache().
 * The realize operations answer null here and are left for a platform factory to override.
 */
#include "qoUIFactory.h"

#include "qoUIError.h"
#include "qoUIToolkitControlImpl.h"
#include "qoUIToolkitWindowImpl.h"

namespace qoUI {

namespace {

Factory* s_instance = nullptr;

} // namespace

Factory::Factory(bool install)
{
    if (!install)
        return;
    // Throwing from the constructor means this destructor never runs, so s_instance still names
    // the earlier factory.
    if (s_instance)
        throw ImplError();
    s_instance = this;
}

Factory::~Factory()
{
    // A factory made with install false must leave the installed one in place when it dies.
    if (s_instance == this)
        s_instance = nullptr;
}

Factory* Factory::getInstance()
{
    return s_instance;
}

void Factory::resetInstance()
{
    s_instance = nullptr;
}

void Factory::onExit()
{
    m_cursors.clear();
}

void Factory::setFakeMainWindow(FakeMainWindow*)
{
}

FakeMainWindow* Factory::fakeMainWindow()
{
    return nullptr;
}

Window* Factory::fakeScreen()
{
    return nullptr;
}

Cursor* Factory::createCursor(Cursor::ECursorKind kind)
{
    const qoString::IString name = Cursor::name(kind);
    if (name.isEmpty())
        return nullptr;
    if (Cursor* cached = getCursor(name))
        return cached;
    return cache(new Cursor(kind));
}

ToolkitPanelWindowImpl* Factory::realizePanelWindow(PanelWindow*)
{
    return nullptr;
}

std::unique_ptr<ToolkitTimerImpl> Factory::realizeTimer(Timer*)
{
    return nullptr;
}

std::unique_ptr<ToolkitCursorImpl> Factory::realizeCursor(Cursor*)
{
    return nullptr;
}

ToolkitEditBoxImpl* Factory::realizeEditBox(EditBox*)
{
    return nullptr;
}

ToolkitControlImpl* Factory::realizeVideoPlayer(VideoPlayer*)
{
    return nullptr;
}

ToolkitWebBrowserImpl* Factory::realizeWebBrowser(WebBrowser*)
{
    return nullptr;
}

bool Factory::onGuiThread() const
{
    return true;
}

void Factory::postToGuiThread(std::function<void()> call)
{
    // Calling an empty std::function would throw std::bad_function_call.
    if (call)
        call();
}

Cursor* Factory::getCursor(const qoString::IString& name) const
{
    auto found = m_cursors.find(name);
    return found != m_cursors.end() ? found.value().get() : nullptr;
}

Cursor* Factory::createCursor(const qoString::IString& resourceName, const qoLinear::Tuple2& hotspot)
{
    if (Cursor* cached = getCursor(resourceName))
        return cached;
    return cache(new Cursor(resourceName, resourceName, hotspot));
}

Cursor* Factory::cache(Cursor* cursor)
{
    // The map's reference keeps the cursor alive for callers, who get a bare pointer, until
    // onExit() drops it. The key must match the name createCursor() looked up, or the next request
    // would make another cursor.
    m_cursors.insert(cursor->getCursorName(), qo::Reference<Cursor>(cursor));
    return cursor;
}

} // namespace qoUI
