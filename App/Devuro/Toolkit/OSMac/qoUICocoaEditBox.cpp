#include "qoUICocoaEditBox.h"

#include <algorithm>

#include "CocoaEditBoxImpl.h"
#include "CocoaPaneImpl.h"
#include "CocoaPaneView.h"
#include "qoUICocoaPanelWindow.h"
#include "qoUICocoaUtil.h"
#include "qoUIEditBox.h"
#include "qoUIWindow.h"

namespace qoUI {

namespace {

// The view of the box's pane, or null before its platform window exists.
CocoaPaneView* paneViewOf(const EditBox& box)
{
    const Window* window = box.parentWnd();
    auto* panel = window ? dynamic_cast<CocoaPanelWindow*>(window->getToolkitImpl()) : nullptr;
    return panel && panel->panel() ? panel->panel()->paneView() : nullptr;
}

} // namespace

CocoaEditBox::CocoaEditBox(EditBox& box) : m_box(box)
{
}

CocoaEditBox::~CocoaEditBox()
{
    CocoaEditBoxImpl* field = m_field;
    m_field = nullptr;
    if (!field)
        return;
    field->forgetImplementation();
    field->hide();
    if (field->isDispatching())
        field->deleteLater();
    else
        delete field;
}

void CocoaEditBox::realizeImpl()
{
    if (m_field)
        return;
    CocoaPaneView* view = paneViewOf(m_box);
    if (!view)
        return;
    m_field = new CocoaEditBoxImpl(view, *this, m_box);
    place();
    m_field->show();
    // The text first: setting it later would drop the selection editing
    // starts with.
    updateImpl();
    focusField();
}

void CocoaEditBox::place()
{
    if (!m_field)
        return;
    const QRect frame = qoUICocoaUtil::toRectangle(m_box.getFrame());
    const int viewHeight = m_field->parentWidget()->height();
    m_field->setGeometry(frame.x(), viewHeight - (frame.y() + frame.height()), frame.width(), frame.height());
}

void CocoaEditBox::raiseImpl()
{
    if (m_field)
        m_field->setHidden(false);
}

void CocoaEditBox::hideImpl()
{
    if (!m_field)
        return;
    const bool focused = m_field->hasFocus();
    m_field->setEnabled(false);
    m_field->setHidden(true);
    if (focused)
        m_field->parentWidget()->setFocus();
    // A hidden field edits nothing, also one that never had the focus.
    m_field->endEditing();
}

void CocoaEditBox::setFrameImpl(const Rectangle&)
{
    place();
    if (m_field)
        m_field->repaint();
}

void CocoaEditBox::updateImpl()
{
    if (!m_field)
        return;
    m_field->updateAll();
    m_field->update();
}

void CocoaEditBox::displayImpl()
{
    if (m_field)
        m_field->repaint();
}

void CocoaEditBox::focusField()
{
    m_field->setEnabled(true);
    if (!m_field->hasFocus())
        m_field->setFocus(Qt::OtherFocusReason);
}

bool CocoaEditBox::activateImpl()
{
    if (!m_field)
        return false;
    // Editing begins now, not once Qt's focus arrives: the pane may take
    // the keyboard later than the user types.
    m_field->beginEditing();
    focusField();
    return true;
}

bool CocoaEditBox::deactivateImpl()
{
    if (!m_field)
        return false;
    if (m_field->hasFocus() || m_field->parentWidget()->focusWidget() == m_field)
        m_field->parentWidget()->setFocus(Qt::OtherFocusReason);
    m_field->endEditing();
    return true;
}

void* CocoaEditBox::getNSObject() const
{
    return static_cast<QWidget*>(m_field);
}

void CocoaEditBox::selectTextImpl(int start, int end)
{
    if (!m_field)
        return;
    const int n = m_field->text().size();
    const int s = start == -1 ? n : std::min(std::max(start, 0), n);
    int e = start == -1 || end == -1 || end > n ? n : end;
    // The platform is never given an end before the start.
    e = std::max(e, s);
    if (e == s)
        m_field->setCursorPosition(s);
    else
        m_field->setSelection(s, e - s);
}

} // namespace qoUI
