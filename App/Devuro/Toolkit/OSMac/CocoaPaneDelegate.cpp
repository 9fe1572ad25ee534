/*
 * Filters the panel's events and passes moves, resizes and activation to the toolkit. Every case
 * but Close returns false, so that the panel still handles the event itself.
 */
#include "CocoaPaneDelegate.h"

#include <QEvent>

#include "CocoaPaneFieldEditor.h"
#include "CocoaPaneImpl.h"
#include "CocoaPaneView.h"
#include "qoUICocoaPanelWindow.h"
#include "qoUIPanelWindow.h"

CocoaPaneDelegate::CocoaPaneDelegate(CocoaPaneImpl& panel, qoUI::CocoaPanelWindow& cocoaWindow)
    : QObject(&panel), m_panel(panel), m_cocoaWindow(cocoaWindow)
{
    panel.installEventFilter(this);
}

bool CocoaPaneDelegate::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != &m_panel)
        return false;
    qoUI::Window* window = m_cocoaWindow.window();
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
        m_cocoaWindow.handleWindowDimensions();
        return false;
    case QEvent::WindowActivate:
        if (window)
            window->onActive(true);
        return false;
    case QEvent::WindowDeactivate:
        // The field's editing ends before the window hears that it is inactive.
        CocoaPaneFieldEditor::endEditing(&m_panel, m_panel.paneView());
        if (window)
            window->onActive(false);
        return false;
    case QEvent::Close:
        // Ignoring the event refuses the close, and returning true keeps the panel's own handler
        // from accepting it after all.
        event->ignore();
        return true;
    default:
        return false;
    }
}
