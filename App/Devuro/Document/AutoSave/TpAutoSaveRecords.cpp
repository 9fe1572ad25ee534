/*
 * Holds the out-of-line definition of the constant that LayerStackInfo declares.
 */
#include "TpAutoSaveRecords.h"

const wchar_t* const LayerStackInfo::INVALID_LAYER_ID = L"_bad_layer_";
