#pragma once

#include "qoIString.h"

// The folders the brush pictures and textures are looked up in.

// A folder of the user's: a leading "~" stands for the home folder, and the
// folder is made, with its parents, when nothing is at the (absolute) path.  The path as
// expanded (empty for an empty path); a folder that cannot be made is left
// to lookups that then find nothing in it.
qoString::IString tpUserFolder(const qoString::IString& path);

// The resource folder; empty when the resources come from elsewhere (tests).
qoString::IString tpResourceFolder();
