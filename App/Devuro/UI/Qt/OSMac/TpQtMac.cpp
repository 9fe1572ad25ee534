/*
 * Gets a widget's platform window, making Qt create it first.
 */
#include "TpQtMac.h"

#include <QWidget>
#include <QWindow>

namespace TpQtMac {

QWindow* nativeWindow(QWidget* widget)
{
    if (!widget)
        return nullptr;
    // Called for its effect: asking for the id creates the window.
    widget->winId();
    return widget->windowHandle();
}

} // namespace TpQtMac
