#pragma once

#include <functional>
#include <string>
#include <vector>

// Fuzz-style tests of the readers: seeded mutations of valid files fed to a
// reader's entry function within a time budget.  Mutations: bit flips, bytes
// set to 0 or 0xFF, 16- and 32-bit words set to sign and 2^31 boundaries (both
// byte orders), truncations, duplicated and removed ranges, stacked up to four
// deep.  The same seed gives the same inputs.
//
// A watchdog fails any input that runs longer than the limit: it writes the
// input to a file, names it, and aborts the program.  Memory bombs are caught
// by the sanitizer tree's per-allocation cap (see FuzzAllocationCap.cpp).
struct FuzzOptions
{
    unsigned seed = 20261219;
    // Budget for the mutations; the seeds themselves always run.
    double seconds = 3;
    double watchdogSeconds = 5;
    // Where a hanging input is written.
    std::string hangFile = "/tmp/devuro-fuzz-hang.bin";
};

// The budget of a reader: DEVURO_FUZZ_SECONDS when it is set (long runs by
// hand), else ciSeconds.
double fuzzSeconds(double ciSeconds);

using FuzzBytes = std::vector<unsigned char>;

// One mutation of input.
FuzzBytes mutateOnce(const FuzzBytes& input, unsigned& state);

// Runs entry on every seed, then on mutations of them until the budget is
// spent; returns the number of inputs run.
int runFuzz(const std::vector<FuzzBytes>& seeds, const std::function<void(const FuzzBytes&)>& entry,
            const FuzzOptions& options);
