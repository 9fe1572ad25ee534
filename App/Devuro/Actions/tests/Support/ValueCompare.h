#pragma once

#include <string>

class qoValue;

// The first difference between two value trees, as a path and what differs
// ("[\"color\"][1]: real 0.5 against real 0.25"); empty when they are equal.
// Numbers compare by kind and value, images by size and bytes.
std::string valueDifference(const qoValue* expected, const qoValue* actual);
