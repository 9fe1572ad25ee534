#pragma once

namespace qoUI {

// The mix-in of every platform implementation of the Qt back end: the Qt
// object behind it.  That is the QWidget of a window or control
// implementation (the panel, the main window, the line edit, the web view),
// the QTimer of a running timer and the QCursor of a cursor; null where there
// is none yet.  Code holding a toolkit implementation reaches it through a
// dynamic_cast to this class; other implementations have no Qt object.
class CocoaToolkitImpl
{
public:
    virtual ~CocoaToolkitImpl() = default;

    virtual void* getNSObject() const = 0;
};

} // namespace qoUI
