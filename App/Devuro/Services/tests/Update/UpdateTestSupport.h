#pragma once

#include <string>
#include <vector>

#include "qoIString.h"

// Small helpers of the update tests.
qoString::IString wideText(const std::string& utf8);
std::string utf8Text(const qoString::IString& text);
void writeBytes(const std::string& path, const std::string& bytes);
// "<missing>" when absent.
std::string readBytes(const std::string& path);
// Every entry below root, one a line: its path relative to root, its kind
// (file with size and contents' digest, folder, link with target), sorted.
std::vector<std::string> listing(const std::string& root);
// The MD5 digest as 32 lower-case hexadecimal digits.
std::string md5Hex(const std::string& bytes);
