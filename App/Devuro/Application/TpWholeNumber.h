#pragma once

// Numbers that people type (the command line, environment variables): the
// whole text must be a decimal integer, an optional sign and digits, within
// the range of long.  "60abc", " 60", "" and "1e3" are none.
bool tpParseWholeNumber(const char* text, long& value);
