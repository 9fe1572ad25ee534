#pragma once

#include <string>
#include <vector>

// The code pages behind the rich text's character-set numbers, converted
// with iconv so that the process's locale is never touched.  A number the
// table lacks, or whose code page this system lacks, has no code page.
namespace RTFCodePages {

// The iconv name of the character set's code page; null for none.
const char* codePage(int charset);

// The code points as bytes of the character set's code page; false, bytes
// untouched, when the set has no code page or a character has no byte form.
bool encode(const std::u32string& text, int charset, std::string& bytes);

// The bytes of the character set's code page as code points; a set without a
// code page reads as the document's Western code page (1252), and bytes that
// do not decode become U+FFFD.
std::u32string decode(const std::vector<int>& bytes, int charset);

// Text as code points and back; invalid UTF-8 and code points UTF-8 cannot
// carry become U+FFFD.
std::u32string fromUTF8(const std::string& text);
std::string toUTF8(const std::u32string& text);

// The UTF-8 text cut to at most maxBytes bytes, never inside a character.
std::string cutUTF8(const std::string& text, size_t maxBytes);

} // namespace RTFCodePages
