#pragma once

#include <string>

// Locales that tests need and a fresh machine may lack.  Each is compiled once
// per process with localedef, from the system's locale sources, into one
// temporary folder that LOCPATH names from then on; the folder goes at exit.
namespace testLocales {

// The name under which setlocale and newlocale find the locale `source` in the
// character map `charmap` (say "de_DE" in "UTF-8"), or "" when it cannot be
// made; the reason is printed.
std::string make(const char* source, const char* charmap);

// A locale whose numbers have a decimal comma.
inline std::string decimalComma()
{
    return make("de_DE", "UTF-8");
}

} // namespace testLocales
