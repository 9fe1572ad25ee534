/*
 * Cuts a text into a vector of strings in one left-to-right pass, where start marks the first
 * character not yet handed out.
 */
#include "qoSplit.h"

namespace qoUtil {

qo::vector<qoString::IString> split(const qoString::IString& text, wchar_t separator, bool skipEmpty,
                                    bool keepSeparators)
{
    qo::vector<qoString::IString> parts;
    size_t start = 0;
    while (start < text.length()) {
        const size_t found = text.find(separator, start);
        if (found == qoString::String::npos)
            break;
        if (found > start) {
            parts.append(text.substr(start, found - start));
            // With keepSeparators the separator stays unread, so the next pass finds it at start
            // and appends it: "a,b" gives "a", "," and "b".
            start = keepSeparators ? found : found + 1;
        } else {
            if (keepSeparators)
                parts.append(qoString::IString(separator));
            else if (!skipEmpty)
                parts.append(qoString::IString());
            ++start;
        }
    }
    if (start < text.length())
        parts.append(text.substr(start));
    return parts;
}

} // namespace qoUtil
