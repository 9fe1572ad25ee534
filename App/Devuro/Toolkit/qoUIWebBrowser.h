#pragma once

#include "qoCString.h"
#include "qoIString.h"
#include "qoRTBSignal.h"
#include "qoUINativeCommonControl.h"

namespace hef {
class HfURISyntax;
}

namespace qoUI {

class ToolkitWebBrowserImpl;
class WebBrowserHostBase;

// A platform web view over a pane: it loads addresses, local files and
// scripts, and reports what the page's script calls and where the page went.
// Without a platform implementation nothing is loaded.
class WebBrowser : public NativeCommonControl
{
public:
    WebBrowser(const qoString::CString& name, Window* window);
    ~WebBrowser() override;

    virtual void navigate(qoString::IString& address);
    virtual void navigate(const hef::HfURISyntax& address);
    virtual void navigateLocal(qoString::IString& path);
    virtual void execScript(qoString::IString& script);
    // A call from the page's script, "name&arguments": sends scriptCalled
    // with both parts.  A text without "&" is the name and the arguments;
    // an empty text, or one that begins with "&", is ignored.
    virtual void onCalledByScript(qoString::IString& text);
    // The page went to the address (UTF-8): sends urlChanged.
    virtual void onURLStringChanged(const qoString::CString& address);

    void onInit() override;
    void onCreated() override;
    void realize() override;

    // The one origin ("https://host[:port]") whose pages may call the
    // application; pages of any other origin get no bridge.  None at first.
    void setTrustedOrigin(const qoString::IString& origin) { m_trustedOrigin = origin; }
    const qoString::IString& trustedOrigin() const { return m_trustedOrigin; }

    // The owner; not owned.
    void setHost(WebBrowserHostBase* host) { m_host = host; }
    WebBrowserHostBase* host() const { return m_host; }

    // The page's words stay untrusted: the receiver checks each name.
    qoRTB::Signal2Args<const qoString::IString&, const qoString::IString&> scriptCalled;
    qoRTB::SignalArg<const qoString::CString&> urlChanged;

private:
    ToolkitWebBrowserImpl* webImpl() const;

    WebBrowserHostBase* m_host = nullptr;
    qoString::IString m_trustedOrigin;
};

} // namespace qoUI
