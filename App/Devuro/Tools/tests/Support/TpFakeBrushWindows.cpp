/*
 * Appends each notice to one of two lists and stands in as the tools' neighbour from its
 * constructor to its destructor.
 */
#include "TpFakeBrushWindows.h"

TpFakeBrushWindows::TpFakeBrushWindows()
{
    TpToolNeighbours::install(this);
}

TpFakeBrushWindows::~TpFakeBrushWindows()
{
    // Uninstalls only itself, so a neighbour installed later stays in place.
    if (&TpToolNeighbours::theOne() == this)
        TpToolNeighbours::install(nullptr);
}

void TpFakeBrushWindows::notifyBrushChanged(int flags)
{
    m_brushChanged.push_back(flags);
}

void TpFakeBrushWindows::beforeCaptureWarning()
{
    m_capture.push_back("beforeCaptureWarning");
}

void TpFakeBrushWindows::captureEmptyWarning()
{
    m_capture.push_back("captureEmptyWarning");
}

void TpFakeBrushWindows::notifyCaptureChanged()
{
    m_capture.push_back("notifyCaptureChanged");
}
