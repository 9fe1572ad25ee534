// How each form of dialog reads the code that ended its modal run.

#include <gtest/gtest.h>

#include "TpModalResult.h"

namespace {

TEST(ModalResult, EachFormReadsTheEndingCodes)
{
    struct Case
    {
        const char* how;
        int code;
        bool formA;
        bool formB;
    };
    const Case cases[] = {
        {"stop", TpModalResult::kStop, true, true},
        {"stop with 7", 7, true, true},
        {"stop with 1 (OK)", 1, true, true},
        {"stop with 0 (Cancel)", 0, false, true},
        {"abort", TpModalResult::kAbort, true, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TpModalResult::formA(c.code), c.formA) << c.how;
        EXPECT_EQ(TpModalResult::formB(c.code), c.formB) << c.how;
    }
}

} // namespace
