/*
 * Turns frame, navigation and script calls into text lines that a test can read or take.
 */
#include "TestWebBrowserImpl.h"

#include "qoIString.h"

namespace {

std::string utf8(const qoString::IString& text)
{
    const char* bytes = text.asUTF8();
    // A std::string must not be built from a null pointer, so null is logged as empty text.
    return bytes ? bytes : "";
}

} // namespace

void TestWebBrowserImpl::setFrameImpl(const qoUI::Rectangle& frame)
{
    // Coordinates lose their fraction: a width of 100.9 is logged as 100.
    m_calls.push_back("setFrame " + std::to_string(int(frame.x())) + " " + std::to_string(int(frame.y())) + " " +
                      std::to_string(int(frame.width())) + " " + std::to_string(int(frame.height())));
}

void TestWebBrowserImpl::navigateImpl(qoString::IString& address)
{
    m_calls.push_back("navigate " + utf8(address));
}

void TestWebBrowserImpl::navigateImpl(const hef::HfURISyntax&)
{
    // Logs a fixed text, so a test sees that the call came but not with which address.
    m_calls.push_back("navigate <address>");
}

void TestWebBrowserImpl::navigateLocalImpl(qoString::IString& path)
{
    m_calls.push_back("navigateLocal " + utf8(path));
}

void TestWebBrowserImpl::execScriptImpl(qoString::IString& script)
{
    m_calls.push_back("execScript " + utf8(script));
}

std::vector<std::string> TestWebBrowserImpl::takeCalls()
{
    std::vector<std::string> calls;
    calls.swap(m_calls);
    return calls;
}
