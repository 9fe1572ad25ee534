#pragma once

#include <ctime>

// The dates of web answers are read the same way on every system: the C
// library's strptime follows the locale and differs between systems.
namespace TimeParser {

// Reads text by a POSIX strptime format in the POSIX locale into time and
// returns the position just past what was read; null when the text does not
// match.  Fields the format does not name are left as they were.
//
// - White space in the format (and %n, %t) matches any run of white space,
//   none included; any other literal character must match exactly.
// - %a %A and %b %B %h take the English names in any case; at each entry,
//   Sunday and January first, the full name is tried before the abbreviation.
// - A number takes digits while ten times the value so far stays within the
//   field's upper limit, never more digits than that limit has, and is then
//   range-tested: %H %k 0-23, %I %l 1-12 (12 is hour 0), %M 0-59, %S 0-61,
//   %d %e 1-31, %m 1-12, %j 1-366, %w 0-6, %U %W 0-53 (not stored), %Y
//   0-9999, %y 0-99 (69-99 are 1969-1999, 0-68 are 2000-2068), %C 0-99 (the
//   century, which %y before or after it completes).
// - %D %x are %m/%d/%y, %R is %H:%M, %T %X are %H:%M:%S, %c is "%x %X", %r is
//   "%I:%M:%S %p"; %E and %O are skipped; %% matches "%".
// - %p, and every other conversion, fails the parse (so %r always fails).
const char* strptime(const char* text, const char* format, struct tm* time);

} // namespace TimeParser
