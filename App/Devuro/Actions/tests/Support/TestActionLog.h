#pragma once

#include <string>
#include <vector>

// What the test actions did, in order: each entry the deed and the action
// clock's reading, "perform colour @1.000".
class TestActionLog
{
public:
    static void add(const std::string& deed);
    static const std::vector<std::string>& entries() { return sm_entries; }
    static void clear() { sm_entries.clear(); }

private:
    static std::vector<std::string> sm_entries;
};
