#pragma once

#include <memory>
#include <string>
#include <vector>

#include "qoAnalytics.h"

namespace qoAnalytics {

// One queued request of the analytics client: top-level members and one
// nested object under its name.  Made on the calling thread with copies of
// every value it holds, then owned by the sender, so that nothing in it is
// shared between the two threads.
struct AnalyticsRequest
{
    enum Kind { kEvent = 0, kProfile = 1 };

    Properties m_members;
    const wchar_t* m_nestedName = nullptr; // a constant text
    Properties m_nested;
    Kind m_kind = kEvent;
};

typedef std::vector<std::unique_ptr<AnalyticsRequest>> RequestList;

// The JSON text of requests: an array with one object per request, in order,
// each with its members in key order and then its nested member.  Written by
// the generator with beautify on, in the C numeric locale; a value the
// generator refuses (a number that is not finite, a text that is not UTF-8)
// is written as null.
std::string generateData(const RequestList& requests);

} // namespace qoAnalytics
