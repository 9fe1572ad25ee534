/*
 * Runs the panes on real Qt widgets: their end at shutdown, redraws asked for from a worker
 * thread, text editing in place and the popup menu. Each test creates its FrameworkQtToolkit
 * before it touches a pane and, as the first of those locals, the toolkit is destroyed after the
 * test's own references to panes. Work handed to the event loop takes effect only once
 * runPendingEvents or runEventLoopUntil has turned it, so several checks come in pairs, before and
 * after that.
 */
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <QApplication>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QWidget>

#include "CocoaPaneImpl.h"
#include "FrameworkQtToolkit.h"
#include "PaneQtTestSupport.h"
#include "TpPane.h"
#include "TpPanEditableTextItem.h"
#include "TpPanePopupMenu.h"
#include "TpPanePopupMenuImpl.h"
#include "TpPaneMgr.h"
#include "qoRTBFunction.h"
#include "qoUICocoaEditBox.h"
#include "qoUIEditBox.h"
#include "qoUIMouseEvent.h"
#include "qoUIWindowRootLayout.h"

// The pane framework on the Qt back end, on the offscreen platform.
namespace {

using qoUI::Rectangle;

std::vector<std::string> s_log;

class LoggingPane : public TpPane
{
public:
    explicit LoggingPane(const char* name) : m_name(name) { rootLayout()->setSize(120, 80); }
    ~LoggingPane() override { s_log.push_back(std::string("delete ") + m_name); }
    void closeWindow() override
    {
        s_log.push_back(std::string("close ") + m_name);
        TpPane::closeWindow();
    }

private:
    // Only the pointer is kept, so the name must outlive the pane, as a string literal does.
    const char* m_name;
};

TEST(PaneFrameworkQt, TheFactorysEndClosesAndDeletesEveryPaneWhileTheApplicationLives)
{
    s_log.clear();
    FrameworkQtToolkit toolkit;
    TpPaneMgr& manager = TpPaneMgr::instance();
    manager.registerCreator(TpPaneMgr::kLayerPane, [] { return qo::Reference<TpPane>(new LoggingPane("layer")); });
    manager.registerCreator(TpPaneMgr::kToolPane, [] { return qo::Reference<TpPane>(new LoggingPane("tool")); });
    // QPointer turns null by itself when its widget is deleted, which lets the test look at the
    // panels after shutdown.
    QPointer<QWidget> panels[2];
    int i = 0;
    // The layer pane is asked for first and so created first; shutdown goes the other way round,
    // with the tool pane closed and deleted before the layer pane is touched.
    for (TpPane* pane : {manager.layerPane(), manager.toolPane()}) {
        pane->realizeWindow();
        pane->raiseWindow();
        panels[i++] = panelOf(*pane);
    }
    ASSERT_FALSE(panels[0].isNull());
    ASSERT_FALSE(panels[1].isNull());

    toolkit.shutDown();
    EXPECT_EQ(s_log, (std::vector<std::string>{"close tool", "delete tool", "close layer", "delete layer"}));
    EXPECT_TRUE(panels[0].isNull() && panels[1].isNull()) << "their platform windows went too";
    EXPECT_NE(QCoreApplication::instance(), nullptr);
    EXPECT_EQ(manager.existingPane(TpPaneMgr::kLayerPane), nullptr);
}

// Notes the thread of every redraw the platform is asked for.
class ThreadPane : public TpPane
{
public:
    ThreadPane() { rootLayout()->setSize(120, 80); }
    void setUpdateNeed(bool background, const Rectangle& rect) override
    {
        {
            // std::mutex is not recursive, so the inner block releases it before the base class
            // runs, in case that leads back here.
            const std::lock_guard<std::mutex> hold(lock);
            threads.push_back(std::this_thread::get_id());
        }
        TpPane::setUpdateNeed(background, rect);
    }
    std::vector<std::thread::id> taken()
    {
        const std::lock_guard<std::mutex> hold(lock);
        return threads;
    }

private:
    std::mutex lock;
    std::vector<std::thread::id> threads;
};

TEST(PaneFrameworkQt, RedrawsAskedForFromAWorkerRunOnTheGuiThread)
{
    FrameworkQtToolkit toolkit;
    qo::Reference<ThreadPane> pane(new ThreadPane());
    pane->realizeWindow();
    pane->raiseWindow();
    // Showing the pane may ask for redraws of its own; letting them run first keeps them out of
    // the count.
    runPendingEvents();
    const size_t before = pane->taken().size();

    std::thread worker([&] {
        pane->updateRect(Rectangle(5, 5, 10, 10), false);
        // A request without an item counts as well, which makes two redraws from the worker.
        pane->updateItem(nullptr, true, true);
    });
    worker.join();
    EXPECT_EQ(pane->taken().size(), before) << "nothing ran on the worker";
    ASSERT_TRUE(runEventLoopUntil([&] { return pane->taken().size() == before + 2; }));
    for (std::thread::id id : pane->taken())
        EXPECT_EQ(id, std::this_thread::get_id());
}

struct EditLog
{
    void ended(TpPanEditableTextItem*, const qoString::IString& text) { endings.push_back(text.asUTF8(nullptr)); }
    std::vector<std::string> endings;
    qoRTB::SignalClient client;
};

TEST(PaneFrameworkQt, AnEditableTextItemPutsTheLineEditOverItselfAndReturnEndsEditing)
{
    FrameworkQtToolkit toolkit;
    qo::Reference<TpPane> pane(new TpPane());
    pane->rootLayout()->setSize(200, 100);
    qo::Reference<qoUI::EditBox> box(new qoUI::EditBox("edit", pane.get()));
    box->show(false); // the pane's box is shown only while someone types
    qo::Reference<TpPanEditableTextItem> item(new TpPanEditableTextItem("caption", box, pane.get()));
    item->setSize(80, 20)->setPos(20, 30);
    item->setEditBoxHorizontalOffset(4);
    item->setFontName(qoString::IString(L"DejaVu Sans"));
    item->setFontSize(11);
    item->setFontSizeForDrawImage(12);
    item->setTextColor(qoUI::Color::fromRGBA(200, 0, 0, 255).get());
    item->setContentText(qoString::IString(L"Layer 1"));
    pane->rootLayout()->addItem(item.get());
    EditLog log;
    item->sigEditEnded.addCallback(
        new qoRTB::Function2ArgsMember<TpPanEditableTextItem*, const qoString::IString&, EditLog>(&log,
                                                                                                  &EditLog::ended),
        log.client);
    pane->realizeWindow();
    pane->raiseWindow();
    pane->setFrame(Rectangle(300, 300, 200, 100));
    auto* impl = dynamic_cast<qoUI::CocoaEditBox*>(box->getToolkitImpl());
    ASSERT_NE(impl, nullptr);
    // A hidden box makes its line edit when it is first shown.
    auto fieldShown = [&] {
        // The object is fetched anew on each call, because it can be null until the line edit has
        // been made.
        auto* shown = static_cast<QLineEdit*>(impl->getNSObject());
        return shown && shown->isVisible() ? shown : nullptr;
    };

    // One point is given in three ways: (50, 40) measured from the pane's lower edge, 60 from its
    // upper edge since 100 - 40 is 60, and (350, 340) with the pane's origin of (300, 300) added.
    // It falls inside the item, which spans 20 to 100 across and 30 to 50 up.
    qoUI::MouseEvent press(qoLinear::Point2(50, 40), qoLinear::Point2(50, 60), qoLinear::Point2(350, 340),
                           qoUI::MouseEvent::kLeftButton, qoUI::MouseEvent::kLeftButton, 1, 0);
    press.setLocalPosEventValid();
    ASSERT_TRUE(item->onMouseEvent(press));
    EXPECT_EQ(fieldShown(), nullptr) << "not before the loop turns";
    ASSERT_TRUE(runEventLoopUntil([&] { return fieldShown() != nullptr; }));
    QLineEdit* field = fieldShown();
    // Inset by 4 on both sides, its bottom on the item's bottom, 30 above
    // the pane's.
    EXPECT_EQ(field->geometry().x(), 24);
    EXPECT_EQ(field->geometry().width(), 72);
    // QRect::bottom() is the last row inside, one less than the edge. Qt counts downwards, so 30
    // above the pane's lower edge is 70.
    EXPECT_EQ(field->geometry().bottom() + 1, 100 - 30);
    EXPECT_EQ(field->text(), "Layer 1");
    EXPECT_EQ(field->font().family(), "DejaVu Sans");
    EXPECT_EQ(field->palette().color(QPalette::Text), QColor(200, 0, 0));

    // The selection makes the first key replace the old text instead of adding to it.
    field->selectAll();
    QTest::keyClicks(field, "Layer 2");
    QTest::keyClick(field, Qt::Key_Return);
    // The ending is reported within the key event, without a turn of the loop; the line edit, in
    // contrast, is only required to be hidden after one.
    EXPECT_EQ(log.endings, std::vector<std::string>{"Layer 2"});
    EXPECT_FALSE(item->isEditing());
    EXPECT_TRUE(item->isVisible());
    runPendingEvents();
    EXPECT_FALSE(field->isVisible());
    EXPECT_EQ(log.endings.size(), 1u) << "reported once";
}

TEST(PaneFrameworkQt, APopupMenuIsAToolWindowOfItsPaneAndHidesWhenItStopsBeingActive)
{
    FrameworkQtToolkit toolkit;
    qo::Reference<TpPane> owner(new TpPane());
    owner->rootLayout()->setSize(200, 40);
    owner->realizeWindow();
    owner->raiseWindow();
    owner->setFrame(Rectangle(300, 300, 200, 40));
    qo::Reference<TpPanePopupMenu> menu(new TpPanePopupMenu(owner.get()));
    for (const wchar_t* mode : {L"Normal", L"Multiply", L"Add"})
        menu->addText(qoString::IString(mode));
    menu->setWidth(100);
    menu->setTextHeight(20);
    menu->setFontSize(11);
    menu->setActiveIndex(1);
    menu->popup(300, 200);
    QWidget* popup = panelOf(*menu->window());
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->parentWidget(), panelOf(*owner)) << "transient for the pane that opened it";
    EXPECT_TRUE(popup->windowFlags() & Qt::FramelessWindowHint);
    // Qt::Tool is made of several bits, some of which Qt::Popup shares, so the type is masked out
    // and compared as a whole.
    EXPECT_EQ(popup->windowFlags() & Qt::WindowType_Mask, Qt::Tool);
    EXPECT_TRUE(popup->isVisible());

    // The event sent by hand plays the part of another window becoming active, and it is handled
    // before sendEvent returns.
    QEvent deactivate(QEvent::WindowDeactivate);
    QApplication::sendEvent(popup, &deactivate);
    EXPECT_FALSE(menu->isVisible());
    EXPECT_FALSE(popup->isVisible());
    // Hiding without a choice leaves the index set above in place.
    EXPECT_EQ(menu->activatedIndex(), 1);
}

} // namespace
