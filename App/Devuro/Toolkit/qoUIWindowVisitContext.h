#pragma once

#include "qoReferenceCount.h"

namespace qoUI {

class Window;

// A walk over windows rather than items: each window visited with it runs the
// operation, except the window to skip.
class IWindowVisitContext : public qo::ReferenceCount
{
public:
    explicit IWindowVisitContext(Window* skip) : m_skip(skip) {}

    Window* windowToSkip() const { return m_skip; }

    // The per-window operation.
    virtual void visitWindow(Window* window) = 0;

private:
    Window* m_skip;
};

} // namespace qoUI
