/*
 * Acts only when the panel's focus widget is a CocoaEditBoxImpl; otherwise the focus stays put.
 */
#include "CocoaPaneFieldEditor.h"

#include <QWidget>

#include "CocoaEditBoxImpl.h"

void CocoaPaneFieldEditor::endEditing(QWidget* panel, QWidget* view)
{
    auto* field = qobject_cast<CocoaEditBoxImpl*>(panel->focusWidget());
    if (!field)
        return;
    view->setFocus(Qt::OtherFocusReason);
    field->endEditing();
}
