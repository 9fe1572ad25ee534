/*
 * Runs runFuzz with a recording callback and with a hanging one, to check that a seed fixes the
 * order of inputs and that the watchdog ends a stuck run.
 */
#include "FuzzDriver.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

TEST(FuzzDriver, TheSameSeedGivesTheSameInputs)
{
    const std::vector<FuzzBytes> seeds = {FuzzBytes{1, 2, 3, 4, 5, 6, 7, 8}, FuzzBytes(64, 0x55)};
    const auto record = [&](unsigned seed) {
        std::vector<FuzzBytes> seen;
        FuzzOptions options;
        options.seed = seed;
        options.seconds = 0.05;
        runFuzz(seeds, [&](const FuzzBytes& b) { seen.push_back(b); }, options);
        return seen;
    };
    const std::vector<FuzzBytes> first = record(7);
    const std::vector<FuzzBytes> again = record(7);
    ASSERT_GT(first.size(), seeds.size());
    // Each run stops by the clock, so the two may differ in length and just their shared beginning
    // can be compared.
    const size_t common = std::min(first.size(), again.size());
    EXPECT_TRUE(std::equal(first.begin(), first.begin() + long(common), again.begin()));
    EXPECT_EQ(first[0], seeds[0]) << "the seeds run first, unchanged";
    size_t changed = 0;
    for (size_t i = seeds.size(); i < first.size(); ++i)
        changed += first[i] != seeds[0] && first[i] != seeds[1];
    // Mutation may by chance give back a seed, so more than half is enough.
    EXPECT_GT(changed, (first.size() - seeds.size()) / 2);
}

TEST(FuzzDriverDeathTest, AHangingInputEndsTheProgram)
{
    // Starts the binary anew for the child instead of forking a process that may already have
    // threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    FuzzOptions options;
    options.seconds = 0;
    options.watchdogSeconds = 0.3;
    options.hangFile = ::testing::TempDir() + "devuro-fuzz-hang-test.bin";
    EXPECT_DEATH(runFuzz({FuzzBytes{9}},
                         [](const FuzzBytes&) { std::this_thread::sleep_for(std::chrono::seconds(30)); }, options),
                 "ran longer than");
}

} // namespace
