/*
 * Logs the toolkit's calls by name and passes simulated user actions on to the edit box.
 * Activation and deactivation both report success.
 */
#include "TestEditBoxImpl.h"

#include <sstream>

#include "qoUIEditBox.h"

void TestEditBoxImpl::realizeImpl()
{
    m_calls.push_back("realizeImpl");
}

void TestEditBoxImpl::raiseImpl()
{
    m_calls.push_back("raiseImpl");
}

void TestEditBoxImpl::hideImpl()
{
    m_calls.push_back("hideImpl");
}

void TestEditBoxImpl::setFrameImpl(const qoUI::Rectangle& frame)
{
    // Default stream formatting keeps whole numbers short, as in "setFrameImpl 0 0 100 50", where
    // std::to_string on a floating-point value would add six decimals.
    std::ostringstream out;
    out << "setFrameImpl " << frame.x() << ' ' << frame.y() << ' ' << frame.width() << ' ' << frame.height();
    m_calls.push_back(out.str());
}

void TestEditBoxImpl::updateImpl()
{
    m_calls.push_back("updateImpl");
}

void TestEditBoxImpl::displayImpl()
{
    m_calls.push_back("displayImpl");
}

bool TestEditBoxImpl::activateImpl()
{
    m_calls.push_back("activateImpl");
    return true;
}

bool TestEditBoxImpl::deactivateImpl()
{
    m_calls.push_back("deactivateImpl");
    return true;
}

qoString::IString TestEditBoxImpl::type(const qoString::IString& text)
{
    // Works on a copy, as the formatter may rewrite it; the notification comes second so that the
    // box hears the formatted text.
    qoString::IString shown(text);
    m_box.stringFormatter(shown);
    m_box.notifyTextChanged(shown);
    return shown;
}

void TestEditBoxImpl::setEditing(bool editing)
{
    m_box.notifyActivated(editing);
}

void TestEditBoxImpl::pressReturn()
{
    m_box.notifyDone(true);
}
