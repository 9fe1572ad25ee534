#include "ColourPort.h"

void ColourPort::readTavixPresets(const qoOS::Filename&) {}
void ColourPort::writeTavixPresets(const qoOS::Filename&) {}
void ColourPort::readColorPresets(const qoOS::Filename&) {}
void ColourPort::writeColorPresets(const qoOS::Filename&) {}
void ColourPort::readEditorColorPresets(const qoOS::Filename&) {}
void ColourPort::writeEditorColorPresets(const qoOS::Filename&) {}
