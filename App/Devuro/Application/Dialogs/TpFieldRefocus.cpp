/*
 * Watches a field for the loss of focus, runs its check, and gives the focus back if the check
 * corrected the value. The return of focus is queued, because the focus change is still under way
 * while the filter runs.
 */
#include "TpFieldRefocus.h"

#include <QFocusEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

void TpFieldRefocus::install(QLineEdit* field, std::function<bool()> check)
{
    // The field is the helper's parent and deletes it, so nobody else needs to hold it.
    field->installEventFilter(new TpFieldRefocus(field, std::move(check)));
}

TpFieldRefocus::TpFieldRefocus(QLineEdit* field, std::function<bool()> check)
    : QObject(field), m_field(field), m_check(std::move(check))
{
}

bool TpFieldRefocus::eventFilter(QObject* watched, QEvent* event)
{
    // The check may open an alert or move the focus and so bring another FocusOut here. m_checking
    // keeps that from starting a second check inside the first.
    if (watched != m_field || event->type() != QEvent::FocusOut || m_checking)
        return false;
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
        return false;
    // A dialog that closed loses its focus as it goes: its check would run on
    // a dialog being destroyed.
    if (!m_field->window()->isVisible())
        return false;
    m_checking = true;
    const bool corrected = m_check();
    m_checking = false;
    if (corrected) {
        const QPointer<QLineEdit> field = m_field;
        // A timer of 0 fires once control is back in the event loop. The field may be deleted by
        // then, hence the context object and the QPointer.
        QTimer::singleShot(0, m_field, [field] {
            if (!field)
                return;
            field->setFocus(Qt::OtherFocusReason);
            field->selectAll();
        });
    }
    return false;
}
