/*
 * Holds the one pointer that decides who answers the library's questions about brushes; current()
 * reads it on each call, so an install takes effect from the next call on.
 */
#include "TpBrushLibraryBrushes.h"

#include "TpBrushManagerLibraryBrushes.h"

namespace {

TpBrushLibraryBrushes*& installed()
{
    static TpBrushLibraryBrushes* brushes = nullptr;
    return brushes;
}

} // namespace

TpBrushLibraryBrushes& TpBrushLibraryBrushes::current()
{
    static TpBrushManagerLibraryBrushes manager;
    return installed() ? *installed() : manager;
}

void TpBrushLibraryBrushes::install(TpBrushLibraryBrushes* brushes)
{
    installed() = brushes;
}

TpBrushLibraryBrushes::~TpBrushLibraryBrushes() = default;
