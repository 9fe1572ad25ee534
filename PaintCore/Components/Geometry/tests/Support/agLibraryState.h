#pragma once

#include <gtest/gtest.h>

#include <memory>

// The fixture of tests that touch the library's process-wide state: it saves
// every hook (memory, scratch, error, lock, abort, print, stream and display),
// the tolerances and the kink flag before the test and puts them back after
// it, so that no hook a test installs, an abort hook above all, outlives it.
class agLibraryTest : public testing::Test
{
protected:
    agLibraryTest();
    ~agLibraryTest() override;

private:
    struct Saved;
    std::unique_ptr<Saved> m_saved;
};
