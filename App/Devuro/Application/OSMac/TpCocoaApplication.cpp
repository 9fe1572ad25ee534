#include "TpCocoaApplication.h"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

#include <QApplication>
#include <QAbstractSpinBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QMainWindow>
#include <QMenu>
#include <QOpenGLContext>
#include <QPlainTextEdit>
#include <QScreen>
#include <QSessionManager>
#include <QTabletEvent>
#include <QTextEdit>
#include <QTimer>
#include <QWindow>

#include "CanvasViewPort.h"
#include "CocoaEditBoxImpl.h"
#include "DocumentsPort.h"
#include "EnginePort.h"
#include "IKWUtil.h"
#include "NetworkPort.h"
#include "OnCanvasPort.h"
#include "TpApplication.h"
#include "TpCanvasLimits.h"
#include "TpChannelMessages.h"
#include "TpCocoaDevuroMenuDispatcher.h"
#include "TpCocoaServer.h"
#include "TpFeatureManager.h"
#include "TpHotkeyHandler.h"
#include "TpMacDevuroTirloImage.h"
#include "TpMacMailManager.h"
#include "TpMacVEKInfo.h"
#include "TpOutsideXMLFile.h"
#include "TpQuitSignals.h"
#include "TpSandboxService.h"
#include "TpShellSettings.h"
#include "TpTestHarness.h"
#include "TpUserChannel.h"
#include "TpWholeNumber.h"
#include "WindowControllerPort.h"
#include "WindowsPort.h"
#include "qoAlertMessage.h"
#include "qoLog.h"
#include "qoLogWriter.h"
#include "qoMacHelp.h"
#include "qoNSString.h"
#include "qoPathText.h"
#include "qoResourceManager.h"
#include "qoUICocoaFactory.h"
#include "qoUICocoaFakeMainWindow.h"
#include "qoVEKClient.h"

namespace {

TpCocoaApplication* sCurrent = nullptr;

// Whether the open pop-up belongs to the window.  The focus coming (back) to
// that window leaves the pop-up open: the X server may report it late, after
// a menu of the window has opened.
bool isPopupOwner(const QWindow* window)
{
    const QWidget* popup = QApplication::activePopupWidget();
    if (!popup)
        return false;
    if (const QWidget* parent = popup->parentWidget())
        if (parent->window()->windowHandle() == window)
            return true;
    return popup->windowHandle() && popup->windowHandle()->transientParent() == window;
}

const char* const kLog = TpOutsideXMLFile::kLogCategory;

// A capture taken longer ago than this before the start is asked about.
constexpr qint64 kPendingCaptureAgeMs = 20000;
constexpr int kAnimationFrameLimit = 1000;

qoString::IString localized(const wchar_t* key)
{
    return qoResourceManager::makeMeTheOne()->localizedString(qoString::IString(key));
}

QString productName()
{
    TpFeatureManager* features = TpFeatureManager::theOne();
    return features ? qoNSString::stringWithIString(features->productName()) : QString();
}

TpShellWindowController* windowController()
{
    TpApplication* application = TpApplication::theOne();
    return application ? application->windowController() : nullptr;
}

QMainWindow* mainWindow()
{
    TpShellWindowController* controller = windowController();
    return controller ? controller->mainWindow() : nullptr;
}

void bringToFront()
{
    if (QMainWindow* window = mainWindow()) {
        window->show();
        window->raise();
        window->activateWindow();
    }
}

bool isTabletEvent(QEvent::Type type)
{
    return type == QEvent::TabletPress || type == QEvent::TabletMove || type == QEvent::TabletRelease ||
           type == QEvent::TabletEnterProximity || type == QEvent::TabletLeaveProximity;
}

} // namespace

TpCocoaApplication* TpCocoaApplication::current() { return sCurrent; }

TpCocoaApplication::TpCocoaApplication() : TpCocoaApplication(Services()) {}

TpCocoaApplication::TpCocoaApplication(Services services) : m_services(std::move(services))
{
    sCurrent = this;
    if (!m_services.crashReporter)
        m_services.crashReporter = qoVEK::VEKClient::getVEKClient();
    if (!m_services.now)
        m_services.now = [] { return QDateTime::currentDateTimeUtc(); };
    if (m_services.channelName.empty())
        m_services.channelName = TpShellSettings::theOne().m_channelName;
    m_startupTime = m_services.now();

    m_logWriter = m_services.logWriter;
    if (!m_logWriter) {
        m_ownLogWriter = std::make_unique<qoConsoleLogWriter>();
        m_logWriter = m_ownLogWriter.get();
    }
    qoLog::setLogWriter(m_logWriter);
    qoLog::enable();
    qoLog::enableCategory("RazereViva");
    qoLog::enableCategory("sqlite");

    const qoUtil::Error error = TpApplication::theOne()->initFeatureManager();
    if (error.code() != 0) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(QCoreApplication::applicationName()), error.message());
        return;
    }
    m_services.crashReporter->initialize(std::make_unique<TpMacVEKInfo>(), tpPort<OnCanvasPort>().crashCleanup());
    // Watched before the start is announced: a quit signal from then on ends
    // the program through its own quit, never by the default action.
    m_quitSignals = std::make_unique<TpQuitSignals>([this] { requestQuit(); });
    std::puts("VEK initialized");
    std::fflush(stdout);
    initPaintCore();
    tpPort<OnCanvasPort>().installImageBlender();
    hookEvents();
    serveChannel();
    m_ready = true;
}

TpCocoaApplication::~TpCocoaApplication()
{
    applicationWillTerminate();
    if (sCurrent == this)
        sCurrent = nullptr;
    qApp->removeEventFilter(this);
    m_dispatcher.reset();
    m_channel.reset();
    if (m_logWriter) {
        qoLog::disable();
        qoLog::setLogWriter(nullptr);
        m_ownLogWriter.reset();
    }
    if (m_ready) {
        m_services.crashReporter->finalize();
        std::puts("VEK finalized");
        std::fflush(stdout);
    }
}

void TpCocoaApplication::initPaintCore()
{
    EnginePort& engine = tpPort<EnginePort>();
    engine.PntCallBackInitialize();
    engine.InitPaintManager();
    engine.SetColorSwizle(false);
    engine.SetCanvasLimits(TpCanvasLimits::kMaxSide, TpCanvasLimits::kMaxPixels);
    engine.SetAnimFrameMaxCount(kAnimationFrameLimit);
    engine.SetupPntUndoList();
}

void TpCocoaApplication::hookEvents()
{
    qApp->installEventFilter(this);
    // Only the main window's close, asked first, ends the application.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    connect(qApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) { onApplicationStateChanged(state); });
    connect(qApp, &QGuiApplication::focusWindowChanged, this, [](QWindow* window) {
        if (!window || (window->type() != Qt::Popup && !isPopupOwner(window)))
            tpPort<WindowsPort>().closeActivePopupWidget();
    });
    connect(qApp, &QGuiApplication::screenAdded, this, [this] { checkOpenGL(); });
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] { applicationWillTerminate(); });
    connect(qApp, &QGuiApplication::commitDataRequest, this,
            [this](QSessionManager& manager) { onCommitDataRequest(manager); });
}

// The same channel as the captures: a second start hands its files over, or
// asks for the window.  It listens before launching; a start close after
// this one waits for its answers, which come once the loop runs.
void TpCocoaApplication::serveChannel()
{
    m_channel = std::make_unique<TpUserChannel>(m_services.channelName);
    if (!(m_services.channelClaim ? m_channel->listen(*m_services.channelClaim) : m_channel->listen()))
        return;
    m_channel->setOperation("openFile", [this](const std::string& argument) {
        std::string path;
        if (!TpChannelMessage::decodeArgument(argument, path) || path.empty() || path[0] != '/') {
            qoLog::log(kLog, "Another start handed over a file name that is not an absolute path; it is dropped");
            return;
        }
        qoLog::log(kLog, "Opening %s, handed over by another start", path.c_str());
        // Opened once the channel's read has returned: the open may show a
        // modal message, and a quit inside it would end the channel under
        // its own read.
        m_handedOver.push_back(path);
        QTimer::singleShot(0, this, [this] { openHandedOver(); });
    });
    m_channel->setOperation("showWindow", [](const std::string& argument) {
        if (argument.empty())
            bringToFront();
    });
}

void TpCocoaApplication::openHandedOver()
{
    // A question being answered keeps them: an open now would replace the
    // document it asks about, or be refused.  They open when it goes.
    if (m_handedOver.empty() || QApplication::activeModalWidget() || tpPort<WindowsPort>().hasModalDialog())
        return;
    const std::vector<std::string> files = std::move(m_handedOver);
    m_handedOver.clear();
    for (const std::string& path : files)
        if (TpApplication* application = TpApplication::theOne())
            application->openFile(qoOS::fromUTF8(path.c_str()));
    bringToFront();
}

void TpCocoaApplication::openFiles(const std::vector<qoString::IString>& files)
{
    if (TpApplication* application = TpApplication::theOne())
        for (const qoString::IString& file : files)
            application->openFile(file);
}

bool TpCocoaApplication::launch()
{
    if (!m_ready) {
        doShutdown(1);
        return false;
    }
    awakeFromNib();
    applicationWillFinishLaunching();
    return applicationDidFinishLaunching();
}

void TpCocoaApplication::awakeFromNib()
{
    m_dispatcher = std::make_unique<TpCocoaDevuroMenuDispatcher>();
    TpCocoaDevuroMenuDispatcher& menus = *m_dispatcher;
    // Opening the menu bar's menus ends a pop-up elsewhere.
    for (const TpMenuBarTable::MenuEntry& entry : TpMenuBarTable::menus())
        if (QMenu* menu = menus.menu(entry.menu))
            connect(menu, &QMenu::aboutToShow, this, [] { tpPort<WindowsPort>().closeActivePopupWidget(); });
    menus.setActionFilter([this](QAction* item) {
        if (!m_eventFilter)
            return false;
        CocoaEvent message;
        message.kind = CocoaEvent::kAction;
        message.action = item;
        return m_eventFilter->ignoreEvent(&message);
    });

    menus.setMenuItemsWithProductName(productName());
    menus.removePrototypeMenu();
    menus.removeDebugMenu();
    menus.removeAreaMenuItem();
    menus.removeBetaMenuItems();
    if (!std::getenv("IKZ_ACTION"))
        menus.removeActionMenu();
    menus.initApplicationMenu();
}

void TpCocoaApplication::applicationWillFinishLaunching()
{
    QCoreApplication::setApplicationName(QStringLiteral("Brenvik %1").arg(productName()));
    tpPort<WindowsPort>().loadStyleSheet();
}

bool TpCocoaApplication::applicationDidFinishLaunching()
{
    m_didFinishLaunching = true;
    tpPort<CanvasViewPort>().tabletStartup();
    TpCocoaDevuroMenuDispatcher& menus = *m_dispatcher;
    menus.removeHelpAboutTavixMenuItems();
    menus.initMenuMgr();
    menus.removeEditMenuSpecialCharactersItem();
    // Mail goes as where the system offers none when the mail tool is missing.
    if (TpSandboxService::makeMeTheOne()->isSandboxServiceAvailable() || !TpMacMailManager::isMailAvailable())
        menus.removeSendMailMenuItem();
    IKWUtil::removeEarlierExchangeFiles();

    TpApplication* application = TpApplication::theOne();
    if (!application->startup()) {
        // A test run that saved its image ends by its success; anything else
        // is a start-up that failed.
        const TpTestHarness& harness = TpTestHarness::instance();
        const bool testRan = application->isStarted() && harness.haveTestToPerformAtStartup();
        doShutdown(testRan && harness.testSucceeded() ? 0 : 1);
        return false;
    }
    menus.fetchMenuManager();
    menus.updateHotkeyForAllCommand();
    showMainWindow();

    m_server = std::make_unique<TpCocoaServer>(*m_channel, [this](TpCocoaServer& sender) { onReceivedTirlo(&sender); });
    m_server->start();
    qoMacHelp::registerHelpBook();
    onReceivedTirlo(nullptr);
    // Asked once the loop runs, so that the warning has its window.
    QTimer::singleShot(0, this, [this] { checkOpenGL(); });
    reportFirstTurnWhenAsked();
    // Queued after the report, so that the first turn is reported before
    // what the first window does not need.
    QTimer::singleShot(0, this, [this] {
        if (!m_terminated)
            TpApplication::theOne()->sendLaunchEvents();
    });
    // A quit signal during the start-up's questions ended their loops only:
    // the main loop ends at its first turn.
    if (m_quitWithoutQuestion)
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    return true;
}

void TpCocoaApplication::showMainWindow()
{
    QMainWindow* window = mainWindow();
    if (!window)
        return;
    m_dispatcher->attachTo(*window);
    if (qoUI::CocoaFactory* toolkit = qoUI::CocoaFactory::getInstance())
        toolkit->cocoaFakeMainWindow()->init(window);
    bringToFront();
}

// ---- ending ----------------------------------------------------------------

bool TpCocoaApplication::applicationShouldTerminate()
{
    if (m_quitWithoutQuestion)
        return true;
    TpShellWindowController* controller = windowController();
    return !controller || controller->onWindowClose(true);
}

void TpCocoaApplication::applicationWillTerminate()
{
    if (m_terminated)
        return;
    m_terminated = true;
    if (m_server) {
        m_server->stop();
        m_server.reset();
    }
    // Nothing handed over from now on would be opened.
    if (m_channel)
        m_channel->close();
    m_quitSignals.reset();
    // The panes stop following the main window before it goes.
    if (qoUI::CocoaFactory* toolkit = qoUI::CocoaFactory::getInstance())
        toolkit->cocoaFakeMainWindow()->init(nullptr);
    if (TpApplication* application = TpApplication::theOne())
        application->shutdown();
    if (m_didFinishLaunching)
        tpPort<CanvasViewPort>().tabletShutdown();
}

void TpCocoaApplication::doShutdown(int status)
{
    m_exitStatus = status;
    applicationWillTerminate();
}

void TpCocoaApplication::requestQuit()
{
    if (m_terminated || m_quitWithoutQuestion)
        return;
    m_quitWithoutQuestion = true;
    if (m_didFinishLaunching && tpPort<DocumentsPort>().keepUnsavedWork())
        qoLog::log(TpOutsideXMLFile::kLogCategory, "Quit by a signal: the unsaved work is kept in the auto-save copy");
    QMainWindow* window = mainWindow();
    if (window && window->isVisible())
        windowController()->closeWindow();
    else
        QCoreApplication::quit();
}

void TpCocoaApplication::onCommitDataRequest(QSessionManager& manager)
{
    if (!manager.allowsInteraction())
        return;
    const bool mayEnd = applicationShouldTerminate();
    manager.release();
    if (!mayEnd)
        manager.cancel();
}

// ---- events ----------------------------------------------------------------

bool TpCocoaApplication::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::Close && !m_terminated && watched == mainWindow()) {
        // A quit by a signal ends the loop with the document and the panels
        // as they are: the shutdown stores the panels' shown state, and the
        // work is in the auto-save copy.  The window's own close would close
        // the document as a window does, hiding and storing the panels.
        if (m_quitWithoutQuestion) {
            QCoreApplication::quit();
            event->ignore();
            return true;
        }
        if (!applicationShouldTerminate()) {
            event->ignore();
            return true;
        }
        QCoreApplication::quit();
        return false;
    }
    // A window going may end the question that holds handed-over files.
    if (type == QEvent::Hide && !m_handedOver.empty() && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->isWindow())
        QTimer::singleShot(0, this, [this] { openHandedOver(); });

    // What the window system delivers reaches a window first (proximity the
    // application): each event is routed once there.
    const bool fromTheSystem =
        watched->isWindowType() || (watched == qApp && (type == QEvent::TabletEnterProximity ||
                                                        type == QEvent::TabletLeaveProximity));
    if (!fromTheSystem)
        return false;
    if (m_eventFilter) {
        CocoaEvent routed;
        routed.receiver = watched;
        routed.event = event;
        if (m_eventFilter->ignoreEvent(&routed))
            return true;
    }
    if (isTabletEvent(type))
        return tpPort<CanvasViewPort>().handleTabletEvent(static_cast<QTabletEvent&>(*event));
    if (type == QEvent::KeyPress || type == QEvent::KeyRelease) {
        // An open menu keeps its keys.
        if (QApplication::activePopupWidget())
            return false;
        return handleKeyEvent(static_cast<QKeyEvent&>(*event));
    }
    return false;
}

bool TpCocoaApplication::handleKeyEvent(QKeyEvent& event)
{
    WindowsPort& windows = tpPort<WindowsPort>();
    if (QApplication::activeModalWidget() || windows.hasModalDialog())
        return event.type() == QEvent::KeyPress && event.key() == Qt::Key_Escape &&
               windows.handleInPlaceEditForEscape();
    // A pane's box that is editing has the keys the canvas would be given:
    // its pane may take the keyboard only after the user typed.
    const bool kept = keyWindowWantsHotkey();
    CocoaEditBoxImpl* box = kept ? nullptr : CocoaEditBoxImpl::editing();
    if (kept || box) {
        // A release still ends what its press began on the canvas (Alt
        // gives the menu bar the keyboard between the two).
        if (event.type() == QEvent::KeyRelease)
            tpPort<CanvasViewPort>().handleKeyEvent(event);
        if (!box)
            return false;
        QCoreApplication::sendEvent(box, &event);
        return true;
    }
    return tpPort<CanvasViewPort>().handleKeyEvent(event);
}

bool TpCocoaApplication::keyWindowWantsHotkey()
{
    QWidget* focus = QApplication::focusWidget();
    // The menu bar has the keyboard after Alt: its arrows and Return are its own.
    if (qobject_cast<QLineEdit*>(focus) || qobject_cast<QAbstractSpinBox*>(focus) ||
        qobject_cast<QTextEdit*>(focus) || qobject_cast<QPlainTextEdit*>(focus) || qobject_cast<QMenuBar*>(focus))
        return true;
    QWidget* window = QApplication::activeWindow();
    return window && window->property("TpWindowWantsHotkey").toInt() == 1;
}

void TpCocoaApplication::onApplicationStateChanged(Qt::ApplicationState state)
{
    const bool active = state == Qt::ApplicationActive;
    if (m_wasActive && !active) {
        TpHotkeyHandler::makeMeTheOne()->stopHotkey();
        tpPort<WindowsPort>().closeActivePopupWidget();
        tpPort<DocumentsPort>().onAppIdle();
    }
    m_wasActive = active;
}

void TpCocoaApplication::checkOpenGL()
{
    if (m_openGLWarned)
        return;
    // Without a screen there is no one to warn, and nothing is drawn on one.
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal"))
        return;
    QOpenGLContext context;
    if (context.create())
        return;
    m_openGLWarned = true;
    qoAlertMessage::showMessageDialog(
        localized(L"Inkmoor has detected an error on your system. No OpenGL context can be made with the "
                  L"graphics driver, and Inkmoor needs OpenGL to draw the canvas.\n"),
        localized(L"Check that the graphics driver is installed and supports OpenGL."), qoAlertMessage::kWarning,
        qoAlertMessage::kOKOnly, qoAlertMessage::kOK, qoString::IString());
}

void TpCocoaApplication::reportFirstTurnWhenAsked()
{
    long fd = -1;
    if (!tpParseWholeNumber(std::getenv("IKZ_TEST_READY_FD"), fd) || fd < 0 || fd > INT_MAX)
        return;
    QTimer::singleShot(0, this, [fd] {
        static const char kReady[] = "ready\n";
        (void)!write(int(fd), kReady, sizeof kReady - 1);
        close(int(fd));
    });
}

// ---- captures ----------------------------------------------------------------

void TpCocoaApplication::onReceivedTirlo(TpCocoaServer* sender)
{
    TpShellWindowController* controller = windowController();
    if (!controller || !m_server || !m_server->isStarted())
        return;
    TpMacDevuroTirloImage image(m_server->pasteboardFolder());
    if (!image.isValid())
        return;
    if (!sender) {
        DocumentsPort::Document* document = tpPort<DocumentsPort>().currentDevuroDocument();
        const bool named = document && !document->filePath().isEmpty();
        const QDateTime& taken = image.captureDate();
        const bool old = taken.isValid() && taken.msecsTo(m_startupTime) > kPendingCaptureAgeMs;
        if (named || old) {
            const qoAlertMessage::Button answer = qoAlertMessage::showMessageDialog(
                localized(L"There is an unopened screen capture image from Brenvik Inkmoor Tirlo."),
                localized(L"Do you want to open this image? If not, you can either copy the image to the clipboard "
                          L"or permanently discard it."),
                qoAlertMessage::kInformation,
                {qoAlertMessage::kOpen, qoAlertMessage::kCopyToClipboard, qoAlertMessage::kDiscard},
                qoString::IString());
            if (answer == qoAlertMessage::kDiscard)
                return;
            if (answer == qoAlertMessage::kCopyToClipboard) {
                image.copyToClipboard();
                return;
            }
        }
    } else {
        bringToFront();
    }
    controller->onOpenTirlo(image);
}

void TpCocoaApplication::finishCheckUpdate()
{
    tpPort<NetworkPort>().findUpdate();
}
