/*
 * Holds counted references to a window's native controls in the order they were added; a control
 * added twice is listed twice.
 */
#include "qoUIWindowRootLayout.h"

namespace qoUI {

WindowRootLayout::WindowRootLayout() : WindowLayout("window.layout.root", kHorizontal)
{
    setItemRep(new WindowLayoutItemRep("window.layout.root.rep"));
}

WindowRootLayout::~WindowRootLayout() = default;

void WindowRootLayout::addNativeControl(NativeCommonControl* control)
{
    if (control)
        m_controls.append(qo::Reference<NativeCommonControl>(control));
}

void WindowRootLayout::removeNativeControl(NativeCommonControl* control)
{
    for (auto it = m_controls.begin(); it != m_controls.end(); ++it) {
        if (it->get() == control) {
            // Returning at once keeps the loop from advancing an iterator whose entry is gone.
            m_controls.erase(it);
            return;
        }
    }
}

} // namespace qoUI
