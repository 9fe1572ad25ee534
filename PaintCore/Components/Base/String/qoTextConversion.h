#pragma once

// Conversions between wide text (32-bit code points) and bytes.
//
// Every converter takes a source, its length (-1: up to and including the
// terminating zero), an optional destination with its capacity and an optional
// verdict.  It returns the number of characters (decoders) or bytes (encoders)
// written, or needed when the destination is null.  0 means outright failure
// (or empty input); `ok` is false for a failed or lossy conversion.

namespace qoString {

// Locale multibyte to wide; undecodable bytes become '?'.
long MBStoWCS(const char* src, long len, wchar_t* dst, long cap, bool* ok);

// Wide to locale multibyte; characters without a one-byte form become '?'.
long WCStoMBS(const wchar_t* src, long len, char* dst, long cap, bool* ok);

// UTF-8 to wide.  A leading byte-order mark is skipped unless keepBOM; invalid
// sequences become '?' whatever the locale.
long UTF8toWCS(const char* src, long len, wchar_t* dst, long cap, bool keepBOM, bool* ok);

// Wide to UTF-8.  No replacement: a character UTF-8 cannot carry (a surrogate
// code point or a value past U+10FFFF) or a destination too small gives 0.
long WCStoUTF8(const wchar_t* src, long len, char* dst, long cap, bool* ok);

} // namespace qoString
