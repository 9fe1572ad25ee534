/*
 * Default answers of the colour port: preset files are neither read nor written, the editors and
 * the library count as hidden, and requests to show them have no effect.
 */
#include "ColourPort.h"

void ColourPort::readTavixPresets(const qoOS::Filename&) {}
void ColourPort::writeTavixPresets(const qoOS::Filename&) {}
void ColourPort::readColorPresets(const qoOS::Filename&) {}
void ColourPort::writeColorPresets(const qoOS::Filename&) {}
void ColourPort::readEditorColorPresets(const qoOS::Filename&) {}
void ColourPort::writeEditorColorPresets(const qoOS::Filename&) {}

// The colour is passed by reference to be adjusted in place; here it keeps its value.
void ColourPort::checkColor(PaintColor&) {}
void ColourPort::onButtonColorTransparency() {}
bool ColourPort::isColorEditorVisible() { return false; }
void ColourPort::onShowColorEditor() {}
void ColourPort::hideColorEditor() {}
bool ColourPort::isSystemColorEditorVisible() { return false; }
void ColourPort::showSystemColorEditor() {}
void ColourPort::hideSystemColorEditor() {}
bool ColourPort::isTavixLibraryVisible() { return false; }
void ColourPort::showTavixLibrary() {}
void ColourPort::hideTavixLibrary() {}
void ColourPort::setSelectedEmptyColor() {}
