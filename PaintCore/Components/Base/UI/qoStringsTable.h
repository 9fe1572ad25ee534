#pragma once

#include <map>
#include <string>

#include "qoIString.h"

// Reads a localisation table: entries "key" = "value"; (a lone "key"; maps the
// key to itself), with C and C++ comments, backslash escapes (\n, \t, \r, \",
// \\, \Uxxxx) and unquoted words of letters, digits and _.:/-$.  The bytes are
// UTF-8, or UTF-16 after a byte-order mark.  Entries are added to table up to
// the first malformed one; false when there is one.
bool readStringsTable(const std::string& bytes, std::map<qoString::IString, qoString::IString>& table);
