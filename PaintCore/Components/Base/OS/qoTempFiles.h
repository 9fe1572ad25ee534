#pragma once

#include "qoFilename.h"

namespace qoOS {

// Name prefix of temporary files when the caller gives none.
extern wchar_t const* const kDefaultTmpPrefix;

// TMPDIR, or "/tmp" when it is unset or empty.
Filename getTempDirectory();

// Creates a new empty file "<prefix>.<pid>XXXXXX[.extension]" in the temporary
// folder and returns its name; an empty name when it cannot be made.  The file is
// made together with its name, so that no other process can take the name first.
Filename createTmpFilename(qoString::IString extension, wchar_t const* prefix);

// The same for a new empty folder (mode 0700).
Filename createTmpDirectory(wchar_t const* prefix);

} // namespace qoOS
