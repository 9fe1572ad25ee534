#include "qoUIWindowPosAlgs.h"

namespace qoUI {

WindowPosAlgs::WindowPosAlgs() = default;

WindowPosAlgs::~WindowPosAlgs() = default;

// Each algorithm is held while it runs, since it may change the list.
bool WindowPosAlgs::allowMove(Window* window, double& dx, double& dy)
{
    for (int i = 0; i < m_algs.size(); ++i) {
        qo::Reference<IWindowPosAlg> alg = m_algs[i];
        if (!alg->allowMove(window, dx, dy))
            return false;
    }
    return true;
}

bool WindowPosAlgs::handleMoveDone(Window* window)
{
    for (int i = 0; i < m_algs.size(); ++i) {
        qo::Reference<IWindowPosAlg> alg = m_algs[i];
        if (alg->handleMoveDone(window))
            return true;
    }
    return false;
}

void WindowPosAlgs::add(IWindowPosAlg* alg)
{
    m_algs.append(qo::Reference<IWindowPosAlg>(alg));
}

void WindowPosAlgs::clear()
{
    m_algs.clear();
}

} // namespace qoUI
