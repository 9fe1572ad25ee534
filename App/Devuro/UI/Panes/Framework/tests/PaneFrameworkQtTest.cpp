/*
 * Runs panes on real Qt widgets to check two promises: shutting the toolkit down closes and
 * deletes the managed panes in a fixed order, and redraws asked for on a worker thread run on the
 * GUI thread. Each test makes its FrameworkQtToolkit before any pane and watches through a pane
 * subclass that records calls before passing them to TpPane.
 */
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <QCoreApplication>
#include <QPointer>
#include <QWidget>

#include "CocoaPaneImpl.h"
#include "FrameworkQtToolkit.h"
#include "PaneQtTestSupport.h"
#include "TpPane.h"
#include "TpPaneMgr.h"
#include "qoUIWindowRootLayout.h"

// The pane framework on the Qt back end, on the offscreen platform.
namespace {

using qoUI::Rectangle;

std::vector<std::string> s_log;

class LoggingPane : public TpPane
{
public:
    explicit LoggingPane(const char* name) : m_name(name) { rootLayout()->setSize(120, 80); }
    // Reads m_name at the very end of the pane's life, so the name must outlive the pane; the
    // tests pass string literals.
    ~LoggingPane() override { s_log.push_back(std::string("delete ") + m_name); }
    void closeWindow() override
    {
        s_log.push_back(std::string("close ") + m_name);
        TpPane::closeWindow();
    }

private:
    const char* m_name;
};

// The layer pane is made first and the tool pane second; the expected log has them go in reverse,
// each closed before it is deleted.
TEST(PaneFrameworkQt, TheFactorysEndClosesAndDeletesEveryPaneWhileTheApplicationLives)
{
    s_log.clear();
    FrameworkQtToolkit toolkit;
    TpPaneMgr& manager = TpPaneMgr::instance();
    manager.registerCreator(TpPaneMgr::kLayerPane, [] { return qo::Reference<TpPane>(new LoggingPane("layer")); });
    manager.registerCreator(TpPaneMgr::kToolPane, [] { return qo::Reference<TpPane>(new LoggingPane("tool")); });
    QPointer<QWidget> panels[2];
    int i = 0;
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
            // Held for the push alone: std::mutex is not recursive, and the base call below must
            // not run under it.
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
    runPendingEvents();
    const size_t before = pane->taken().size();

    std::thread worker([&] {
        pane->updateRect(Rectangle(5, 5, 10, 10), false);
        pane->updateItem(nullptr, true, true);
    });
    // While this thread waits in join() it handles no events, so a redraw queued for it cannot
    // have been noted yet.
    worker.join();
    EXPECT_EQ(pane->taken().size(), before) << "nothing ran on the worker";
    // One redraw for updateRect() and one for updateItem().
    ASSERT_TRUE(runEventLoopUntil([&] { return pane->taken().size() == before + 2; }));
    for (std::thread::id id : pane->taken())
        EXPECT_EQ(id, std::this_thread::get_id());
}

} // namespace
