#pragma once

// A shown window the marking menus run in, and flicks posted to run inside
// the next menu's loop, as a user's pointer would make them.

#include <functional>

#include <QApplication>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>

#include "qoCocoaMarkMenu.h"

class MarkingMenuHost
{
public:
    MarkingMenuHost()
    {
        m_window.resize(600, 600);
        m_window.show();
        qoCocoaMarkMenu::setHostWindow(&m_window);
    }
    ~MarkingMenuHost() { qoCocoaMarkMenu::setHostWindow(nullptr); }

    QPoint centre() const { return m_window.mapToGlobal(QPoint(300, 300)); }

    // A flick in `direction` (y down) from the global point `start`, posted
    // once the next loop runs.
    void flickFrom(QPoint start, QPoint direction)
    {
        QTimer::singleShot(0, &m_window, [this, start, direction] {
            for (int step = 1; step <= 4; ++step)
                post(QEvent::MouseMove, start + direction * step);
            post(QEvent::MouseButtonRelease, start + direction * 4);
        });
    }
    // Runs `start` at the window's centre with a flick in `direction`
    // posted inside the run.
    int flick(QPoint direction, const std::function<int(float, float)>& start)
    {
        flickFrom(centre(), direction);
        return start(float(centre().x()), float(centre().y()));
    }

private:
    void post(QEvent::Type type, QPoint global)
    {
        const QPoint at = m_window.mapFromGlobal(global);
        QApplication::postEvent(&m_window, new QMouseEvent(type, at, at, global, Qt::LeftButton,
                                                           type == QEvent::MouseMove ? Qt::LeftButton : Qt::NoButton,
                                                           Qt::NoModifier));
    }

    QWidget m_window;
};
