// The application object: hiding and showing every panel at once, what
// quitting while hidden stores, the brush library's identifiers, and no
// application object after shutdown.
#include <algorithm>
#include <set>

#include <gtest/gtest.h>

#include "ShellFakes.h"
#include "ShellTestSupport.h"
#include "TpApplication.h"
#include "TpCompactUuid.h"
#include "qoPathText.h"
#include "qoUuid.h"

namespace {

using Calls = std::vector<std::string>;

// Each test gets a new application object over a TpFakeShell, whose fields hold the visibility
// that real windows would have. The tests drive TpApplication and then read those fields through
// panels(), or read the call log.
class ApplicationObject : public ShellFolders
{
protected:
    void SetUp() override
    {
        ShellFolders::SetUp();
        // After shutdown() theOne() returns null. Without this reset, a test that runs after one
        // that quit would dereference that null.
        TpApplication::resetForTesting();
        m_shell = std::make_unique<TpFakeShell>();
        m_shell->canvasView.m_canvasView = true;
    }
    void TearDown() override
    {
        m_shell.reset();
        TpApplication::resetForTesting();
        ShellFolders::TearDown();
    }

    // Every panel's state, as the fakes hold it.
    struct Panels
    {
        std::set<BrushWindowsPort::Window> brushWindows;
        std::set<PanesPort::Pane> panes;
        bool brushPuck, colorPuck, colorEditor, tavixLibrary, collapsed;
        // A new field has to be added here as well as in panels() and setPanels(). If it were left
        // out here, a panel that is not restored would go unnoticed.
        bool operator==(const Panels& o) const
        {
            return brushWindows == o.brushWindows && panes == o.panes && brushPuck == o.brushPuck &&
                   colorPuck == o.colorPuck && colorEditor == o.colorEditor && tavixLibrary == o.tavixLibrary &&
                   collapsed == o.collapsed;
        }
    };
    Panels panels() const
    {
        TpFakeShell& s = *m_shell;
        // Filled by position, so the order must follow the declaration of Panels. The last five
        // members are all bool, and two of them swapped would still compile.
        return {s.brushWindows.m_visible, s.panes.m_visible, s.tools.m_brushPuckVisible,
                s.onCanvas.m_colorPuckVisible, s.colour.m_colorEditorVisible, s.colour.m_tavixLibraryVisible,
                s.canvasView.m_nub};
    }
    void setPanels(const Panels& p)
    {
        TpFakeShell& s = *m_shell;
        s.brushWindows.m_visible = p.brushWindows;
        s.panes.m_visible = p.panes;
        s.tools.m_brushPuckVisible = p.brushPuck;
        s.onCanvas.m_colorPuckVisible = p.colorPuck;
        s.colour.m_colorEditorVisible = p.colorEditor;
        s.colour.m_tavixLibraryVisible = p.tavixLibrary;
        s.canvasView.m_nub = p.collapsed;
    }

    std::unique_ptr<TpFakeShell> m_shell;
};

TEST_F(ApplicationObject, ToggleTwiceRestoresExactlyThePanelsThatWereVisible)
{
    using W = BrushWindowsPort;
    using P = PanesPort;
    // The cases mix open and closed panels, so that simply showing everything again would fail.
    // The second and third start with the ring already collapsed, and it has to stay collapsed
    // after the second toggle.
    const Panels cases[] = {
        {{W::kBrushPalette, W::kBrushLibrary}, {P::kLayerPane, P::kTimeline}, true, false, true, false, false},
        {{W::kBrushEditor}, {P::kToolPane, P::kToolOptions}, false, true, false, true, true},
        {{}, {}, false, false, false, false, true},
        {{W::kBrushEditor, W::kBrushPalette, W::kBrushLibrary},
         {P::kToolPane, P::kLayerPane, P::kTimeline, P::kToolOptions}, true, true, true, true, false},
    };
    for (const Panels& before : cases) {
        // A new application object for each case, so that nothing remembered from the case before
        // can be restored here.
        TpApplication::resetForTesting();
        setPanels(before);
        TpApplication& application = *TpApplication::theOne();
        application.toggleUIVisibility();
        EXPECT_FALSE(application.isUIVisible());
        const Panels hidden = panels();
        // collapsed is the one flag that is true while the panels are hidden.
        EXPECT_TRUE(hidden.brushWindows.empty() && hidden.panes.empty() && !hidden.brushPuck && !hidden.colorPuck &&
                    !hidden.colorEditor && !hidden.tavixLibrary && hidden.collapsed)
            << "every panel hidden and the tool ring collapsed";
        application.toggleUIVisibility();
        EXPECT_TRUE(application.isUIVisible());
        EXPECT_TRUE(panels() == before);
    }
}

TEST_F(ApplicationObject, QuittingWhileHiddenStoresTheSixPanelsAsOpen)
{
    using W = BrushWindowsPort;
    using P = PanesPort;
    // Everything is open before hideUI(), and hidden in the fakes by the time of shutdown(). The
    // open states stored below can therefore come only from what the application object
    // remembered.
    setPanels({{W::kBrushEditor, W::kBrushPalette, W::kBrushLibrary},
               {P::kToolPane, P::kLayerPane, P::kTimeline, P::kToolOptions}, true, true, true, true, false});
    TpApplication& application = *TpApplication::theOne();
    ASSERT_TRUE(application.startup());
    application.hideUI();
    m_shell->log.clear();
    application.shutdown();

    Calls stored;
    // rfind(text, 0) can match only at position 0, so each test is for a prefix. The matches keep
    // their order, which the comparison below checks too.
    for (const std::string& call : m_shell->log.calls())
        if (call.rfind("TpModelessDialogManager::set", 0) == 0 || call.rfind("TpBrushResizePad::toggle", 0) == 0 ||
            call.rfind("TpColorPad::toggle", 0) == 0 || call.rfind("TpDevuroZavedu::setNubMode", 0) == 0)
            stored.push_back(call);
    // The panels get an explicit true. The two pucks have a toggle without an argument, which
    // opens them because they are hidden at this point.
    EXPECT_EQ(stored, (Calls{"TpModelessDialogManager::setBrushPaletteVisible(true)",
                             "TpModelessDialogManager::setBrushEditorVisible(true)",
                             "TpModelessDialogManager::setColorEditorVisible(true)",
                             "TpModelessDialogManager::setLayersEditorVisible(true)",
                             "TpModelessDialogManager::setToolPaletteVisible(true)",
                             "TpModelessDialogManager::setTavixLibraryVisible(true)", "TpBrushResizePad::toggle()",
                             "TpColorPad::toggle()", "TpDevuroZavedu::setNubMode(false)"}))
        << "the brush library, tool options and timeline stay closed";
    const auto& calls = m_shell->log.calls();
    const auto persisted = std::find(calls.begin(), calls.end(), stored.front());
    const auto firstStore = std::find_if(calls.begin(), calls.end(),
                                         [](const std::string& c) { return c.rfind("TpBrushManager::store", 0) == 0; });
    EXPECT_LT(persisted, firstStore) << "written before the preferences are stored";
    EXPECT_EQ(TpApplication::theOne(), nullptr) << "a late caller gets no second application object";
}

// With nothing hidden there is no remembered state to write back, so quitting has to leave the
// stored visibility alone.
TEST_F(ApplicationObject, QuittingWhileVisibleStoresNoPanel)
{
    TpApplication& application = *TpApplication::theOne();
    ASSERT_TRUE(application.startup());
    m_shell->log.clear();
    application.shutdown();
    for (const std::string& call : m_shell->log.calls())
        EXPECT_EQ(call.rfind("TpModelessDialogManager::set", 0), std::string::npos) << call;
}

// 32 upper-case hexadecimal digits.
bool isCompactUuid(const std::string& id)
{
    // all_of is true for an empty text, so it is the length test that refuses one.
    return id.size() == 32 &&
           std::all_of(id.begin(), id.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); });
}

TEST_F(ApplicationObject, CompactIdentifiersAreNeverAFixedText)
{
    std::set<std::string> seen;
    for (int i = 0; i < 64; ++i) {
        const std::string id = qoOS::toUTF8(TpApplication::createCompactUuid());
        EXPECT_TRUE(isCompactUuid(id)) << id;
        seen.insert(id);
    }
    EXPECT_EQ(seen.size(), 64u);

    // make() takes two sources: one for a whole UUID and one for raw bytes. A source that returns
    // false has nothing to give; make() then turns to the bytes, and without those returns an
    // empty text.
    const auto noUuid = [](qoOS::Uuid&) { return false; };
    const auto noBytes = [](unsigned char*, size_t) { return false; };
    const auto counting = [](unsigned char* bytes, size_t count) {
        for (size_t i = 0; i < count; ++i)
            bytes[i] = (unsigned char)(i * 17 + 1);
        return true;
    };
    // Each group of four bytes comes out last byte first: 01 12 23 34 becomes 34231201. The last
    // byte is 15 * 17 + 1 = 256, which the cast cuts to 00, so CD DE EF 00 becomes 00EFDECD.
    EXPECT_EQ(qoOS::toUTF8(TpCompactUuid::make(noUuid, counting)), "3423120178675645BCAB9A8900EFDECD")
        << "the kernel's bytes, in the UUID's own text";
    // Real random bytes cannot be predicted, so only the form of the result is checked.
    EXPECT_TRUE(isCompactUuid(qoOS::toUTF8(TpCompactUuid::make(noUuid, TpCompactUuid::kernelBytes))));
    EXPECT_TRUE(TpCompactUuid::make(noUuid, noBytes).isEmpty()) << "nothing to make one from: none";
}

} // namespace
