// The layer pane's controller on a real stack, with a pane of a settable
// selection and scripted answers to the merge warnings: the refresh hold,
// names, selection steps and the opacity drag; what each request records
// and what the stack holds after; the warnings; the nesting limit; a
// recording replayed on its own stack and the actions refused; and the
// can-do questions.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "LayerTextObj.h"
#include "LayerTypes.h"
#include "MaskImage.h"
#include "MaskImageManager.h"
#include "PSDBlendMode.h"
#include "PaintColor.h"
#include "PaintManager.h"
#include "StandInLayerTools.h"
#include "TpDevuroDocument.h"
#include "TpActionTypes.h"
#include "TpDialogsLink.h"
#include "TpLayerActions.h"
#include "TpLayerPaneActions.h"
#include "LayerPaneFixture.h"
#include "PaneFrameworkTestSupport.h"
#include "TpLayerPaneController.h"
#include "TpLayerPaneLink.h"
#include "TpLayerPaneView.h"
#include "TpServiceRegistry.h"
#include "ToolsPort.h"
#include "UndoCanvas.h"
#include "ViewerParms.h"
#include "ilSmartImage.h"
#include "ilVQMemoryImg.h"
#include "qoActionFactory.h"
#include "qoActionList.h"
#include "qoAlertMessage.h"
#include "qoDictionary.h"
#include "qoPlaybackManager.h"
#include "qoUIFactory.h"
#include "qoUndoManager.h"
#include "qoUserPreferenceTypes.h"

// The comma expression calls registerAll during static initialization, before any test runs, and
// stores true. Copying a recording later depends on it, since the factory finds the actions by
// name.
const bool sActionTypes = (TpActionTypes::registerAll(), true);

namespace {

using namespace LayerPaneTest;

// Holds are counted. A release at zero leaves the count at 0 and refreshes at once; with two
// holds, the first release changes nothing in the pane and the second lays it out.
TEST(LayerPaneController, TheRefreshHoldNestsAndTheLastReleaseRefreshes)
{
    Controlled c;
    c.controller.setUpdatesBlocked(false, true);
    EXPECT_EQ(c.controller.updateBlockCount(), 0) << "a release without a hold";
    EXPECT_EQ(c.pane.layouts, 1) << "refreshes at once";

    c.controller.setUpdatesBlocked(true, true);
    c.controller.setUpdatesBlocked(true, true);
    EXPECT_TRUE(c.controller.ignoreUpdate());
    c.controller.setUpdatesBlocked(false, true);
    EXPECT_EQ(c.pane.layouts, 1) << "one hold is left";
    // A change of the current layer inside the hold leaves it held.
    c.controller.changeDisplayedCurrentLayer(1);
    // The engine's current layer changes at once even under the hold; the pane's layout is what
    // waits.
    EXPECT_EQ(PaintCore.GetCurrentLayer(c.stack()), 1);
    EXPECT_EQ(c.controller.updateBlockCount(), 1);
    c.controller.setUpdatesBlocked(false, true);
    EXPECT_EQ(c.controller.updateBlockCount(), 0);
    EXPECT_FALSE(c.controller.ignoreUpdate());
    // Two layouts in all: one from the release without a hold, one from the last release. Asking
    // for a refresh on the earlier release did not add another.
    EXPECT_EQ(c.pane.layouts, 2);
}

TEST(LayerPaneController, NewNamesTakeTheFirstFreeNumber)
{
    Controlled c(6);
    // The name is taken by a plain layer, and the search for a group name still has to step over
    // it.
    PaintCore.SetLayerName(qoString::IString(L"Group1"), 1, c.stack());
    EXPECT_EQ(text(c.controller.getNewUniqueName(false)), "Group2");
    // Nothing on the stack is called "Group2"; the number counts as used because it was handed
    // out.
    EXPECT_EQ(text(c.controller.getNewUniqueName(false)), "Group3") << "the counter moved past 2";
    for (int i = 1; i <= 6; ++i)
        PaintCore.SetLayerName(wide(("Layer" + std::to_string(i)).c_str()), i, c.stack());
    // Names 1 to 6 are taken by the loop above. That loop also renames layer 1, so "Group1" is
    // free again for the check after the reset.
    EXPECT_EQ(text(c.controller.getNewUniqueName(true)), "Layer7");

    c.controller.resetLayerCounter();
    EXPECT_EQ(text(c.controller.getNewUniqueName(false)), "Group1");
    // Moves the counter past 2. Without a reset in the merge, the next group name would be
    // "Group3" and not "Group1".
    c.controller.getNewUniqueName(false);
    c.controller.mergeAllLayers();
    ASSERT_EQ(PaintCore.GetLayerCount(c.stack(), true), 1);
    // The one layer left gets a name outside both series, so neither first number is blocked.
    PaintCore.SetLayerName(wide("merged"), 1, c.stack());
    EXPECT_EQ(text(c.controller.getNewUniqueName(false)), "Group1") << "merge all starts the names anew";
    EXPECT_EQ(text(c.controller.getNewUniqueName(true)), "Layer1");
}

// Stepping up from the top layer or down from the bottom one does nothing and records nothing.
// Only a step that really changes the current layer becomes an action.
TEST(LayerPaneController, SelectionStepsStopAtTheEnds)
{
    Controlled c;
    c.makeCurrent("C");
    c.controller.selectUpperLayer();
    c.makeCurrent("A");
    c.controller.selectLowerLayer();
    EXPECT_EQ(c.recorded().numItems(), 0);
    EXPECT_EQ(PaintCore.GetCurrentLayer(c.stack()), 1);
    c.controller.selectUpperLayer();
    EXPECT_EQ(PaintCore.GetCurrentLayer(c.stack()), 2);
    EXPECT_EQ(c.recorded().numItems(), 1) << "one change-layer action";

    // An empty selection is different from having no pane: here the top selected layer is -1,
    // while without a pane the current layer stands in for the selection.
    c.pane.selection = qo::vector<int>{};
    EXPECT_EQ(c.controller.getTopSelectedLayer(), -1);
    c.select({"A", "C"});
    EXPECT_EQ(c.controller.getTopSelectedLayer(), 3);
    c.controller.setLayerPane(nullptr);
    EXPECT_EQ(c.controller.getMultiSelectedLayer(), qo::vector<int>{2}) << "without a pane: the current layer";
}

// The drag has three parts: a start that remembers the opacities, live changes that reach the
// engine unrecorded, and a commit that records a single action for all layers.
TEST(LayerPaneController, AnOpacityDragIsOneRecordedChange)
{
    Controlled c;
    c.makeCurrent("B");
    c.select({"B", "C"});
    // One locked layer is enough to refuse the whole drag, though layer 3 is free. A hidden layer
    // does the same below.
    PaintCore.SetLayerLocked(true, 2, c.stack());
    EXPECT_FALSE(c.controller.startChangeTransparency({2, 3})) << "locked";
    PaintCore.SetLayerLocked(false, 2, c.stack());
    PaintCore.SetLayerActive(false, 2, c.stack(), kLayerActiveUser);
    EXPECT_FALSE(c.controller.startChangeTransparency({2, 3})) << "hidden";
    PaintCore.SetLayerActive(true, 2, c.stack(), kLayerActiveUser);

    // Committing without a start records nothing.
    c.controller.doChangeTransparency(0.5f, true);
    // No drag is open, because both starts were refused, so the commit has nothing to record.
    EXPECT_EQ(c.recorded().numItems(), 0);

    // Gives the two layers different start values, 1.0 and 0.8, so undo cannot pass by setting one
    // value on both.
    PaintCore.SetLayerOpacity(0.8f, 3, c.stack());
    ASSERT_TRUE(c.controller.startChangeTransparency({2, 3}));
    // False marks a live change: the engine shows 0.3 at once and the recording stays empty.
    c.controller.doChangeTransparency(0.3f, false);
    EXPECT_FLOAT_EQ(PaintCore.GetLayerOpacity(3, c.stack()), 0.3f);
    EXPECT_EQ(c.recorded().numItems(), 0) << "the live changes are not recorded";
    c.controller.doChangeTransparency(0.5f, true);
    c.controller.stopChangeTransparency();
    ASSERT_EQ(c.recorded().numItems(), 1);
    EXPECT_EQ(std::string(c.recorded().at(0)->stringName().asChar()), "LayerTransparency");
    EXPECT_EQ(text(c.controller.layerOpacityText()), "Opacity: 50%");
    bool refresh = false;
    // Undo skips the live 0.3 and goes back to what each layer had when the drag began.
    ASSERT_TRUE(c.canvas.manager().undoIt(&refresh));
    EXPECT_FLOAT_EQ(PaintCore.GetLayerOpacity(2, c.stack()), 1.0f);
    EXPECT_FLOAT_EQ(PaintCore.GetLayerOpacity(3, c.stack()), 0.8f) << "undo gives back the start opacities";
}

TEST(LayerPaneController, EachRequestRecordsItsCommandLayersAndStack)
{
    // A row prepares the stack, sends one request and then checks both sides: the command, layers
    // and stack that were recorded, and the names that result.
    struct Row
    {
        const char* what;
        std::function<void(Controlled&)> setUp, request;
        int command;
        // The layers as recorded: -1 stands for no layer selected and 0 for the background row. A
        // new layer goes on top for the first and to the bottom for the second.
        std::vector<int> layers;
        const char* after; // the names bottom up, depth as dots
    } rows[] = {
        {"add with nothing selected", [](Controlled& c) { c.pane.selection = qo::vector<int>{}; },
         [](Controlled& c) { c.controller.addLayer(false); }, 590, {-1}, "A B C Layer1"},
        {"add in an expanded group",
         [](Controlled& c) {
             // Grouping B gives "A .B G C", so the group, listed above its content, is layer 3.
             // The new layer goes in at the top of the content.
             c.group({"B"}, "G");
             c.select({"G"});
         },
         [](Controlled& c) { c.controller.addLayer(false); }, 590, {3}, "A .B .Layer1 G C"},
        {"add at a collapsed group",
         [](Controlled& c) {
             // Same stack as in the row before, but collapsed: the recorded command and index are
             // identical, and the new layer ends up above the group and outside it.
             c.group({"B"}, "G");
             PaintCore.SetGroupCollapsed(PaintCore.GetLayerHandle(3, c.stack(), true), true, c.stack());
             c.select({"G"});
         },
         [](Controlled& c) { c.controller.addLayer(false); }, 590, {3}, "A .B G Layer1 C"},
        {"add from the background row", [](Controlled&) {}, [](Controlled& c) { c.controller.addLayer(true); }, 590,
         {0}, "Layer1 A B C"},
        {"add a group", [](Controlled& c) { c.select({"B"}); }, [](Controlled& c) { c.controller.addLayerGroup(); },
         736, {2}, "A B Group1 C"},
        {"group", [](Controlled& c) { c.select({"A", "B"}); }, [](Controlled& c) { c.controller.groupLayers(); }, 737,
         {1, 2}, ".A .B Group1 C"},
        {"delete", [](Controlled& c) { c.select({"A", "C"}); },
         [](Controlled& c) { c.controller.performDeleteLayer(); }, 592, {1, 3}, "B"},
        {"duplicate", [](Controlled& c) { c.select({"A"}); }, [](Controlled& c) { c.controller.duplicateLayers(); },
         738, {1}, "A A-1 B C"},
        {"hide", [](Controlled& c) { c.select({"B", "C"}); }, [](Controlled& c) { c.controller.hideLayer(); }, 597,
         {2, 3}, "A B C"},
        {"lock a lone temporary layer locks the one below",
         [](Controlled& c) {
             // C on top is made a temporary layer. Locking it alone is turned into locking B, so
             // the recorded layer is 2 and not 3.
             PaintCore.SetLayerFlags(LayerFlag::kNewLayer | LayerFlag::kTemporary,
                                     PaintCore.GetLayerHandle(3, c.stack(), true), c.stack());
             c.select({"C"});
         },
         [](Controlled& c) { c.controller.lockLayer(); }, 595, {2}, "A B C"},
        {"blend mode", [](Controlled& c) { c.select({"A", "B"}); },
         [](Controlled& c) { c.controller.setBlendMode(615); }, 615, {1, 2}, "A B C"},
        {"colour label", [](Controlled&) {}, [](Controlled& c) { c.controller.forwardMenuSelection(642, 2); }, 642,
         {2}, "A B C"},
        {"delete hidden", [](Controlled& c) { PaintCore.SetLayerActive(false, 1, c.stack(), kLayerActiveUser); },
         [](Controlled& c) { c.controller.deleteInvisible(); }, 741, {-1}, "B C"},
    };
    // Every row starts on a fresh canvas with C current, since a request changes the stack for
    // whatever comes after it.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Controlled c;
        c.makeCurrent("C");
        row.setUp(c);
        row.request(c);
        TpLayersEditorOperationAction* recorded = c.lastOperation();
        ASSERT_NE(recorded, nullptr);
        // One request is one action in the recording, also when it names several layers.
        EXPECT_EQ(c.recorded().numItems(), 1);
        EXPECT_EQ(recorded->operation(), row.command);
        // Copied into a standard vector because the row's expected list is one.
        EXPECT_EQ(std::vector<int>(recorded->layers().begin(), recorded->layers().end()), row.layers);
        EXPECT_EQ(recorded->stack(), c.stack());
        EXPECT_EQ(c.names(), row.after);
    }
    // Added with nothing selected while the topmost layer is the engine's
    // temporary one: above the layer under it.
    Controlled c;
    // Sent as a command with -1 and not through the pane: the new layer goes under the temporary
    // C, giving "A B Layer1 C", where the first row above gives "A B C Layer1".
    PaintCore.SetLayerFlags(LayerFlag::kNewLayer | LayerFlag::kTemporary, PaintCore.GetLayerHandle(3, c.stack(), true),
                            c.stack());
    ASSERT_TRUE(c.controller.performLayerOperation(590, {-1}, c.stack(), qoString::IString()));
    EXPECT_EQ(c.names(), "A B Layer1 C");
}

TEST(LayerPaneController, TheDispatcherTakesItsTableAndTheOtherIdsRunOnlyTheRefresh)
{
    // Several ids in the list are merges that can ask for confirmation; the script answers in
    // place of a dialog.
    ScriptedAlerts alerts;
    Controlled c;
    c.makeCurrent("C");
    // The ids run one after another on the same stack, so each meets what the earlier ones left.
    // Only the answer that the id was taken is checked here, not its effect.
    for (int id : {590, 591, 592, 593, 594, 595, 596, 597, 598, 599, 600, 601, 602, 603, 613, 614, 615, 616, 692,
                   693, 694, 695, 696, 736, 744, 745, 746})
        EXPECT_TRUE(c.controller.handleMenuSelection(id, false)) << id;
    // Ids outside the table are answered with false, which tells the caller that the command was
    // not handled here.
    for (int id : {540, 620, 1000})
        EXPECT_FALSE(c.controller.handleMenuSelection(id, false)) << id;

    Controlled fresh;
    const StackFingerprint before = fresh.canvas.fingerprint();
    // As layer operations these succeed, leave the stack as it was and lay the pane out once. Some
    // of them, such as 603 and 693, do their work when they come through the menu instead.
    for (int id : {603, 692, 693, 703, 709, 710, 711, 712, 742, 743, 746}) {
        // The counter keeps growing over the loop, so each id is measured from its own start.
        const int layouts = fresh.pane.layouts;
        EXPECT_TRUE(fresh.controller.performLayerOperation(id, {1}, fresh.stack(), qoString::IString())) << id;
        EXPECT_EQ(fresh.pane.layouts, layouts + 1) << id << " runs the refresh";
    }
    EXPECT_EQ(fresh.canvas.fingerprint(), before);
}

// Each row runs twice, answered with OK and with Cancel. With a warning, Cancel must leave both
// the recording and the stack untouched; without one, the answer makes no difference.
TEST(LayerPaneController, MergesWarnBeforeHiddenOrLockedContentGoes)
{
    const std::string kLockedTitle = "Warning: Merging locked/hidden layer";
    const std::string kLockedMessage = "One or more layers are hidden and/or locked.\nInformation on hidden layers "
                                       "will be lost.\nInformation on locked layers will be flattened into the image.";
    const std::string kHiddenTitle = "Warning: Merging hidden layer";
    const std::string kHiddenMessage = "The information on the hidden layer(s) will be lost.";
    struct Row
    {
        const char* what;
        std::function<void(Controlled&)> setUp, request;
        // An empty title also steers the checks below: no alert may appear, and the merge is
        // expected in both runs.
        std::string title, message; // empty: no warning
        int command;
    } rows[] = {
        {"merge selected, one locked",
         [](Controlled& c) {
             PaintCore.SetLayerLocked(true, 1, c.stack());
             c.select({"A", "B"});
         },
         [](Controlled& c) { c.controller.mergeLayers(); }, kLockedTitle, kLockedMessage, 740},
        {"merge selected, plain", [](Controlled& c) { c.select({"A", "B"}); },
         [](Controlled& c) { c.controller.mergeLayers(); }, "", "", 740},
        {"merge group holding a hidden layer",
         [](Controlled& c) {
             // After grouping, A is still layer 1, now inside G. Selecting only the group is
             // enough for the warning to find the hidden layer within.
             c.group({"A", "B"}, "G");
             PaintCore.SetLayerActive(false, 1, c.stack(), kLayerActiveUser);
             c.select({"G"});
         },
         [](Controlled& c) { c.controller.mergeGroup(); }, kLockedTitle, kLockedMessage, 695},
        {"merge visible, a visible locked layer", [](Controlled& c) { PaintCore.SetLayerLocked(true, 2, c.stack()); },
         [](Controlled& c) { c.controller.mergeVisible(); }, kLockedTitle, kLockedMessage, 739},
        {"merge visible, a hidden locked layer",
         [](Controlled& c) {
             // Locked and hidden together: merging the visible layers gives no warning here, while
             // the locked but visible layer in the row above does.
             PaintCore.SetLayerLocked(true, 2, c.stack());
             PaintCore.SetLayerActive(false, 2, c.stack(), kLayerActiveUser);
         },
         [](Controlled& c) { c.controller.mergeVisible(); }, "", "", 739},
        {"merge all, a hidden layer", [](Controlled& c) { PaintCore.SetLayerActive(false, 3, c.stack(), kLayerActiveUser); },
         [](Controlled& c) { c.controller.mergeAllLayers(); }, kLockedTitle, kLockedMessage, 594},
        {"merge down onto a hidden layer", [](Controlled& c) { PaintCore.SetLayerActive(false, 2, c.stack(), kLayerActiveUser); },
         [](Controlled& c) { c.controller.mergeLayerWithBelow(); }, kHiddenTitle, kHiddenMessage, 593},
        {"merge down, a locked layer", [](Controlled& c) { PaintCore.SetLayerLocked(true, 2, c.stack()); },
         [](Controlled& c) { c.controller.mergeLayerWithBelow(); }, "", "", 593},
    };
    for (const Row& row : rows)
        for (bool ok : {true, false}) {
            SCOPED_TRACE(std::string(row.what) + (ok ? ", OK" : ", Cancel"));
            Controlled c;
            ScriptedAlerts alerts;
            alerts.ok = ok;
            // C is current, so merging down means C onto B. The rows for that command therefore
            // hide or lock layer 2. Hiding it warns, locking it does not.
            c.makeCurrent("C");
            row.setUp(c);
            // Taken after the row's preparation, so it is the state that a cancelled merge has to
            // leave.
            const StackFingerprint before = c.canvas.fingerprint();
            row.request(c);
            if (row.title.empty()) {
                EXPECT_TRUE(alerts.shown.empty());
            } else {
                ASSERT_EQ(alerts.shown.size(), 1u);
                EXPECT_EQ(text(alerts.shown[0].messageText), row.title);
                EXPECT_EQ(text(alerts.shown[0].informativeText), row.message);
                EXPECT_EQ(alerts.shown[0].style, qoAlertMessage::kWarning);
            }
            // A row without a warning takes this branch in both runs, since nothing asks for the
            // answer.
            if (ok || row.title.empty()) {
                ASSERT_NE(c.lastOperation(), nullptr);
                EXPECT_EQ(c.lastOperation()->operation(), row.command);
            } else {
                EXPECT_EQ(c.recorded().numItems(), 0) << "Cancel records nothing";
                EXPECT_EQ(c.canvas.fingerprint(), before);
            }
        }

    Controlled c;
    ScriptedAlerts alerts;
    // Layer 1 has nothing below it, so the request ends before any warning, even though the layer
    // is hidden, and nothing is recorded.
    PaintCore.SetLayerActive(false, 1, c.stack(), kLayerActiveUser);
    c.makeCurrent("A");
    c.controller.mergeLayerWithBelow();
    EXPECT_TRUE(alerts.shown.empty()) << "merge down on layer 1";
    EXPECT_EQ(c.recorded().numItems(), 0);
}

// Layers "X" and a group "Outer" holding "Inner" holding "L", both wrapped
// in `depth` groups; the selection is X and Outer.
void nestedSet(Controlled& c, int depth)
{
    // Built from the inside out: Inner needs B, and Outer needs Inner.
    c.group({"B"}, "Inner");
    c.group({"Inner"}, "Outer");
    // Each new group goes round A and Outer where they stand, inside the one made before. W0
    // therefore stays the outermost and the highest number sits directly round the two.
    for (int level = 0; level < depth; ++level)
        c.group({"A", "Outer"}, ("W" + std::to_string(level)).c_str());
    c.select({"A", "Outer"});
}

TEST(LayerPaneController, GroupingAndDropsKeepWithinTenLevels)
{
    // At depth 8 Outer is on level 8, Inner on 9 and B on 10. One more group would push B to 11,
    // so it is refused. From depth 7 B goes from 9 to 10, which is still allowed.
    for (const auto& [depth, allowed] : {std::pair{8, false}, std::pair{7, true}}) {
        SCOPED_TRACE("depth " + std::to_string(depth));
        Controlled c;
        nestedSet(c, depth);
        ASSERT_EQ(PaintCore.GetLayerDepth(c.indexOf("Outer"), c.stack(), true), depth);
        EXPECT_EQ(c.controller.canGroupLayers(), allowed);
        c.controller.groupLayers();
        // The request applies the same limit as the question: where the answer is no, calling it
        // anyway records nothing.
        EXPECT_EQ(c.recorded().numItems(), allowed ? 1 : 0);
    }
    // W0 holds groups nine deep (W1 to W7, Outer, Inner), W1 eight deep:
    // dragged, they add 10 and 9 levels, a group target 1 more.
    Controlled c;
    nestedSet(c, 8);
    c.group({"C"}, "G");
    const int g = c.indexOf("G");
    // W1 in G: W1 on level 1, W7 on 7, Outer on 8, Inner on 9 and B on 10, which just fits. W0
    // fits only beside G, where it is on level 0; inside G its B would come to 11.
    EXPECT_TRUE(c.controller.canReorderLayers({c.indexOf("W1")}, g, Controller::kMoveIntoGroup));
    EXPECT_TRUE(c.controller.canReorderLayers({c.indexOf("W0")}, g, Controller::kMoveOnto));
    EXPECT_FALSE(c.controller.canReorderLayers({c.indexOf("W0")}, g, Controller::kMoveIntoGroup));
    c.controller.reorderLayers({c.indexOf("W0")}, g, Controller::kMoveIntoGroup);
    EXPECT_EQ(c.recorded().numItems(), 0) << "a refused drop records nothing";
}

TEST(LayerPaneController, DropsIntoAndBelowGroups)
{
    {
        // From above into a group: the top of its content; from below: the
        // bottom.
        Controlled c(4);
        // The stack is now "A .B G C D". D comes from above and lands over B; A, in the second
        // drop, comes from below and lands under B.
        c.group({"B"}, "G");
        c.controller.reorderLayers({c.indexOf("D")}, c.indexOf("G"), Controller::kMoveIntoGroup);
        EXPECT_EQ(c.names(), "A .B .D G C");
        // Indices are looked up by name for every drop, because the one before has shifted them.
        c.controller.reorderLayers({c.indexOf("A")}, c.indexOf("G"), Controller::kMoveIntoGroup);
        EXPECT_EQ(c.names(), ".A .B .D G C");
    }
    {
        // Below a collapsed group: under the whole group.
        Controlled c(4);
        // Gives "A .B .C G D". The group's row is above its content, so directly below that row
        // would still be inside the group; when collapsed, the drop has to go under B and C as
        // well.
        c.group({"B", "C"}, "G");
        PaintCore.SetGroupCollapsed(PaintCore.GetLayerHandle(c.indexOf("G"), c.stack(), true), true, c.stack());
        c.controller.reorderLayers({c.indexOf("D")}, c.indexOf("G"), Controller::kMoveBelow);
        EXPECT_EQ(c.names(), "A D .B .C G");
    }
    {
        // Into a collapsed group: it becomes current and the one selection.
        Controlled c(3);
        // The dropped layer vanishes from view inside a collapsed group, and the group takes over
        // as the current layer.
        c.group({"B"}, "G");
        PaintCore.SetGroupCollapsed(PaintCore.GetLayerHandle(c.indexOf("G"), c.stack(), true), true, c.stack());
        c.controller.reorderLayers({c.indexOf("C")}, c.indexOf("G"), Controller::kMoveIntoGroup);
        EXPECT_EQ(c.names(), "A .B .C G");
        EXPECT_EQ(PaintCore.GetCurrentLayer(c.stack()), c.indexOf("G"));
        EXPECT_TRUE(c.controller.isNeedClearMultiSelectedStatus());
    }
}

TEST(LayerPaneController, BlendModesOfSeveralLayersComeBackEachOnUndo)
{
    Controlled c;
    // Three different modes, so one undo has to bring back a separate value for each layer and not
    // one shared by all.
    const PSDBlendMode modes[] = {PSDBlendMode(1), PSDBlendMode(3), PSDBlendMode(9)};
    for (int i = 0; i < 3; ++i)
        PaintCore.SetLayerBlendMode(modes[i], PaintCore.GetLayerHandle(i + 1, c.stack(), true), c.stack());
    // Drops the steps of the preparation. The single undo further down then belongs to the blend
    // mode command.
    c.canvas.manager().clearAllGroups();
    c.select({"A", "B", "C"});
    c.controller.setBlendMode(614);
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(int(PaintCore.GetLayerBlendMode(PaintCore.GetLayerHandle(i, c.stack(), true), c.stack())), 2);
    bool refresh = false;
    ASSERT_TRUE(c.canvas.manager().undoIt(&refresh));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(PaintCore.GetLayerBlendMode(PaintCore.GetLayerHandle(i + 1, c.stack(), true), c.stack()), modes[i]);
    // A command forwarded with a layer index makes its own undo step too; the name is the part
    // before the colon, spelled as the program spells it.
    c.controller.forwardMenuSelection(643, 1);
    const std::vector<std::string> groups = c.canvas.groups();
    ASSERT_FALSE(groups.empty());
    EXPECT_EQ(groups.back().substr(0, groups.back().find(':')), "SetColorLable");
}

// What a stack shows of its layers: names bottom up with depth, flags, modes
// and labels.
std::string layerState(int stack)
{
    // One line per layer, for example "0 A active 1 mode 0 label 0". Handles and the stack's
    // number are left out, so the states of two canvases can be compared. Pixels are not part of
    // it either.
    std::string out;
    for (int i = 1; i <= PaintCore.GetLayerCount(stack, true); ++i) {
        void* handle = PaintCore.GetLayerHandle(i, stack, true);
        out += std::to_string(PaintCore.GetLayerDepth(i, stack, true)) + " " +
               PaintCore.GetLayerName(i, stack).asUTF8() + " active " +
               std::to_string(PaintCore.isLayerActive(i, stack, nullptr)) + " mode " +
               std::to_string(int(PaintCore.GetLayerBlendMode(handle, stack))) + " label " +
               std::to_string(int(PaintCore.GetLayerColorLabel(i, stack))) + "\n";
    }
    return out;
}

// The recording's actions, copied through their properties as a file keeps
// them.
std::vector<std::unique_ptr<qoAction>> copies(qoActionList& list)
{
    // The action stays with the list, but the dictionary from properties() is a reference to
    // release, which happens once the factory has built the copy. The copies belong to the caller
    // and outlive the list they came from.
    std::vector<std::unique_ptr<qoAction>> out;
    for (int i = 0; i < list.numItems(); ++i) {
        qoAction* action = list.at(i);
        qoDictionary* properties = action->properties();
        out.emplace_back(qoActionFactory::instance()->createAction(action->stringName(), properties, {}));
        properties->release();
    }
    return out;
}

// Records a session on one canvas, copies it, and replays the copies on a second canvas of the
// same layers while another stack is current. The end state must match the recorded one and the
// other stack must stay as it was.
TEST(LayerPaneController, ARecordingReplaysOnItsOwnStack)
{
    // Declared outside the block because the first canvas is gone when the block ends; the text
    // and the copied actions are what carries over.
    std::string recordedState;
    std::vector<std::unique_ptr<qoAction>> recording;
    {
        Controlled c(4);
        c.controller.changeDisplayedCurrentLayer(2);
        c.controller.addLayer(false); // "Layer1" above B
        // The stack is "A B Layer1 C D" at this point. Grouping turns it into ".A .B Group1 Layer1
        // C D", and the drop then brings D into the group over B.
        c.select({"A", "B"});
        c.controller.groupLayers(); // "Group1" holds A and B
        c.controller.reorderLayers({c.indexOf("D")}, c.indexOf("Group1"), Controller::kMoveIntoGroup);
        c.select({"A"});
        c.controller.hideLayer();
        c.select({"Layer1"});
        c.controller.setBlendMode(615);
        // Index looked up by name, as the grouping and the drop have moved C.
        c.controller.forwardMenuSelection(641, c.indexOf("C"));
        c.pane.selection.reset();
        c.controller.changeDisplayedCurrentLayer(c.indexOf("C"));
        c.controller.mergeLayerWithBelow(); // C into Layer1
        ASSERT_EQ(c.names(), ".A .B .D Group1 Layer1");
        recordedState = layerState(c.stack());
        recording = copies(c.recorded());
        // Seven are the add, group, reorder, hide, blend mode, label and merge. Changes of the
        // current layer may add more, so the count is a lower bound.
        ASSERT_GE(recording.size(), 7u);
    }
    // Replayed with another stack current: each action on its recorded one.
    Controlled c(4);
    ViewerParms parms;
    // A second stack that exists alongside the canvas's own. An action that ignored its recorded
    // stack would change this one and show up in the last comparison.
    const int other = PaintCore.AddLayerStack(parms);
    ASSERT_GE(other, 0);
    const std::string otherBefore = layerState(other);
    // Without the pane no selection can stand in for the layers that the actions recorded.
    c.controller.setLayerPane(nullptr);
    PaintCore.SetCurrentLayerStack(other);
    for (auto& action : recording) {
        // Told apart by name, since the copies are held as plain actions. The canvas's stack is
        // made current just for this one action.
        if (std::string(action->stringName().asChar()) == "ReorderLayers") {
            // A reorder records no stack: it replays on the stack shown.
            PaintCore.SetCurrentLayerStack(c.stack());
            EXPECT_TRUE(action->performAction());
            PaintCore.SetCurrentLayerStack(other);
            continue;
        }
        EXPECT_TRUE(action->performAction()) << action->stringName().asChar();
        // This kind of action switches to its recorded stack and back by itself, so the check
        // comes before the loop sets the stack again.
        if (std::string(action->stringName().asChar()) == "LayersEditorOperation") {
            EXPECT_EQ(PaintCore.GetCurrentLayerStack(), other) << "the stack current before comes back";
        }
        // The frame shown at replay stays the other one.
        PaintCore.SetCurrentLayerStack(other);
    }
    EXPECT_EQ(layerState(c.stack()), recordedState);
    EXPECT_EQ(layerState(other), otherBefore) << "the stack shown at replay is left alone";
    // The other stack is left before it is deleted, so the current stack is one that still exists.
    PaintCore.SetCurrentLayerStack(c.stack());
    PaintCore.DeleteLayerStack(other);
}

// Actions made directly with bad values: performAction answers false and the stack keeps its
// fingerprint, as a recording may name a stack or layer that is not there at replay.
TEST(LayerPaneController, OperationsOnNoStackNoLayerOrNoCommandAreRefused)
{
    Controlled c;
    const StackFingerprint before = c.canvas.fingerprint();
    const struct
    {
        const char* what;
        int command;
        std::vector<int> layers;
        // -2 in a row stands for the canvas's own stack and is replaced in the loop, so only the
        // first row has a wrong stack.
        int stack;
    } rows[] = {
        {"a stack that is not there", 595, {1}, 57},
        {"layer 0", 595, {0}, -2},
        {"a layer above the count", 597, {1, 4}, -2},
        {"an unknown command", 4321, {1}, -2},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // In the row with layers 1 and 4, layer 1 exists and 4 is above the count of three. The
        // whole command is refused, so layer 1 is not hidden.
        const int stack = row.stack == -2 ? c.stack() : row.stack;
        TpLayersEditorOperationAction action(row.command, indices(row.layers), stack,
                                             qoString::IString());
        EXPECT_FALSE(action.performAction());
        EXPECT_EQ(c.canvas.fingerprint(), before);
    }
}

TEST(LayerPaneController, QuestionsOverSmallStacks)
{
    // The order is the order of the answer columns below, because the value indexes the array of
    // expected answers. A new fixture needs a column in the same place.
    enum Fixture { kPlain, kTempOnTop, kLockedGroup, kTextCurrent, kTwoSelected };
    auto setUp = [](Controlled& c, Fixture fixture) {
        c.makeCurrent("C");
        switch (fixture) {
        case kPlain: break;
        case kTempOnTop:
            PaintCore.SetLayerFlags(LayerFlag::kNewLayer | LayerFlag::kTemporary,
                                    PaintCore.GetLayerHandle(3, c.stack(), true), c.stack());
            break;
        case kLockedGroup:
            // The lock is on the group while B inside it is selected and current. B then counts as
            // locked, which turns off merging down and the transform tools.
            c.group({"B"}, "G");
            PaintCore.SetLayerLocked(true, c.indexOf("G"), c.stack());
            c.select({"B"});
            c.makeCurrent("B");
            break;
        case kTextCurrent:
            // Sets only the flag, with no text object behind it; these questions go by the layer's
            // kind.
            PaintCore.SetLayerFlags(LayerFlag::kNewLayer | LayerFlag::kText,
                                    PaintCore.GetLayerHandle(3, c.stack(), true), c.stack());
            break;
        case kTwoSelected: c.select({"B", "C"}); break;
        }
    };
    using Q = bool (Controller::*)();
    // The questions are held as member function pointers, so they must all be bool functions
    // without arguments.
    const struct
    {
        const char* name;
        Q question;
        bool plain, temp, lockedGroup, text, two;
    } rows[] = {
        {"canAddLayer", &Controller::canAddLayer, true, true, true, true, true},
        {"canAddLayerGroup", &Controller::canAddLayerGroup, true, true, true, true, true},
        {"canAddTextLayer", &Controller::canAddTextLayer, true, true, true, true, true},
        {"canDuplicateLayers", &Controller::canDuplicateLayers, true, true, true, true, true},
        {"canMergeLayerWithBelow", &Controller::canMergeLayerWithBelow, true, true, false, true, true},
        {"canMergeAll", &Controller::canMergeAll, true, true, true, true, true},
        {"canGroupLayers", &Controller::canGroupLayers, true, true, true, true, true},
        {"canUngroup", &Controller::canUngroup, false, false, false, false, false},
        {"canLockOrUnLockLayers", &Controller::canLockOrUnLockLayers, true, true, false, true, true},
        {"isSelectedLayerAllLocked", &Controller::isSelectedLayerAllLocked, false, false, true, false, false},
        {"canEditTextLayer", &Controller::canEditTextLayer, false, false, false, true, false},
        {"canRasterizeTextLayer", &Controller::canRasterizeTextLayer, false, false, false, true, false},
        {"canUseTransformTool", &Controller::canUseTransformTool, true, true, false, true, true},
        {"canUseDistortTool", &Controller::canUseDistortTool, true, true, false, false, true},
        {"canUseQuickTransformTool", &Controller::canUseQuickTransformTool, true, true, false, false, false},
        {"isCurrentLayerIsGroup", &Controller::isCurrentLayerIsGroup, false, false, false, false, false},
        {"isSelectedLayersHaveGroup", &Controller::isSelectedLayersHaveGroup, false, false, false, false, false},
    };
    const Fixture fixtures[] = {kPlain, kTempOnTop, kLockedGroup, kTextCurrent, kTwoSelected};
    for (Fixture fixture : fixtures) {
        // One canvas serves all questions of a fixture, so a question that changed the stack would
        // disturb the ones after it.
        Controlled c;
        setUp(c, fixture);
        for (const auto& row : rows) {
            // Collects the row's answers in the order of the enum, so the fixture picks its own.
            const bool expected[] = {row.plain, row.temp, row.lockedGroup, row.text, row.two};
            EXPECT_EQ((c.controller.*row.question)(), expected[fixture]) << row.name << " in fixture " << fixture;
        }
    }
    // The only other layer is the temporary one: nothing to delete.
    Controlled c(2);
    // B is the current layer but temporary, so A is the last real layer and deletion is refused.
    // Once B loses the flag there are two real layers, and the answer turns to yes.
    PaintCore.SetLayerFlags(LayerFlag::kNewLayer | LayerFlag::kTemporary, PaintCore.GetLayerHandle(2, c.stack(), true),
                            c.stack());
    c.makeCurrent("B");
    EXPECT_FALSE(c.controller.canDeleteLayer());
    PaintCore.SetLayerFlags(LayerFlag::kNewLayer, PaintCore.GetLayerHandle(2, c.stack(), true), c.stack());
    EXPECT_TRUE(c.controller.canDeleteLayer());
}

TEST(LayerPaneController, TheBackgroundColourAndItsSwitchAreOneStepEach)
{
    Controlled c;
    TpDevuroDocument& document = c.canvas.document();
    // Set on the document directly and then dropped from the history: a known white with the
    // switch on, which the two undos below have to lead back to.
    document.SetBackgroundColor(PaintColor(1, 1, 1, 1), true);
    c.canvas.manager().clearAllGroups();
    c.controller.setBackgroundColor(PaintColor(0.2f, 0.4f, 0.6f, 1));
    EXPECT_EQ(document.GetBackgroundColor().GetABGR(), PaintColor(0.2f, 0.4f, 0.6f, 1).GetABGR());
    EXPECT_TRUE(document.IsBackgroundColorOn()) << "the switch stays";
    c.controller.setBackgroundColorOn(false);
    EXPECT_FALSE(c.controller.isBackgroundColorOn());
    EXPECT_EQ(c.recorded().numItems(), 2);
    bool refresh = false;
    // Undo goes newest first: the switch comes back on, then the colour returns to white.
    ASSERT_TRUE(c.canvas.manager().undoIt(&refresh));
    EXPECT_TRUE(document.IsBackgroundColorOn());
    ASSERT_TRUE(c.canvas.manager().undoIt(&refresh));
    EXPECT_EQ(document.GetBackgroundColor().GetABGR(), PaintColor(1, 1, 1, 1).GetABGR());

    // In the engine's swapped pixel order red and blue trade places, each a
    // byte's worth.
    PaintColor::SetColorSwizle(true);
    // In bytes the colour is 0.2 x 255 = 51, 0.4 x 255 = 102 and 0.6 x 255 = 153. Red and blue
    // trade places, so the document holds 153, 102 and 51.
    c.controller.setBackgroundColor(PaintColor(0.2f, 0.4f, 0.6f, 1));
    // The switch is static and shared by all colours, so it is turned off before the stored colour
    // is read and before another test runs.
    PaintColor::SetColorSwizle(false);
    const PaintColor stored = document.GetBackgroundColor();
    EXPECT_FLOAT_EQ(stored.r, 153.0f / 255.0f);
    EXPECT_FLOAT_EQ(stored.g, 102.0f / 255.0f);
    EXPECT_FLOAT_EQ(stored.b, 51.0f / 255.0f);
}

// The toolkit's factory told off the GUI thread: calls wait there.
class PostingFactory : public qoUI::Factory
{
public:
    PostingFactory() : Factory(true) {}
    bool onGuiThread() const override { return onGui; }
    void postToGuiThread(std::function<void()> call) override { posted.push_back(std::move(call)); }
    bool onGui = true;
    std::vector<std::function<void()>> posted;
};

TEST(LayerPaneController, AThumbnailNoticeOffTheGuiThreadIsPostedToIt)
{
    Controlled c;
    PostingFactory factory;
    c.controller.updateThumbnail();
    EXPECT_EQ(c.pane.thumbnails, 1);
    factory.onGui = false;
    c.controller.updateThumbnail();
    // The pane is not touched from the other thread; the notice waits as one posted call.
    EXPECT_EQ(c.pane.thumbnails, 1) << "not from another thread";
    ASSERT_EQ(factory.posted.size(), 1u);
    // Set before running the call by hand, so that it finds itself on the GUI thread and reaches
    // the pane.
    factory.onGui = true;
    factory.posted.front()();
    EXPECT_EQ(c.pane.thumbnails, 2);
}

TEST(LayerPaneControllerDeathTest, DebugBuildsStopALayerCommandOffTheGuiThread)
{
    // In this style the child process runs the test from its start instead of going on from a
    // fork, which suits a program with threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Controlled c;
    PostingFactory factory;
    factory.onGui = false;
    // Where assertions are compiled in, the call must die with "onGuiThread" in its message. With
    // NDEBUG the macro just runs the statement, so there the command is really performed.
    EXPECT_DEBUG_DEATH(c.controller.handleMenuSelection(590, false), "onGuiThread");
    EXPECT_DEBUG_DEATH(c.controller.performLayerOperation(597, {1}, -2, {}), "onGuiThread");
    // Back on the GUI thread before the canvas and the controller are torn down.
    factory.onGui = true;
}

// With a selection mask the transform tools take one plain layer only.
TEST(LayerPaneController, ASelectionMaskNarrowsTheTransformQuestions)
{
    Controlled c;
    c.group({"B"}, "G");
    // The selection mask is shared by the whole program and not part of this canvas, so it has to
    // be cleared again at the end of the test.
    MaskImage& mask = *MaskImageManager::instance()->paintCoreSelectionMaskImage();
    mask.maskAll();
    const struct
    {
        std::vector<const char*> selected;
        // With the mask set, a single plain layer can be transformed; two layers or a group
        // cannot.
        bool transform;
    } rows[] = {{{"A"}, true}, {{"A", "C"}, false}, {{"G"}, false}};
    for (const auto& row : rows) {
        c.select(row.selected);
        EXPECT_EQ(c.controller.canUseTransformTool(), row.transform) << row.selected.size() << " " << row.selected[0];
    }
    mask.clear();
    // Two layers are refused under the mask and allowed once it is cleared, so the refusal came
    // from the mask and not from the selection.
    c.select({"A", "C"});
    EXPECT_TRUE(c.controller.canUseTransformTool()) << "without the mask";
}

// The tool manager as the commands see it: the active tool, and the calls
// made to it in order.
class RecordingTools : public ToolsPort
{
public:
    int currentTool() override { return active; }
    void activateTool(int id) override
    {
        calls.push_back("activate " + std::to_string(id));
        active = id;
    }
    void exitProblemModes(bool commit) override { calls.push_back(commit ? "exit and commit" : "exit"); }
    int active = 0;
    std::vector<std::string> calls;
};

// Open tool work is committed, then a transforming tool is put down and picked up again, so it
// starts from the changed layers. The calls are compared as a whole list, which checks their order
// and that there are no others.
TEST(LayerPaneController, ATransformingToolStartsAnewAfterALayerCommand)
{
    const struct
    {
        int tool;
        std::function<void(Controller&)> command;
        // The complete expected list. Duplicating commits twice, and with tool 0 active there is
        // nothing to restart, so the commit stands alone.
        std::vector<std::string> calls;
    } rows[] = {
        {4, [](Controller& c) { c.addLayer(false); }, {"exit and commit", "activate 0", "activate 4"}},
        {32, [](Controller& c) { c.hideLayer(); }, {"exit and commit", "activate 0", "activate 32"}},
        {4, [](Controller& c) { c.duplicateLayers(); }, {"exit and commit", "exit and commit", "activate 0", "activate 4"}},
        {0, [](Controller& c) { c.addLayer(false); }, {"exit and commit"}},
        // Rasterizing leaves the transform tool for the plain layer.
        {4, [](Controller& c) { c.handleMenuSelection(621, false); }, {"exit and commit", "activate 0"}},
        {4, [](Controller& c) { c.rasterizeTextLayer(); }, {"exit and commit", "activate 0"}},
        // Adding an image puts the quick transform down first.
        {32, [](Controller& c) { c.addImage(); }, {"activate 0"}},
        {4, [](Controller& c) { c.addImage(); }, {}},
    };
    for (const auto& row : rows) {
        Controlled c;
        // The registry owns the tools through the unique pointer; this plain pointer is for
        // reading the calls and is valid until the tools are removed.
        auto* tools = new RecordingTools;
        tools->active = row.tool;
        TpServiceRegistry::theOne().install<ToolsPort>(std::unique_ptr<ToolsPort>(tools));
        row.command(c.controller);
        EXPECT_EQ(tools->calls, row.calls) << "tool " << row.tool;
        // Ends the life of the tools, so the calls are compared before it. It also leaves the
        // registry empty for the next row.
        TpServiceRegistry::theOne().remove<ToolsPort>();
    }
}

} // namespace

namespace {

// The layer-name dialog answered by a script: what it was shown, and the
// name and switches it hands back (none: cancelled).
class ScriptedNameDialog : public TpDialogsLink
{
public:
    // Installs itself for as long as it lives, and the destructor leaves no dialog installed. Two
    // at once would take each other's place.
    ScriptedNameDialog() { install(this); }
    ~ScriptedNameDialog() override { install(nullptr); }
    bool showLayerNameDialog(bool& showTextName, bool& showThumbnail, qoString::IString& name, ilZUZImage* image,
                             int x, int y) override
    {
        // Put down before any answer is written, since the name and both switches are handed in
        // and out through the same references. A layer called B with both switches on gives "B
        // name thumbnail".
        shown = text(name) + (showTextName ? " name" : "") + (showThumbnail ? " thumbnail" : "");
        at = {x, y};
        // The hold exists only while the dialog is up, so it has to be read from inside the call.
        blocksWhileUp = Controller::instance()->updateBlockCount();
        hadImage = image != nullptr;
        // Cancelled: the name and the switches go back as they came.
        if (!answer)
            return false;
        name = wide(answer);
        showTextName = answerTextName;
        showThumbnail = false;
        return true;
    }

    const char* answer = nullptr;
    bool answerTextName = true;
    std::string shown;
    std::pair<int, int> at;
    int blocksWhileUp = -1;
    bool hadImage = false;
};

} // namespace

// Goes through a cancelled rename, a confirmed one with undo and redo, and one without a pane. The
// menu reaches the same dialog by 591 and by 693.
TEST(LayerPaneController, ARenameIsOneStepThroughTheNameDialogBesideTheRow)
{
    Controlled c;
    ScriptedNameDialog dialog;
    c.makeCurrent("B");
    c.pane.rowX = 40;
    c.pane.rowY = 30;
    const int actions = c.recorded().numItems();

    // Cancelled: nothing recorded, the hold released.
    EXPECT_TRUE(c.controller.handleMenuSelection(591, false));
    EXPECT_EQ(dialog.shown, "B name thumbnail") << "an unedited layer shows the preferences' defaults";
    EXPECT_EQ(dialog.at, std::make_pair(40, 30)) << "the row's place, kept as it is (the dialog keeps on screen)";
    // One hold keeps the pane from refreshing under the open dialog; the count is back at 0 after
    // a cancel as well.
    EXPECT_EQ(dialog.blocksWhileUp, 1);
    EXPECT_TRUE(dialog.hadImage) << "a layer without a drawn name gets a blank one";
    EXPECT_EQ(c.recorded().numItems(), actions);
    EXPECT_EQ(c.controller.updateBlockCount(), 0);

    // Confirmed: one "RenameLayer", undone and redone as one step.
    dialog.answer = "Sky";
    dialog.answerTextName = false;
    // The confirmed rename changes the name, the switches and the drawn name, and is still one
    // action and one undo step.
    c.controller.handleMenuSelection(693, false);
    ASSERT_EQ(c.recorded().numItems(), actions + 1);
    EXPECT_EQ(c.recorded().at(actions)->stringName(), qoString::CString("RenameLayer"));
    EXPECT_EQ(c.names(), "A Sky C");
    void* handle = PaintCore.GetLayerHandle(2, c.stack(), true);
    // Both switches were answered off, and both bits of the mask are then clear in the layer's
    // flags.
    EXPECT_EQ(PaintCore.GetLayerFlags(handle, c.stack()) & 0xa0u, 0u);
    ASSERT_NE(PaintCore.GetLayerAuxImage(handle, c.stack()), nullptr);
    bool refresh = false;
    ASSERT_TRUE(c.canvas.manager().undoIt(&refresh));
    EXPECT_EQ(c.names(), "A B C");
    ASSERT_TRUE(c.canvas.manager().doIt(&refresh));
    EXPECT_EQ(c.names(), "A Sky C");

    // An edited layer shows its own switches; without a row the dialog is
    // told there is none.
    PaintCore.SetLayerEdited(true, 2, c.stack());
    // The row's place comes from the pane, so without one the dialog gets kNoPlace for both
    // coordinates. The hidden switches from the rename leave just "Sky" as the text shown.
    c.controller.setLayerPane(nullptr);
    dialog.answer = nullptr;
    c.controller.renameLayer();
    EXPECT_EQ(dialog.shown, "Sky");
    EXPECT_EQ(dialog.at, std::make_pair(TpDialogsLink::kNoPlace, TpDialogsLink::kNoPlace));
}

namespace {

// The text editor answered by a script (none: cancelled), over the
// stand-in's own rich text.
class ScriptedTextDialog : public StandInLayerTools
{
public:
    using StandInLayerTools::StandInLayerTools;
    // The text comes in and goes out through one reference: empty for a new layer, otherwise the
    // text to edit. On a confirmed answer the reference is pointed at a new object, and the one
    // passed in is not changed.
    bool showTextLayerDialog(qo::Reference<LayerTextObj>& text) override
    {
        shownWith = text ? text->getTextString(0) : "(new)";
        if (!answer)
            return false;
        TxtStyle style;
        const char* strings[] = {answer};
        text = new LayerTextObj(strings, &style, 1, 1, 1, 0, LayerTextObj::Point(0, 0));
        return true;
    }
    const char* answer = nullptr;
    std::string shownWith;
};

} // namespace

// Follows one text layer from a cancelled editor through adding, editing and undoing the edit, and
// ends with an edit request on a plain layer, which never opens the editor.
TEST(LayerPaneController, TextLayersAreAddedAndEditedThroughTheEditorAsOneStepEach)
{
    Controlled c;
    ScriptedTextDialog dialog(c.canvas.log);
    c.makeCurrent("B");
    const int actions = c.recorded().numItems();
    c.controller.handleMenuSelection(602, false);
    EXPECT_EQ(dialog.shownWith, "(new)");
    EXPECT_EQ(c.recorded().numItems(), actions) << "a cancelled editor records nothing";

    dialog.answer = "Title";
    c.controller.handleMenuSelection(602, false);
    ASSERT_NE(c.lastOperation(), nullptr);
    // The name given to the text layer is read from the stack and not fixed here; what is checked
    // is its place between B and C.
    EXPECT_EQ(c.names(), "A B " + text(PaintCore.GetLayerName(3, c.stack())) + " C") << "above the current layer";
    const int added = PaintCore.GetCurrentLayer(c.stack());
    ASSERT_TRUE(PaintCore.isTextLayer(added, c.stack()));
    // Editing and undoing act on this same layer, so the handle serves for all the checks that
    // follow.
    void* handle = PaintCore.GetLayerHandle(added, c.stack(), true);
    EXPECT_STREQ(PaintCore.GetLayerTextObject(handle, c.stack())->getTextString(0), "Title");

    // Editing shows a copy of the layer's text and records the change.
    dialog.answer = "Changed";
    c.controller.handleMenuSelection(603, false);
    EXPECT_EQ(dialog.shownWith, "Title");
    // One action for adding and one for editing; the cancelled editor added none.
    ASSERT_EQ(c.recorded().numItems(), actions + 2);
    EXPECT_EQ(c.recorded().at(actions + 1)->stringName(), qoString::CString("EditTextLayer"));
    EXPECT_STREQ(PaintCore.GetLayerTextObject(handle, c.stack())->getTextString(0), "Changed");
    bool refresh = false;
    ASSERT_TRUE(c.canvas.manager().undoIt(&refresh));
    EXPECT_STREQ(PaintCore.GetLayerTextObject(handle, c.stack())->getTextString(0), "Title");

    // Not on a plain layer.
    c.makeCurrent("A");
    // Emptied first: an editor that opened would write "(new)" or the layer's text here, so an
    // empty string shows it was not called.
    dialog.shownWith.clear();
    c.controller.handleMenuSelection(603, false);
    EXPECT_EQ(dialog.shownWith, "");
}

TEST(LayerPaneController, ClearingTheLayerIsOneRecordedClear)
{
    Controlled c;
    // Recorded under its own name, "Clear", and not as one of the layer operations.
    c.controller.clearLayer();
    ASSERT_EQ(c.recorded().numItems(), 1);
    EXPECT_EQ(c.recorded().at(0)->stringName(), qoString::CString("Clear"));
}

// Drawing the name belongs to performing the recorded action, so the auxiliary image must exist as
// soon as the request returns.
TEST(LayerPaneController, ANewLayerHasItsDrawnNameFromTheRecordedStep)
{
    // Out of a widget test: performing shows the busy cursor, which wants the
    // platform's resources under a GUI application.
    Controlled c(2);
    RecordingResourceManager resources;
    // A solid picture with a red of 11 stands in for the digit, a value easy to recognize in the
    // result. The new layer is called "Layer1", so the digit 1 is the one drawn.
    resources.add("Number1Image.png", solidImage(32, 64, Rgba{11, 0, 0, 255}));
    c.controller.addLayer(false);
    const int layer = PaintCore.GetCurrentLayer(c.stack());
    ASSERT_EQ(text(PaintCore.GetLayerName(layer, c.stack())), "Layer1");
    ilImage* aux = PaintCore.GetLayerAuxImage(PaintCore.GetLayerHandle(layer, c.stack(), true), c.stack());
    ASSERT_TRUE(aux);
    // Copied into a memory image so that single pixels can be read.
    qo::Reference<ilVQMemoryImg> copy(new ilVQMemoryImg(aux));
    // The point lies where the digit is drawn after the word, so finding the picture's colour
    // there shows that the number became part of the drawn name.
    EXPECT_EQ(pixelAt(copy.get(), 80, 5), (Rgba{11, 0, 0, 255}));
}
