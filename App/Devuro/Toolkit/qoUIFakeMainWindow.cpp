/*
 * Supplies the fake windows' few overrides: realizing goes straight to Window, handleResize()
 * answers false leaving its output untouched, and onInit() adds the docking algorithm.
 */
#include "qoUIFakeMainWindow.h"

#include "qoUIWindowPosDockAlg.h"

namespace qoUI {

FakeWindow::FakeWindow() = default;

FakeWindow::~FakeWindow() = default;

void FakeWindow::realizeWindow()
{
    Window::realizeWindow();
}

FakeMainWindow::FakeMainWindow() = default;

FakeMainWindow::~FakeMainWindow() = default;

bool FakeMainWindow::handleResize(const Rectangle&, Rectangle&)
{
    return false;
}

void FakeMainWindow::onInit()
{
    posAlgs().add(new WindowPosDockAlg());
}

} // namespace qoUI
