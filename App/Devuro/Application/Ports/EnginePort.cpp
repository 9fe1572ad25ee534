#include "EnginePort.h"

void EnginePort::UpdateImagePlaneBits(bool, bool, int, bool) {}
