/*
 * Creates the shared print manager on first request; the unlocked null check needs its callers on
 * one thread.
 */
#include "TpPrintManager.h"

#include "TpMacPrintManager.h"

TpPrintManager* TpPrintManager::sm_theOne = nullptr;

TpPrintManager* TpPrintManager::theOne()
{
    if (!sm_theOne)
        sm_theOne = new TpMacPrintManager();
    return sm_theOne;
}

TpPrintManager::~TpPrintManager() = default;
