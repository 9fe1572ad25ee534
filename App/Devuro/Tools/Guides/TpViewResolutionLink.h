#pragma once

#include <memory>

#include "qoRTBFunction.h"
#include "qoRTBSignalBase.h"

// A tool's link to the resolution-changed signal of the current canvas view.
// The view a tool listened to may have been replaced, or be gone, when the
// tool next starts: following drops the old connection and listens to the
// view current then.  Destroying the link ends its connection.
class TpViewResolutionLink
{
public:
    // Calls (owner->*changed)() at each resolution change of the current
    // view, if there is one, and no longer at the view followed before.
    template <class T>
    void follow(T* owner, void (T::*changed)())
    {
        follow(std::make_unique<qoRTB::FunctionVoidMember<T>>(owner, changed));
    }
    void stop();

private:
    void follow(std::unique_ptr<qoRTB::FunctionVoid> handler);

    std::unique_ptr<qoRTB::SignalClient> m_client;
};
