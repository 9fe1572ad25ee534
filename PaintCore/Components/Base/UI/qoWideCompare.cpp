/*
 * Walks both texts in step until the lowered characters differ or both end together.
 */
#include "qoWideCompare.h"

#include <cwctype>

int _wcsicmp(const wchar_t* a, const wchar_t* b)
{
    for (;; ++a, ++b) {
        const int difference = int(std::towlower(wint_t(*a))) - int(std::towlower(wint_t(*b)));
        if (difference != 0 || *a == L'\0')
            return difference;
    }
}
