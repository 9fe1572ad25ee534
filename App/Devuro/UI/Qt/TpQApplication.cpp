/*
 * Passes the shell's requests on to Qt and the style sheet loader, and keeps no state of its own.
 */
#include "TpQApplication.h"

#include <QApplication>
#include <QDoubleSpinBox>
#include <QLineEdit>

#include "TpQssLoader.h"

namespace TpQApplication {

void loadStyleSheet()
{
    TpQssLoader::instance()->loadStyleSheet();
}

void closeActivePopupWidget()
{
    QWidget* popup = QApplication::activePopupWidget();
    if (popup && popup->isEnabled())
        popup->close();
}

bool isFocusInTextEditing()
{
    // Null without focus; qobject_cast then gives null too, so the answer is false.
    QWidget* focus = QApplication::focusWidget();
    return qobject_cast<QDoubleSpinBox*>(focus) || qobject_cast<QLineEdit*>(focus);
}

} // namespace TpQApplication
