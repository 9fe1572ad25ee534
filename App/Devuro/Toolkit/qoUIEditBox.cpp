/*
 * Holds a text field's state and passes it between the program and the platform implementation.
 * realize() obtains that implementation from the installed factory, and activate() answers false
 * while there is none. Text travels both ways: setText() stores it and refreshes the platform
 * side, while notifyTextChanged() stores it and signals listeners.
 */
#include "qoUIEditBox.h"

#include "qoUIFactory.h"
#include "qoUIToolkitControlImpl.h"

namespace qoUI {

EditBox::EditBox(const qoString::CString& name, Window* window)
    : NativeCommonControl(name, window),
      m_textColor(Color::fromRGBA(255, 255, 0, 255)),
      m_bkColor(Color::fromRGBA(50, 50, 50, 50)),
      m_borderColor(Color::fromRGBA(220, 150, 100, 250)),
      m_fontName(L"Arial")
{
}

EditBox::~EditBox() = default;

bool EditBox::activate(bool on)
{
    if (!dynamic_cast<ToolkitEditBoxImpl*>(getToolkitImpl()))
        return false;
    if (on)
        realizeIfVisible();
    // Looked up again after realizeIfVisible() rather than carried across it; a box still
    // unrealized answers false.
    auto* impl = dynamic_cast<ToolkitEditBoxImpl*>(getToolkitImpl());
    if (!impl || !realized())
        return false;
    return on ? impl->activateImpl() : impl->deactivateImpl();
}

bool EditBox::handleOnChar(char)
{
    return false;
}

bool EditBox::stringFormatter(qoString::IString&)
{
    return false;
}

void EditBox::onInit()
{
}

void EditBox::onCreated()
{
}

void EditBox::realize()
{
    if (!getToolkitImpl()) {
        Factory* factory = Factory::getInstance();
        ToolkitEditBoxImpl* impl = factory ? factory->realizeEditBox(this) : nullptr;
        if (!impl)
            return;
        provideToolkitImpl(impl);
    }
    realizeIfVisible();
}

void EditBox::setText(const qoString::IString& text)
{
    if (qoString::equal(text, m_text))
        return;
    // Stored before updateImpl(), which is handed no text; a field reporting the same text back is
    // then stopped by the comparison in notifyTextChanged().
    m_text = text;
    if (auto* impl = dynamic_cast<ToolkitEditBoxImpl*>(getToolkitImpl()))
        impl->updateImpl();
}

void EditBox::notifyTextChanged(const qoString::IString& text)
{
    if (qoString::equal(text, m_text))
        return;
    m_text = text;
    textChanged.send(this);
}

void EditBox::notifyActivated(bool active)
{
    activated.send(this, active);
}

void EditBox::notifyDone(bool confirmed)
{
    done.send(confirmed);
}

} // namespace qoUI
