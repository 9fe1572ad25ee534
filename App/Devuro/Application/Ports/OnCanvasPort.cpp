#include "OnCanvasPort.h"

void OnCanvasPort::readZaveduMMPresets(const qoOS::Filename&) {}
void OnCanvasPort::writeZaveduMMPresets(const qoOS::Filename&) {}
