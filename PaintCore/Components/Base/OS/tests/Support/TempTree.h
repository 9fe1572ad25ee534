#pragma once

#include <string>

#include <gtest/gtest.h>

#include "qoIString.h"

// A fresh folder per test, removed afterwards, with byte-level helpers that go
// around the code under test.
class TempTree : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    std::string path(std::string const& relative) const { return m_root + "/" + relative; }
    qoString::IString wide(std::string const& relative) const;

    void writeFile(std::string const& relative, std::string const& contents) const;
    std::string readFile(std::string const& relative) const; // "<missing>" when absent
    void makeDir(std::string const& relative) const;
    void makeLink(std::string const& target, std::string const& relative) const;
    bool exists(std::string const& relative) const;     // lstat: links count
    bool isLink(std::string const& relative) const;
    int entryCount(std::string const& relative) const;  // without "." and ".."

    std::string m_root;
};

qoString::IString toIString(std::string const& utf8);
std::string toStd(qoString::IString const& text);

// Runs body in a child process that has dropped every capability, so that file
// permissions bind even when the tests run as root.  Returns the child's exit
// code, or -1 when the child could not drop them.
int runUnprivileged(int (*body)(void*), void* context);
