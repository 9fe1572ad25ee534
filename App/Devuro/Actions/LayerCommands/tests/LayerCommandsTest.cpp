// The layer undo commands on a real engine canvas: each change made, undone
// and redone through the user's undo and redo, compared with the whole
// canvas before and after; the undo step each opens; what they refuse; and
// that nothing is made without an undo manager.

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "LayerTextObj.h"
#include "PaintManager.h"
#include "StandInLayerTools.h"
#include "TpChangeBackgroundCommand.h"
#include "TpChangeLayerCommand.h"
#include "TpDevuroDocument.h"
#include "TpEditTextLayerCommand.h"
#include "TpEnterProxyCommand.h"
#include "TpGroupCollapsedCommand.h"
#include "TpHideLayerCommand.h"
#include "TpLayerTransparencyCommand.h"
#include "TpLockLayerCommand.h"
#include "TpPreserveTransparencyCommand.h"
#include "TpRenameLayerCommand.h"
#include "TpSetLayerBlendModeCommand.h"
#include "TpSetLayerColorLableCommand.h"
#include "TpTransformLayerCommand.h"
#include "TpTransformTextCommand.h"
#include "TpUndoRedoActions.h"
#include "UndoCanvas.h"
#include "ilPixel.h"
#include "ilSmartImage.h"
#include "qoUndoGroup.h"
#include "qoUndoManager.h"

namespace {

// From the bottom: A (1), B (2), and the group G (4) holding x (3).
class LayerCanvas
{
public:
    // Builds the same four layers for each test. The first layer comes with the canvas and is only
    // renamed. The group is added above B, and its child then takes index 3, which moves the group
    // from 3 to 4.
    LayerCanvas()
    {
        const int stack = m_canvas.stack();
        PaintCore.SetLayerName(qoString::IString(L"A"), 1, stack);
        PaintCore.AddLayer(nullptr, nullptr, false, false, false, stack, false, 0, 0, -2, true, false, false,
                           nullptr, true);
        PaintCore.SetLayerName(qoString::IString(L"B"), 2, stack);
        void* group = PaintCore.AddLayerGroup(qoString::IString(L"G"), false, stack, nullptr, -2, true);
        PaintCore.AddChildLayer(group, nullptr, false, stack, -1, nullptr, 0, 0, false);
        PaintCore.SetLayerName(qoString::IString(L"x"), 3, stack);
        // A is made current because several commands address the current layer with -2; the rows
        // expecting "RenderText(layer 1)" or "current 1" depend on it.
        PaintCore.SetCurrentLayer(1, stack, true, false, true);
        // Building the layers may log calls of its own, so the log starts empty for the test.
        log().clear();
    }

    int stack() const { return m_canvas.stack(); }
    void* handle(int index) const { return PaintCore.GetLayerHandle(index, stack(), true); }
    StackFingerprint fingerprint() const { return m_canvas.fingerprint(); }
    TpDevuroDocument& document() const { return m_canvas.document(); }
    qoUndo::Manager& manager() const { return m_canvas.manager(); }
    StandInCallLog& log() { return m_canvas.log; }
    // The newest undo step's name; "none" without one.
    std::string newestStep() const
    {
        qoUndo::Manager* history = document().undoManager();
        // Index -1 asks for the newest group. The history itself may be null, as in the test that
        // removes the manager.
        qoUndo::Group* group = history ? history->getGroup(-1) : nullptr;
        return group ? group->getName() : "none";
    }

    StandInLayerTools& tools() { return m_tools; }

private:
    UndoCanvas m_canvas;
    // Declared after m_canvas because it is built from the canvas's log: members are constructed
    // in order and destroyed in reverse, so the log outlives the tools that write to it.
    StandInLayerTools m_tools{m_canvas.log};
};

std::string number(double value)
{
    // The %g form drops trailing zeros, so 0.75 prints as "0.75" and 1 as "1", which is how the
    // rows spell their expected values.
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// The string doubles as a label: a call that passes the object is logged with it, as in
// "setText(new)", so the rows can tell the old text from the new.
qo::Reference<LayerTextObj> textObject(const char* text)
{
    const char* strings[] = {text};
    return qo::Reference<LayerTextObj>(new LayerTextObj(strings, nullptr, 1, 1, 1, 0, LayerTextObj::Point()));
}

// Reads the state back from the engine and not from the command, for the two layers that the hide
// row lists.
std::string visibility(const LayerCanvas& c)
{
    return std::string(PaintCore.isLayerActive(1, c.stack(), nullptr) ? "A shown" : "A hidden") +
           (PaintCore.isLayerActive(2, c.stack(), nullptr) ? ", B shown" : ", B hidden");
}

std::string locks(const LayerCanvas& c)
{
    return std::string(PaintCore.isLayerLocked(1, c.stack()) ? "A locked" : "A free") +
           (PaintCore.isLayerLocked(2, c.stack()) ? ", B locked" : ", B free");
}

std::string opacities(const LayerCanvas& c)
{
    return number(PaintCore.GetLayerOpacity(1, c.stack())) + " " + number(PaintCore.GetLayerOpacity(2, c.stack()));
}

// Modes print as plain numbers, so pass-through appears as 65535. A is a plain layer and G a
// group, which is the difference the pass-through row needs.
std::string modes(const LayerCanvas& c)
{
    return "A " + std::to_string(PaintCore.GetLayerBlendMode(c.handle(1), c.stack())) + ", G " +
           std::to_string(PaintCore.GetLayerBlendMode(c.handle(4), c.stack()));
}

// Gives name, text bit, thumbnail bit and image in a fixed order, with "-" for a clear bit: flags
// 0x20 on "Sky" with an image read "Sky - thumbnail aux". The masks must match kNameTextShown and
// kThumbnailShown.
std::string naming(const LayerCanvas& c)
{
    const unsigned flags = PaintCore.GetLayerFlags(c.handle(1), c.stack());
    return std::string(PaintCore.GetLayerName(1, c.stack()).asUTF8()) + ((flags & 0x80) ? " text" : " -") +
           ((flags & 0x20) ? " thumbnail" : " -") +
           (PaintCore.GetLayerAuxImage(c.handle(1), c.stack()) ? " aux" : " no aux");
}

// Shows the switch and the colour separately, since the command changes both and undo must restore
// both. A null colour prints as "none".
std::string background(const LayerCanvas& c)
{
    const PaintColor* colour = PaintCore.GetBackgroundColor(c.stack());
    return std::string(PaintCore.IsBackgroundColorOn(c.stack()) ? "on " : "off ") +
           (colour ? number(colour->r) + "," + number(colour->g) + "," + number(colour->b) : "none");
}

// For rows whose effect on the canvas is not read back in words; the fingerprint comparison covers
// the canvas itself.
std::string changed(const LayerCanvas& c)
{
    return c.document().isDirty() ? "changed" : "unchanged";
}

// One change with all that is expected of it in three phases: performed, undone and redone. Rows
// are filled by position, so a new field belongs at the end with a default, as the call lists
// have.
struct Row
{
    const char* name;
    const char* step;                                 // the undo step it makes
    std::function<void(LayerCanvas&)> setup;          // null: the plain canvas
    // Returns the command's own answer, which must be true for each row.
    std::function<bool(LayerCanvas&)> perform;
    std::function<std::string(LayerCanvas&)> state;   // what the change shows
    // Each is checked twice: before also holds after the undo, and after also holds after the
    // redo.
    std::string before, after;
    // False for changes that the fingerprint does not cover, such as collapsing a group or
    // entering the proxy; their state text has to show the change instead.
    bool changesCanvas;                               // the fingerprint differs after
    // The calls into the stand-ins, in order.
    std::vector<std::string> performCalls = {}, undoCalls = {}, redoCalls = {};
};

// The calls made since the log was cleared, of those that a row names.
std::vector<std::string> namedCalls(StandInCallLog& log, const std::vector<std::string>& named)
{
    // Matches whole strings and keeps the order and repeats of the log. A call with other
    // arguments, say "updateLayerPane(true)", is not matched by "updateLayerPane(false)" and drops
    // out.
    std::vector<std::string> out;
    for (const std::string& call : log.calls())
        for (const std::string& n : named)
            if (call == n) {
                out.push_back(call);
                // One match is enough; without the break a name listed twice would enter the call
                // twice.
                break;
            }
    // Emptying the log here makes the next phase start from nothing, so each phase must be read
    // before the next one runs.
    log.clear();
    return out;
}

// Runs each row through perform, undo and redo on a canvas of its own. After each phase it
// compares the state text, the fingerprint of the whole canvas and the watched calls.
TEST(LayerCommands, MakeUndoAndRedoEachChange)
{
    // The image and the texts are declared before the rows because the row lambdas capture them by
    // reference and must not outlive them.
    const qo::Reference<ilSmartImage> auxImage(new ilSmartImage(ilPixel(ilUChar, 4)));
    const qo::Reference<LayerTextObj> oldText = textObject("old"), newText = textObject("new");
    // Puts the old text on layer A, so that the text rows start from a layer that has a text
    // object.
    const auto withOldText = [&](LayerCanvas& c) {
        PaintCore.SetLayerTextObject(oldText.get(), c.handle(1), c.stack());
    };
    const Row rows[] = {
        {"hide two layers", "HideLayer", nullptr,
         [](LayerCanvas& c) { return TpHideLayerCommand::performCommand(true, {1, 2}, c.stack()); }, visibility,
         "A shown, B shown", "A hidden, B hidden", true},
        {"lock two layers", "LockLayer", nullptr,
         [](LayerCanvas&) { return TpLockLayerCommand::performCommand(true, {1, 2}); }, locks, "A free, B free",
         "A locked, B locked", true},
        {"preserve transparency", "PreserveTransparency", nullptr,
         [](LayerCanvas&) { return TpPreserveTransparencyCommand::performCommand(true, {2}); },
         [](LayerCanvas& c) { return std::to_string(PaintCore.GetChannelLock(2, c.stack())); }, "0", "1", true},
        {"opacity with each layer's old value", "LayerTransparency",
         [](LayerCanvas& c) {
             // The two layers start with different opacities, so an undo that gave both the same
             // value would fail: 0.75 and 0.5 both become 0.25 and must come back apart.
             PaintCore.SetLayerOpacity(0.75f, 1, c.stack());
             PaintCore.SetLayerOpacity(0.5f, 2, c.stack());
         },
         [](LayerCanvas&) {
             qo::vector<float> old{0.75f, 0.5f};
             qo::vector<int> layers{1, 2};
             return TpLayerTransparencyCommand::performCommand(0.25f, old, layers, nullptr, false);
         },
         opacities, "0.75 0.5", "0.25 0.25", true},
        {"rename with the row's text and thumbnail bits and the auxiliary image", "RenameLayer", nullptr,
         [&](LayerCanvas&) {
             // The flags alternate new and old: the text bit goes from on to off, while the
             // thumbnail bit is on both ways. The old image is null, so undo must take the
             // auxiliary image off again.
             return TpRenameLayerCommand::performCommand(false, true, true, true, qoString::IString(L"Sky"),
                                                         qoString::IString(L"A"), auxImage.get(), nullptr, 1);
         },
         naming, "A text thumbnail no aux", "Sky - thumbnail aux", true},
        {"rename setting the text bit again", "RenameLayer",
         [](LayerCanvas& c) { PaintCore.SetLayerFlags(0x1, c.handle(1), c.stack()); },
         [](LayerCanvas&) {
             // The name is the same both ways and both images are null, so only the text bit can
             // differ. The flags go from 0x1 to 0x81 and back, which also shows that the unrelated
             // bit survives.
             return TpRenameLayerCommand::performCommand(true, false, false, false, qoString::IString(L"A"),
                                                         qoString::IString(L"A"), nullptr, nullptr, 1);
         },
         naming, "A - - no aux", "A text - no aux", true},
        {"pass-through changes only the group", "SetBlendMode",
         [](LayerCanvas& c) {
             // Neither layer starts at the normal mode, so restoring a default instead of the old
             // value would be noticed.
             PaintCore.SetLayerBlendMode(kPSDBlendMultiply, c.handle(1), c.stack());
             PaintCore.SetLayerBlendMode(kPSDBlendScreen, c.handle(4), c.stack());
         },
         [](LayerCanvas&) {
             // Layer 1 is listed although it is plain: it must stay at 1 while the group goes from
             // 3 to 65535.
             return TpSetLayerBlendModeCommand::performCommand(
                 PSDBlendMode(TpSetLayerBlendModeCommand::kPassThrough), {kPSDBlendMultiply, kPSDBlendScreen},
                 {1, 4});
         },
         modes, "A 1, G 3", "A 1, G 65535", true},
        {"another mode changes every listed layer", "SetBlendMode",
         [](LayerCanvas& c) { PaintCore.SetLayerBlendMode(kPSDBlendScreen, c.handle(4), c.stack()); },
         [](LayerCanvas&) {
             // The counterpart of the row above: with an ordinary mode the plain layer is written
             // too, so 0 and 3 both become 4.
             return TpSetLayerBlendModeCommand::performCommand(kPSDBlendOverlay,
                                                               {kPSDBlendNormal, kPSDBlendScreen}, {1, 4});
         },
         modes, "A 0, G 3", "A 4, G 4", true},
        {"a colour label equal to the current one still counts as a change", "SetColorLable",
         [](LayerCanvas& c) { PaintCore.SetLayerColorLabel(3, 1, c.stack()); },
         [](LayerCanvas&) { return TpSetLayerColorLableCommand::performCommand(3, {3}, {1}); },
         [](LayerCanvas& c) {
             // The label is 3 before and after, so no label is written and the fingerprint stays
             // equal, yet the document must count as changed. After the undo it must read
             // "unchanged" again, although commandUndoIt marks the document itself.
             return "label " + std::to_string(PaintCore.GetLayerColorLabel(1, c.stack())) +
                    (c.document().isDirty() ? ", changed" : ", unchanged");
         },
         "label 3, unchanged", "label 3, changed", false, {"updateLayerPane(false)"}, {"updateLayerPane(false)"},
         {"updateLayerPane(false)"}},
        {"a colour label", "SetColorLable", nullptr,
         [](LayerCanvas&) { return TpSetLayerColorLableCommand::performCommand(5, {0, 0}, {1, 2}); },
         [](LayerCanvas& c) {
             // Both layers start without a label, so 0 and 0 become 5 and 5, and the pane is
             // refreshed once for the whole list and not once per layer.
             return std::to_string(PaintCore.GetLayerColorLabel(1, c.stack())) + " " +
                    std::to_string(PaintCore.GetLayerColorLabel(2, c.stack()));
         },
         "0 0", "5 5", true, {"updateLayerPane(false)"}, {"updateLayerPane(false)"}, {"updateLayerPane(false)"}},
        {"collapse the current group", "GroupCollapsed",
         [](LayerCanvas& c) { PaintCore.SetCurrentLayer(4, c.stack(), true, false, true); },
         [](LayerCanvas& c) { return TpGroupCollapsedCommand::performCommand(true, {4}, c.stack()); },
         [](LayerCanvas& c) {
             // Collapsing must not count as a change to save, so the text carries the document's
             // state as well, and it reads "unchanged" in all phases.
             return std::string(PaintCore.IsGroupCollapsed(c.handle(4), c.stack()) ? "collapsed" : "open") +
                    (c.document().isDirty() ? ", changed" : ", unchanged");
         },
         "open, unchanged", "collapsed, unchanged", false, {"needClearMultiSelectedStatus(true)"},
         {"needClearMultiSelectedStatus(true)"}, {"needClearMultiSelectedStatus(true)"}},
        {"change the current layer", "ChangeLayerCommand", nullptr,
         [](LayerCanvas& c) { return TpChangeLayerCommand::performCommand(c.stack(), 1, c.stack(), 2, nullptr); },
         [](LayerCanvas& c) { return "current " + std::to_string(PaintCore.GetCurrentLayer(c.stack())); },
         "current 1", "current 2", true, {"onActiveLayerChanged(2)"},
         {"needClearMultiSelectedStatus(true)", "onActiveLayerChanged(1)"}, {"onActiveLayerChanged(2)"}},
        {"background colour and state", "ChangeBackgroundLayer",
         [](LayerCanvas& c) { PaintCore.SetBackgroundColor(PaintColor(1, 1, 1, 1), true, c.stack(), false); },
         [](LayerCanvas&) {
             // New values come first and old ones second: off and red replace on and white. The
             // setup puts the canvas in the state given as old, since the command is told the old
             // values.
             return TpChangeBackgroundCommand::performCommand(false, PaintColor(1, 0, 0, 1), true,
                                                              PaintColor(1, 1, 1, 1));
         },
         background, "on 1,1,1", "off 1,0,0", true},
        {"enter proxy, then leave it, in one step", "ProxyPair", nullptr,
         [](LayerCanvas& c) {
             // Both commands go into one group, so a single user undo takes back the leaving and
             // the entering together.
             qoUndo::Group* group = c.manager().newGroup("ProxyPair", false, false);
             const bool entered = TpEnterProxyCommand::performCommand(group, true);
             // Read between the two commands, because the state before and after the pair is the
             // same and would not show that the proxy was ever entered.
             const bool inside = PaintCore.InProxy(-2);
             return entered && inside && TpEnterProxyCommand::performCommand(group, false);
         },
         [](LayerCanvas&) { return std::string(PaintCore.InProxy(-2) ? "in proxy" : "not in proxy"); },
         "not in proxy", "not in proxy", false},
        {"enter proxy", "EnterProxy", nullptr,
         [](LayerCanvas& c) {
             // This command takes its group from the caller, so the row opens one itself and names
             // it; that name is the step checked below.
             return TpEnterProxyCommand::performCommand(c.manager().newGroup("EnterProxy", false, false), true);
         },
         [](LayerCanvas&) { return std::string(PaintCore.InProxy(-2) ? "in proxy" : "not in proxy"); },
         "not in proxy", "in proxy", false},
        // The text rows show that the editor puts the text on the current
        // layer and that the layer is rendered, not the rendered pixels.
        {"edit a text layer's text", "EditTextLayerCommand", withOldText,
         [&](LayerCanvas&) { return TpEditTextLayerCommand::performCommand(oldText.get(), newText.get()); },
         changed, "unchanged", "changed", true, {"setText(new)", "RenderText(layer 1)"}, {"setText(old)", "RenderText(layer 1)"},
         {"setText(new)", "RenderText(layer 1)"}},
        {"transform a text layer's text", "TransformLayer", withOldText,
         [&](LayerCanvas& c) {
             // The test acts as the tool here: it opens the group, builds the command in it and
             // runs it. The step carries the group's name, not the command's "TransformText".
             qoUndo::Group* group = c.manager().newGroup("TransformLayer", false, false);
             return (new TpTransformTextCommand(group, "TransformText", oldText.get(), newText.get()))
                 ->commandDoIt();
         },
         changed, "unchanged", "changed", true,
         {"setText(new)", "TpTransformLayerTool::updateTextLayerOffset(-2)", "RenderText(layer 1)"},
         {"setText(old)", "TpTransformLayerTool::updateTextLayerOffset(-2)", "RenderText(layer 1)"},
         {"setText(new)", "TpTransformLayerTool::updateTextLayerOffset(-2)", "RenderText(layer 1)"}},
        {"the transform tool's step, which the tool applied itself", "TransformLayer", nullptr,
         [](LayerCanvas& c) {
             // commandDoIt is not called, as the tool has already applied its change. So the
             // perform phase expects no tool call, while the constructor alone must make the
             // document changed.
             qoUndo::Group* group = c.manager().newGroup("TransformLayer", false, false);
             TpXFormMatrix after;
             // Scale 2 on both axes and a shift of 5 in x print as "[2 0 5; 0 2 0]". The before
             // matrix is default-made and prints as "[1 0 0; 0 1 0]", so the log tells which half
             // was used.
             after.a = after.d = 2;
             after.tx = 5;
             new TpTransformLayerCommand(group, "TransformLayer", TpXFormMatrix(), {}, after, {1, 1});
             return true;
         },
         changed, "unchanged", "changed", false, {},
         {"TpTransformLayerTool::onUndo([1 0 0; 0 1 0])"}, {"TpTransformLayerTool::onRedo([2 0 5; 0 2 0])"}},
    };
    // Other logged calls are left out of the comparison. A row that expects a new call needs that
    // string here too, or the call is filtered away and the row fails.
    const std::vector<std::string> watched = {
        "updateLayerPane(false)", "needClearMultiSelectedStatus(true)", "onActiveLayerChanged(1)",
        "onActiveLayerChanged(2)", "setText(new)", "setText(old)", "RenderText(layer 1)",
        "TpTransformLayerTool::updateTextLayerOffset(-2)", "TpTransformLayerTool::onUndo([1 0 0; 0 1 0])",
        "TpTransformLayerTool::onRedo([2 0 5; 0 2 0])"};
    // OnUndo and OnRedo clear the pane's multiple selection themselves.
    const auto fromTheStep = [](std::vector<std::string> calls, bool userStep) {
        // Only the last call is dropped, since a step may make the same call itself: collapsing a
        // group logs it twice on undo, and one must remain.
        if (userStep && !calls.empty() && calls.back() == "needClearMultiSelectedStatus(true)")
            calls.pop_back();
        return calls;
    };
    for (const Row& r : rows) {
        // A new canvas for each row keeps one row's layers, history and log out of the next.
        LayerCanvas c;
        if (r.setup)
            r.setup(c);
        // Captures by reference, so each call reads the canvas as it is at that moment.
        const auto state = [&] { return r.state ? r.state(c) : std::string(); };
        // Taken after the setup, so that undo is measured against the row's starting point and not
        // against the plain canvas.
        const StackFingerprint before = c.fingerprint();
        EXPECT_EQ(state(), r.before) << r.name;
        // The setup and the readings so far may have logged calls that do not belong to the
        // command.
        c.log().clear();

        EXPECT_TRUE(r.perform(c)) << r.name;
        // Checked right after performing, while the new step is still the newest.
        EXPECT_EQ(c.newestStep(), r.step) << r.name;
        EXPECT_EQ(namedCalls(c.log(), watched), r.performCalls) << r.name;
        const StackFingerprint after = c.fingerprint();
        EXPECT_EQ(state(), r.after) << r.name;
        // Compared in both directions: a row marked false fails if the canvas does change.
        EXPECT_EQ(after != before, r.changesCanvas) << r.name;

        // Goes through the user's action and not commandUndoIt, so the history and its handling of
        // the document take part as well.
        TpUndoAction::OnUndo();
        EXPECT_EQ(c.fingerprint(), before) << r.name << ", undone";
        EXPECT_EQ(state(), r.before) << r.name << ", undone";
        EXPECT_EQ(fromTheStep(namedCalls(c.log(), watched), true), r.undoCalls) << r.name << ", undone";

        TpRedoAction::OnRedo();
        // The redo must give the very canvas of the first run, not merely one that differs from
        // the start.
        EXPECT_EQ(c.fingerprint(), after) << r.name << ", redone";
        EXPECT_EQ(state(), r.after) << r.name << ", redone";
        EXPECT_EQ(fromTheStep(namedCalls(c.log(), watched), true), r.redoCalls) << r.name << ", redone";
    }
}

// Each performCommand must answer false when it can get no group, and must leave the canvas, the
// manager and the call log untouched. The proxy case passes a null group directly, because that
// command does not open its own.
TEST(LayerCommands, WithoutAnUndoManagerNothingIsMade)
{
    const qo::Reference<LayerTextObj> text = textObject("t");
    const struct
    {
        const char* name;
        std::function<bool(LayerCanvas&)> perform;
    } cases[] = {
        {"hide", [](LayerCanvas& c) { return TpHideLayerCommand::performCommand(true, {1}, c.stack()); }},
        {"lock", [](LayerCanvas&) { return TpLockLayerCommand::performCommand(true, {1}); }},
        {"preserve transparency", [](LayerCanvas&) { return TpPreserveTransparencyCommand::performCommand(true, {1}); }},
        {"opacity",
         [](LayerCanvas&) {
             qo::vector<float> old{1};
             qo::vector<int> layers{1};
             return TpLayerTransparencyCommand::performCommand(0.5f, old, layers, nullptr, false);
         }},
        {"rename",
         [](LayerCanvas&) {
             return TpRenameLayerCommand::performCommand(true, true, true, true, qoString::IString(L"Z"),
                                                         qoString::IString(L"A"), nullptr, nullptr, 1);
         }},
        {"current layer",
         [](LayerCanvas& c) { return TpChangeLayerCommand::performCommand(c.stack(), 1, c.stack(), 2, nullptr); }},
        {"blend mode", [](LayerCanvas&) { return TpSetLayerBlendModeCommand::performCommand(kPSDBlendAdd, {kPSDBlendNormal}, {1}); }},
        {"colour label", [](LayerCanvas&) { return TpSetLayerColorLableCommand::performCommand(2, {0}, {1}); }},
        {"collapse", [](LayerCanvas& c) { return TpGroupCollapsedCommand::performCommand(true, {4}, c.stack()); }},
        {"text", [&](LayerCanvas&) { return TpEditTextLayerCommand::performCommand(text.get(), text.get()); }},
        {"background",
         [](LayerCanvas&) {
             return TpChangeBackgroundCommand::performCommand(false, PaintColor(0, 0, 0, 1), true,
                                                              PaintColor(1, 1, 1, 1));
         }},
        {"proxy without a group", [](LayerCanvas&) { return TpEnterProxyCommand::performCommand(nullptr, true); }},
    };
    for (const auto& c : cases) {
        LayerCanvas canvas;
        // Removed only once the canvas is complete, so that just the command runs without a
        // manager.
        qoUndo::installManager(nullptr);
        const StackFingerprint before = canvas.fingerprint();
        canvas.log().clear();
        EXPECT_FALSE(c.perform(canvas)) << c.name;
        EXPECT_EQ(canvas.fingerprint(), before) << c.name;
        // Shows that no command installs a manager of its own to get its group.
        EXPECT_EQ(qoUndo::getInstalledManager(), nullptr) << c.name;
        // The whole log is compared here, not only the watched names, so a single call of any kind
        // fails the case.
        EXPECT_EQ(canvas.log().calls(), std::vector<std::string>{}) << c.name;
    }
}

// Covers lists that a command cannot use: empty ones, and for collapsing more than one entry or a
// layer that is no group. The list {4, 4} names the same group twice and is still refused, as it
// holds two entries.
TEST(LayerCommands, RefuseWhatTheyCannotApply)
{
    const struct
    {
        const char* name;
        std::function<bool(LayerCanvas&)> perform;
    } cases[] = {
        {"hide nothing", [](LayerCanvas& c) { return TpHideLayerCommand::performCommand(true, {}, c.stack()); }},
        {"lock nothing", [](LayerCanvas&) { return TpLockLayerCommand::performCommand(true, {}); }},
        {"preserve nothing", [](LayerCanvas&) { return TpPreserveTransparencyCommand::performCommand(true, {}); }},
        {"blend nothing", [](LayerCanvas&) { return TpSetLayerBlendModeCommand::performCommand(kPSDBlendAdd, {}, {}); }},
        {"label nothing", [](LayerCanvas&) { return TpSetLayerColorLableCommand::performCommand(1, {}, {}); }},
        {"collapse two layers",
         [](LayerCanvas& c) { return TpGroupCollapsedCommand::performCommand(true, {4, 4}, c.stack()); }},
        {"collapse a plain layer",
         [](LayerCanvas& c) { return TpGroupCollapsedCommand::performCommand(true, {1}, c.stack()); }},
    };
    for (const auto& c : cases) {
        LayerCanvas canvas;
        const StackFingerprint before = canvas.fingerprint();
        EXPECT_FALSE(c.perform(canvas)) << c.name;
        // Only the canvas is compared, not the history: performCommand opens its group before
        // commandDoIt looks at the list.
        EXPECT_EQ(canvas.fingerprint(), before) << c.name;
    }
}

// Old values are not looked at when the change is made, so a wrong number of them comes to light
// only on undo. The undo then fails before it writes anything, and the canvas keeps the change.
TEST(LayerCommands, AnUndoWithTheWrongOldValuesFailsAndKeepsTheChangeToSave)
{
    const struct
    {
        const char* name;
        std::function<bool()> perform;
    } cases[] = {
        {"opacity",
         [] {
             // No old opacity for one layer. The blend mode case is short by one as well, while
             // the label case has one too many, so both kinds of mismatch are covered.
             qo::vector<float> old;
             qo::vector<int> layers{1};
             return TpLayerTransparencyCommand::performCommand(0.5f, old, layers, nullptr, false);
         }},
        {"blend mode", [] { return TpSetLayerBlendModeCommand::performCommand(kPSDBlendAdd, {}, {1}); }},
        {"colour label", [] { return TpSetLayerColorLableCommand::performCommand(2, {0, 0}, {1}); }},
    };
    for (const auto& c : cases) {
        LayerCanvas canvas;
        // Starts from a document without changes, so the dirty state at the end can come only from
        // the change and its failed undo.
        canvas.document().setDirty(false);
        // An assertion and not an expectation, since an undo without a change proves nothing; a
        // failure here ends the whole test, with the remaining cases not run.
        ASSERT_TRUE(c.perform()) << c.name;
        TpUndoAction::OnUndo();
        // A step that could not be undone must not stay on offer, and neither may the steps before
        // it.
        EXPECT_FALSE(canvas.document().undoAvailable()) << c.name << ": the history is dropped";
        EXPECT_TRUE(canvas.document().isDirty()) << c.name << ": the canvas is not as saved";
    }
}

// Enters the proxy in one step and again in a second. The second entry succeeds and is recorded as
// an ordinary command, so undoing that one step is enough to leave the proxy.
TEST(LayerCommands, EnteringAProxyAlreadyEnteredOnlyLeavesItOnUndo)
{
    LayerCanvas canvas;
    qoUndo::Group* setup = canvas.manager().newGroup("Setup", false, false);
    ASSERT_TRUE(TpEnterProxyCommand::performCommand(setup, true));
    ASSERT_TRUE(PaintCore.InProxy(-2));
    qoUndo::Group* group = canvas.manager().newGroup("Again", false, false);
    EXPECT_TRUE(TpEnterProxyCommand::performCommand(group, true));
    // The first command of the group shows that the second entry was recorded and not skipped.
    EXPECT_STREQ(group->getCommand(0)->getName(), "BeginProxy");
    EXPECT_TRUE(PaintCore.InProxy(-2));
    // Takes back only "Again"; the step "Setup", which first entered the proxy, is not undone
    // here.
    TpUndoAction::OnUndo();
    EXPECT_FALSE(PaintCore.InProxy(-2));
}

TEST(LayerCommands, TheTextTransformHandsOutItsTexts)
{
    LayerCanvas canvas;
    const qo::Reference<LayerTextObj> oldText = textObject("old"), newText = textObject("new");
    // Built on the stack with a null group, so it belongs to no history and ends with the test.
    // The canvas above is still needed, as commandDoIt marks a document and asks for the current
    // layer.
    TpTransformTextCommand command(nullptr, "TransformText", oldText.get(), newText.get());
    // Compares addresses, not contents: the command must hand out the very objects it was given,
    // not copies.
    EXPECT_EQ(command.getOldTextObject().get(), oldText.get());
    EXPECT_EQ(command.getNewTextObject().get(), newText.get());
    EXPECT_TRUE(command.commandDoIt());
    // The command only raises this flag; reading it back is how the test sees that a full redraw
    // was asked for.
    EXPECT_TRUE(command.refreshScreen());
}

} // namespace
