/*
 * Makes a save fail at chosen points and checks that the files on disk survive it. A control save
 * under a FaultyOutput without a fault yields the write and byte totals, casesFor turns these into
 * faults, and the same save runs again under each one. filesUnder takes the snapshots that are
 * compared. Counters belong to one object, so each case gets a fresh one.
 */
#include "FaultyOutput.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>

#include "RunProgram.h"

FaultyOutput::FaultyOutput(Fault fault, std::uint64_t n) : m_fault(fault), m_n(n) { qoOutputFileIO::install(this); }

// Installs null rather than whatever was there before, so the lifetimes of two of these must not
// overlap.
FaultyOutput::~FaultyOutput() { qoOutputFileIO::install(nullptr); }

ssize_t FaultyOutput::writeAt(int fd, const void* buffer, std::size_t bytes, std::uint64_t offset)
{
    // Counted before the fault is tried, so the first write is number 1 and the failing write
    // counts as well.
    ++m_writes;
    if (m_fault == kWriteFails && std::uint64_t(m_writes) == m_n) {
        m_struck = true;
        errno = EIO;
        return -1;
    }
    // With m_n 10 and 8 bytes written, a write of 5 is cut to 2 and returns 2; the caller's next
    // write finds no room and gets ENOSPC. The cut keeps m_bytes from passing m_n, so the
    // subtraction below cannot wrap.
    if (m_fault == kDiskFull && m_bytes + bytes > m_n) {
        m_struck = true;
        const std::size_t room = std::size_t(m_n - m_bytes);
        if (room == 0) {
            errno = ENOSPC;
            return -1;
        }
        bytes = room;
    }
    // The qualified name reaches the base class's write instead of calling this override again.
    const ssize_t n = qoOutputFileIO::writeAt(fd, buffer, bytes, offset);
    if (n > 0)
        m_bytes += std::uint64_t(n);
    return n;
}

int FaultyOutput::sync(int fd)
{
    if (m_fault == kSyncFails) {
        m_struck = true;
        errno = EIO;
        return -1;
    }
    return qoOutputFileIO::sync(fd);
}

std::vector<FaultyOutput::Case> FaultyOutput::casesFor(int writes, std::uint64_t bytes)
{
    std::vector<Case> cases;
    // Small saves give the same n more than once; each is tried once.
    const auto add = [&cases](const std::string& name, Fault fault, std::uint64_t n) {
        if (std::none_of(cases.begin(), cases.end(), [&](const Case& c) { return c.fault == fault && c.n == n; }))
            cases.push_back({name, fault, n});
    };
    const std::uint64_t count = std::uint64_t(writes);
    // Five writes give 1, 2, 3 and 5; a single write gives only 1, since 2 is out of range and the
    // rest are repeats.
    for (std::uint64_t n : {std::uint64_t(1), std::uint64_t(2), (count + 1) / 2, count}) {
        if (n >= 1 && n <= count)
            add("fails at write " + std::to_string(n) + " of " + std::to_string(count), kWriteFails, n);
    }
    // With bytes 0, bytes - 1 wraps to the largest value, and the test below then rejects every n.
    for (std::uint64_t n : {std::uint64_t(0), std::uint64_t(1), bytes / 2, bytes - 1}) {
        if (n < bytes)
            add("disk full at byte " + std::to_string(n) + " of " + std::to_string(bytes), kDiskFull, n);
    }
    add("the sync fails", kSyncFails, 0);
    return cases;
}

std::map<std::string, std::vector<unsigned char>> filesUnder(const std::string& folder)
{
    std::map<std::string, std::vector<unsigned char>> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        const std::string path = entry.path().string();
        // A folder stands for itself, with no bytes.
        std::vector<unsigned char>& bytes = files[path.substr(folder.size())];
        if (entry.is_regular_file())
            bytes = readFileBytes(path);
    }
    return files;
}

void expectFailedSavesLeaveThePreviousFiles(const std::string& folder, const std::function<bool()>& save)
{
    int writes = 0;
    std::uint64_t bytes = 0;
    {
        FaultyOutput counting;
        ASSERT_TRUE(save()) << "the control save";
        writes = counting.writes();
        bytes = counting.bytes();
    }
    ASSERT_GT(writes, 0) << "the control save wrote nothing through the output layer";
    const auto before = filesUnder(folder);
    for (const FaultyOutput::Case& c : FaultyOutput::casesFor(writes, bytes)) {
        SCOPED_TRACE(c.name);
        bool saved = true;
        bool struck = false;
        {
            // The inner block uninstalls the fault before the folder is read and before the next
            // case installs its own.
            FaultyOutput fault(c.fault, c.n);
            saved = save();
            struck = fault.struck();
        }
        EXPECT_TRUE(struck) << "the fault never happened";
        EXPECT_FALSE(saved) << "the failure did not reach the caller";
        const auto after = filesUnder(folder);
        for (const auto& [name, content] : after) {
            const auto was = before.find(name);
            if (was == before.end())
                ADD_FAILURE() << "left behind: " << name;
            else if (was->second != content)
                ADD_FAILURE() << "changed: " << name;
        }
        // The loop above sees only files that still exist, so vanished ones need this second pass.
        for (const auto& [name, content] : before) {
            if (!after.count(name))
                ADD_FAILURE() << "removed: " << name;
        }
    }
}
