#include "WindowsPort.h"

WindowsPort::SendMailOptions::~SendMailOptions() = default;

std::unique_ptr<WindowsPort::SendMailOptions> WindowsPort::createSendMailOptionsController() { return nullptr; }

bool WindowsPort::showFlipBookExportDialog(qoExportOptions&) { return false; }
void WindowsPort::showActionsDialog(int&, float&) {}
void WindowsPort::showPenPressureDialog() {}
void WindowsPort::showAboutBox() {}
bool WindowsPort::getColorEditorVisible() { return false; }
bool WindowsPort::getTavixLibraryVisible() { return false; }
bool WindowsPort::canAddImagesAsFrames() { return false; }
