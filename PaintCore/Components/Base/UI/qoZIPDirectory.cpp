/*
 * Reads a zip archive's list of entries from the end of the file backwards. findDirectory locates
 * the end record and takes the directory's place from it, or from the 64-bit record when a field
 * is saturated. read then loads the whole directory in one piece and turns each record into an
 * Entry, checking every length against the bytes left before using it. isSafeToExtract and find
 * work on the stored entries alone, so they mean something only after read has returned true.
 */
#include "qoZIPDirectory.h"

#include <algorithm>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "qoPathText.h"

namespace {

// Signatures as get32 reads them: the file bytes 50 4b 05 06 give 0x06054b50.
constexpr uint32_t kEndSignature = 0x06054b50;
constexpr uint32_t kEnd64LocatorSignature = 0x07064b50;
constexpr uint32_t kEnd64Signature = 0x06064b50;
constexpr uint32_t kEntrySignature = 0x02014b50;
// Sizes of the fixed parts; an entry's name, extra field and comment follow its 46 bytes.
constexpr size_t kEndSize = 22;
constexpr size_t kEnd64LocatorSize = 20;
constexpr size_t kEnd64Size = 56;
constexpr size_t kEntrySize = 46;
constexpr size_t kLongestComment = 65535;
constexpr uint16_t kZip64Extra = 0x0001;
// Hosts whose entries carry Unix file modes in the high half of their attributes.
constexpr unsigned kHostUnix = 3;
constexpr unsigned kHostDarwin = 19;
// A directory larger than this is no directory of an archive this program uses.
constexpr uint64_t kLargestDirectory = uint64_t(128) << 20;

// Numbers in a zip file are little-endian and need not be aligned, so they are put together byte
// by byte.
uint16_t get16(const unsigned char* p)
{
    return uint16_t(p[0] | p[1] << 8);
}

uint32_t get32(const unsigned char* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

uint64_t get64(const unsigned char* p)
{
    return uint64_t(get32(p)) | uint64_t(get32(p + 4)) << 32;
}

// Owns the descriptor. A path that cannot be opened or is no regular file keeps size 0, which
// findDirectory rejects as too short.
class ArchiveFile {
public:
    explicit ArchiveFile(const qoString::IString& path) : m_fd(open(qoOS::toUTF8(path).c_str(), O_RDONLY | O_CLOEXEC))
    {
        struct stat st;
        if (m_fd >= 0 && fstat(m_fd, &st) == 0 && S_ISREG(st.st_mode))
            m_size = uint64_t(st.st_size);
    }
    ~ArchiveFile()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    // A copy would close the same descriptor a second time.
    ArchiveFile(const ArchiveFile&) = delete;
    ArchiveFile& operator=(const ArchiveFile&) = delete;

    uint64_t size() const { return m_size; }

    bool readAt(uint64_t offset, size_t count, std::vector<unsigned char>& bytes) const
    {
        // Written as a subtraction because offset + count could wrap round for offsets taken from
        // the archive.
        if (offset > m_size || count > m_size - offset)
            return false;
        bytes.resize(count);
        size_t done = 0;
        while (done < count) {
            // pread may return fewer bytes than asked, hence the loop; 0 means the file has become
            // shorter since its size was taken.
            const ssize_t n = pread(m_fd, bytes.data() + done, count - done, off_t(offset + done));
            if (n <= 0)
                return false;
            done += size_t(n);
        }
        return true;
    }

private:
    int m_fd;
    uint64_t m_size = 0;
};

struct DirectoryPlace {
    uint64_t count = 0;
    uint64_t size = 0;
    uint64_t offset = 0;
};

// The end record is the last occurrence of its signature within the longest
// comment of the file's end.
bool findDirectory(const ArchiveFile& file, DirectoryPlace& place)
{
    if (file.size() < kEndSize)
        return false;
    const uint64_t tail = std::min<uint64_t>(file.size(), kEndSize + kLongestComment);
    std::vector<unsigned char> bytes;
    if (!file.readAt(file.size() - tail, size_t(tail), bytes))
        return false;
    // Starts one past the last place where a whole end record fits, as the loop steps back before
    // it looks. In a 22-byte file at goes from 1 to 0.
    size_t at = bytes.size() - kEndSize + 1;
    do {
        --at;
    } while (at > 0 && get32(&bytes[at]) != kEndSignature);
    if (get32(&bytes[at]) != kEndSignature)
        return false;
    const unsigned char* end = &bytes[at];
    const uint64_t endOffset = file.size() - tail + at;
    if (get16(end + 4) != 0 || get16(end + 6) != 0 || get16(end + 8) != get16(end + 10))
        return false; // split over several disks
    place.count = get16(end + 10);
    place.size = get32(end + 12);
    place.offset = get32(end + 16);
    if (place.count != 0xffff && place.size != 0xffffffffu && place.offset != 0xffffffffu)
        return true;

    // Too many entries or too large for the classic record: the 64-bit one.
    std::vector<unsigned char> locator;
    // The locator lies directly before the end record; the first test keeps the subtraction from
    // wrapping.
    if (endOffset < kEnd64LocatorSize || !file.readAt(endOffset - kEnd64LocatorSize, kEnd64LocatorSize, locator) ||
        get32(locator.data()) != kEnd64LocatorSignature)
        return false;
    std::vector<unsigned char> record;
    if (!file.readAt(get64(locator.data() + 8), kEnd64Size, record) || get32(record.data()) != kEnd64Signature)
        return false;
    if (get32(record.data() + 16) != 0 || get32(record.data() + 20) != 0 ||
        get64(record.data() + 24) != get64(record.data() + 32))
        return false;
    place.count = get64(record.data() + 32);
    place.size = get64(record.data() + 40);
    place.offset = get64(record.data() + 48);
    return true;
}

// The unpacked size; a saturated one is the first value of the entry's 64-bit
// extra field.
bool unpackedSize(const unsigned char* extra, size_t length, uint32_t fixedSize, uint64_t& size)
{
    size = fixedSize;
    if (fixedSize != 0xffffffffu)
        return true;
    // Each field is a 2-byte id, a 2-byte length and its data, so a field with 8 data bytes moves
    // extra on by 12.
    while (length >= 4) {
        const uint16_t id = get16(extra);
        const size_t fieldLength = get16(extra + 2);
        if (fieldLength > length - 4)
            return false;
        if (id == kZip64Extra) {
            if (fieldLength < 8)
                return false;
            size = get64(extra + 4);
            return true;
        }
        extra += 4 + fieldLength;
        length -= 4 + fieldLength;
    }
    return false;
}

bool isUnsafeName(const std::string& name)
{
    if (name.empty() || name[0] == '/' || name[0] == '\\')
        return true;
    size_t start = 0;
    // Runs one step past the last character so that the final component is compared too. "a/../b"
    // is caught at its second slash, while "a..b" passes.
    for (size_t i = 0; i <= name.size(); ++i) {
        if (i < name.size()) {
            // As a plain char, the bytes of non-ASCII letters could be negative and count as
            // control characters.
            const unsigned char c = static_cast<unsigned char>(name[i]);
            if (c < 0x20 || c == 0x7f)
                return true;
            if (c != '/' && c != '\\')
                continue;
        }
        // Some unpackers take a backslash for a separator as well.
        if (name.compare(start, i - start, "..") == 0)
            return true;
        start = i + 1;
    }
    return false;
}

} // namespace

// Old entries are dropped first. When a record is bad, those read before it remain, so the result
// must be tested before the entries are used.
bool qoZIPDirectory::read(const qoString::IString& archivePath, uint32_t maxEntries)
{
    m_entries.clear();
    ArchiveFile file(archivePath);
    DirectoryPlace place;
    if (!findDirectory(file, place) || place.count > maxEntries || place.size > kLargestDirectory)
        return false;
    std::vector<unsigned char> bytes;
    if (!file.readAt(place.offset, size_t(place.size), bytes))
        return false;

    size_t at = 0;
    m_entries.reserve(size_t(place.count));
    for (uint64_t i = 0; i < place.count; ++i) {
        // at never exceeds bytes.size(), so the subtraction cannot wrap.
        if (bytes.size() - at < kEntrySize || get32(&bytes[at]) != kEntrySignature)
            return false;
        const unsigned char* header = &bytes[at];
        const size_t nameLength = get16(header + 28);
        const size_t extraLength = get16(header + 30);
        const size_t commentLength = get16(header + 32);
        // Checked before the name and extra field are read; three 16-bit lengths cannot overflow
        // the sum.
        if (bytes.size() - at - kEntrySize < nameLength + extraLength + commentLength)
            return false;

        Entry entry;
        entry.name.assign(reinterpret_cast<const char*>(header + kEntrySize), nameLength);
        entry.encrypted = (get16(header + 8) & 1) != 0;
        if (!unpackedSize(header + kEntrySize + nameLength, extraLength, get32(header + 24), entry.size))
            return false;
        const unsigned host = get16(header + 4) >> 8;
        const uint32_t mode = get32(header + 38) >> 16;
        const uint32_t type = mode & S_IFMT;
        // Mode 0120777, a symbolic link, has type S_IFLNK and is marked special; a type of 0
        // states no kind and leaves the flag false.
        if ((host == kHostUnix || host == kHostDarwin) && type != 0)
            entry.special = type != S_IFREG && type != S_IFDIR;
        entry.directory = !entry.name.empty() && entry.name.back() == '/';
        m_entries.push_back(std::move(entry));
        at += kEntrySize + nameLength + extraLength + commentLength;
    }
    return true;
}

bool qoZIPDirectory::isSafeToExtract(const qoZIPFile::Limits& limits) const
{
    if (m_entries.size() > limits.maxEntries)
        return false;
    uint64_t total = 0;
    for (const Entry& entry : m_entries) {
        if (entry.encrypted || entry.special || isUnsafeName(entry.name))
            return false;
        // total never exceeds the limit, so the subtraction cannot wrap as a sum might. With a
        // limit of 100 and a total of 60, an entry of 50 is refused because only 40 remain.
        if (entry.size > limits.maxTotalBytes - total)
            return false;
        total += entry.size;
    }
    return true;
}

// The first of several equal names wins. The pointer leads into m_entries and is invalid after the
// next read.
const qoZIPDirectory::Entry* qoZIPDirectory::find(const std::string& name) const
{
    for (const Entry& entry : m_entries)
        if (entry.name == name)
            return &entry;
    return nullptr;
}
