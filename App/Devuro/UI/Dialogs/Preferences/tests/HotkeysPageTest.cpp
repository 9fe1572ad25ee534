// The Hotkeys page: the tree of commands over the real hotkey handler, the
// key capture, the rules of assignment and the edit cycle, driven by keys
// and clicks on the offscreen platform.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTreeView>

#include "PreferencesTestSupport.h"
#include "TpPreferencesController.h"
#include "TpQPreferencesDialog.h"
#include "TpQPreferencesTabWidget.h"
#include "TpFeatureManager.h"
#include "TpHotkeyHandler.h"
#include "TpQKeyBindingEditorDelegate.h"
#include "TpQKeyBindingTreeModel.h"
#include "TpQKeySequenceEdit.h"
#include "TpQPreferencesHotkeysTab.h"
#include "TpQt.h"

namespace {

using Strings = std::vector<std::string>;

// A hotkey is one int, a Qt key or-ed with these bits, in the form QKeySequence(int) takes too; 0
// means no key.
const int kCtrl = TpHotkeyHandler::kCtrlBit;
const int kShift = TpHotkeyHandler::kShiftBit;
const int kAlt = TpHotkeyHandler::kAltBit;

// The handler is one shared object that outlives a test, so its keys go back to the factory ones
// both before and after each test. A key left changed would alter what the next test's model
// loads.
class HotkeysPage : public PreferencesFixture
{
protected:
    void SetUp() override
    {
        PreferencesFixture::SetUp();
        handler().resetHotkeysToDefault();
        // The reset is followed by a sync so that commandOf, which looks up a command by its key,
        // agrees with the restored keys.
        handler().syncHotkeyCommandMap();
    }
    void TearDown() override
    {
        handler().resetHotkeysToDefault();
        handler().syncHotkeyCommandMap();
        PreferencesFixture::TearDown();
    }

    static TpHotkeyHandler& handler() { return *TpHotkeyHandler::makeMeTheOne(); }

    // The nth row of the command (rows of 508 and 534 come twice), column 1.
    static QModelIndex cell(const TpQKeyBindingTreeModel& model, int command, int nth = 0)
    {
        for (int g = 0; g < model.rowCount(); ++g) {
            const QModelIndex group = model.index(g, 0);
            for (int r = 0; r < model.rowCount(group); ++r) {
                const QModelIndex row = model.index(r, 1, group);
                // nth drops only on a row of the command, since && skips the decrement for other
                // rows. For the second row of 508, nth is 1 at the first match, which fails and
                // leaves 0, and the second match returns.
                if (model.item(row)->getCommandID() == command && nth-- == 0)
                    return row;
            }
        }
        ADD_FAILURE() << "no row of " << command;
        return QModelIndex();
    }
    static int key(const TpQKeyBindingTreeModel& model, int command, int nth = 0)
    {
        return model.item(cell(model, command, nth))->getKeyBinding();
    }
    static void setKey(TpQKeyBindingTreeModel& model, int command, int k)
    {
        // Writes to the model alone; the handler learns of it in saveSettings. A failed ASSERT
        // leaves only this helper, and the test that called it runs on.
        ASSERT_TRUE(model.setData(cell(model, command), QVariant::fromValue(QKeySequence(k)), Qt::EditRole));
    }
    // The calls the saving reached besides the handler, in order.
    Strings shown() const
    {
        // m_log holds other calls as well, so only the three kinds that display a key are kept, in
        // the order they came.
        Strings calls;
        for (const std::string& call : m_log)
            if (call.rfind("menuItem", 0) == 0 || call.rfind("toolTip", 0) == 0 || call.rfind("markingMenu", 0) == 0)
                calls.push_back(call);
        return calls;
    }
    Strings analytics() const
    {
        Strings calls;
        // Searched for anywhere in the entry, because the logged call begins with its class name.
        for (const std::string& call : m_shell->log.calls())
            if (call.find("preferencesHotkeyEvent") != std::string::npos)
                calls.push_back(call);
        return calls;
    }
};

TEST_F(HotkeysPage, TreeHoldsTheNineGroupsWithTheirRows)
{
    TpQKeyBindingTreeModel model(nullptr);
    const std::vector<int> sizes = {6, 10, 2, 20, 4, 8, 8, 2, 5};
    // An ASSERT, since the loop below indexes sizes by group and must not run past its nine
    // entries.
    ASSERT_EQ(model.rowCount(), int(sizes.size()));
    for (int g = 0; g < model.rowCount(); ++g) {
        const QModelIndex group = model.index(g, 0);
        EXPECT_EQ(model.rowCount(group), sizes[size_t(g)]) << g;
        EXPECT_FALSE(model.parent(group).isValid());
        for (int r = 0; r < model.rowCount(group); ++r) {
            const QModelIndex row = model.index(r, 0, group);
            // Menu titles may mark their shortcut letter with '&'; a row's text must come without
            // it.
            EXPECT_FALSE(row.data().toString().contains('&')) << row.data().toString().toStdString();
            EXPECT_EQ(model.rowCount(row), 0);
            EXPECT_EQ(model.parent(row), group);
        }
    }
    // Compared with the feature manager's own answer and not with a literal, so the test holds for
    // whatever product name it gives.
    EXPECT_EQ(model.index(2, 0).data().toString(), TpQt::asQString(TpFeatureManager::theOne()->productName()));
    EXPECT_EQ(model.index(0, 0).data().toString(), "File");
    // The quit row takes its menu item's title.
    EXPECT_EQ(cell(model, 2004).sibling(cell(model, 2004).row(), 0).data().toString(), "Quit Brenvik");
    EXPECT_EQ(cell(model, 541).sibling(cell(model, 541).row(), 0).data().toString(), "New");
    EXPECT_EQ(model.headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), "Hotkey");
    EXPECT_EQ(model.columnCount(), 2);
}

TEST_F(HotkeysPage, NodeRefusesAGrandchildAgain)
{
    auto root = std::make_shared<TpQKeyBindingTreeItem>(-1);
    auto group = std::make_shared<TpQKeyBindingTreeItem>(-1);
    auto command = std::make_shared<TpQKeyBindingTreeItem>(541);
    ASSERT_TRUE(root->appendChild(group));
    ASSERT_TRUE(group->appendChild(command));
    // The command already hangs two levels below root. The refusal must change nothing: both child
    // counts and the command's parent stay as they were.
    EXPECT_FALSE(root->insertChild(0, command));
    EXPECT_EQ(root->getChildCount(), 1);
    EXPECT_EQ(group->getChildCount(), 1);
    EXPECT_EQ(command->getParent(), group.get());
    // An index past the last child gives an empty pointer.
    EXPECT_FALSE(root->getChild(5));
}

TEST_F(HotkeysPage, CellsAnswerTheirRoles)
{
    TpQKeyBindingTreeModel model(nullptr);
    const QModelIndex group = model.index(0, 0);
    // 128 is Qt::AlignVCenter. Groups and commands are checked in both columns, so no cell falls
    // back to another alignment.
    for (const QModelIndex& index : {group, model.index(0, 1), cell(model, 541), cell(model, 541).sibling(0, 0)})
        EXPECT_EQ(index.data(Qt::TextAlignmentRole).toInt(), 128);
    const QModelIndex zoom = cell(model, 501);
    EXPECT_EQ(zoom.data(Qt::EditRole).value<QKeySequence>(), QKeySequence(kCtrl | Qt::Key_0));
    EXPECT_EQ(zoom.data(Qt::UserRole).value<QKeySequence>(), QKeySequence(kCtrl | Qt::Key_0));
    EXPECT_FALSE(model.index(0, 1).data(Qt::EditRole).isValid());
    // Only the hotkey cell of a command can be edited. A group is enabled but not selectable.
    EXPECT_EQ(model.flags(zoom), Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
    EXPECT_EQ(model.flags(group), Qt::ItemIsEnabled);

    setKey(model, 501, Qt::Key_Space);
    EXPECT_EQ(zoom.data().toString(), "Spacebar");
    // UserRole does not follow the edit: the cell now shows the Space key while this role still
    // answers Ctrl+0.
    EXPECT_EQ(zoom.data(Qt::UserRole).value<QKeySequence>(), QKeySequence(kCtrl | Qt::Key_0));
    setKey(model, 501, 0);
    EXPECT_EQ(zoom.data().toString(), "");
    // A write is taken only in the hotkey column and only under EditRole. Both refused calls carry
    // K, so the 0 read at the end shows that neither got through.
    EXPECT_FALSE(model.setData(zoom.sibling(zoom.row(), 0), QVariant::fromValue(QKeySequence(Qt::Key_K)), Qt::EditRole));
    EXPECT_FALSE(model.setData(zoom, QVariant::fromValue(QKeySequence(Qt::Key_K)), Qt::DisplayRole));
    EXPECT_EQ(key(model, 501), 0);
}

TEST_F(HotkeysPage, ReservedKeysAreRefused)
{
    struct Case {
        int key;
        bool reserved;
    };
    // The modifiers count as well as the key. Plain 3 and F5 are reserved but free with Shift,
    // Ctrl+W is reserved but free with Shift added, while Ctrl+H stays reserved with Alt and
    // Ctrl+M with Shift.
    const Case cases[] = {
        {Qt::Key_F5, true}, {Qt::Key_CapsLock, true}, {Qt::Key_3, true}, {kCtrl | Qt::Key_W, true},
        {Qt::Key_Direction_R, true}, {kShift | Qt::Key_3, false}, {kShift | Qt::Key_F5, false},
        {kCtrl | kShift | Qt::Key_W, false}, {Qt::Key_7, false}, {Qt::Key_K, false},
        {kCtrl | Qt::Key_H, true}, {kCtrl | kAlt | Qt::Key_H, true}, {kCtrl | Qt::Key_M, true},
        {kCtrl | kShift | Qt::Key_M, true}, {Qt::Key_Left, true}, {Qt::Key_Up, true}, {Qt::Key_Right, true},
        {Qt::Key_Down, true}, {Qt::Key_PageUp, true}, {Qt::Key_PageDown, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TpQKeyBindingEditorDelegate::checkHardcodedConflicts(QKeySequence(c.key)), c.reserved)
            << std::hex << c.key;
}

TEST_F(HotkeysPage, SavingReachesTheHandlerAndWhereTheKeyShows)
{
    TpQKeyBindingTreeModel model(nullptr);
    QSignalSpy dirty(&model, &TpQKeyBindingTreeModel::hotkeysDirty);
    // Nothing changed: nothing is told.
    EXPECT_TRUE(model.saveSettings());
    EXPECT_EQ(dirty.count(), 0);
    EXPECT_TRUE(shown().empty());

    setKey(model, 541, kCtrl | Qt::Key_K); // mask 5
    setKey(model, 2023, kAlt | Qt::Key_I); // mask 3
    // The edits wait in the model: until saveSettings the handler still has Ctrl+N for 541.
    EXPECT_EQ(handler().getCommandHotkey(TpCommandID(541)), kCtrl | Qt::Key_N);
    EXPECT_TRUE(model.saveSettings());
    EXPECT_EQ(dirty.count(), 1);
    EXPECT_EQ(handler().getCommandHotkey(TpCommandID(541)), kCtrl | Qt::Key_K);
    // The key map is rebuilt: the new key runs the command, the old one nothing.
    EXPECT_EQ(handler().commandOf(kCtrl | Qt::Key_K), TpCommandID(541));
    EXPECT_EQ(handler().commandOf(kCtrl | Qt::Key_N), kCmdNone);
    const int k = kCtrl | Qt::Key_K, i = kAlt | Qt::Key_I;
    // The calls come command by command, 541 before 2023. Both masks contain 1 and both commands
    // reach the menu item; the 4 in mask 5 goes with the marking menu and the 2 in mask 3 with the
    // tool tip.
    EXPECT_EQ(shown(), (Strings{"menuItem(541," + std::to_string(k) + ")", "markingMenu(541," + std::to_string(k) + ")",
                                "menuItem(2023," + std::to_string(i) + ")", "toolTip(2023," + std::to_string(i) + ")"}));
    // One event for each of the two commands whose key changed.
    EXPECT_EQ(analytics().size(), 2u);

    // Back to the factory key: no event; 508 shown twice is updated once.
    TpQKeyBindingTreeModel again(nullptr);
    // This model was loaded after the save, so its row starts at Ctrl+K and Ctrl+N is a real
    // change, which must reach the handler even though it sends no event.
    setKey(again, 541, kCtrl | Qt::Key_N);
    ASSERT_TRUE(again.setData(cell(again, 508, 0), QVariant::fromValue(QKeySequence(Qt::Key_J)), Qt::EditRole));
    ASSERT_TRUE(again.setData(cell(again, 508, 1), QVariant::fromValue(QKeySequence(Qt::Key_J)), Qt::EditRole));
    // Both logs are emptied so that the checks below see the second save alone.
    m_log.clear();
    m_shell->log.clear();
    again.saveSettings();
    EXPECT_EQ(handler().getCommandHotkey(TpCommandID(541)), kCtrl | Qt::Key_N);
    EXPECT_EQ(handler().getCommandHotkey(TpCommandID(508)), int(Qt::Key_J));
    EXPECT_EQ(analytics(), (Strings{"TpMixpanel::preferencesHotkeyEvent(\"Deselect\")"}));
    const Strings calls = shown();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "menuItem(508," + std::to_string(int(Qt::Key_J)) + ")"), 1);
}

TEST_F(HotkeysPage, ResetGivesEveryRowItsFactoryKey)
{
    // The handler is given no key for 541 before the model is made, so the row loads empty and the
    // reset has something to restore.
    handler().updateHotkey(TpCommandID(541), 0, false);
    TpQKeyBindingTreeModel model(nullptr);
    EXPECT_EQ(key(model, 541), 0);
    EXPECT_EQ(cell(model, 541).data().toString(), "");
    setKey(model, 501, Qt::Key_K);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    model.resetToDefaults();
    // Each group's hotkey cells are redrawn.
    ASSERT_EQ(changed.count(), model.rowCount());
    // Signal 5 belongs to the sixth group, and its first argument is the top left of the redrawn
    // range: row 0, column 1, under that group.
    EXPECT_EQ(changed[5][0].toModelIndex(), model.index(0, 1, model.index(5, 0)));
    EXPECT_EQ(key(model, 541), kCtrl | Qt::Key_N);
    EXPECT_EQ(key(model, 501), kCtrl | Qt::Key_0);
    // The reset changes the rows only. The handler keeps the 0 set above because nothing was
    // saved.
    EXPECT_EQ(handler().getCommandHotkey(TpCommandID(541)), 0);
}

// ---- the key capture --------------------------------------------------------

TEST_F(HotkeysPage, KeyEditCapturesOneKeyWithItsModifiers)
{
    TpQKeySequenceEdit edit(nullptr);
    QSignalSpy changed(&edit, &TpQKeySequenceEdit::keySequenceChanged);
    QLineEdit& text = child<QLineEdit>(edit, "keySequenceEdit");

    // A modifier pressed by itself is no hotkey yet: no text and no signal.
    QTest::keyClick(&edit, Qt::Key_Shift, Qt::ShiftModifier);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(text.text(), "");
    QTest::keyClick(&edit, Qt::Key_A, Qt::ShiftModifier);
    EXPECT_EQ(text.text(), "Shift+A");
    EXPECT_EQ(edit.keySequence(), QKeySequence(kShift | Qt::Key_A));
    EXPECT_EQ(changed.count(), 1);

    // The last argument marks the press as an auto-repeat, which QTest::keyClick does not do. A
    // held key must neither replace the captured one nor be accepted.
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_B, Qt::NoModifier, QString("b"), true);
    QApplication::sendEvent(&edit, &repeat);
    EXPECT_EQ(edit.keySequence(), QKeySequence(kShift | Qt::Key_A));
    EXPECT_FALSE(repeat.isAccepted());

    // Backspace is a hotkey when it has a modifier, but pressed alone it clears the field, as
    // Delete does.
    QTest::keyClick(&edit, Qt::Key_Backspace, Qt::ControlModifier);
    EXPECT_EQ(edit.keySequence(), QKeySequence(kCtrl | Qt::Key_Backspace));
    QTest::keyClick(&edit, Qt::Key_Backspace);
    EXPECT_TRUE(edit.keySequence().isEmpty());
    QTest::keyClick(&edit, Qt::Key_K);
    QTest::keyClick(&edit, Qt::Key_Delete);
    EXPECT_TRUE(edit.keySequence().isEmpty());
    // The signals so far are Shift+A, Ctrl+Backspace, the clearing Backspace, K and the clearing
    // Delete: five. The modifier and the repeat added none.
    EXPECT_EQ(changed.count(), 5);

    // The view's editing keys pass; reserved keys change nothing.
    for (int k : {int(Qt::Key_Escape), int(Qt::Key_Return), int(Qt::Key_Enter), int(Qt::Key_Tab)}) {
        QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
        QApplication::sendEvent(&edit, &press);
        EXPECT_FALSE(press.isAccepted()) << k;
    }
    EXPECT_EQ(changed.count(), 5);
}

TEST_F(HotkeysPage, KeyEditTellsOnlyWhatTheUserChanged)
{
    TpQKeySequenceEdit edit(nullptr);
    QSignalSpy changed(&edit, &TpQKeySequenceEdit::keySequenceChanged);
    QSignalSpy closed(&edit, &TpQKeySequenceEdit::closed);
    edit.setKeySequence(QKeySequence(Qt::Key_Space));
    EXPECT_EQ(child<QLineEdit>(edit, "keySequenceEdit").text(), "Spacebar");
    edit.setDefaultSequence(QKeySequence(Qt::Key_Space));
    edit.resetShortcut();
    EXPECT_EQ(changed.count(), 1);
    edit.clearShortcut();
    edit.clearShortcut();
    // Still one more than before, although clearShortcut ran twice: clearing an empty field is no
    // change. The sequence set by code below leaves the count at 2 as well.
    EXPECT_EQ(changed.count(), 2);
    edit.setKeySequence(QKeySequence(Qt::Key_K));
    EXPECT_EQ(changed.count(), 2);
    // Each time the edit is hidden it reports closed, so two rounds give two signals.
    for (int i = 0; i < 2; ++i) {
        edit.show();
        edit.hide();
    }
    EXPECT_EQ(closed.count(), 2);
}

// ---- the page ---------------------------------------------------------------

class HotkeysTab : public HotkeysPage
{
protected:
    void SetUp() override
    {
        // The base goes first: the page must load its rows from a handler that already has the
        // factory keys.
        HotkeysPage::SetUp();
        m_tab = std::make_unique<TpQPreferencesHotkeysTab>(nullptr);
        // Shown because isVisible is false for every child of a hidden window, and both editor()
        // and the error panel checks depend on it.
        m_tab->show();
        // The view and the model are borrowed from the page and are good only as long as it lives.
        m_view = &child<QTreeView>(*m_tab, "keyBindingView");
        m_model = qobject_cast<TpQKeyBindingTreeModel*>(m_view->model());
    }
    void TearDown() override
    {
        m_tab.reset();
        HotkeysPage::TearDown();
    }

    void click(const QModelIndex& index)
    {
        // A row outside the viewport has its rectangle outside too, and the click would miss it,
        // so it is scrolled into view first.
        m_view->scrollTo(index);
        QTest::mouseClick(m_view->viewport(), Qt::LeftButton, {}, m_view->visualRect(index).center());
        settle();
    }
    // The posted notices and the editors' deletion.
    static void settle()
    {
        // processEvents leaves deleteLater deletions alone, so they are sent by name. The rounds
        // repeat because handling one event can post another.
        for (int i = 0; i < 3; ++i) {
            QApplication::processEvents();
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
    TpQKeySequenceEdit* editor() const
    {
        // A closed editor may still await its deletion, so only a visible one counts as open.
        for (TpQKeySequenceEdit* edit : m_view->findChildren<TpQKeySequenceEdit*>())
            if (edit->isVisible())
                return edit;
        return nullptr;
    }
    // Types the key into the open editor and commits with Return.
    void type(int k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        TpQKeySequenceEdit* edit = editor();
        ASSERT_TRUE(edit);
        QTest::keyClick(edit, Qt::Key(k), modifiers);
    }
    void commit()
    {
        TpQKeySequenceEdit* edit = editor();
        ASSERT_TRUE(edit);
        // Return is left unaccepted by the key edit and so can end the edit in the view. What
        // follows from that is posted, hence the settle.
        QTest::keyClick(edit, Qt::Key_Return);
        settle();
    }
    // The panel is reached through its label. Tests check the panel for visibility and the label
    // for the text.
    QWidget& errorPanel() { return *child<QLabel>(*m_tab, "keyBindingErrorMsg").parentWidget(); }
    QString errorText() { return child<QLabel>(*m_tab, "keyBindingErrorMsg").text(); }
    QPushButton& deleteButton() { return child<QPushButton>(*m_tab, "keyBindingDeleteButton"); }
    QPushButton& resetButton() { return child<QPushButton>(*m_tab, "keyBindingResetButton"); }

    std::unique_ptr<TpQPreferencesHotkeysTab> m_tab;
    QTreeView* m_view = nullptr;
    TpQKeyBindingTreeModel* m_model = nullptr;
};

TEST_F(HotkeysTab, StartsQuietAndOpensEditorsOnlyOnHotkeyCells)
{
    EXPECT_FALSE(errorPanel().isVisible());
    EXPECT_FALSE(deleteButton().isEnabled());
    EXPECT_FALSE(resetButton().isEnabled());
    const QModelIndex file = m_model->index(0, 0);
    EXPECT_TRUE(m_view->isExpanded(file));
    // One click on a group's heading folds it and the next unfolds it; neither enables the
    // buttons.
    click(file);
    EXPECT_FALSE(m_view->isExpanded(file));
    click(file);
    EXPECT_TRUE(m_view->isExpanded(file));
    EXPECT_FALSE(deleteButton().isEnabled());

    const QModelIndex label = cell(*m_model, 542).sibling(cell(*m_model, 542).row(), 0);
    click(label);
    EXPECT_FALSE(editor());
    EXPECT_FALSE(m_tab->isEditingHotkey());
    EXPECT_FALSE(deleteButton().isEnabled());

    // The same row as before, but in the hotkey column: only here does an editor open and the two
    // buttons become usable.
    click(cell(*m_model, 542));
    ASSERT_TRUE(editor());
    EXPECT_TRUE(m_tab->isEditingHotkey());
    EXPECT_TRUE(deleteButton().isEnabled());
    EXPECT_TRUE(resetButton().isEnabled());
}

TEST_F(HotkeysTab, InputErrorsShowAndNothingIsWritten)
{
    click(cell(*m_model, 502));
    type(Qt::Key_Space, Qt::ShiftModifier);
    EXPECT_TRUE(errorPanel().isVisible());
    EXPECT_EQ(errorText(), "Your input key won't work. It must be only one character.");
    // The refused Shift+Space is dropped on commit and the row keeps the plain Space it had.
    commit();
    EXPECT_EQ(key(*m_model, 502), int(Qt::Key_Space));

    click(cell(*m_model, 501));
    type(Qt::Key_F1);
    EXPECT_EQ(errorText(), "The key pressed cannot be used as a hotkey.");
    EXPECT_TRUE(errorPanel().isVisible());
    commit();
    EXPECT_EQ(key(*m_model, 501), kCtrl | Qt::Key_0);
    // Opening another cell clears the message left by the last one.
    click(cell(*m_model, 500));
    EXPECT_FALSE(errorPanel().isVisible());

    // Plain space is a single key: written (after taking it from 502).
    type(Qt::Key_Space);
    EXPECT_FALSE(errorPanel().isVisible());
    commit();
    EXPECT_EQ(key(*m_model, 500), int(Qt::Key_Space));
    EXPECT_EQ(key(*m_model, 502), 0);
}

TEST_F(HotkeysTab, TakingAnotherCommandsKeyAsksFirst)
{
    // Cancel: the editor opens again on the edited row, nothing written.
    m_alerts->answers = {qoAlertMessage::kCancel};
    click(cell(*m_model, 542));
    type(Qt::Key_N, Qt::ControlModifier);
    commit();
    EXPECT_EQ(m_alerts->shown, (Strings{"The specified hotkey is assigned to \"New\". Replace? | "}));
    EXPECT_EQ(key(*m_model, 542), kCtrl | Qt::Key_O);
    EXPECT_EQ(key(*m_model, 541), kCtrl | Qt::Key_N);
    // The user is put back on 542 with the editor open, so another key can be tried without a
    // click.
    EXPECT_EQ(m_view->currentIndex(), cell(*m_model, 542));
    ASSERT_TRUE(editor());

    // OK: the other row loses the key and is edited next.
    m_alerts->answers = {qoAlertMessage::kOK};
    type(Qt::Key_N, Qt::ControlModifier);
    commit();
    EXPECT_EQ(key(*m_model, 542), kCtrl | Qt::Key_N);
    EXPECT_EQ(key(*m_model, 541), 0);
    // The edit moves on to 541, which has just lost Ctrl+N, so that it can be given a new key.
    EXPECT_EQ(m_view->currentIndex(), cell(*m_model, 541));
    EXPECT_TRUE(editor());
    EXPECT_TRUE(m_tab->isEditingHotkey());

    // Clearing asks nothing; the cell opens again on the next click.
    m_alerts->shown.clear();
    // The editor opened for 541 is closed first, so that the next click starts from a page with no
    // edit under way.
    QTest::keyClick(editor(), Qt::Key_Escape);
    settle();
    click(cell(*m_model, 543));
    QTest::mouseClick(&deleteButton(), Qt::LeftButton);
    commit();
    EXPECT_EQ(key(*m_model, 543), 0);
    EXPECT_TRUE(m_alerts->shown.empty());
    EXPECT_FALSE(editor());
    click(cell(*m_model, 543));
    ASSERT_TRUE(editor());
    QTest::mouseClick(&resetButton(), Qt::LeftButton);
    commit();
    EXPECT_EQ(key(*m_model, 543), kCtrl | Qt::Key_S);
}

TEST_F(HotkeysTab, EveryHolderOfTheKeyIsNamedAndCleared)
{
    // Written straight into the model, past the page's question, so that 541 and 543 both hold
    // Ctrl+N when 542 asks for it.
    setKey(*m_model, 543, kCtrl | Qt::Key_N);
    click(cell(*m_model, 542));
    type(Qt::Key_N, Qt::ControlModifier);
    commit();
    EXPECT_EQ(m_alerts->shown, (Strings{"The specified hotkey is assigned to \"New\", \"Save\". Replace? | "}));
    EXPECT_EQ(key(*m_model, 541), 0);
    EXPECT_EQ(key(*m_model, 543), 0);
    EXPECT_EQ(key(*m_model, 542), kCtrl | Qt::Key_N);
}

TEST_F(HotkeysTab, KeysOfCommandsOutsideTheTreeAreFound)
{
    // Alt+[ selects the lower layer, which the tree does not show.
    click(cell(*m_model, 542));
    type(Qt::Key_BracketLeft, Qt::AltModifier);
    commit();
    ASSERT_EQ(m_alerts->shown.size(), 1u);
    // A command with no row is named by its number.
    EXPECT_EQ(m_alerts->shown[0], "The specified hotkey is assigned to \"2070\". Replace? | ");
    // The answer alone does not touch the handler. Only saveSettings takes the key from 2070, and
    // after that the key finds 542.
    EXPECT_EQ(handler().getCommandHotkey(TpCommandID(2070)), kAlt | Qt::Key_BracketLeft);
    m_tab->saveSettings();
    EXPECT_EQ(handler().getCommandHotkey(TpCommandID(2070)), 0);
    EXPECT_EQ(handler().commandOf(kAlt | Qt::Key_BracketLeft), TpCommandID(542));
}

TEST_F(HotkeysTab, BothRowsOfACommandTakeItsKey)
{
    click(cell(*m_model, 508, 0));
    type(Qt::Key_J);
    commit();
    EXPECT_TRUE(m_alerts->shown.empty());
    // The edit was made in the first row, yet the second follows. A command is no rival to itself,
    // so no alert is shown.
    EXPECT_EQ(key(*m_model, 508, 0), int(Qt::Key_J));
    EXPECT_EQ(key(*m_model, 508, 1), int(Qt::Key_J));
    EXPECT_EQ(cell(*m_model, 508, 1).data().toString(), "J");
    // Giving the other row of 508 its own key again asks nothing.
    click(cell(*m_model, 508, 1));
    type(Qt::Key_J);
    commit();
    EXPECT_TRUE(m_alerts->shown.empty());
}

TEST_F(HotkeysTab, EscapeEndsTheEditOnly)
{
    click(cell(*m_model, 501));
    type(Qt::Key_K);
    ASSERT_TRUE(m_tab->isEditingHotkey());
    // The typed K was not committed and is lost. The second half does the same with the Escape key
    // in the editor, and both ways leave Ctrl+0.
    m_tab->cancelHotkeyEdit();
    settle();
    EXPECT_FALSE(m_tab->isEditingHotkey());
    EXPECT_FALSE(editor());
    EXPECT_EQ(key(*m_model, 501), kCtrl | Qt::Key_0);
    click(cell(*m_model, 501));
    type(Qt::Key_K);
    QTest::keyClick(editor(), Qt::Key_Escape);
    settle();
    EXPECT_FALSE(m_tab->isEditingHotkey());
    EXPECT_EQ(key(*m_model, 501), kCtrl | Qt::Key_0);
}

TEST_F(HotkeysTab, ResetAllAsksAndTouchesOnlyTheTree)
{
    setKey(*m_model, 501, Qt::Key_K);
    m_alerts->answers = {qoAlertMessage::kCancel};
    m_tab->resetAllToDefaults(false);
    EXPECT_EQ(key(*m_model, 501), int(Qt::Key_K));
    // The queued Cancel went to the first call, so this one is confirmed and the row returns to
    // Ctrl+0.
    m_tab->resetAllToDefaults(false);
    EXPECT_EQ(m_alerts->shown,
              (Strings{"All hotkeys settings will be reset to factory defaults. | ",
                       "All hotkeys settings will be reset to factory defaults. | "}));
    EXPECT_EQ(key(*m_model, 501), kCtrl | Qt::Key_0);
    EXPECT_EQ(TpQt::asQString(m_tab->getResetButtonText()), "Reset All");
}

// The page inside the dialog: OK applies the keys and has the hotkeys file
// written; Cancel, even after Reset All, leaves the handler as it was.
TEST_F(HotkeysPage, DialogAppliesTheKeysOnlyOnOk)
{
    const auto edit = [&](TpQPreferencesDialog& dialog, bool confirm) {
        auto& page = *qobject_cast<TpQPreferencesHotkeysTab*>(dialog.tabs()->widget(3));
        auto& model = *qobject_cast<TpQKeyBindingTreeModel*>(child<QTreeView>(page, "keyBindingView").model());
        setKey(model, 501, Qt::Key_K);
        // The order matters: the reset undoes K on 501 but comes before the edit of 500. After OK,
        // 501 must have its factory key and 500 must have K.
        page.resetAllToDefaults(true);
        setKey(model, 500, Qt::Key_K);
        dialog.findChild<QDialogButtonBox*>()->button(confirm ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)->click();
    };
    showWith([&](TpQPreferencesDialog& dialog) { edit(dialog, false); });
    EXPECT_EQ(handler().getCommandHotkey(TpCommandID(500)), kCtrl | kAlt | Qt::Key_0);
    EXPECT_EQ(std::count(m_log.begin(), m_log.end(), "storeHotkeysPreferences"), 0);

    showWith([&](TpQPreferencesDialog& dialog) { edit(dialog, true); });
    EXPECT_EQ(handler().getCommandHotkey(TpCommandID(500)), int(Qt::Key_K));
    EXPECT_EQ(handler().getCommandHotkey(TpCommandID(501)), kCtrl | Qt::Key_0);
    // The log covers both dialogs, so a count of 1 means that OK stored the file once and Cancel
    // not at all.
    EXPECT_EQ(std::count(m_log.begin(), m_log.end(), "storeHotkeysPreferences"), 1);
}

// Return commits the key in the dialog too, and leaves the dialog up.
TEST_F(HotkeysTab, ReturnInTheDialogCommitsTheEditOnly)
{
    showWith([&](TpQPreferencesDialog& dialog) {
        dialog.tabs()->setCurrentIndex(3);
        auto& page = *qobject_cast<TpQPreferencesHotkeysTab*>(dialog.tabs()->widget(3));
        // click, type and commit work on these members, so they are turned to the page in the
        // dialog. They are valid only while it exists, and errorPanel and the buttons still belong
        // to m_tab.
        m_view = &child<QTreeView>(page, "keyBindingView");
        m_model = qobject_cast<TpQKeyBindingTreeModel*>(m_view->model());
        settle();
        click(cell(*m_model, 501));
        type(Qt::Key_K);
        commit();
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(key(*m_model, 501), int(Qt::Key_K));
        dialog.reject();
    });
}

// From the keyboard alone: the arrows reach Fit to View, Right its key.
TEST_F(HotkeysTab, KeyboardReachesEveryHotkeyCell)
{
    m_view->setFocus();
    QTest::keyClick(m_view, Qt::Key_Home);
    // With the groups open, the first five take 5 headings and 6 + 10 + 2 + 20 + 4 = 42 rows. The
    // sixth heading is then 47 steps down and its second row, 501, is 49. A row added above it
    // changes this number.
    for (int i = 0; i < 49; ++i)
        QTest::keyClick(m_view, Qt::Key_Down);
    EXPECT_EQ(m_view->currentIndex(), cell(*m_model, 501).sibling(cell(*m_model, 501).row(), 0));
    EXPECT_FALSE(editor());
    QTest::keyClick(m_view, Qt::Key_Right);
    settle();
    EXPECT_EQ(m_view->currentIndex(), cell(*m_model, 501));
    ASSERT_TRUE(editor());
    // A platform without an active window reports no focus widget at all, so that is accepted too.
    EXPECT_TRUE(editor()->hasFocus() || !QApplication::focusWidget());
    type(Qt::Key_K);
    commit();
    EXPECT_EQ(key(*m_model, 501), int(Qt::Key_K));
}

} // namespace
