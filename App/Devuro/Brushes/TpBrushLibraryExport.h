#pragma once

#include "qoIString.h"

class BrushPresetDb;

// Writes the library a user sees (factory brushes with the user's changes,
// the user's own brushes, every group in order, the quick brush set, icons
// and textures) into one stand-alone library file that opens anywhere.  Ids
// and personal names are kept as they are.
namespace TpBrushLibraryExport {

// The file is made beside the target and takes its place only once it is
// complete; false, with the reason as the library's error text, leaves the
// target as it was.
bool write(const BrushPresetDb& library, const qoString::IString& path);

} // namespace TpBrushLibraryExport
