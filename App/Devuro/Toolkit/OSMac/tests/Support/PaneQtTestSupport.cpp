/*
 * Sets up Qt for the pane tests and takes it down again. Loading this code registers a global
 * environment that makes the one QApplication; after that a QtToolkit installs a new factory and
 * main window for a test, and makePane gives it realized panes that record what reaches them.
 * Tests move events along with runEventLoopUntil or runPendingEvents, then look at the pane's
 * records or at the native objects from panelOf and viewOf.
 */
#include "PaneQtTestSupport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMenuBar>
#include <QTimer>
#include <gtest/gtest.h>

#include "CocoaPaneImpl.h"
#include "CocoaPaneView.h"
#include "qoUICocoaFakeMainWindow.h"
#include "qoUICocoaPanelWindow.h"
#include "qoUIGenericLayoutItemRep.h"
#include "qoUILayoutItemVisitContext.h"
#include "qoUIWindowManager.h"

namespace {

// The application lives until the process ends: the offscreen platform does
// not free its screens when an application is destroyed.
class QtApplicationEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        // Qt picks its platform plugin while the QApplication is constructed, so the variable has
        // to be set before that.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        if (!QCoreApplication::instance())
            new QApplication(s_argc, s_argv);
    }

private:
    // QApplication takes argc by reference and keeps using argv, so both need static storage to
    // outlive SetUp().
    static int s_argc;
    static char* s_argv[2];
};

int QtApplicationEnvironment::s_argc = 1;
char* QtApplicationEnvironment::s_argv[2] = {const_cast<char*>("PaneToolkitMacTests"), nullptr};

::testing::Environment* const s_environment = ::testing::AddGlobalTestEnvironment(new QtApplicationEnvironment);

} // namespace

bool runEventLoopUntil(const std::function<bool()>& done, int timeoutMilliseconds)
{
    QElapsedTimer clock;
    clock.start();
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        // The time limit is looked at here, between events; a done() that blocks is not cut short.
        if (done() || clock.elapsed() >= timeoutMilliseconds)
            loop.quit();
    });
    poll.start(1);
    // A condition that already holds returns without entering the loop. done() may run many times,
    // so it should be cheap and repeatable.
    if (!done())
        loop.exec();
    return done();
}

void runPendingEvents()
{
    QCoreApplication::processEvents();
    // processEvents() called outside a running loop leaves deleteLater() objects waiting, so their
    // deletion is sent explicitly.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TestPane::TestPane() = default;

void TestPane::setRootColor(int r, int g, int b, int a)
{
    qo::Reference<qoUI::GenericLayoutItemRep> rep(new qoUI::GenericLayoutItemRep("test.root.rep"));
    qo::Reference<qoUI::Color> color = qoUI::Color::fromRGBA(r, g, b, a);
    rep->setColors(color.get(), nullptr, nullptr, nullptr);
    rootLayout()->setItemRep(rep.get());
}

bool TestPane::onMouseEvent(qoUI::MouseEvent& event)
{
    mouseEvents.push_back(event);
    return true;
}

bool TestPane::onWheelEvent(qoUI::WheelEvent& event)
{
    wheelEvents.push_back(event);
    return true;
}

bool TestPane::onCursorUpdate()
{
    // Calling an empty std::function throws, so a test that sets no callback is skipped here.
    if (cursorUpdate)
        cursorUpdate();
    return true;
}

bool TestPane::onVisitBegin(qoUI::ILayoutItemVisitContext* ctx)
{
    if (ctx->kind() == qoUI::ILayoutItemVisitContext::kUpdate) {
        // Counted before the callback runs, so duringPass sees 1 during the first update pass.
        ++updatePasses;
        if (duringPass)
            duringPass(ctx);
    }
    return true;
}

QtToolkit::QtToolkit(const QRect& mainFrame)
{
    // Both singletons are dropped before the install, so nothing from an earlier test's instances
    // carries over.
    qoUI::Factory::resetInstance();
    qoUI::WindowManager::resetInstance();
    factory = qoUI::CocoaFactory::install();
    mainWindow = std::make_unique<QMainWindow>();
    mainWindow->menuBar()->addMenu(QStringLiteral("File"));
    mainWindow->setGeometry(mainFrame);
    mainWindow->show();
    fakeMain = new qoUI::FakeMainWindow();
    factory->setFakeMainWindow(fakeMain.get());
    factory->cocoaFakeMainWindow()->init(mainWindow.get());
    runPendingEvents();
}

QtToolkit::~QtToolkit()
{
    // Left to themselves the members would go in reverse order of declaration, the factory last;
    // here it goes first, while both main windows still exist.
    factory.reset();
    fakeMain = nullptr;
    mainWindow.reset();
    runPendingEvents();
    // The handler is static and would otherwise outlast this toolkit into the next test.
    qoUI::CocoaFakeMainWindow::setMinimizedHandler(nullptr);
}

qo::Reference<TestPane> QtToolkit::makePane(const qoUI::Rectangle& frame, qoUI::Window* parent)
{
    qo::Reference<TestPane> pane(new TestPane());
    pane->setParent(parent);
    pane->setFrame(frame);
    pane->realizeWindow();
    return pane;
}

CocoaPaneImpl* panelOf(const qoUI::Window& window)
{
    // dynamic_cast gives null for a null or differently typed implementation, so callers get null
    // rather than a bad pointer.
    auto* impl = dynamic_cast<qoUI::CocoaPanelWindow*>(window.getToolkitImpl());
    return impl ? impl->panel() : nullptr;
}

CocoaPaneView* viewOf(const qoUI::Window& window)
{
    CocoaPaneImpl* panel = panelOf(window);
    return panel ? panel->paneView() : nullptr;
}
