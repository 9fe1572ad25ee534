#pragma once

#include "qoReference.h"
#include "qoUIWindowPosAlg.h"
#include "qoVector.h"

namespace qoUI {

class Window;

// A window's position algorithms, asked in the order they were added, and the
// window on whose behalf it is being moved while it follows a window it is
// docked to.
class WindowPosAlgs
{
public:
    WindowPosAlgs();
    virtual ~WindowPosAlgs();
    WindowPosAlgs(const WindowPosAlgs&) = delete;
    WindowPosAlgs& operator=(const WindowPosAlgs&) = delete;

    // False at the first algorithm that refuses; each may rewrite the offsets
    // for the next.
    virtual bool allowMove(Window* window, double& dx, double& dy);
    // True at the first algorithm that handles it.
    virtual bool handleMoveDone(Window* window);

    void add(IWindowPosAlg* alg);
    void clear();
    int count() const { return m_algs.size(); }
    IWindowPosAlg* at(int i) const { return m_algs[i].get(); }

    // Null unless the window is following another.
    Window* mover() const { return m_mover; }
    void setMover(Window* window) { m_mover = window; }

private:
    qo::vector<qo::Reference<IWindowPosAlg>> m_algs;
    Window* m_mover = nullptr;
};

} // namespace qoUI
