/*
 * These tests drive a slider-and-number-box regulator, and one plain number box, through a real
 * options bar and compare what the tool's delegate hears with what the widgets show. The fixture
 * adds the regulator through the controller, shows it and runs an update pass, so that pointer
 * events can be aimed at the slider's thumb. Calls reach the delegate as strings such as "value 9
 * 42" and "finished 9", and the tests compare their text and order. Values set through the tool's
 * face must move the widgets without such a call.
 */
#include <gtest/gtest.h>

#include "OptionsBarFixture.h"
#include "TpEditBox.h"
#include "TpPanEditableTextItem.h"
#include "TpPanTextItemRep.h"
#include "TpToolOptionNumberEditboxItem.h"
#include "TpToolOptionRegulatorItem.h"
#include "TpVerticalSlider.h"
#include "qoUILayoutItemVisitContext.h"

namespace {

using qoUI::Rectangle;
using Calls = std::vector<std::string>;

// A tolerance regulator of 1 to 255 at 10, shown.
class RegulatorTest : public OptionsBarTest
{
protected:
    // The order matters: range and value are set before the bar shows the item, and the update
    // pass runs before a test asks for the thumb's place. The recorded calls are cleared last, so
    // whatever the setup caused is not counted.
    RegulatorTest()
    {
        face = controller->addRegulator(9, L"Tolerance", L"Tolerance: 1~255");
        face->setMaxMinValue(255, 1);
        face->setDefaultValue(10);
        controller->show();
        regulator = bar->regulator(9);
        runUpdatePass(*bar, nullptr, {});
        delegate.calls.clear();
    }
    // Worked out afresh on each call, because the thumb moves with the value; a test that sets a
    // value asks for it afterwards.
    Rectangle thumb() { return onBar(regulator->slider()->mark()); }
    // Typing ends with the text in the box.
    void type(const wchar_t* text)
    {
        // Skips the keyboard and calls the handler for the end of editing directly, with the text
        // as it would stand in the box.
        TpEditBox* box = regulator->numberBox();
        box->onEditBoxUnactivated(box->textItem(), qoString::IString(text));
    }

    TpToolOptionRegulator* face = nullptr;
    TpToolOptionRegulatorItem* regulator = nullptr;
};

// Four steps of 3 raise the pointer by 12 in all. A step that stays on the same tick must report
// nothing, so the number of reports is left open and only their order and content are checked.
TEST_F(RegulatorTest, ADragReportsEveryNewTickAndOneFinishedChangeWithTheHeadsUpTextWhileHeld)
{
    const Rectangle mark = thumb();
    const double x = mark.x() + mark.width() / 2;
    double y = mark.y() + mark.height() / 2;
    press(x, y);
    for (int step = 0; step < 4; ++step) {
        y += 3;
        drag(x, y);
        EXPECT_TRUE(hudShown());
        EXPECT_EQ(hudText(), "Tolerance: " + std::to_string(regulator->value()));
    }
    release(x, y);
    EXPECT_FALSE(hudShown());

    // At least one value and the finish. This also keeps back() below from reading an empty list.
    ASSERT_GE(delegate.calls.size(), 2u);
    EXPECT_EQ(delegate.calls.back(), "finished 9");
    // Starts at the fixture's value, so a first report that merely repeats 10 fails too.
    int last = 10;
    for (size_t i = 0; i + 1 < delegate.calls.size(); ++i) {
        int id = 0, value = 0;
        // Both numbers must parse, so a "finished" anywhere but at the end stops the test here.
        ASSERT_EQ(std::sscanf(delegate.calls[i].c_str(), "value %d %d", &id, &value), 2) << delegate.calls[i];
        EXPECT_NE(value, last) << "each report is a new tick";
        last = value;
    }
    EXPECT_EQ(last, regulator->slider()->tickPosition());
    EXPECT_EQ(regulator->numberBox()->currentValue(), last);
    EXPECT_GT(last, 10) << "dragged up";
}

TEST_F(RegulatorTest, APressWithoutAMoveShowsTheValueAndReportsOnlyTheFinish)
{
    face->setDefaultValue(12);
    const Rectangle mark = thumb();
    press(mark.x() + mark.width() / 2, mark.y() + mark.height() / 2);
    EXPECT_TRUE(hudShown());
    EXPECT_EQ(hudText(), "Tolerance: 12");
    release(mark.x() + mark.width() / 2, mark.y() + mark.height() / 2);
    EXPECT_EQ(delegate.calls, Calls{"finished 9"});
}

// Out-of-range text is clamped, not refused: 300 becomes 255 and 0 becomes 1. Comparing the whole
// list shows that one entry gives exactly one value followed by one finish.
TEST_F(RegulatorTest, ATypedValueIsHeldToTheRangeAndReportedWithoutHeadsUpText)
{
    struct Case
    {
        const wchar_t* text;
        int value;
    } cases[] = {{L"300", 255}, {L"0", 1}, {L"42", 42}};
    for (const Case& c : cases) {
        delegate.calls.clear();
        type(c.text);
        EXPECT_EQ(delegate.calls, (Calls{"value 9 " + std::to_string(c.value), "finished 9"}));
        EXPECT_EQ(regulator->slider()->tickPosition(), c.value);
        EXPECT_FALSE(hudShown());
    }
}

TEST_F(RegulatorTest, ValuesTheToolSetsNeverReachItAndWithoutHeadsUpTextNothingShows)
{
    face->setDefaultValue(77);
    EXPECT_EQ(regulator->slider()->tickPosition(), 77);
    EXPECT_EQ(regulator->numberBox()->currentValue(), 77);
    face->setDefaultValue(900);
    EXPECT_EQ(regulator->numberBox()->currentValue(), 255) << "held to the range";
    EXPECT_TRUE(delegate.calls.empty());

    // Turning the text off must silence the display alone; the drag of 12 downwards still has to
    // reach the delegate.
    face->setUpdateHUD(false);
    const Rectangle mark = thumb();
    press(mark.x() + 7, mark.y() + 2);
    drag(mark.x() + 7, mark.y() - 10);
    EXPECT_FALSE(hudShown());
    release(mark.x() + 7, mark.y() - 10);
    EXPECT_FALSE(delegate.calls.empty());
}

// The walk that gathers tooltips, and another.
struct Walk : qoUI::IWindowCustomVisitContext
{
    // The name handed to the base is all that tells two walks apart.
    explicit Walk(const char* name) : IWindowCustomVisitContext(name) {}
};

TEST_F(RegulatorTest, ADisabledRegulatorIgnoresThePointerButKeepsItsTooltip)
{
    face->enable(false);
    EXPECT_FALSE(regulator->isHitable());
    EXPECT_FALSE(regulator->numberBox()->isHitable());
    const Rectangle mark = thumb();
    press(mark.x() + 7, mark.y() + 2);
    drag(mark.x() + 7, mark.y() + 20);
    release(mark.x() + 7, mark.y() + 20);
    EXPECT_TRUE(delegate.calls.empty());
    EXPECT_EQ(regulator->value(), 10);

    // While disabled, the visit returns false for the tooltip walk and true for the other. Once
    // enabled, the other walk gets false as well, so the true came from the disabled state.
    Walk tooltips("com.brvk.ikz.tooltip"), other("com.brvk.ikz.other");
    EXPECT_FALSE(regulator->onCustomVisit(&tooltips));
    EXPECT_TRUE(regulator->onCustomVisit(&other));
    face->enable(true);
    EXPECT_FALSE(regulator->onCustomVisit(&other));
}

// The format is filled with one integer, so exactly one %d may appear. A doubled %% is literal
// text and does not count, while %ld, %s, %n and a lone % at the end are refused.
TEST(RegulatorFormat, OnlyAFormatWithOneNumberAndNothingElseIsTaken)
{
    struct Case
    {
        const wchar_t* format;
        bool taken;
    } cases[] = {
        {L"%d items", true},        {L"Tolerance: %s", false}, {L"%d of %d", false}, {L"%n", false},
        {L"100%% at %d", true},     {L"no number", false},     {L"%ld", false},      {L"ends in %", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TpToolOptionRegulatorItem::isHUDFormat(qoString::IString(c.format)), c.taken)
            << qoString::IString(c.format).asUTF8();
}

// The accepted format comes first on purpose: the refused ones after it must show "Tolerance: 12",
// not the "12 items" left from the case before.
TEST_F(RegulatorTest, ARefusedFormatLeavesTheEnglishText)
{
    const struct
    {
        const wchar_t* format;
        std::string shown;
    } cases[] = {{L"%d items", "12 items"}, {L"Tolerance: %s", "Tolerance: 12"}, {L"%d of %d", "Tolerance: 12"}};
    face->setDefaultValue(12);
    const Rectangle mark = thumb();
    for (const auto& c : cases) {
        face->setHUDString(c.format);
        press(mark.x() + mark.width() / 2, mark.y() + mark.height() / 2);
        EXPECT_EQ(hudText(), c.shown);
        release(mark.x() + mark.width() / 2, mark.y() + mark.height() / 2);
    }
}

// Runs on the plain bar fixture, without the regulator. Setting 640 shows "640 px" and reports
// nothing, while typing 9000 reports the clamped 5000 in a single call with no finish after it.
TEST_F(OptionsBarTest, ANumberBoxReportsTypedValuesOnlyAndShowsItsSuffix)
{
    TpToolOptionNumberEditbox* face = controller->addNumberEditbox(20, L"crop.width", L"Width", L"W: ", 82, 57);
    face->setMaxMinValue(5000, 1);
    face->setSuffix(L" px");
    face->setValue(640, true);
    TpToolOptionNumberEditboxItem* number = bar->numberEditbox(20);
    EXPECT_EQ(std::string(number->numberBox()->textItem()->contentText().asUTF8()), "640 px");
    EXPECT_TRUE(delegate.calls.empty());
    TpEditBox* box = number->numberBox();
    box->onEditBoxUnactivated(box->textItem(), L"9000");
    EXPECT_EQ(delegate.calls, Calls{"number 20 5000"});
    EXPECT_EQ(std::string(number->label()->textRep()->text().asUTF8()), "W: ");
    EXPECT_EQ(number->label()->textRep()->alignment(), TpPanTextItemRep::kAlignCentre);
}

} // namespace
