/*
 * Passes navigation and script requests to the platform view, and turns what the page reports into
 * signals. realize() gets that view from the factory; requests made before then are dropped, not
 * queued.
 */
#include "qoUIWebBrowser.h"

#include "qoUIFactory.h"
#include "qoUIToolkitControlImpl.h"

namespace qoUI {

WebBrowser::WebBrowser(const qoString::CString& name, Window* window) : NativeCommonControl(name, window)
{
}

WebBrowser::~WebBrowser() = default;

ToolkitWebBrowserImpl* WebBrowser::webImpl() const
{
    // Null when there is no implementation or when it is not a web view, so callers need a single
    // check.
    return dynamic_cast<ToolkitWebBrowserImpl*>(getToolkitImpl());
}

void WebBrowser::navigate(qoString::IString& address)
{
    if (ToolkitWebBrowserImpl* impl = webImpl())
        impl->navigateImpl(address);
}

void WebBrowser::navigate(const hef::HfURISyntax& address)
{
    if (ToolkitWebBrowserImpl* impl = webImpl())
        impl->navigateImpl(address);
}

void WebBrowser::navigateLocal(qoString::IString& path)
{
    if (ToolkitWebBrowserImpl* impl = webImpl())
        impl->navigateLocalImpl(path);
}

void WebBrowser::execScript(qoString::IString& script)
{
    if (ToolkitWebBrowserImpl* impl = webImpl())
        impl->execScriptImpl(script);
}

void WebBrowser::onCalledByScript(qoString::IString& text)
{
    if (text.isEmpty())
        return;
    const size_t split = text.find(L'&');
    if (split == 0)
        return;
    if (split == qoString::IString::npos) {
        scriptCalled.send(text, text);
        return;
    }
    const qoString::IString name = text.substr(0, split);
    // Only the first "&" splits: "open&a=1&b=2" gives "open" and "a=1&b=2", so arguments may
    // contain further separators.
    const qoString::IString arguments = text.substr(split + 1);
    scriptCalled.send(name, arguments);
}

void WebBrowser::onURLStringChanged(const qoString::CString& address)
{
    urlChanged.send(address);
}

void WebBrowser::onInit()
{
}

void WebBrowser::onCreated()
{
}

void WebBrowser::realize()
{
    // A repeated call keeps the existing implementation and only goes on to the visibility step;
    // after a failed creation the next call asks the factory again.
    if (!getToolkitImpl()) {
        Factory* factory = Factory::getInstance();
        ToolkitWebBrowserImpl* impl = factory ? factory->realizeWebBrowser(this) : nullptr;
        if (!impl)
            return;
        provideToolkitImpl(impl);
    }
    realizeIfVisible();
}

} // namespace qoUI
