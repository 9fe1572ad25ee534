#pragma once

#include <string>
#include <vector>

// Runs an outside program of the tests (found on PATH) with its arguments as a
// list, without a shell.  Its standard output goes into out when one is given,
// else is dropped; standard error passes through.  The exit status, or -1 when
// the program could not be run or did not end normally.
int runProgram(const std::vector<std::string>& arguments, std::string* out = nullptr);

// A fresh folder under $TMPDIR (or /tmp), removed with all it holds at the end.
class TestFolder
{
public:
    TestFolder();
    ~TestFolder();
    TestFolder(const TestFolder&) = delete;
    TestFolder& operator=(const TestFolder&) = delete;

    const std::string& path() const { return m_path; }
    std::string file(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

// The whole content of a file; empty when it cannot be read.
std::vector<unsigned char> readFileBytes(const std::string& path);
bool writeFileBytes(const std::string& path, const std::vector<unsigned char>& bytes);
