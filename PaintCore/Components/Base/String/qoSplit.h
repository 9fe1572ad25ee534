#pragma once

#include "qoIString.h"
#include "qoVector.h"

namespace qoUtil {

// Splits text at each separator.  An empty part between separators, or a
// leading one, becomes an empty element unless skipEmpty; a trailing
// separator adds nothing.  With keepSeparators each separator is an element
// of its own, in place.
qo::vector<qoString::IString> split(const qoString::IString& text, wchar_t separator, bool skipEmpty,
                                    bool keepSeparators);

} // namespace qoUtil
