#pragma once

#include "qoFilename.h"
#include "qoUtilError.h"

namespace qoOS {

// Renames a file within one file system, failing with File::ErrFileExists when
// something already exists at the target: the check and the move are one step,
// so a file that appears at the target meanwhile is never overwritten.  Other
// failures carry the system's text.
qoUtil::Error moveFileNoReplace(Filename const& from, Filename const& to);

} // namespace qoOS
