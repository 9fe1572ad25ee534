#include "qoCocoaMarkMenu.h"

#include "qoCocoaMarkImageItem.h"
#include "qoCocoaMarkMenuView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTabletEvent>
#include <QTimer>

#include <cmath>

QPointer<QWidget> qoCocoaMarkMenu::sm_host;
qoCocoaMarkMenu::ButtonProbe qoCocoaMarkMenu::sm_buttonProbe = nullptr;

// Both factories sit in one object, so that a program that makes a menu
// also gets the factory of its items from the static library.
std::unique_ptr<qoMarkMenu> qoMarkMenu::create()
{
    return std::make_unique<qoCocoaMarkMenu>();
}

std::unique_ptr<qoMarkImageItem> qoMarkImageItem::create(const qoString::IString& normalImage,
                                                         const qoString::IString& selectedImage,
                                                         const qoString::IString& disabledImage,
                                                         const qoString::IString& tooltip, int command,
                                                         const qoMarkPosition& position, void* userData)
{
    auto item = std::make_unique<qoCocoaMarkImageItem>(normalImage, selectedImage, disabledImage, tooltip, command,
                                                       position, userData);
    item->setTooltip(tooltip);
    return item;
}

namespace {

bool systemButtonDown()
{
    return QGuiApplication::mouseButtons() != Qt::NoButton;
}

// Feeds one run from the application's events: pointer moves and releases
// go to the run, Escape, focus loss and proximity leave end it, and other
// input is swallowed while it lasts; only releases go on to their windows.
class RunFilter : public QObject
{
public:
    RunFilter(qoCocoaMarkMenuView& view, QWidget& host, QEventLoop& loop, const QElapsedTimer& clock,
              qoCocoaMarkMenu::ButtonProbe probe)
        : m_view(view), m_host(&host), m_loop(loop), m_clock(clock), m_probe(probe)
    {
        m_dueTimer.setSingleShot(true);
        QObject::connect(&m_dueTimer, &QTimer::timeout, [this] { step(); });
        QObject::connect(&m_pollTimer, &QTimer::timeout, [this] { poll(); });
        m_pollTimer.start(qoCocoaMarkMenu::kPollInterval);
        reschedule();
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        qoMarkMenuRun& run = m_view.run();
        switch (event->type()) {
        case QEvent::MouseMove:
            dragTo(static_cast<QMouseEvent*>(event)->screenPos());
            break;
        case QEvent::TabletMove:
            dragTo(static_cast<QTabletEvent*>(event)->globalPosF());
            event->accept();
            break;
        case QEvent::MouseButtonRelease:
        case QEvent::TabletRelease:
            // The release also goes on to the window that took the press, so
            // that its handlers and Qt's own press state end as well.
            run.release(now());
            reschedule();
            return false;
        case QEvent::TabletLeaveProximity:
        case QEvent::ApplicationDeactivate:
            run.abandon();
            break;
        case QEvent::KeyPress:
            if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
                run.abandon();
            break;
        case QEvent::WindowDeactivate:
            if (watched == m_host)
                run.abandon();
            reschedule();
            return false;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::TabletPress:
        case QEvent::KeyRelease:
        case QEvent::Wheel:
        case QEvent::ShortcutOverride:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::ContextMenu:
            break;
        default:
            return false;
        }
        reschedule();
        return true;
    }

private:
    double now() const { return m_clock.nsecsElapsed() * 1e-9; }

    void dragTo(const QPointF& global)
    {
        const QPointF point = m_view.runPoint(global);
        m_view.run().drag(static_cast<float>(point.x()), static_cast<float>(point.y()), now());
    }

    void step()
    {
        m_view.run().advance(now());
        reschedule();
    }

    // Ends a run whose window went away or whose release went elsewhere.
    void poll()
    {
        qoMarkMenuRun& run = m_view.run();
        const bool waitingForRelease = run.phase() == qoMarkMenuRun::Phase::Gesturing ||
                                       run.phase() == qoMarkMenuRun::Phase::ItemsShowing;
        if (!m_host || (waitingForRelease && m_probe && !m_probe()))
            run.abandon();
        run.advance(now());
        reschedule();
    }

    void reschedule()
    {
        qoMarkMenuRun& run = m_view.run();
        if (run.isEnded()) {
            m_dueTimer.stop();
            m_pollTimer.stop();
            m_loop.quit();
            return;
        }
        m_view.refresh();
        const double due = run.nextDue();
        if (due < 0.0) {
            m_dueTimer.stop();
            return;
        }
        // Starting again is how a timer's fire date moves.
        m_dueTimer.start(std::max(0, static_cast<int>(std::ceil((due - now()) * 1000.0))));
    }

    qoCocoaMarkMenuView& m_view;
    QPointer<QWidget> m_host;
    QEventLoop& m_loop;
    const QElapsedTimer& m_clock;
    qoCocoaMarkMenu::ButtonProbe m_probe;
    QTimer m_dueTimer;
    QTimer m_pollTimer;
};

} // namespace

qoCocoaMarkMenu::qoCocoaMarkMenu() = default;

qoCocoaMarkMenu::~qoCocoaMarkMenu() = default;

void qoCocoaMarkMenu::setHostWindow(QWidget* host)
{
    sm_host = host;
}

void qoCocoaMarkMenu::setButtonProbe(ButtonProbe probe)
{
    sm_buttonProbe = probe;
}

void qoCocoaMarkMenu::clobberItem(const qoMarkItem*)
{
    if (m_view)
        m_view->update();
}

int qoCocoaMarkMenu::commandSelectedByUser(float x, float y, bool shouldPreview)
{
    const QPoint press(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)));
    // The menu's window belongs to the window the press is in, which need not
    // be the active one (a pane over the main window); the active one when no
    // window of ours is there.
    QWidget* host = sm_host ? sm_host.data() : QApplication::topLevelAt(press);
    if (!host)
        host = QApplication::activeWindow();
    if (!host || m_view)
        return 0;
    // A probe of the system's buttons says nothing about a press that came
    // another way (a tablet, an event a program posted).
    ButtonProbe probe = sm_buttonProbe ? sm_buttonProbe : (systemButtonDown() ? &systemButtonDown : nullptr);

    QEventLoop loop;
    QElapsedTimer clock;
    clock.start();
    auto view = std::make_unique<qoCocoaMarkMenuView>(host, *this, press, shouldPreview,
                                                      qoMarkRunSettings::fromPreferences(), 0.0);
    m_view = view.get();
    RunFilter filter(*view, *host, loop, clock, probe);
    view->show();
    view->raise();
    view->update();
    qApp->installEventFilter(&filter);
    if (!view->run().isEnded())
        loop.exec();
    qApp->removeEventFilter(&filter);
    const int command = view->run().finish();
    m_view = nullptr;
    view.reset();
    host->activateWindow();
    return command;
}
