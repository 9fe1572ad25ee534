#pragma once

#include "qoUIRectangle.h"
#include "qoUIToolkitImpl.h"

namespace hef {
class HfURISyntax;
}

namespace qoString {
class IString;
}

namespace qoUI {

// The platform side of a native control placed over a pane (text entry, web
// content).
class ToolkitControlImpl : public ToolkitImpl
{
public:
    virtual void realizeImpl() = 0;
    virtual void raiseImpl() = 0;
    virtual void hideImpl() = 0;
    virtual void setFrameImpl(const Rectangle& frame) = 0;
    // The platform control shows the control's current state.
    virtual void updateImpl() = 0;
    virtual void displayImpl() = 0;
};

class ToolkitEditBoxImpl : public ToolkitControlImpl
{
public:
    // Begin and end editing; whether the platform field did.
    virtual bool activateImpl() = 0;
    virtual bool deactivateImpl() = 0;
};

class ToolkitWebBrowserImpl : public ToolkitControlImpl
{
public:
    virtual void navigateImpl(qoString::IString& address) = 0;
    virtual void navigateImpl(const hef::HfURISyntax& address) = 0;
    virtual void navigateLocalImpl(qoString::IString& path) = 0;
    virtual void execScriptImpl(qoString::IString& script) = 0;
};

} // namespace qoUI
