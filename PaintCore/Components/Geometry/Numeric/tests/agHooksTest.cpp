#include "agHooks.h"

#include <gtest/gtest.h>

namespace {

int sm_answer = 0;
int sm_asked = 0;

int answer()
{
    ++sm_asked;
    return sm_answer;
}

// The poll answers 0 while no host asks to stop, and passes the host's answer
// through once one does.
TEST(agHooks, AbortPollPassesTheHostsAnswer)
{
    ASSERT_EQ(ag_check_abort_func, nullptr) << "no abort hook at load";
    EXPECT_EQ(ag_check_abort(), 0);

    ag_check_abort_func = answer;
    for (int value : {0, 1, 7, -3}) {
        sm_answer = value;
        EXPECT_EQ(ag_check_abort(), value);
    }
    EXPECT_EQ(sm_asked, 4) << "one call of the hook per poll";
    ag_check_abort_func = nullptr;
    EXPECT_EQ(ag_check_abort(), 0);
}

} // namespace
