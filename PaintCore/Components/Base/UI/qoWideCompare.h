#pragma once

#include <cwchar>

// Compares two wide texts ignoring letter case (the C library's lower-case
// mapping): the difference of the first lowered characters that differ, so a
// text sorts below a longer one that starts with it; 0 when equal.
int _wcsicmp(const wchar_t* a, const wchar_t* b);
