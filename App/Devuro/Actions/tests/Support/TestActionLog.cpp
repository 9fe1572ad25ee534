/*
 * Stamps each deed with the action clock's reading, to three decimals, and appends it to one list
 * shared by the whole program.
 */
#include "TestActionLog.h"

#include <cstdio>

#include "qoActionClock.h"

std::vector<std::string> TestActionLog::sm_entries;

void TestActionLog::add(const std::string& deed)
{
    char time[32];
    std::snprintf(time, sizeof time, " @%.3f", qoActionClock::theOne().seconds());
    sm_entries.push_back(deed + time);
}
