/*
 * Inert defaults for the on-canvas controls: presets are neither read nor written, and nothing is
 * drawn.
 */
#include "OnCanvasPort.h"

void OnCanvasPort::readZaveduMMPresets(const qoOS::Filename&) {}
void OnCanvasPort::writeZaveduMMPresets(const qoOS::Filename&) {}
// Leaves the brush output unwritten; read it only after true.
bool OnCanvasPort::getBrushId(unsigned int, unsigned int&) { return false; }
bool OnCanvasPort::isColorPuckVisible() { return false; }
void OnCanvasPort::toggleColorPuck() {}
void OnCanvasPort::initColorPuck() {}

OnCanvasPort::MarkingMenus::~MarkingMenus() = default;

// Callers must handle null here.
std::unique_ptr<OnCanvasPort::MarkingMenus> OnCanvasPort::createMarkingMenus() { return nullptr; }
void OnCanvasPort::installImageBlender() {}
OnCanvasPort::CrashCleanup OnCanvasPort::crashCleanup() { return nullptr; }
