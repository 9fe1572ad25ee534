/*
 * Holds the out-of-line virtual destructor of an otherwise header-only class.
 */
#include "TpResumableTool.h"

TpResumableTool::~TpResumableTool() = default;
