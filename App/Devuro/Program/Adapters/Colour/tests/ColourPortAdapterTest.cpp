// The colour port as the shell's preferences use it: both preset files read at
// load and written at store in the user's preference folder, a damaged file
// named and moved aside, and the palette's reset of both stores.

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ShellFakes.h"
#include "ShellTestSupport.h"
#include "TpApplication.h"
#include "TpColorPaletteController.h"
#include "TpColorPresets.h"
#include "TpColourPortAdapter.h"
#include "TpCocoaTavixLibraryDialog.h"
#include "TpMacTavixLibraryController.h"
#include "TpModelessDialogManager.h"
#include "TpQWindow.h"
#include "TpQWindowMgr.h"
#include "TpPreferences.h"
#include "TpQEditorColorPresets.h"
#include "TpServiceRegistry.h"
#include "qoPersistentData.h"
#include "qoTavixPreset.h"

namespace {

// Gives each test a fake shell, the registered colour adapters and stores holding their built-in
// colours. The stores are singletons that outlive a test, so they are reset both before and after
// it.
class ColourPortAdapterTest : public ShellFolders
{
protected:
    void SetUp() override
    {
        ShellFolders::SetUp();
        m_shell = std::make_unique<TpFakeShell>();
        registerColourAdapters(TpServiceRegistry::theOne());
        resetStores();
    }
    void TearDown() override
    {
        // The application is reset while the fake shell still exists, and the folders of the base
        // class go last.
        TpApplication::resetForTesting();
        m_shell.reset();
        resetStores();
        ShellFolders::TearDown();
    }
    static void resetStores()
    {
        TpColorPresets::theOne()->reset();
        TpQEditorColorPresets::theOne()->reset();
    }

    TpPreferences& preferences() { return TpApplication::theOne()->preferences(); }
    std::string paletteFile() const { return prefFolder() + "/colorPresets.xml"; }
    std::string editorFile() const { return prefFolder() + "/editorColorPreset.xml"; }
    std::string xpath(const std::string& file, const std::string& expression)
    {
        std::string out;
        runWithEvents({"xmllint", "--xpath", expression, file}, &out);
        // Keeps the first line of the output, without the line break that xmllint adds. If there
        // is no break, find gives npos and the whole text is kept.
        return out.substr(0, out.find('\n'));
    }

    std::unique_ptr<TpFakeShell> m_shell;
};

const PaintColor kRed(1, 0, 0, 1);



TEST_F(ColourPortAdapterTest, RegistrationInstallsTheAdapter)
{
    // A cast of the port's address gives null if another implementation is registered, where a
    // reference cast would throw.
    EXPECT_NE(dynamic_cast<TpColourPortAdapter*>(&tpPort<ColourPort>()), nullptr);
}

TEST_F(ColourPortAdapterTest, AStoreWritesBothFilesAndTheNextLoadReadsThem)
{
    TpColorPresets::theOne()->setFlatColor(3, kRed);
    TpQEditorColorPresets::theOne()->addFlatColor(PaintColor(0, 0.5f, 0, 1));
    preferences().storeColorPreferences();

    std::string out;
    EXPECT_EQ(runWithEvents({"xmllint", "--noout", paletteFile(), editorFile()}, &out), 0) << out;
    // Stores count from 0 and the file's ids from 1, so index 3 is written as id 4. Channels are
    // written with six decimals.
    EXPECT_EQ(xpath(paletteFile(), "string(//flatColor[@id=\"4\"]/@value)"), "1.000000,0.000000,0.000000,1.000000");
    // The editor's store has 21 built-in colours; the one added above makes 22.
    EXPECT_EQ(xpath(editorFile(), "count(//flatColor)"), "22");

    // Both stores go back to their built-in colours first, so the values checked below can only
    // have come from the files.
    resetStores();
    preferences().loadColorPreferences();
    EXPECT_EQ(TpColorPresets::theOne()->getFlatColor(3), kRed);
    EXPECT_EQ(TpQEditorColorPresets::theOne()->getFlatColorCount(), 22);
}

TEST_F(ColourPortAdapterTest, ADamagedFileIsNamedKeepsWhatCameBeforeAndIsMovedAsideOnce)
{
    // The text breaks off inside the second colour's value: the first colour is complete, and the
    // document is not well formed.
    const std::string damaged = "<colorPresets version=\"1.1\"><flatColors><flatColor id=\"1\" value=\"1,0,0,1\"/>"
                                "<flatColor id=\"2\" value=\"0,0,1";
    std::filesystem::create_directories(prefFolder());
    std::ofstream(paletteFile()) << damaged;

    // The capture starts before the load, so that it sees the messages the load writes.
    LogCapture log;
    preferences().loadColorPreferences();
    EXPECT_EQ(log.count("colorPresets.xml cannot be read"), 1);
    EXPECT_EQ(log.count("editorColorPreset.xml"), 0) << "a missing file is a first start";
    EXPECT_EQ(TpColorPresets::theOne()->getFlatColor(0), kRed);
    // The second colour was never complete, so its swatch keeps the built-in grey.
    EXPECT_EQ(TpColorPresets::theOne()->getFlatColor(1), PaintColor(0.89f, 0.89f, 0.89f, 1));

    preferences().storeColorPreferences();
    // The first store moves the damaged file aside with its text unchanged, then writes a
    // well-formed one in its place.
    EXPECT_EQ(readText(prefFolder() + "/colorPresets.damaged-1.xml"), damaged);
    EXPECT_EQ(runWithEvents({"xmllint", "--noout", paletteFile()}), 0);
    // The damage mark is gone by now, so this store replaces the good file without making a second
    // copy.
    preferences().storeColorPreferences();
    EXPECT_EQ(readText(prefFolder() + "/colorPresets.damaged-2.xml"), "") << "kept aside once";
}

TEST_F(ColourPortAdapterTest, ColoursPastTheSwatchBoundAreLoggedAsSkipped)
{
    std::string file = "<colorPresets version=\"1.1\"><flatColors>";
    // Ids 22 to 1521 make 1500 new colours on top of the 21 built-in ones, 1521 in all. With 521
    // skipped, 1000 remain, which is the bound checked below.
    for (int id = 22; id < 22 + 1500; ++id)
        file += "<flatColor id=\"" + std::to_string(id) + "\" value=\"0,0,1,1\"/>";
    std::filesystem::create_directories(prefFolder());
    std::ofstream(editorFile()) << file + "</flatColors></colorPresets>";

    LogCapture log;
    preferences().loadColorPreferences();
    EXPECT_EQ(TpQEditorColorPresets::theOne()->getFlatColorCount(), TpQEditorColorPresets::kMaxFlatColors);
    EXPECT_EQ(log.count("521 colours were skipped"), 1);
}

TEST_F(ColourPortAdapterTest, CustomMarkerColoursAreStoredAndLoadedAndADamagedFileIsMovedAside)
{
    qoTavixPreset* record = qoTavixPreset::sCreate(qoString::IString(L"Custom_001"), qoString::IString(L"Custom"),
                                                   qoString::IString(L"B02"));
    record->Set(10, 20, 30, 255);
    preferences().storeTavixPreferences();
    const std::string file = prefFolder() + "/tavixPresets.xml";
    std::string out;
    EXPECT_EQ(runWithEvents({"xmllint", "--noout", file}, &out), 0) << out;
    EXPECT_EQ(xpath(file, "string(//tavix[@name=\"Custom_001\"]/color/@g)"), "20");

    // Overwrites the record in memory, so that getting 10, 20, 30, 255 back proves the load read
    // them from the file. The same pointer is read afterwards, as the load fills the existing
    // record.
    record->Set(0, 0, 0, 0);
    preferences().loadTavixPreferences();
    unsigned char r, g, b, a;
    record->Get(r, g, b, a);
    EXPECT_EQ((std::vector<int>{r, g, b, a}), (std::vector<int>{10, 20, 30, 255}));

    // The first 120 characters of a good file end before its root element is closed, so the reader
    // must refuse it.
    const std::string damaged = readText(file).substr(0, 120);
    std::ofstream(file) << damaged;
    // Begun only after the file is damaged, so the count covers the one load that fails.
    LogCapture log;
    preferences().loadTavixPreferences();
    EXPECT_EQ(log.count("tavixPresets.xml cannot be read"), 1);
    preferences().storeTavixPreferences();
    EXPECT_EQ(readText(prefFolder() + "/tavixPresets.damaged-1.xml"), damaged);
    EXPECT_EQ(runWithEvents({"xmllint", "--noout", file}), 0);
    // The record stays in the process-wide preset map after the test, so it is disabled for
    // whatever runs next.
    record->SetEnable(false);
}

TEST_F(ColourPortAdapterTest, TheMarkerLibraryShowsHidesAndKeepsItsVisibility)
{
    ColourPort& colours = tpPort<ColourPort>();
    // Asking must not make the library, so this check comes before the first show.
    EXPECT_FALSE(colours.isTavixLibraryVisible()) << "not made before its first show";
    colours.showTavixLibrary();
    TpMacTavixLibraryController* library = TpMacTavixLibraryController::existing();
    // Asserted, because the lines below use the pointer.
    ASSERT_NE(library, nullptr);
    EXPECT_TRUE(library->dialog()->isVisible());
    EXPECT_TRUE(colours.isTavixLibraryVisible());
    EXPECT_TRUE(TpModelessDialogManager::theOne().getTavixLibraryVisible());

    // Selects group 3 with -1 as the colour, that is, no colour in it. Setting the empty colour
    // afterwards must leave the group as it is.
    library->setSelected(-1, 3);
    colours.setSelectedEmptyColor();
    EXPECT_EQ(library->getSelectedGroupId(), 3) << "a selection of no colour is kept";
    colours.hideTavixLibrary();
    EXPECT_FALSE(library->dialog()->isVisible());
    EXPECT_FALSE(colours.isTavixLibraryVisible());
    // Hiding clears the remembered visibility along with the window's own.
    EXPECT_FALSE(TpModelessDialogManager::theOne().getTavixLibraryVisible());
}

TEST_F(ColourPortAdapterTest, AResetOfTheColourPaletteRestoresBothStoresAndNoOtherDoes)
{
    // Only the bit of value 2 stands for the palette. 15 is 8 + 4 + 2 + 1 and includes it; 1 and 8
    // do not.
    const struct { unsigned int bits; bool restored; } cases[] = {{1, false}, {8, false}, {2, true}, {15, true}};
    for (const auto& c : cases) {
        TpColorPresets::theOne()->setFlatColor(0, kRed);
        // The addition makes 22 colours, so a count of 21 after the reset shows that the built-in
        // set is back.
        TpQEditorColorPresets::theOne()->addFlatColor(kRed);
        qoPersistentData::reset(qoPersistentData::PrefResetType(c.bits), true);
        EXPECT_EQ(TpColorPresets::theOne()->getFlatColor(0) != kRed, c.restored) << c.bits;
        EXPECT_EQ(TpQEditorColorPresets::theOne()->getFlatColorCount() == 21, c.restored) << c.bits;
        // Cases that restore nothing leave their changes behind, which would spoil the next one.
        resetStores();
    }
}

TEST_F(ColourPortAdapterTest, ThePalettesCallsReachTheInstalledPalette)
{
    TpColorPaletteController* palette = TpColorPaletteController::theOne();
    ASSERT_EQ(TpColorPalettePaneController::instance(), palette);
    std::vector<PaintColor> said;
    // Collects each colour the palette signals, in order, by way of a pointer to the vector above.
    struct Ear
    {
        std::vector<PaintColor>* said;
        void heard(const PaintColor& c) { said->push_back(c); }
    } ear{&said};
    // Declared after the listener and so destroyed before it.
    qoRTB::SignalClient client;
    palette->colorChanged.addCallback(new qoRTB::FunctionArgMember<const PaintColor&, Ear>(&ear, &Ear::heard), client);

    // Before any canvas view the way back from transparent is black.
    tpPort<ColourPort>().onButtonColorTransparency();
    // The same button works both ways: the first press signals transparent black with alpha 0, the
    // second opaque black with alpha 1.
    tpPort<ColourPort>().onButtonColorTransparency();
    EXPECT_EQ(said, (std::vector<PaintColor>{PaintColor(0, 0, 0, 0), PaintColor(0, 0, 0, 1)}));

    PaintColor colour(0.2f, 0.3f, 0.00005f, 0.6f);
    tpPort<ColourPort>().checkColor(colour);
    EXPECT_EQ(colour, PaintColor(0.2f, 0.3f, 0.00005f, 0.6f)) << "the brush takes colours as they are";
    // For a gradient stop the same colour is changed: blue 0.00005 becomes 0, and alpha 0.6 moves
    // to the palette's opacity as 60 while the colour turns opaque.
    palette->setPaletteStyle(TpColorPaletteController::kGradientStyle);
    tpPort<ColourPort>().checkColor(colour);
    // The palette is shared by the whole process, so its style is put back before the results are
    // checked.
    palette->setPaletteStyle(TpColorPaletteController::kBrushStyle);
    EXPECT_EQ(colour, PaintColor(0.2f, 0.3f, 0, 1)) << "a gradient stop is opaque, its alpha the opacity";
    EXPECT_EQ(palette->opacity(), 60);
}

TEST_F(ColourPortAdapterTest, TheColourEditorShowsAndHidesItsWindowAndKeepsItsVisibility)
{
    ColourPort& colours = tpPort<ColourPort>();
    // This question also makes the controller, and with it the window that the next line fetches.
    EXPECT_FALSE(colours.isColorEditorVisible());
    TpQWindow* window = TpQWindowMgr::instance()->colorEditorWindow();
    ASSERT_NE(window, nullptr) << "made with its controller";
    colours.onShowColorEditor();
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(colours.isColorEditorVisible());
    EXPECT_TRUE(TpModelessDialogManager::theOne().getColorEditorVisible());
    // The content is looked for only after the show, since the window exists before that without
    // it.
    EXPECT_NE(window->findChild<QWidget*>("colorEditorWindowContent"), nullptr) << "built at its first show";
    colours.hideColorEditor();
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(colours.isColorEditorVisible());
    EXPECT_FALSE(TpModelessDialogManager::theOne().getColorEditorVisible());
}

TEST_F(ColourPortAdapterTest, TheSystemColourPanelShowsAndHidesAndKeepsItsVisibility)
{
    ColourPort& colours = tpPort<ColourPort>();
    EXPECT_FALSE(colours.isSystemColorEditorVisible());
    colours.showSystemColorEditor();
    EXPECT_TRUE(colours.isSystemColorEditorVisible());
    // The system panel and the Qt editor share one remembered visibility in the dialog manager,
    // hence the same getter as in the test above.
    EXPECT_TRUE(TpModelessDialogManager::theOne().getColorEditorVisible());
    colours.hideSystemColorEditor();
    EXPECT_FALSE(colours.isSystemColorEditorVisible());
    EXPECT_FALSE(TpModelessDialogManager::theOne().getColorEditorVisible());
}

} // namespace
