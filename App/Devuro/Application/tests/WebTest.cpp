// Web links: the address of every key from the hosts of "webLinks.xml", the
// refusal of everything that is not an http or https address with a host, and
// the browser opener itself with a stand-in xdg-open.

#include <gtest/gtest.h>

#include "ShellFakes.h"
#include "ShellTestSupport.h"
#include "TpFeatureManager.h"
#include "TpMacWeb.h"

namespace {

// Each test that needs hosts writes "Resources/webLinks.xml" through these helpers before it
// builds its TpMacWeb.
class ShellWeb : public ShellFolders
{
protected:
    void writeHosts(const std::string& entries)
    {
        writeFile("Resources/webLinks.xml", "<userPreferences version=\"1.1\">" + entries + "</userPreferences>");
    }
    // Key and value go into the XML unescaped, so neither may hold a quote, an ampersand or an
    // angle bracket.
    static std::string host(const char* key, const char* value)
    {
        return std::string("<string name=\"") + key + "\" value=\"" + value + "\" default=\"\"/>";
    }
};

// The hosts written here have no entry for "support", "bug" or "Design", and all three must give
// the address of "home". "Design" also shows that keys are matched with their case.
TEST_F(ShellWeb, MakeUrlOfEveryKey)
{
    writeHosts(host("application help document", "docs.example.org") + host("design", "design.example.org") +
               host("area", "community.example.org") + host("check", "www.example.org") +
               host("news", "news.example.org") + host("about tavix", "pens.example.org") +
               host("ask questions", "help.example.org") + host("beta", "beta.example.org") +
               host("home", "home.example.org"));
    // An ASSERT, because without the right folder every address below would fail for the same
    // reason. The path is that of the folder, not of the file in it.
    ASSERT_EQ(toStd(TpFeatureManager::theOne()->getWebLinkPath()), path("Resources"));
    TpMacWeb web;
    const struct { const wchar_t* key; const char* url; } cases[] = {
        {TpWeb::HELP_LINK, "http://docs.example.org/inkmoordocs"},
        {L"design", "http://design.example.org"},
        {L"area", "http://community.example.org/inkmoor"},
        {L"check", "http://www.example.org/inkmoorzarinupdates"},
        {L"news", "http://news.example.org/inkmoornews"},
        {L"about tavix", "http://pens.example.org/"},
        {L"ask questions", "http://help.example.org/inkmoorhelp"},
        {L"beta", "https://beta.example.org/login.html"},
        {L"support", "http://home.example.org/inkmoorzarin"},
        {L"home", "http://home.example.org/inkmoorzarin"},
        {L"bug", "http://home.example.org/inkmoorzarin"},
        {L"Design", "http://home.example.org/inkmoorzarin"},
        {L"", "http://home.example.org/inkmoorzarin"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(toStd(web.makeUrl(c.key)), c.url) << toStd(qoString::IString(c.key));
}

TEST_F(ShellWeb, LinksWithoutAHostAreUnavailable)
{
    // Declared before the links object, so that the log covers all that the object asks of the
    // shell.
    TpFakeShell shell;
    {
        TpMacWeb web;
        EXPECT_TRUE(web.makeUrl(L"news").isEmpty()) << "no webLinks.xml";
        EXPECT_TRUE(TpFeatureManager::theOne()->getWebLinkPath().isEmpty());
    }
    // One host is empty, one has a space in it and one carries a path, a query and a fragment.
    writeHosts(host("news", "") + host("home", "bad host") + host("design", "x.example.org/../y?z#w"));
    TpMacWeb web;
    EXPECT_TRUE(web.makeUrl(L"news").isEmpty());
    EXPECT_FALSE(web.openBrowserAt(L"news"));
    EXPECT_FALSE(web.openBrowserAt(L"home")) << "a host that makes no address";
    // The refusals above must come before the shell is asked to open anything.
    EXPECT_TRUE(shell.log.calls().empty());

    // The file the project ships names no host at all.
    web.readWebLinks(toIString(SHIPPED_RESOURCES));
    // The object that read the earlier hosts is used again, so values from the first reading must
    // not linger.
    for (const wchar_t* key : {TpWeb::HELP_LINK, L"design", L"area", L"check", L"news", L"about tavix",
                               L"ask questions", L"beta", L"home"})
        EXPECT_TRUE(web.makeUrl(key).isEmpty()) << toStd(qoString::IString(key));
}

TEST_F(ShellWeb, OnlyHttpAddressesWithAHostAreOpened)
{
    TpFakeShell shell;
    TpMacWeb web;
    const struct { const char* address; bool opened; } cases[] = {
        {"http://example.org/page", true},
        {"https://example.org", true},
        {"HTTPS://Example.org/a?b=c", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"inkmoor://open?file=/tmp/x", false},
        {"ftp://example.org/file", false},
        {"http://", false},
        {"https:///path", false},
        {"http:/example.org", false},
        {"mailto:someone@example.org", false},
        {"-h", false},
        {"", false},
    };
    for (const auto& c : cases) {
        // Clearing the log first makes the count below belong to this address alone.
        shell.log.clear();
        EXPECT_EQ(web.openBrowserAtURL(toIString(c.address)), c.opened) << c.address;
        EXPECT_EQ(shell.log.calls().size(), c.opened ? 1u : 0u) << c.address;
    }
    // From here the fake refuses, so a valid address gets as far as the opener and still gives
    // false.
    shell.network.m_opens = false;
    EXPECT_FALSE(web.openBrowserAtURL(L"http://example.org")) << "the browser's refusal is returned";
}

TEST_F(ShellWeb, TheBrowserOpenerRunsXdgOpen)
{
    // With the registry emptied and no TpFakeShell made, the call reaches the xdg-open program.
    TpServiceRegistry::theOne().clear();
    TpMacWeb web;
    {
        StandInProgram opener(path("bin"), "xdg-open", 0);
        // A shell would split this address at the semicolon and the ampersand and run what stands
        // in the parentheses.
        EXPECT_TRUE(web.openBrowserAtURL(L"https://example.org/a;b?c=1&d=$(touch%20x)"));
        EXPECT_EQ(opener.arguments(), (std::vector<std::string>{"https://example.org/a;b?c=1&d=$(touch%20x)"}))
            << "one argument, as given, through no shell";
    }
    StandInProgram failing(path("bin2"), "xdg-open", 3);
    EXPECT_FALSE(web.openBrowserAtURL(L"https://example.org"));
    // Tells a program that ran and failed from one that was not started, since both could give
    // false.
    EXPECT_TRUE(failing.ran());
}

} // namespace
