#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "qoOutputFileIO.h"

// The output layer of the writers' fault tests, installed for its lifetime:
// every write and sync of every file saved meanwhile passes through it.  It
// fails the Nth write (EIO), fills the disk once N bytes have been written in
// all (the write that crosses N writes up to it, then ENOSPC), or fails the
// sync; without a fault it only counts.
class FaultyOutput : public qoOutputFileIO
{
public:
    enum Fault { kNone, kWriteFails, kDiskFull, kSyncFails };
    struct Case
    {
        std::string name;
        Fault fault;
        std::uint64_t n; // the failing write, counted from 1, or the bytes the disk takes
    };

    explicit FaultyOutput(Fault fault = kNone, std::uint64_t n = 0);
    ~FaultyOutput() override;
    FaultyOutput(const FaultyOutput&) = delete;
    FaultyOutput& operator=(const FaultyOutput&) = delete;

    ssize_t writeAt(int fd, const void* buffer, std::size_t bytes, std::uint64_t offset) override;
    int sync(int fd) override;

    int writes() const { return m_writes; }
    std::uint64_t bytes() const { return m_bytes; }
    // Whether the fault happened.
    bool struck() const { return m_struck; }

    // The cases worth trying against a save that made writes writes of bytes
    // bytes in all: the first, second, middle and last write failing; the
    // disk full from the start, after one byte, half way and one byte short;
    // the sync failing.
    static std::vector<Case> casesFor(int writes, std::uint64_t bytes);

private:
    Fault m_fault;
    std::uint64_t m_n;
    int m_writes = 0;
    std::uint64_t m_bytes = 0;
    bool m_struck = false;
};

// Every file under folder (hidden ones too) with its bytes.
std::map<std::string, std::vector<unsigned char>> filesUnder(const std::string& folder);

// Runs save once as a control (it must succeed; what it leaves becomes the
// previous state), then once per case of FaultyOutput::casesFor its writes:
// each must strike, answer false, and leave every file under folder byte for
// byte as it was, with no file added.
void expectFailedSavesLeaveThePreviousFiles(const std::string& folder, const std::function<bool()>& save);
