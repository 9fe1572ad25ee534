#include "BrushManagerPort.h"

void BrushManagerPort::load(const qoOS::Filename&) {}
void BrushManagerPort::store(const qoOS::Filename&) {}
void BrushManagerPort::readLegacyBrushPreferences(const qoOS::Filename&) {}
void BrushManagerPort::addCustomBrushesToMM() {}
