// The library controller's rules over the shipped placeholder tables, with
// a fake window that counts its redraws and a fake marker brush.  Posted
// colours are counted at the playback manager.

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "MarkerTestSupport.h"
#include "TpActionTypes.h"
#include "TpBrushActions.h"
#include "TpColorlessBrush.h"
#include "TpTavixGroup.h"
#include "TpTavixLibraryController.h"
#include "TpTavixPreset.h"
#include "TpTavixPresets.h"
#include "qoActionFactory.h"
#include "qoActionList.h"
#include "qoDictionary.h"
#include "qoValue.h"
#include "qoPlaybackManager.h"
#include "qoUserPreferenceTypes.h"

namespace {

// The comma expression registers the action types while statics are initialised, before any test
// runs; SetUp mentions the variable so that it counts as used.
const bool sActionTypes = (TpActionTypes::registerAll(), true);

// Command ids from the placeholder tables. The tests below rely on Frost Blue having the number
// B01 and Coral R02.
constexpr int kColorless = 20001, kFrostBlue = 20002, kSkyBlue = 20003, kCoral = 20006;
// Group numbers as setSelected and changeSelected take them; -1 there means outside every tablet.
constexpr int kStandard = 1, kPanel = 2, kCustom = 3;

// Gives each test a new preset set and a shown library with a fake marker brush attached, while
// actions are being recorded.
class LibraryController : public MarkerFolderTest
{
protected:
    void SetUp() override
    {
        MarkerFolderTest::SetUp();
        (void)sActionTypes;
        m_presets = std::make_unique<TpTavixPresets>();
        m_library = std::make_unique<FakeLibrary>(*m_presets);
        m_library->setColorlessBrush(&m_brush);
        m_library->show();
        qoPlaybackManager::instance()->startRecording();
        // Taken last, after recording has started, so that posted() begins at 0 whatever the
        // set-up added.
        m_seen = actions();
    }
    void TearDown() override
    {
        qoPlaybackManager::instance()->stopRecording();
        // The library refers to the presets and the brush, so it goes first, while both still
        // exist.
        m_library.reset();
        MarkerFolderTest::TearDown();
    }
    int actions() { return qoPlaybackManager::instance()->getActions().numItems(); }
    // The playback manager is shared by the whole process, so only the difference from the start
    // of the test is meaningful.
    int posted() { return actions() - m_seen; }
    TpTavixGroup* custom() { return m_presets->GetGroup(qoString::IString(TpTavixPresets::GROUP_PRESET_CUSTOM)); }
    // The slot has to be filled; ids are looked up each time because drops change which colour
    // sits where.
    int customId(int slot) { return static_cast<int>(custom()->GetPresetByIndex(slot)->GetCommandID()); }
    // Base names in slot order, which makes the effect of a drop readable as a list; empty when
    // there is no custom group.
    std::vector<std::string> customBases()
    {
        std::vector<std::string> out;
        if (custom())
            for (const auto& slot : custom()->GetPresets())
                out.push_back(slot->GetBaseName().asUTF8());
        return out;
    }
    // Null when nothing has been recorded or when the last action is not a colour change.
    const TpChangeColorAction* lastColour()
    {
        qoActionList& list = qoPlaybackManager::instance()->getActions();
        return list.numItems() ? dynamic_cast<const TpChangeColorAction*>(list.at(list.numItems() - 1)) : nullptr;
    }

    MarkerResources m_resources;
    MarkerBrush m_brush;
    std::unique_ptr<TpTavixPresets> m_presets;
    std::unique_ptr<FakeLibrary> m_library;
    int m_seen = 0;
};

} // namespace

TEST_F(LibraryController, AClickPostsTheColourOnceAndTheColourlessSwatchKeepsIt)
{
    m_library->setSelected(kFrostBlue, kStandard);
    ASSERT_EQ(posted(), 1);
    ASSERT_NE(lastColour(), nullptr);
    EXPECT_EQ(lastColour()->colour(), m_presets->GetPreset(kFrostBlue, true)->GetColor());
    EXPECT_EQ(m_presets->currentPreset()->GetCommandID(), static_cast<unsigned int>(kFrostBlue));

    // The colourless swatch switches the mode but leaves Frost Blue as the current preset. The
    // second click changes nothing, so the brush hears of the mode once.
    m_library->setSelected(kColorless, kStandard);
    EXPECT_TRUE(m_library->isColorlessModeActive());
    EXPECT_EQ(m_presets->currentPreset()->GetCommandID(), static_cast<unsigned int>(kFrostBlue));
    m_library->setSelected(kColorless, kStandard);
    EXPECT_EQ(m_brush.modes, std::vector<bool>{true}) << "on once";

    // Frost Blue is still current, so this click ends the colourless mode without posting the
    // colour again.
    m_library->setSelected(kFrostBlue, kStandard);
    EXPECT_EQ(posted(), 1) << "the selected colour again posts nothing";
    EXPECT_FALSE(m_library->getColorlessMode());
    EXPECT_EQ(m_brush.modes, (std::vector<bool>{true, false}));

    // A tab's id is remembered as the selected id even though it is not a colour.
    m_library->setSelected(0xFFFFC2, kStandard);
    EXPECT_EQ(posted(), 1) << "a tab posts nothing";
    EXPECT_EQ(m_library->getSelectedColorId(), 0xFFFFC2);
}

TEST_F(LibraryController, AColourFromElsewhereEndsTheSelectionAndOneOfItsOwnDoesNot)
{
    m_library->setSelected(kSkyBlue, kStandard);
    m_library->setSelected(kColorless, kStandard);
    // The second argument tells who changed the colour. With the library itself as the source, the
    // mode and the current preset stay.
    m_library->notifyColorChanged(PaintColor(1, 0, 0, 1), m_library.get());
    EXPECT_TRUE(m_library->getColorlessMode());
    EXPECT_NE(m_presets->currentPreset(), nullptr);

    // A null source counts as elsewhere: the mode ends and both selected ids go back to -1.
    m_library->notifyColorChanged(PaintColor(1, 0, 0, 1), nullptr);
    EXPECT_FALSE(m_library->getColorlessMode());
    EXPECT_EQ(m_presets->currentPreset(), nullptr);
    EXPECT_EQ(m_library->getSelectedColorId(), -1);
    EXPECT_EQ(m_library->getSelectedGroupId(), -1);
    EXPECT_EQ(m_library->rebuilds, 1);
    // The group is stored even with no colour selected, and posted() stays at the single action of
    // the Sky Blue click.
    m_library->setSelected(-1, 5);
    EXPECT_EQ(m_library->getSelectedGroupId(), 5);
    EXPECT_EQ(posted(), 1);
}

TEST_F(LibraryController, DropsCopyInsertSwapAndDeleteCustomColours)
{
    // A standard colour dropped on the custom tablet outside its swatches.
    m_library->setSelected(kFrostBlue, kStandard);
    // changeSelected ends a drag: the selected colour is dropped on the target given, here the
    // custom tablet but no swatch.
    m_library->changeSelected(-1, kCustom);
    EXPECT_EQ(customBases(), std::vector<std::string>{"B01"});
    // The selection moves from the standard colour to its new copy.
    EXPECT_EQ(m_library->getSelectedColorId(), customId(0));
    EXPECT_EQ(m_library->getSelectedGroupId(), kCustom);

    // One dropped on a custom swatch goes in its place.
    m_library->setSelected(kCoral, kStandard);
    // The new colour takes slot 0 and pushes B01 to slot 1; nothing is overwritten.
    m_library->changeSelected(customId(0), kCustom);
    EXPECT_EQ(customBases(), (std::vector<std::string>{"R02", "B01"}));

    // A standard colour dropped outside every tablet stays.
    m_library->setSelected(kSkyBlue, kStandard);
    m_library->changeSelected(-1, -1);
    EXPECT_EQ(customBases().size(), 2u);

    // Custom onto custom swaps; the dragged colour stays selected.
    const int dragged = customId(0);
    m_library->setSelected(dragged, kCustom);
    // Both colours were already in the custom group, so they change places and the count stays 2.
    // The selected id is still the one read before the drop, and the current preset is still R02.
    m_library->changeSelected(customId(1), kCustom);
    EXPECT_EQ(customBases(), (std::vector<std::string>{"B01", "R02"}));
    EXPECT_EQ(m_library->getSelectedColorId(), dragged);
    EXPECT_EQ(m_presets->currentPreset()->GetBaseName().asUTF8(), std::string("R02"));

    // Out of every tablet a custom colour goes, unless it came from the panel.
    m_library->setSelected(customId(0), kPanel);
    m_library->changeSelected(-1, -1);
    EXPECT_EQ(customBases().size(), 2u);
    m_library->setSelected(customId(0), kCustom);
    m_library->changeSelected(-1, -1);
    EXPECT_EQ(customBases(), std::vector<std::string>{"R02"});
    EXPECT_EQ(m_presets->currentPreset(), nullptr);
}

TEST_F(LibraryController, AResetOfTheColourPaletteEmptiesTheCustomSetAndExpandsBothGroups)
{
    m_library->setSelected(kFrostBlue, kStandard);
    m_library->changeSelected(-1, kCustom);
    *m_library->m_standardGroupCollapsed = true;
    *m_library->m_customGroupCollapsed = true;
    // The other reset type runs first, because after the real reset an emptied set could not show
    // whether this one had touched it.
    qoPersistentData::reset(qoPersistentData::PrefResetType(1), false);
    EXPECT_EQ(custom()->GetSize(), 1) << "not the colour palette's bit";
    // This one empties the set, drops the selection and clears both collapsed flags.
    qoPersistentData::reset(qoPersistentData::PrefResetType(2), false);
    EXPECT_EQ(custom()->GetSize(), 0);
    EXPECT_EQ(m_library->getSelectedColorId(), -1);
    EXPECT_EQ(m_presets->currentPreset(), nullptr);
    EXPECT_FALSE(*m_library->m_standardGroupCollapsed);
    EXPECT_FALSE(*m_library->m_customGroupCollapsed);
}

TEST_F(LibraryController, AClickOnAStandardSwatchReplaysToTheSameColour)
{
    m_library->setSelected(kCoral, kStandard);
    ASSERT_EQ(posted(), 1);
    qoAction* recorded = qoPlaybackManager::instance()->getActions().at(actions() - 1);
    EXPECT_EQ(std::string(recorded->stringName().asChar()), "ChangeColor");
    // As a recording file gives it back: anew from its name and properties.
    const qoValueOwner<qoDictionary> properties(recorded->properties());
    std::unique_ptr<qoAction> replayed(
        qoActionFactory::instance()->createAction(recorded->stringName(), properties.get(), {}));
    const auto* colour = dynamic_cast<const TpChangeColorAction*>(replayed.get());
    ASSERT_NE(colour, nullptr);
    const PaintColor want = m_presets->GetPreset(kCoral, true)->GetColor();
    // The small tolerance leaves room for converting the components to properties and back; alpha
    // is expected to be exactly 1.
    EXPECT_NEAR(colour->colour().r, want.r, 1e-6);
    EXPECT_NEAR(colour->colour().g, want.g, 1e-6);
    EXPECT_NEAR(colour->colour().b, want.b, 1e-6);
    EXPECT_EQ(colour->colour().a, 1.0f);
}
