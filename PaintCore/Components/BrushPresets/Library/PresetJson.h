#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "qoIString.h"

// The JSON form of a brush's parameter sets: one flat object of named
// numbers, written compactly.  The texts come from files, so reading is
// bounded: longer texts are refused, and only members whose value is a number
// that fits a float are read, so that no NaN or infinity comes out.
class PresetJson
{
public:
    using Member = std::pair<qoString::IString, float>;

    // Longest text read, in UTF-8 bytes.
    static constexpr size_t kMaxTextBytes = 64 * 1024;

    // The object of the members in their order; the empty text for none.
    // Numbers are written as doubles widened from the floats.
    static qoString::IString generate(const std::vector<Member>& members);
    // True for an object with at least one member; members holds those that
    // are numbers (others are skipped).  False, members empty, for text that
    // is too long, broken, not an object or an empty object.
    static bool parse(const char* utf8, std::vector<Member>& members);
    static bool parse(const qoString::IString& text, std::vector<Member>& members);
};
