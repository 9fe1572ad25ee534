/*
 * Supplies the process's one clipboard, a TpMacClipboard made on first call, through the abstract
 * interface.
 */
#include "TpClipboard.h"

#include "TpMacClipboard.h"

TpClipboard& TpClipboard::theOne()
{
    static TpMacClipboard sTheOne;
    return sTheOne;
}

TpClipboard::~TpClipboard() = default;
