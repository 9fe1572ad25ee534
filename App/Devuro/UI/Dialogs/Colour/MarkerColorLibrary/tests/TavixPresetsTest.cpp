/*
 * Builds TpTavixPresets from placeholder tables and checks ids, tab and family selection,
 * complementary colours and the custom slots. Standard colours come from the tables, while custom
 * slots are backed by qoTavixPreset records in a registry that outlives a TpTavixPresets object.
 * Records or replaced tables must therefore be in place before build() is called. Many tests name
 * colours by the ids that the first test pins down, so a change to the tables shifts numbers
 * throughout.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "MarkerTestSupport.h"
#include "TpTavixGroup.h"
#include "TpTavixPreset.h"
#include "TpTavixPresets.h"
#include "qoPersistentDataMap.h"
#include "qoTavixPreset.h"
#include "qoTavixPresetIO.h"

namespace {

qoString::IString text(const wchar_t* s)
{
    return qoString::IString(s);
}

std::string narrow(const qoString::IString& s)
{
    return s.asUTF8();
}

// The shipped placeholder tables: "Illustration" holds Blues (B01 B02 B03),
// Reds (R01 R02 R05) and Greens (Y01 G01, Z99 missing from the colours, G02);
// "Design" holds Cool (B02 G01), Warm (R01 Y01) and Pale (Y11 B03 B01).
// B01 lists seven complementary colours, R01 one missing and B01.
class TavixPresets : public MarkerFolderTest
{
protected:
    // Reads the tables and the registry as they are at the time of the call.
    std::unique_ptr<TpTavixPresets> build() { return std::make_unique<TpTavixPresets>(); }

    // A null list gives an empty vector, so the two look alike here; tests that care compare the
    // pointer with nullptr instead.
    static std::vector<std::string> names(const std::vector<TpTavixPreset*>* list)
    {
        std::vector<std::string> out;
        if (list)
            for (const TpTavixPreset* preset : *list)
                out.push_back(narrow(preset->GetName()));
        return out;
    }
    // Slot by slot: "name=base".
    static std::vector<std::string> slots(const TpTavixPresets& presets)
    {
        // Names and bases are listed in slot order, so a colour that moves and a slot that is
        // renamed both show up. Without a custom group the list is empty.
        std::vector<std::string> out;
        if (const TpTavixGroup* custom = presets.GetGroup(text(TpTavixPresets::GROUP_PRESET_CUSTOM)))
            for (const auto& slot : custom->GetPresets())
                out.push_back(narrow(slot->GetName()) + "=" + narrow(slot->GetBaseName()));
        return out;
    }
    static unsigned int idOf(const TpTavixPresets& presets, const wchar_t* tab, int family, int index)
    {
        return presets.GetGroup(text(tab))->GetChildByIndex(family)->GetPresetByIndex(index)->GetCommandID();
    }

    // Built before the test body runs, so a test can replace a table with setText and then call
    // build().
    MarkerResources m_resources;
};

} // namespace

// Ids run on from 20001, the colourless preset. Blues take 20002 to 20004, Reds 20005 to 20007 and
// Greens 20008 to 20010, as Z99 is skipped without leaving a gap. Design follows with 20011 to
// 20017 and numbers its colours anew: B01 is 20002 in Illustration and 20017 in Design.
TEST_F(TavixPresets, TheFirstBuildNumbersTheColoursInTableOrder)
{
    auto presets = build();
    const TpTavixPreset* colourless = presets->GetColorlessPreset();
    EXPECT_EQ(colourless->GetCommandID(), 20001u);
    EXPECT_TRUE(colourless->GetGroupName().isEmpty());
    // The colourless preset has its own getter and cannot be found by id, even with custom colours
    // included.
    EXPECT_EQ(presets->GetPreset(20001, true), nullptr);

    struct Case { const char* name; const wchar_t* tab; int family, index; unsigned int id; const char* number; };
    const Case cases[] = {
        {"first of Illustration", TpTavixPresets::TAB_ILLUSTRATION, 0, 0, 20002, "B01"},
        {"last of the second family", TpTavixPresets::TAB_ILLUSTRATION, 1, 2, 20007, "R05"},
        {"a missing number takes no id", TpTavixPresets::TAB_ILLUSTRATION, 2, 2, 20010, "G02"},
        {"Design after Illustration", TpTavixPresets::TAB_DESIGN, 0, 0, 20011, "B02"},
        {"a colour again in Design has its own id", TpTavixPresets::TAB_DESIGN, 2, 2, 20017, "B01"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TpTavixPreset* preset =
            presets->GetGroup(text(c.tab))->GetChildByIndex(c.family)->GetPresetByIndex(c.index);
        ASSERT_NE(preset, nullptr);
        EXPECT_EQ(preset->GetCommandID(), c.id);
        EXPECT_EQ(narrow(preset->GetName()), c.number);
    }
    EXPECT_EQ(presets->GetGroup(text(L"Greens"))->GetSize(), 3);
    EXPECT_EQ(presets->GetGroup(text(L"Greens"))->GetRepresentativeColor(),
              PaintColor(0x50 / 255.0f, 0xAA / 255.0f, 0x5A / 255.0f, 1));
    const TpTavixPreset* first = presets->GetPreset(20002, false);
    EXPECT_EQ(narrow(presets->GetDisplayName(*first)), "Frost Blue");
    unsigned char r, g, b, a;
    first->record()->Get(r, g, b, a);
    // Widened to int so that a mismatch prints numbers rather than characters.
    EXPECT_EQ((std::vector<int>{r, g, b, a}), (std::vector<int>{40, 100, 220, 255}));
    // Both tabs start on their first family.
    EXPECT_TRUE(presets->GetGroup(text(L"Blues"))->isSelected());
    EXPECT_TRUE(presets->GetGroup(text(L"Cool"))->isSelected());
}

// The list is cut to five numbers first and matched with the current tab afterwards. B01 therefore
// yields five colours in Illustration but three in Design, which lacks R02 and G02, and later
// numbers do not fill the places.
TEST_F(TavixPresets, ComplementaryColoursComeFromTheCurrentTabAndAreAtMostFive)
{
    auto presets = build();
    TpTavixPreset* blue = presets->GetPreset(20002, false);
    EXPECT_EQ(names(presets->getComplementaryColors(blue)),
              (std::vector<std::string>{"R01", "R02", "Y01", "G01", "G02"}));
    EXPECT_EQ(names(presets->getComplementaryColors(presets->GetPreset(20005, false))),
              std::vector<std::string>{"B01"});
    // B02 lists no complementary colours, which gives null and not an empty list.
    EXPECT_EQ(presets->getComplementaryColors(presets->GetPreset(20003, false)), nullptr);
    EXPECT_EQ(presets->getComplementaryColors(nullptr), nullptr);

    // Passing a tab makes it the current one; the family index 0 is the same as before.
    presets->selectSubGroupByIndex(0, presets->GetGroup(text(TpTavixPresets::TAB_DESIGN)));
    ASSERT_EQ(presets->currentTab(), 2);
    // Only the first five numbers count, and of those the ones Design holds.
    EXPECT_EQ(names(presets->getComplementaryColors(blue)), (std::vector<std::string>{"R01", "Y01", "G01"}));
}

// The two tabs share one family position. Y11, id 20015, stands in Pale, the third family of
// Design, so Illustration moves to its third family too although it does not hold Y11.
TEST_F(TavixPresets, BothTabsShowTheFamilyOfOnePosition)
{
    auto presets = build();
    TpTavixGroup* illustration = presets->GetGroup(text(TpTavixPresets::TAB_ILLUSTRATION));
    TpTavixGroup* design = presets->GetGroup(text(TpTavixPresets::TAB_DESIGN));

    TpTavixPreset* straw = presets->GetPreset(20015, true);
    presets->selectPreset(straw);
    EXPECT_EQ(presets->currentPreset(), straw);
    EXPECT_EQ(presets->currentTab(), 2);
    EXPECT_EQ(design->getSelectIndex(), 2);
    EXPECT_EQ(illustration->getSelectIndex(), 2);
    EXPECT_EQ(design->getSelectedColorGroup(), presets->GetGroup(text(L"Pale")));

    // With a null tab only the shared position changes.
    presets->selectSubGroupByIndex(1, nullptr);
    EXPECT_EQ(design->getSelectIndex(), 1);
    EXPECT_EQ(illustration->getSelectIndex(), 1);
    // B01 as 20002 belongs to the first family of Illustration, so the tab changes back and Design
    // follows to position 0.
    presets->selectPreset(presets->GetPreset(20002, true));
    EXPECT_EQ(presets->currentTab(), 1);
    EXPECT_EQ(design->getSelectIndex(), 0);
}

TEST_F(TavixPresets, ATabWithoutFamiliesIsEmptyAndSelectsNothing)
{
    // The second group's category is written "design", so it matches no tab. The Design tab still
    // exists, with no families in it.
    m_resources.setText("TavixColorGroups_Zarin.xml",
                        "<G><ColorGroup Name=\"Blues\" Category=\"Illustration\"><Color>B01</Color></ColorGroup>"
                        "<ColorGroup Name=\"Lower\" Category=\"design\"><Color>B02</Color></ColorGroup></G>");
    auto presets = build();
    TpTavixGroup* design = presets->GetGroup(text(TpTavixPresets::TAB_DESIGN));
    ASSERT_NE(design, nullptr);
    EXPECT_EQ(design->GetChildCount(), 0) << "categories match with letter case";
    EXPECT_EQ(design->getSelectIndex(), 0);
    presets->selectSubGroupByIndex(3, design);
    // With no family to return, the tab itself stands in as the selected group, so callers get no
    // null.
    EXPECT_EQ(design->getSelectedColorGroup(), design);
    EXPECT_EQ(presets->GetGroup(text(TpTavixPresets::TAB_ILLUSTRATION))->getSelectIndex(), 1);
}

// A slot's name marks its place and its id follows the colour. B01, R02 and G01 are pushed into
// Custom_001 to Custom_003, and each later step moves colours between names while first and second
// go on finding B01 and R02.
TEST_F(TavixPresets, CustomSlotsKeepTheirNamesWhileColoursMove)
{
    auto presets = build();
    EXPECT_TRUE(presets->GetCustomPresetName().isEmpty());
    const unsigned int first = presets->PushCustomPreset(20002)->GetCommandID();
    const unsigned int second = presets->PushCustomPreset(20006)->GetCommandID();
    presets->PushCustomPreset(20009);
    EXPECT_EQ(narrow(presets->GetCustomPresetName()), "Custom_004");
    // The second argument of GetPreset decides whether custom colours are searched as well.
    EXPECT_EQ(presets->GetPreset(first, false), nullptr) << "custom colours are not in the tab";
    ASSERT_NE(presets->GetPreset(first, true), nullptr);
    EXPECT_EQ(narrow(presets->GetDisplayName(*presets->GetPreset(first, true))), "Frost Blue");

    // Y11 takes the place of R02 in the second slot. R02 and G01 move down by one, and a fourth
    // name is added at the end.
    TpTavixPreset* fourth = presets->InsertCustomPreset(second, 20015);
    ASSERT_NE(fourth, nullptr);
    EXPECT_EQ(narrow(fourth->GetName()), "Custom_002");
    EXPECT_EQ(slots(*presets),
              (std::vector<std::string>{"Custom_001=B01", "Custom_002=Y11", "Custom_003=R02", "Custom_004=G01"}));

    // Removing B01 moves the rest up, so the name that falls away is the last one, Custom_004, and
    // not Custom_001. Its record stays in the registry, only disabled, and a disabled record is
    // not written to the file.
    EXPECT_TRUE(presets->RemovePreset(text(TpTavixPresets::GROUP_PRESET_CUSTOM), first));
    EXPECT_EQ(slots(*presets), (std::vector<std::string>{"Custom_001=Y11", "Custom_002=R02", "Custom_003=G01"}));
    EXPECT_FALSE(qoTavixPreset::sGet(text(L"Custom_004"))->GetEnable());
    EXPECT_TRUE(qoTavixPreset::sGet(text(L"Custom_003"))->GetEnable());

    // Contents swap, names stay; the id travels with the colour.
    const unsigned int straw = presets->GetPreset(text(L"Custom_001"))->GetCommandID();
    // Before the swap Custom_001 holds Y11 and Custom_002 holds R02. Afterwards second still finds
    // R02, now in the first slot.
    EXPECT_TRUE(presets->SwapPresets(text(TpTavixPresets::GROUP_PRESET_CUSTOM), second, straw));
    EXPECT_EQ(slots(*presets), (std::vector<std::string>{"Custom_001=R02", "Custom_002=Y11", "Custom_003=G01"}));
    EXPECT_EQ(narrow(presets->GetPreset(second, true)->GetBaseName()), "R02");
    // Swapping a colour with itself counts as a failure. The two inserts after it return null, and
    // the last check shows that none of the three added or dropped a slot.
    EXPECT_FALSE(presets->SwapPresets(text(TpTavixPresets::GROUP_PRESET_CUSTOM), second, second));
    EXPECT_EQ(presets->InsertCustomPreset(20002, 20003), nullptr) << "not a custom slot";
    EXPECT_EQ(presets->InsertCustomPreset(second, 99999), nullptr) << "no source";
    EXPECT_EQ(slots(*presets).size(), 3u);
}

// The current colour is bound to a slot, not to its contents. Removing the first of two slots
// moves B02 up into Custom_001 and drops the last slot, which was the selected one. The current
// colour becomes null although B02 is still there.
TEST_F(TavixPresets, TheCurrentColourGoesWithItsSlot)
{
    auto presets = build();
    presets->PushCustomPreset(20002);
    TpTavixPreset* last = presets->PushCustomPreset(20003);
    presets->selectPreset(last);
    EXPECT_EQ(presets->currentTab(), 1) << "a custom colour changes no tab";
    EXPECT_TRUE(presets->RemovePreset(text(TpTavixPresets::GROUP_PRESET_CUSTOM),
                                      presets->GetGroup(text(TpTavixPresets::GROUP_PRESET_CUSTOM))
                                          ->GetPresetByIndex(0)->GetCommandID()));
    EXPECT_EQ(presets->currentPreset(), nullptr);

    presets->selectPreset(presets->GetGroup(text(TpTavixPresets::GROUP_PRESET_CUSTOM))->GetPresetByIndex(0));
    // Emptying the group also clears the selection, and the record of Custom_001 remains in the
    // registry as disabled.
    presets->RemoveCustomColors();
    EXPECT_EQ(presets->currentPreset(), nullptr);
    EXPECT_EQ(presets->GetGroup(text(TpTavixPresets::GROUP_PRESET_CUSTOM))->GetSize(), 0);
    EXPECT_FALSE(qoTavixPreset::sGet(text(L"Custom_001"))->GetEnable());
}

// Stored ids may clash with those given out in this run, so custom slots are numbered again after
// the last standard id, 20017. Custom_002 and Custom_003 name each other as base. The search for a
// display name must stop there and give an empty text, while Custom_001 reaches B01 and its name.
TEST_F(TavixPresets, StoredCustomColoursTakeFreshIdsAndNamesThatEndInACircleAreEmpty)
{
    struct Stored { const wchar_t* name; const wchar_t* base; unsigned int id; };
    const Stored stored[] = {
        {L"Custom_001", L"B01", 20002}, // the id of the first standard colour this run
        {L"Custom_002", L"Custom_003", 0},
        {L"Custom_003", L"Custom_002", 0},
    };
    for (const Stored& s : stored)
        qoTavixPreset::sCreate(text(s.name), text(TpTavixPresets::GROUP_PRESET_CUSTOM), text(s.base))->SetCmdID(s.id);
    auto presets = build();

    EXPECT_EQ(narrow(presets->GetPreset(20002, true)->GetName()), "B01");
    const TpTavixGroup* custom = presets->GetGroup(text(TpTavixPresets::GROUP_PRESET_CUSTOM));
    ASSERT_EQ(custom->GetSize(), 3);
    for (const auto& slot : custom->GetPresets()) {
        EXPECT_GT(slot->GetCommandID(), 20017u);
        // Looking up each id must lead back to its own slot, which fails if two presets share one.
        EXPECT_EQ(presets->GetPreset(slot->GetCommandID(), true), slot.get());
    }
    EXPECT_EQ(narrow(presets->GetDisplayName(*custom->GetPresetByIndex(0))), "Frost Blue");
    EXPECT_TRUE(presets->GetDisplayName(*custom->GetPresetByIndex(1)).isEmpty());
}

// Names have three digits up to 999, and the 1000th needs a fourth. Sorted as text, Custom_1000
// would come before Custom_101, so the order after loading has to follow the numbers.
TEST_F(TavixPresets, AThousandAndOneCustomColoursKeepTheirOrderAcrossAStoreAndALoad)
{
    std::vector<std::string> before;
    {
        auto presets = build();
        const unsigned int sources[] = {20002, 20003, 20004, 20005, 20006, 20007, 20008};
        for (int i = 0; i < 1001; ++i)
            presets->PushCustomPreset(sources[(i * i) % 7]);
        before = slots(*presets);
    }
    ASSERT_EQ(before.size(), 1001u);
    qoTavixPresetIO io;
    io.ourSetLocation(folder());
    ASSERT_TRUE(io.write(*qoTavixPreset::sTavixPresetMap(), false, 0));
    // The presets object is gone by now, and emptying the registry makes sure that the second
    // build sees only what the file holds.
    clearMarkerRegistry();
    ASSERT_TRUE(io.read(*qoTavixPreset::sTavixPresetMap()));
    EXPECT_EQ(slots(*build()), before);
}
