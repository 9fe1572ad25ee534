#pragma once

#include <functional>

#include <QObject>

class QWidget;

// Shows a floating window at once, or, while the program's main window is
// not up yet, once it is: a window's default place is taken from the main
// window's frame, which is empty before.  Without the toolkit's main window
// (tests) there is nothing to wait for.
class TpQMainWindowWait : public QObject
{
    Q_OBJECT
public:
    // A child of the window it shows.
    explicit TpQMainWindowWait(QWidget* window);
    // Stops listening to the application.
    ~TpQMainWindowWait() override;

    // Calls show now, or after the main window's first show.
    template <class Show>
    void showWhenMainWindowIsUp(Show show)
    {
        m_show = [show] { show(); };
        if (!mustWait())
            m_show();
        else
            startWaiting();
    }
    void cancel();
    bool isWaiting() const { return m_waiting; }

    // The toolkit's main window; null without one.
    static QWidget* mainWindow();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static bool mustWait();
    void startWaiting();

    QWidget* m_window;
    std::function<void()> m_show;
    bool m_waiting = false;
};
