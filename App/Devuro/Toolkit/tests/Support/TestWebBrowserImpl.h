#pragma once

#include <string>
#include <vector>

#include "qoUIToolkitControlImpl.h"

namespace qoUI {
class WebBrowser;
}

// A web view's platform side for the tests: it loads nothing and logs each
// address or local path it is given ("navigate <address>", "navigateLocal
// <path>"); a test reports a page's address changes through its browser.
// Owned by its browser.
class TestWebBrowserImpl : public qoUI::ToolkitWebBrowserImpl
{
public:
    void realizeImpl() override {}
    void raiseImpl() override {}
    void hideImpl() override {}
    void setFrameImpl(const qoUI::Rectangle& frame) override;
    void updateImpl() override {}
    void displayImpl() override {}
    void navigateImpl(qoString::IString& address) override;
    void navigateImpl(const hef::HfURISyntax& address) override;
    void navigateLocalImpl(qoString::IString& path) override;
    void execScriptImpl(qoString::IString& script) override;

    const std::vector<std::string>& calls() const { return m_calls; }
    // The calls so far, which are then forgotten.
    std::vector<std::string> takeCalls();

private:
    std::vector<std::string> m_calls;
};
