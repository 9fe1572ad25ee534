// The layer actions that drive tools: clearing, copying and cutting the
// selection reach the selection or the quick transform tool; a layer
// transform records its pastes and readyings as steps of its own and
// replays its gesture into the transform tool; a text edit travels as RTF
// and is one undo step, refused where it would harm a layer.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "LayerTextObj.h"
#include "LoadedRecording.h"
#include "ManualActionClock.h"
#include "PaintManager.h"
#include "StandInLayerTools.h"
#include "StandInMessagePump.h"
#include "TpActionTypes.h"
#include "TpEditTextLayerAction.h"
#include "TpSelectToolLink.h"
#include "TpSelectionEditActions.h"
#include "TpSimpleFloatEvent.h"
#include "TpToolsLink.h"
#include "TpTransformLayerAction.h"
#include "TpTransformLayerEvent.h"
#include "UndoCanvas.h"
#include "qoActionFactory.h"
#include "qoDictionary.h"
#include "qoNumberValue.h"
#include "qoActionList.h"
#include "qoPlaybackManager.h"
#include "qoPlaybackStats.h"
#include "qoStringValue.h"
#include "qoUndoManager.h"

// The program's action types, registered as the program does at start.
const bool sActionTypes = (TpActionTypes::registerAll(), true);

namespace {

// Stands in for the selection tool, the transform tools and the tool
// manager, logging each call.
struct LoggingTools : TpSelectToolLink, TpToolsLink
{
    // One object takes both tool roles, so a single list shows the order of calls across them. The
    // destructor uninstalls both, or the links would go on pointing at a destroyed object in the
    // next row or test.
    LoggingTools()
    {
        TpSelectToolLink::install(kSelectNew, this);
        TpToolsLink::install(this);
    }
    ~LoggingTools() override
    {
        TpSelectToolLink::install(kSelectNew, nullptr);
        TpToolsLink::install(nullptr);
    }
    void onCut() override { calls.push_back("onCut"); }
    void onCopy() override { calls.push_back("onCopy"); }
    void onDeepCopy() override { calls.push_back("onDeepCopy"); }
    void onClear() override { calls.push_back("onClear"); }
    bool isQuickTransformActive() override { return quickTransform; }
    void onQuickTransformClear() override { calls.push_back("quick transform onClear"); }
    void bakeDownDrawingTools(bool commit) override
    {
        calls.push_back(std::string("bakeDownDrawingTools(") + (commit ? "true" : "false") + ")");
    }
    // Logs only whether an image came; null is what a paste recorded without an image hands over.
    bool performPaste(ilVQMemoryImg* image) override
    {
        calls.push_back(image ? "performPaste(image)" : "performPaste(clipboard)");
        return true;
    }
    void performInit() override { calls.push_back("performInit"); }
    void onStart(TpTransformLayerAction&) override { calls.push_back("onStart"); }
    void onFinish() override { calls.push_back("onFinish"); }
    void onDown(float x, float y) override { step("onDown", x, y); }
    void onDrag(float x, float y) override { step("onDrag", x, y); }
    void onUp(float x, float y) override { step("onUp", x, y); }
    void step(const char* name, float x, float y)
    {
        // Read at the moment of the call, so the log shows whether the action set or cleared the
        // mark before or after reaching the tool.
        const bool gesture = qoPlaybackManager::instance()->gestureInProgress();
        calls.push_back(std::string(name) + "(" + std::to_string(int(x)) + ", " + std::to_string(int(y)) + ")" +
                        (gesture ? " in gesture" : ""));
    }

    // The answer to isQuickTransformActive, by which a test chooses which tool a clear goes to.
    bool quickTransform = false;
    std::vector<std::string> calls;
};

// Builds the action by its registered name, as a loaded recording would, and gives up the caller's
// reference to the properties. Callers must therefore not use the dictionary afterwards; null is
// accepted for actions without properties.
std::unique_ptr<qoAction> fromRecording(const char* name, qoDictionary* properties,
                                        const qo::vector<qoActionEvent*>& events = {})
{
    std::unique_ptr<qoAction> action(qoActionFactory::instance()->createAction(name, properties, events));
    if (properties)
        properties->release();
    return action;
}

// The caller owns the returned dictionary's reference; in the table below, fromRecording releases
// it.
qoDictionary* keys(const std::vector<std::pair<const wchar_t*, qoValue*>>& values)
{
    qoDictionary* d = new qoDictionary();
    for (const auto& value : values)
        d->setValueForKey(value.first, value.second);
    return d;
}

TEST(SelectionEditActions, ReachTheToolThatHoldsTheSelection)
{
    // The dictionaries are made with the table and each is consumed by its own row, so a row can
    // be run only once.
    struct Row
    {
        const char* name;
        qoDictionary* properties;
        bool quickTransform;
        std::vector<std::string> calls;
    } rows[] = {
        {"Copy", keys({{L"copyShallow", new qoNumberValue(true)}}), false, {"onCopy"}},
        {"Copy", keys({{L"copyShallow", new qoNumberValue(false)}}), false, {"onDeepCopy"}},
        // A recording without the key copies the current layer only.
        {"Copy", new qoDictionary(), false, {"onCopy"}},
        {"Cut", nullptr, false, {"onCut"}},
        {"Clear", nullptr, false, {"bakeDownDrawingTools(false)", "onClear"}},
        {"Clear", nullptr, true, {"bakeDownDrawingTools(false)", "quick transform onClear"}},
    };
    for (Row& row : rows) {
        SCOPED_TRACE(row.name);
        // New for each row, so the log starts empty and holds only this action's calls.
        LoggingTools tools;
        tools.quickTransform = row.quickTransform;
        std::unique_ptr<qoAction> action = fromRecording(row.name, row.properties);
        ASSERT_TRUE(action);
        EXPECT_TRUE(action->performAction());
        EXPECT_EQ(tools.calls, row.calls);
    }
}

// Uses false because true is the default: a lost key would bring back a shallow copy and fail the
// test, while a true value would pass unnoticed.
TEST(SelectionEditActions, CopyKeepsWhatItCopiesInTheRecording)
{
    TpCopyAction merged(false);
    qoDictionary* properties = merged.properties();
    std::unique_ptr<qoAction> again = fromRecording("Copy", properties);
    EXPECT_FALSE(static_cast<TpCopyAction&>(*again).shallow());
}

// Runs in two halves: a live action checks that input is both executed and recorded, then a
// recording built by hand is played back with the live action's properties. The order of the
// tool's calls is the main result.
TEST(TransformLayerAction, RecordsPastesAndReadyingsAndReplaysTheGestureIntoTheTool)
{
    UndoCanvas canvas;
    ManualActionClock clock;
    StandInMessagePump pump;
    LoggingTools tools;
    TpTransformLayerAction live(true);
    live.onInit();
    live.paste();
    // The calls are there at once, with no begin event before them: paste and onInit execute as
    // they record.
    EXPECT_EQ(tools.calls, (std::vector<std::string>{"performInit", "performPaste(clipboard)"}));
    ASSERT_EQ(live.events().size(), 2u);
    EXPECT_EQ(int(live.events()[0]->name()), int(TpTransformLayerEvent::kCode));
    // Two different values of opposite sign, so that swapped axes or a dropped sign would show
    // when they are read back below.
    live.setPuckOffset(3, -4);
    // The live paste had no image, so the list written here holds one null entry, and the replayed
    // paste again logs the clipboard.
    qoDictionary* properties = live.properties();

    // The recording of a whole transform: readied, a paste, a drag and an
    // event of a kind the action does not know.
    qo::vector<qoActionEvent*> events;
    events.append(new TpTransformLayerEvent(TpTransformLayerAction::kInit, 0, 0));
    events.append(new TpTransformLayerEvent(TpSimpleFloatEvent::kBegin, 0, 0));
    events.append(new TpTransformLayerEvent(TpTransformLayerAction::kPaste, 0, 0));
    events.append(new TpTransformLayerEvent(TpSimpleFloatEvent::kDown, 10, 20));
    events.append(new TpTransformLayerEvent(TpSimpleFloatEvent::kDrag, 15, 25));
    events.append(new TpTransformLayerEvent(TpSimpleFloatEvent::kUp, 30, 40));
    // Kind 17 is neither a paste nor a readying, so it goes to the base. The expected log has
    // nothing between onUp and onFinish, and the playback must count no error.
    events.append(new TpTransformLayerEvent(17, 1, 1));
    events.append(new TpTransformLayerEvent(TpSimpleFloatEvent::kFinish, 0, 0));
    qoAction* replayed = qoActionFactory::instance()->createAction("TransformLayer", properties, events);
    properties->release();
    ASSERT_TRUE(replayed);
    qoPlaybackManager& playback = *qoPlaybackManager::instance();
    qoActionList list;
    list.addAction(replayed);
    loadAsRecording(list);
    // Drops the two calls of the live half, leaving only the replay's to compare.
    tools.calls.clear();
    qoPlaybackStats stats;
    EXPECT_TRUE(playback.playback(stats));
    EXPECT_EQ(stats.numErrors(), 0);
    // The canvas fills the view at scale 1, so screen and canvas points
    // agree.
    // The gesture mark is set after the down and cleared after the up.
    EXPECT_EQ(tools.calls, (std::vector<std::string>{"performInit", "onStart", "performPaste(clipboard)",
                                                     "onDown(10, 20)", "onDrag(15, 25) in gesture",
                                                     "onUp(30, 40) in gesture", "onFinish"}));
    // The playback manager is shared by the whole process, so a mark left set would outlast this
    // test.
    EXPECT_FALSE(qoPlaybackManager::instance()->gestureInProgress());
    // Asks the replayed action, not the live one, which proves that the offset made the full trip
    // through the properties.
    qoDictionary* again = replayed->properties();
    EXPECT_EQ(again->numberValueForKey(L"puckOffsetX")->intValue(), 3);
    EXPECT_EQ(again->numberValueForKey(L"puckOffsetY")->intValue(), -4);
    again->release();
}

qo::Reference<LayerTextObj> textObject(const char* text)
{
    TxtStyle style;
    return new LayerTextObj(&text, &style, 1, 1, 1, 0, LayerTextObj::Point(0, 0));
}

// Gives "none" both for a layer without a text object and for a text object with no strings; the
// null test comes first, so getCount is not called on null.
std::string currentText()
{
    const LayerTextObj* text = PaintCore.GetLayerTextObject(PaintCore.GetLayerHandle(-2, -2, true), -2);
    return text && text->getCount() > 0 ? text->getTextString(0) : "none";
}

// A canvas whose current layer is a text layer reading "old".
struct TextCanvas
{
    // Adding the layer leaves undo steps of its own. They are cleared so that the tests count only
    // the groups made by the edit.
    TextCanvas()
    {
        PaintCore.AddTextLayer(textObject("old").get(), 0, 0, canvas.stack());
        canvas.manager().clearAllGroups();
    }
    // Declared before the tools, since members are built in this order and the tools are given
    // this canvas's log.
    UndoCanvas canvas;
    StandInLayerTools tools{canvas.log};
};

// The live action is never performed; it only writes its properties. The edit that changes the
// layer is the one rebuilt from that RTF, and a single undo and redo must carry the text from
// "new" to "old" and back.
TEST(EditTextLayerAction, ReplaysFromItsRtfAsOneStepThatUndoes)
{
    TextCanvas c;
    TpEditTextLayerAction live(textObject("old").get(), textObject("new").get());
    qoDictionary* properties = live.properties();
    EXPECT_EQ(properties->stringValueForKey(L"newText"), c.tools.GetRTFStringFromTextObject(textObject("new").get()));
    std::unique_ptr<qoAction> replayed = fromRecording("EditTextLayer", properties);
    ASSERT_TRUE(replayed->performAction());
    EXPECT_EQ(currentText(), "new");
    ASSERT_EQ(c.canvas.groups().size(), 1u);
    bool refresh = false;
    ASSERT_TRUE(c.canvas.manager().undoIt(&refresh));
    EXPECT_EQ(currentText(), "old");
    ASSERT_TRUE(c.canvas.manager().doIt(&refresh));
    EXPECT_EQ(currentText(), "new");
}

TEST(EditTextLayerAction, RefusesWhereItWouldHarmALayer)
{
    // Made once by tools that are gone when the lambda returns, so they do not overlap with those
    // each row's canvas sets up.
    const qoString::IString rtf = [] {
        StandInCallLog log;
        return StandInLayerTools(log).GetRTFStringFromTextObject(textObject("new").get());
    }();
    // In texts, a null value stands for the valid RTF of "new", while other values are stored
    // literally: the second row really sends "not rich text".
    struct Row
    {
        const char* what;
        std::vector<std::pair<const wchar_t*, const wchar_t*>> texts;
        bool onTextLayer;
        bool done;
        const char* textAfterUndo;
    } rows[] = {
        {"no new text", {{L"oldText", nullptr}}, true, false, "old"},
        {"a new text the reader cannot read", {{L"newText", L"not rich text"}}, true, false, "old"},
        {"the current layer is a paint layer", {{L"newText", nullptr}}, false, false, "none"},
        // Undo goes back to the text the layer had.
        {"no old text", {{L"newText", nullptr}}, true, true, "old"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        TextCanvas c;
        // The added paint layer becomes the current one, so the edit no longer meets a text layer.
        // Its own undo steps are cleared too, or the check for no groups would fail.
        if (!row.onTextLayer) {
            PaintCore.AddLayer(nullptr, nullptr, false, false, false, c.canvas.stack(), false, 0, 0, -2, true,
                               false, false, nullptr, true);
            c.canvas.manager().clearAllGroups();
        }
        qoDictionary* properties = new qoDictionary();
        for (const auto& text : row.texts)
            properties->setValueForKey(text.first, new qoStringValue(text.second ? qoString::IString(text.second)
                                                                                 : rtf));
        // Taken after all preparation, so any difference later comes from the action alone.
        const StackFingerprint before = c.canvas.fingerprint();
        EXPECT_EQ(fromRecording("EditTextLayer", properties)->performAction(), row.done);
        // A refusal must leave both the layers and the undo history untouched. With no step to
        // undo, such a row ends here, and textAfterUndo is compared only for edits that were done.
        if (!row.done) {
            EXPECT_EQ(c.canvas.fingerprint(), before);
            EXPECT_TRUE(c.canvas.groups().empty());
            continue;
        }
        bool refresh = false;
        ASSERT_TRUE(c.canvas.manager().undoIt(&refresh));
        EXPECT_EQ(currentText(), row.textAfterUndo);
    }
}

} // namespace
