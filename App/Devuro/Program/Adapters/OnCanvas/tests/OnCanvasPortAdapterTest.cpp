/*
 * Runs the real on-canvas port against the test's own preference folder, with the rest of the
 * shell faked. The fixture registers the adapter and each test reaches it through the service
 * registry, as the program would. Marking menus travel between a static preset map and an XML
 * file, so the tests clear or fill the map, call the port, then look at the map, the file or both.
 * Because that map outlives a test, it is cleared on the way in and on the way out.
 */
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "ShellFakes.h"
#include "ShellTestSupport.h"
#include "TpApplication.h"
#include "TpMM.h"
#include "TpMMItemImages.h"
#include "TpOnCanvasAdapters.h"
#include "TpOnCanvasPortAdapter.h"
#include "TpPreferences.h"
#include "TpServiceRegistry.h"
#include "TpZaveduMMData.h"
#include "qoCocoaMarkCallbacks.h"

namespace {

// The shell's fakes with the real on-canvas port over them, in the user's
// folders of the test.
class OnCanvasPortAdapterTest : public ShellFolders
{
protected:
    void SetUp() override
    {
        // The folders come first, and the real adapters are registered last so that they go over
        // the fakes the shell brings.
        ShellFolders::SetUp();
        TpZaveduMMData::sClear();
        m_shell = std::make_unique<TpFakeShell>();
        registerOnCanvasAdapters(TpServiceRegistry::theOne());
    }
    void TearDown() override
    {
        TpApplication::resetForTesting();
        m_shell.reset();
        TpZaveduMMData::sClear();
        ShellFolders::TearDown();
    }

    // Looked up on each call, so a test sees whichever port is registered at that moment.
    OnCanvasPort& port() { return tpPort<OnCanvasPort>(); }
    qoOS::Filename folder() const { return qoOS::Filename(toIString(prefFolder())); }
    std::string menusFile() const { return prefFolder() + "/ZaveduMMDefinition.xml"; }
    std::string xpath(const std::string& expression)
    {
        std::string out;
        runWithEvents({"xmllint", "--xpath", expression, menusFile()}, &out);
        // Keeps the first line only, dropping the newline that xmllint prints after a result.
        // Without a newline, find gives npos and the whole text is returned.
        return out.substr(0, out.find('\n'));
    }

    std::unique_ptr<TpFakeShell> m_shell;
};

} // namespace

TEST_F(OnCanvasPortAdapterTest, TheProgramInstallsTheAdapter)
{
    // The cast gives null for any other implementation of the port, such as a fake left in place.
    EXPECT_NE(dynamic_cast<TpOnCanvasPortAdapter*>(&port()), nullptr);
}

TEST_F(OnCanvasPortAdapterTest, AFirstStartWritesTheFactoryMenusFile)
{
    std::unique_ptr<OnCanvasPort::MarkingMenus> menus = port().createMarkingMenus();
    TpMM* mm = dynamic_cast<TpMM*>(menus.get());
    ASSERT_NE(mm, nullptr);
    TpApplication::theOne()->preferences().loadZaveduPreferences(); // no file yet
    mm->setupAllMenus(false);

    std::string out;
    EXPECT_EQ(runWithEvents({"xmllint", "--noout", menusFile()}, &out), 0) << out;
    EXPECT_EQ(xpath("count(//ZaveduMMDefinition[@version='1.1']/MM)"), "7");
    // Seven menus of eight commands each make 56.
    EXPECT_EQ(xpath("count(/ZaveduMMDefinition/MM/MMCmd)"), "56");
    EXPECT_EQ(xpath("count(//MM[@name='MM6']/MMCmd[@value='0'])"), "3");
    EXPECT_EQ(xpath("string(//MM[@name='MM0']/MMCmd[@name='7']/@value)"), "605");
    const std::string text = readText(menusFile());
    // Cutting at the first command compares the declaration, root and first menu's head byte for
    // byte, attribute order and indentation included.
    EXPECT_EQ(text.substr(0, text.find("    <MMCmd")),
              "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
              "<ZaveduMMDefinition version=\"1.1\">\n"
              "  <MM name=\"MM0\">\n"
              "    <MMTooltip value=\"Tools | Views\"/>\n"
              "    <MMZaveduOverlay normal=\"ToolsMM.png\" disabled=\"ToolsMM.png\" rolledOver=\"ToolsMM_over.png\""
              " pressed=\"ToolsMM_pressed.png\"/>\n");

    // The next start reads it back.
    TpZaveduMMData::sClear();
    // The map was emptied just before, so the seven entries can only have come from the file.
    port().readZaveduMMPresets(folder());
    EXPECT_EQ(TpZaveduMMData::sZaveduMMPresetMap().size(), 7);
}

// A damaged file adds nothing and is kept aside before the next write, so
// that the menus written then do not replace what the user may still want.
TEST_F(OnCanvasPortAdapterTest, ADamagedFileIsLoggedAndKeptAside)
{
    // Neither MM nor the root element is closed, so the text is not well-formed XML.
    const std::string damaged = "<ZaveduMMDefinition version=\"1.1\"><MM name=\"MM0\"><MMTooltip value=\"mine\"/>";
    std::filesystem::create_directories(prefFolder());
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // port reads it.
    std::ofstream(menusFile()) << damaged;
    TpMMDefinition kept;
    kept.setName(L"MM4");
    kept.setCmds(1, 2, 3, 4, 5, 6, 7, 8);
    // One preset already in memory shows that a failed read neither adds to the map nor empties
    // it: the size stays 1.
    TpZaveduMMData::sCreate(L"MM4", kept);

    LogCapture log;
    port().readZaveduMMPresets(folder());
    EXPECT_EQ(TpZaveduMMData::sZaveduMMPresetMap().size(), 1);
    EXPECT_EQ(log.count("ZaveduMMDefinition.xml cannot be read"), 1);

    port().writeZaveduMMPresets(folder());
    EXPECT_EQ(readText(prefFolder() + "/ZaveduMMDefinition.damaged-1.xml"), damaged);
    EXPECT_NE(readText(menusFile()).find("<MM name=\"MM4\">"), std::string::npos);
    // The file now on disk is the good one just written, so a second write has nothing to keep
    // aside.
    port().writeZaveduMMPresets(folder());
    EXPECT_EQ(readText(prefFolder() + "/ZaveduMMDefinition.damaged-2.xml"), "") << "kept aside once";
}

TEST_F(OnCanvasPortAdapterTest, BrushSlotsAndItemPicturesComeFromTheCommandTable)
{
    // A starting value that is neither result: the found slot must replace 7 with 254, and the
    // failed lookup must then leave 254 alone.
    unsigned int brush = 7;
    EXPECT_TRUE(port().getBrushId(853, brush));
    EXPECT_EQ(brush, 254u);
    EXPECT_FALSE(port().getBrushId(532, brush));
    EXPECT_EQ(brush, 254u);

    port().installImageBlender();
    EXPECT_EQ(qoCocoaMarkCallbacks::imageBlenderCallBack(), &TpMMItemImages::ImageBlender);
    // The callback is static and would otherwise stay set for the tests that follow.
    qoCocoaMarkCallbacks::setImageBlenderCallBack(nullptr);
}
