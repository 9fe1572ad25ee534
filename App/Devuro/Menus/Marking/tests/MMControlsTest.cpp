/*
 * Checks the static command table behind TpMMControls: its built-in rows, the pairing of stock
 * commands with brush ids, the labels and icon items a row yields, and the signal sent when a
 * label changes. The table starts unbuilt; sInit, sSyncDIY or a request for an item builds it, and
 * several tests assert what holds before and after that moment, so the order of calls inside a
 * test matters. Since the table, the brush manager and the hot keys outlive a test, the fixture
 * resets them on both sides.
 */
#include "MarkingTestSupport.h"

#include "TpMMControls.h"

#include "BrushPreset.h"
#include "TpBrushManager.h"
#include "TpCommandID.h"
#include "TpHotkeyHandler.h"
#include "qoRTBFunction.h"
#include "qoReference.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

// Reaches well past 9019, the highest built-in row, so that a stray row above it would show up in
// the scan.
constexpr unsigned kLastKeyTried = 20000;

// Notes the commands whose label changed.
struct LabelListener
{
    // The callback keeps this object's address, so a listener has to stay where it was constructed
    // while it is connected.
    LabelListener()
    {
        TpMMControls::sigCommandLabelChanged.addCallback(
            new qoRTB::FunctionArgMember<unsigned int, LabelListener>(this, &LabelListener::changed), client);
    }
    void changed(unsigned int cmd) { heard.push_back(cmd); }

    std::vector<unsigned> heard;
    qoRTB::SignalClient client;
};

// Makes the smallest row sAddDIY and sSetDIY are given here. The icon name equals the one the rows
// of the manager's own brushes carry, so a custom row looks like any other brush row.
TpBrushManager::CustomBrushMMData brushRow(unsigned cmd, const wchar_t* name)
{
    TpBrushManager::CustomBrushMMData data;
    data.cmdId = cmd;
    data.name = name;
    data.iconName = L"db_img";
    return data;
}

// The resources member is constructed before SetUp and destroyed after TearDown, so both resets
// run while the test's resource manager is installed.
class MMControlsTest : public ::testing::Test
{
protected:
    void SetUp() override { resetMarkingState(); }
    void TearDown() override { resetMarkingState(); }

    // Converts to UTF-8 so that expectations can be plain literals. An id without a row gives an
    // empty string, which tests use to see that a row is gone.
    static std::string label(unsigned id, bool withoutHotkey = false)
    {
        return utf8(TpMMControls::getCommandLabel(TpCommandID(id), withoutHotkey));
    }

    MarkingResources m_resources;
};

} // namespace

TEST_F(MMControlsTest, BuiltInRowsAndStockPairs)
{
    // sInit builds the built-in rows only. sSyncDIY would add rows for the manager's brushes, 511
    // and 514, and upset both the count of 148 and the check that stock commands have no built-in
    // row.
    TpMMControls::sInit();
    std::set<unsigned> rows, stockCmds, stockBrushes;
    for (unsigned key = 0; key <= kLastKeyTried; ++key) {
        if (TpMMControls::brushCmdExists(key))
            rows.insert(key);
        unsigned brush = 0, back = 0;
        if (TpMMControls::getBrushId(key, brush)) {
            stockCmds.insert(key);
            // insert reports false for a brush already seen, so two commands for one brush are
            // caught here. Reading the brush back to the same key then shows that the pairs are
            // one to one.
            EXPECT_TRUE(stockBrushes.insert(brush).second) << "brush " << brush << " paired twice";
            ASSERT_TRUE(TpMMControls::getBrushMMCmdId(brush, back)) << key;
            EXPECT_EQ(back, key) << "the pairs read back";
        }
    }
    // Exact counts: a built-in row or stock pair that is added or removed has to be matched here,
    // and TheEditorsCommandList derives its total from the same 148.
    EXPECT_EQ(rows.size(), 148u);
    EXPECT_EQ(stockCmds.size(), 150u);
    EXPECT_EQ(*stockCmds.begin(), 509u);
    EXPECT_EQ(*stockCmds.rbegin(), 864u);
    for (unsigned cmd : stockCmds)
        EXPECT_EQ(rows.count(cmd), 0u) << cmd << ": a stock command has no built-in row";
    for (unsigned header = 9011; header <= 9019; ++header)
        EXPECT_EQ(rows.count(header), 1u) << header;
    EXPECT_TRUE(rows.count(2022) && rows.count(2030));
    EXPECT_EQ(*rows.rbegin(), 9019u);
}

TEST_F(MMControlsTest, BrushPairs)
{
    // byCommand picks the direction of the lookup. Brush 0 is a real id, the pencil's, so success
    // has to be read from the returned flag and not from a non-zero result.
    struct Case { const char* name; bool byCommand; unsigned in; bool found; unsigned out; };
    // The two run cases check opposite ends and directions with one offset: 853 - 254 and 800 -
    // 201 are both 599.
    const Case cases[] = {
        {"514 is the pencil", true, 514, true, 0},      {"the pencil's command", false, 0, true, 514},
        {"end of a run", true, 853, true, 254},         {"start of a run", false, 201, true, 800},
        {"single pair", true, 511, true, 10},           {"lone 771", true, 771, true, 25},
        {"no brush command", true, 513, false, 12345},  {"no stock brush", false, 12, false, 12345},
    };
    for (const Case& c : cases) {
        resetMarkingState();
        // Preset to a marker so that a failed lookup is also seen to leave its output alone:
        // command 513 returns false and out is still 12345.
        unsigned out = 12345;
        const bool found = c.byCommand ? TpMMControls::getBrushId(c.in, out) : TpMMControls::getBrushMMCmdId(c.in, out);
        EXPECT_EQ(found, c.found) << c.name;
        EXPECT_EQ(out, c.out) << c.name;
    }
}

TEST_F(MMControlsTest, LabelsWithAndWithoutHotKey)
{
    // Added before the build, which has to keep it. The name ends in parentheses, and without hot
    // key the label comes out as "Nib": the ending is dropped although 0.3 is no key.
    TpMMControls::sAddDIY(brushRow(10002, L"Nib(0.3)"));
    TpMMControls::sInit();
    struct Case { unsigned id; bool withoutHotkey; const char* expected; };
    const Case cases[] = {
        {532, true, "Undo"},
        {532, false, "Undo (Ctrl+Z)"},
        {505, true, "Switch between 2 brushes"},
        {544, true, "Add Image..."},
        // A bound key replaces the compiled-in one; an unbound command keeps
        // its own.
        {533, false, "Redo (Ctrl+Shift+Z)"},
        {502, false, "Zoom/Rotate/Move Canvas (Spacebar)"},
        {500, false, "Actual Size (Ctrl+Alt+0)"},
        {10002, true, "Nib"},
        {9016, false, "Brushes, Fills, Tools:"},
        {12345, false, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(label(c.id, c.withoutHotkey), c.expected) << c.id;
    // 689 and 688 are second ids that read the rows of 503 and 506, so their labels have to match
    // whatever those rows say.
    EXPECT_EQ(label(689), label(503));
    EXPECT_EQ(label(688), label(506));
}

TEST_F(MMControlsTest, LabelsAreLocalised)
{
    // The lookup key for Undo is the whole label with its hot key; an entry for "Undo" alone would
    // not match here.
    m_resources.m_translations = {{"Undo (Ctrl+Z)", "Rückgängig (Ctrl+Z)"}, {"Pencil", "Bleistift"}};
    TpMMControls::sSyncDIY();
    EXPECT_EQ(label(532), "Rückgängig (Ctrl+Z)");
    // Has to be checked before sGetIconPtr below, because making the item is what replaces the
    // row's name with the translated one.
    EXPECT_EQ(label(514), "Pencil") << "a brush's name is localised when its item is made";
    ASSERT_NE(TpMMControls::sGetIconPtr(514), nullptr);
    EXPECT_EQ(label(514), "Bleistift");
    EXPECT_EQ(utf8(TpMMControls::sGetIconPtr(514)->text()), "Bleistift");
}

TEST_F(MMControlsTest, CommandsThatMayStandInAMenu)
{
    struct Case { unsigned id; bool valid; };
    // Asked while the table is unbuilt, so the answers for 500 to 9010 go by number alone. 9011 to
    // 9019 are headers and are refused, and 10000 is refused until it has a row.
    const Case cases[] = {{499, false}, {500, true}, {9010, true}, {9011, false}, {9019, false},
                          {9999, false}, {10000, false}, {0, false}};
    for (const Case& c : cases)
        EXPECT_EQ(TpMMControls::sIsValidCmd(c.id), c.valid) << c.id;
    TpMMControls::sAddDIY(brushRow(10000, L"Mine"));
    EXPECT_TRUE(TpMMControls::sIsValidCmd(10000)) << "with a row";
    // Has to come before sInit: it shows that neither sIsValidCmd nor sAddDIY has set off the
    // build.
    EXPECT_FALSE(TpMMControls::brushCmdExists(500)) << "unbuilt: asking builds nothing";
    TpMMControls::sInit();
    TpMMControls::sDelDIY(532);
    EXPECT_EQ(label(532), "") << "a built-in row can be removed";
    // Validity in the built-in range does not depend on the row, so 532 still passes after its row
    // is deleted.
    EXPECT_TRUE(TpMMControls::sIsValidCmd(532));
    TpMMControls::sDelDIY(777);
}

TEST_F(MMControlsTest, ItemsSendTheRowsCommand)
{
    // key is the row asked for, sends the command its item carries; the two differ for rows that
    // are a variant or a second id of another command.
    struct Case { unsigned key; unsigned sends; const char* icon; };
    // Rows 647 and 654 send the command eight lower (647 - 8 = 639, 654 - 8 = 646), which gives
    // one command a second picture. Headers 9012 and 9019 send 9011 and have no icon, while 689
    // and 688 are redirected to the items of 503 and 506.
    const Case cases[] = {
        {639, 639, "layer_label_nocolor_on.png"}, {647, 639, "layer_label_nocolor.png"},
        {654, 646, "layer_label_gray.png"},       {9011, 9011, ""},
        {9012, 9011, ""},                         {9019, 9011, ""},
        {689, 503, "tool_lasso.png"},             {688, 506, "select_rectangle.png"},
        {514, 514, "db_img"},                     {511, 511, "db_img"},
    };
    for (const Case& c : cases) {
        const qoMMIconItem* item = TpMMControls::sGetIcon(c.key);
        ASSERT_NE(item, nullptr) << c.key;
        EXPECT_EQ(item->cmdId(), c.sends) << c.key;
        EXPECT_EQ(utf8(item->icon()), c.icon) << c.key;
        EXPECT_TRUE(item->rolledOverIcon().isEmpty() && item->disabledIcon().isEmpty()) << c.key;
        EXPECT_FALSE(item->flag() || item->first() || item->second()) << c.key;
    }
    EXPECT_EQ(TpMMControls::sGetIcon(532), TpMMControls::sGetIcon(532)) << "made once and kept";
    // sGetNormalIcon looks up the id as given, and 689 has no row of its own; sGetIcon found the
    // lasso for the same id above.
    EXPECT_EQ(TpMMControls::sGetNormalIcon(689), nullptr) << "no redirection";
    EXPECT_EQ(TpMMControls::sGetIcon(12345), nullptr);
}

TEST_F(MMControlsTest, UnknownCommandsFallBackToThePencil)
{
    // sGetIconPtr puts the pencil's item in place of a missing row, where sGetIcon returns null
    // for the same id.
    EXPECT_EQ(TpMMControls::sGetIconPtr(12345), TpMMControls::sGetIcon(514));
    EXPECT_EQ(TpMMControls::sGetIconPtr(12345)->cmdId(), 514u);
    // The reset has to come between the two halves. It drops the pencil row already built, which
    // would otherwise still serve as the fallback, and it would bring the preset back if it ran
    // after the next line.
    resetMarkingState();
    TpBrushManager::theOne().setPresetForTests(TpBrushManager::kPencil, nullptr);
    EXPECT_EQ(TpMMControls::sGetIconPtr(12345), nullptr) << "without the pencil";
}

TEST_F(MMControlsTest, HotKeyChangesAndTheirAnnouncement)
{
    LabelListener listener;
    TpMMControls::sAddDIY(brushRow(10001, L"Ink"));
    // The key is a character combined with modifier bits: kCtrlBit with 'I' reads as "(Ctrl+I)" in
    // the label.
    TpMMControls::updateCommandLabel(TpCommandID(10001), TpHotkeyHandler::kCtrlBit | 'I');
    EXPECT_EQ(label(10001), "Ink (Ctrl+I)") << "unbuilt: changed without a word";
    EXPECT_TRUE(listener.heard.empty());

    // Bound before sInit because building copies the current bindings into the labels; 541 then
    // shows Ctrl+Shift+N.
    TpHotkeyHandler::makeMeTheOne()->updateHotkey(kCmdNew, TpHotkeyHandler::kCtrlBit | TpHotkeyHandler::kShiftBit | 'N',
                                                 false);
    TpMMControls::sInit();
    EXPECT_EQ(label(541), "New (Ctrl+Shift+N)") << "the bindings go into the labels";
    EXPECT_TRUE(listener.heard.empty()) << "nothing is announced while building";

    // Held across all the cases, so the text check below proves that the same item is updated and
    // not replaced.
    const qoMMIconItem* lasso = TpMMControls::sGetIcon(503);
    struct Case { const char* name; unsigned id; int key; const char* row503; std::vector<unsigned> heard; };
    // The cases build on each other. The first sets K, which makes the second a repeat without
    // announcement, and the third takes K away. The first also shows that 689 is announced under
    // 503, the id of the row that changed.
    const Case cases[] = {
        {"the second lasso changes the lasso's row", 689, 'K', "Lasso (K)", {503}},
        {"the same key again: no change", 503, 'K', "Lasso (K)", {}},
        {"no key: the hot-key part goes", 503, 0, "Lasso", {503}},
        {"a command without row", 12345, 'Q', "Lasso", {}},
    };
    for (const Case& c : cases) {
        // Emptied for each case, so that silence in one is not hidden by what an earlier one
        // announced.
        listener.heard.clear();
        TpMMControls::updateCommandLabel(TpCommandID(c.id), c.key);
        EXPECT_EQ(label(503), c.row503) << c.name;
        EXPECT_EQ(utf8(lasso->text()), c.row503) << c.name << ": the row's item follows";
        EXPECT_EQ(listener.heard, c.heard) << c.name;
    }
}

TEST_F(MMControlsTest, BrushRows)
{
    std::vector<unsigned> stock = {1};
    TpMMControls::getStockBrushCmds(stock);
    EXPECT_EQ(stock, std::vector<unsigned>{1}) << "no brush rows yet; appended to, not cleared";

    // The brush manager's two brushes, under their stock commands.
    TpMMControls::sSyncDIY();
    EXPECT_EQ(label(514), "Pencil");
    EXPECT_EQ(label(511), "Hard Eraser");
    // Brush 0 is filed under its stock command 514, not under its brush id.
    EXPECT_FALSE(TpMMControls::brushCmdExists(0));
    TpMMControls::getStockBrushCmds(stock);
    // The commands come in ascending order behind the existing entry, although the brush ids run
    // the other way: 511 is brush 10 and 514 is brush 0.
    EXPECT_EQ(stock, (std::vector<unsigned>{1, 511, 514}));

    // A rewritten row makes a new item; copies of the old one follow the new
    // texts.
    qoMMIconItem kept(*TpMMControls::sGetIcon(514));
    // This reference keeps the old item alive through the rewrite. That makes the count of 1
    // readable, and it stops a new item from taking the same address, which would spoil the
    // comparison of pointers.
    qo::Reference<qoMMIconItem> before(TpMMControls::sGetIcon(514));
    TpMMControls::sSetDIY(brushRow(514, L"Sketch pencil"));
    EXPECT_EQ(before->refCount(), 1) << "released by the row";
    EXPECT_NE(TpMMControls::sGetIcon(514), before.get());
    EXPECT_EQ(utf8(TpMMControls::sGetIcon(514)->text()), "Sketch pencil");
    EXPECT_EQ(utf8(kept.text()), "Sketch pencil");

    // Read once: a brush added to the manager shows only after removeAll.
    qo::Reference<BrushPreset> ink(new BrushPreset(nullptr));
    ink->setName(L"Ink");
    TpBrushManager::theOne().setPresetForTests(10001, ink.get());
    TpMMControls::sSyncDIY();
    EXPECT_FALSE(TpMMControls::brushCmdExists(10001));
    TpMMControls::removeAll();
    EXPECT_FALSE(TpMMControls::brushCmdExists(532));
    // A pointer alone proves little, since a missing row would give the pencil's item; the label
    // on the next line shows that 10001 has its own row.
    EXPECT_NE(TpMMControls::sGetIconPtr(10001), nullptr);
    EXPECT_EQ(label(10001), "Ink");
    EXPECT_TRUE(TpMMControls::brushCmdExists(532)) << "built again";
    EXPECT_EQ(kept.cmdId(), 514u);
}

TEST_F(MMControlsTest, TheEditorsCommandList)
{
    TpMMControls::sSyncDIY();
    qo::map<unsigned int, TpMMCmdInfo> info;
    // An entry of the caller's own, to show that the list is added to the map and what was there
    // stays.
    info[1].label = L"kept";
    TpMMControls::sGetCmdsText(info);
    EXPECT_FALSE(info.contains(2022)) << "the magic wand is left out";
    for (unsigned header = 9011; header <= 9019; ++header)
        EXPECT_TRUE(info.contains(header)) << header;
    EXPECT_EQ(utf8(info[1].label), "kept");
    EXPECT_EQ(utf8(info[511].label), "Hard Eraser");
    // Walks the map and expects the order values to run 0, 1, 2 and so on without gaps. Key 1 is
    // skipped without using up a number, because the call did not fill it.
    int expected = 0;
    for (auto it = info.begin(); it != info.end(); ++it) {
        if (it.key() == 1)
            continue;
        EXPECT_EQ(it.value().order, expected++) << it.key();
    }
    EXPECT_EQ(expected, 148 - 1 + 2) << "built-in rows but the magic wand, and the two brushes";
}

TEST_F(MMControlsTest, BrushCommandIcons)
{
    TpBrushManager& brushes = TpBrushManager::theOne();
    qo::Reference<BrushPreset> five(new BrushPreset(nullptr)), big(new BrushPreset(nullptr));
    brushes.setPresetForTests(5, five.get());
    brushes.setPresetForTests(12345, big.get());
    struct Case { const char* name; int cmd; unsigned brush; bool found; };
    const Case cases[] = {
        {"0 asks nobody (brush 0 has an icon)", 0, 0, false},
        {"a stock command: its built-in brush", 509, 5, true},
        {"another id: the brush of that id", 12345, 12345, true},
        {"a command without brush", kCmdUndo, 0, false},
    };
    for (const Case& c : cases) {
        // Each picture encodes where it came from: width 2 means high resolution, and the first
        // byte is the low byte of the brush id. 12345 is 48 * 256 + 57, so it is stored as 57 and
        // stays distinct from 0 and 5.
        for (unsigned id : {0u, 5u, 12345u})
            for (bool high : {false, true})
                brushes.setIconForTests(id, high, MarkingResources::solid(high ? 2 : 1, 1, {uint8_t(id), 0, 0, 255}).get());
        for (bool high : {false, true}) {
            qo::Reference<ilVQMemoryImg> icon = TpMMControls::loadMMCmdIcon(c.cmd, high);
            // A missing icon is expected as a null reference in both resolutions, and the loop
            // then moves on before reading any pixels.
            ASSERT_EQ(bool(icon), c.found) << c.name;
            if (!icon)
                continue;
            EXPECT_EQ(icon->getWidth(), high ? 2 : 1) << c.name;
            EXPECT_EQ(static_cast<const uint8_t*>(icon->getData())[0], uint8_t(c.brush)) << c.name;
        }
    }
}
