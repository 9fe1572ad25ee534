#pragma once

#include <QObject>
#include <QPointer>

class QMainWindow;

namespace qoUI {
class CocoaFakeMainWindow;
}

// What the main window and the application tell the follower, which it
// passes on: the main window's moves, resizes (also of its menu bar) and
// minimising, seen through an event filter, and the application's activation.
// The panes hear of the minimising through mainWindowMinimized.
class MainWindowNotificationCenter : public QObject
{
    Q_OBJECT
public:
    explicit MainWindowNotificationCenter(qoUI::CocoaFakeMainWindow& fakeWindow);
    ~MainWindowNotificationCenter() override;

    // Watches this window from now on (null: none).
    void setWindow(QMainWindow* window);

    bool eventFilter(QObject* watched, QEvent* event) override;

    // The application became active or inactive.
    void onApplicationStateChanged(Qt::ApplicationState state);

signals:
    void mainWindowMinimized(bool minimized);

private:
    qoUI::CocoaFakeMainWindow& m_fakeWindow;
    QPointer<QMainWindow> m_window;
    QPointer<QWidget> m_menuBar;
    bool m_minimized = false;
};
