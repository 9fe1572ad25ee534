/*
 * Reads an ending code as yes or no: 0 is a no for formA but a yes for formB.
 */
#include "TpModalResult.h"

bool TpModalResult::formA(int code) { return code != 0; }

bool TpModalResult::formB(int code) { return code != kAbort; }
