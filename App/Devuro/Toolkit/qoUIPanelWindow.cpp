/*
 * Gets a panel's platform object from the factory and forwards modal start, stop and abort to it.
 */
#include "qoUIPanelWindow.h"

#include "qoUIFactory.h"
#include "qoUIToolkitWindowImpl.h"

namespace qoUI {

PanelWindow::PanelWindow() = default;

PanelWindow::~PanelWindow() = default;

void PanelWindow::realizeWindow()
{
    Factory* factory = Factory::getInstance();
    ToolkitPanelWindowImpl* impl = factory ? factory->realizePanelWindow(this) : nullptr;
    if (!impl)
        return;
    // Handed over before the base class realizes the window; with no panel, neither step runs.
    provideToolkitImpl(impl);
    Window::realizeWindow();
}

int PanelWindow::raiseModalWindow()
{
    int code = 0;
    if (ToolkitWindowImpl* impl = getToolkitImpl()) {
        // Shown by the modal run itself.
        markShown();
        code = impl->raiseModalImpl();
    }
    // Reached on both paths, so the window is hidden even when nothing ran and code stayed 0.
    hideWindow();
    return code;
}

void PanelWindow::stopModalWindow(int code)
{
    if (ToolkitWindowImpl* impl = getToolkitImpl())
        impl->stopModalImpl(code);
}

void PanelWindow::abortModalWindow()
{
    if (ToolkitWindowImpl* impl = getToolkitImpl())
        impl->abortModalImpl();
}

} // namespace qoUI
