#include "SwapFile.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <unistd.h>

#include "PaintManager.h"
#include "qoAppOutput.h"
#include "SwapFileIO.h"
#include "SwapPageRuns.h"
#include "SwapRunLength.h"
#include "ilSmartImageFlags.h"

unsigned char SwapFile::sm_encodeBuffer[RunLengthBufferSize(kBigPageSize)];
unsigned char SwapFile::sm_planarBuffer[kBigPageSize];

namespace {

SwapFileObject* newRecord()
{
    void* memory = SwapFileObjectAllocator.alloc();
    return memory ? new (memory) SwapFileObject() : nullptr;
}

void deleteRecord(SwapFileObject* object)
{
    SwapFileObjectAllocator.free(object);
}

// Where the file goes when the host names no place: the temporary folder.
std::string defaultStem()
{
    const char* folder = std::getenv("TMPDIR");
    std::string stem = folder && *folder ? folder : "/tmp";
    if (stem.back() != '/')
        stem += '/';
    return stem + "ZUZ";
}

// A message stream that writes to standard output until told otherwise.
struct StandardOutput : qoOS::AppOutputStream
{
    StandardOutput() : AppOutputStream(false) { setDestination(stdout, false); }
};

// The system's text for a failed call; the fallback when the call succeeded
// but the transfer came up short or the record did not decode.
const char* errorText(int error, const char* fallback)
{
    return error ? std::strerror(error) : fallback;
}

} // namespace

SwapFile::SwapFile() : m_io(&SwapFileIO::system()) {}

SwapFile::~SwapFile()
{
    Kill();
    returnAllToPool();
    m_signature = kDeadSignature;
}

bool SwapFile::SetSize(int pageSize)
{
    if ((pageSize != kBigPageSize && pageSize != kSmallPageSize) || m_liveObjects > 0)
        return false;
    m_pageSize = static_cast<std::uint32_t>(pageSize);
    m_granule = m_pageSize / 1024;
    m_planar = pageSize == kBigPageSize;
    return true;
}

void SwapFile::SetCompressed(bool compressed)
{
    m_compressed = compressed;
}

void SwapFile::SetIO(SwapFileIO& io)
{
    m_io = &io;
}

qoOS::AppOutputStream& SwapFile::Messages()
{
    static StandardOutput stream;
    return stream;
}

int SwapFile::Init()
{
    if (m_open)
        return m_fd;

    std::string stem;
    if (PntHostSwapFileNameFunction hostName = PaintCore.HostCallBacks().m_getSwapFileName)
        stem = hostName();
    if (stem.empty())
        stem = defaultStem();

    // The host's name is the stem of a new, unique name: mkstemp creates the
    // file exclusively with mode 0600, so an existing file or a planted link of
    // that name is never opened, and the name is removed at once so that the
    // file goes away with the process.
    std::string name = stem + "XXXXXX";
    const int fd = mkostemp(&name[0], O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        Messages()(0, "SwapFile::Open: (%s) Error: %s\n", stem.c_str(), std::strerror(error));
        return -1;
    }
    unlink(name.c_str());
    m_fd = fd;
    m_open = true;
    m_name = name;
    return m_fd;
}

void SwapFile::Kill()
{
    // The name was removed when the file was made; closing it is all that is left.
    if (!m_open)
        return;
    close(m_fd);
    m_fd = -1;
    m_open = false;
}

int SwapFile::encodeRLE(unsigned char const* page, int length) const
{
    if (length <= 0 || length > kBigPageSize)
        return length;
    if (!m_planar)
        return EncodeRunLength(page, length, sm_encodeBuffer);

    swapPageRunsKernels().toPlanes(page, length / 4, sm_planarBuffer);
    return EncodeRunLength(sm_planarBuffer, length, sm_encodeBuffer);
}

// The stream of n bytes the encoder would write in full is
//   n + (literal packets) - (sum over repeat packets of (count - 2)).
// A repeat packet of count c >= 2 holds c - 1 of the stream's pairs of equal
// neighbours: say A pairs in R such packets, and R1 packets of count 1.  The
// literal bytes, n - (A + R) - R1 of them, need at least a packet per 127, so
// the stream is at least
//   n - (A - R) + R1 + (n - A - R - R1) / 127  >=  n - A * 128 / 127 + n / 127,
// which leaves it n - 128 bytes or longer, and the page raw, whenever
// A <= 127 + n / 128: so whenever the stream has no more pairs than that.  The
// planar stream's pairs are those of each plane (bytes 4 apart in the pixels)
// and at most one where each of planes 1 ... 3 begins.
bool SwapFile::sureToBeRaw(unsigned char const* page, std::uint32_t& checksum) const
{
    const int n = static_cast<int>(m_pageSize);
    const int limit = 127 + n / 128 - (m_planar ? 3 : 0);
    std::uint32_t sums[16];
    if (swapPageRunsKernels().sumsAndPairs(page, m_pageSize, m_planar ? 4 : 1, limit, sums) > limit)
        return false;
    checksum = SwapRecordChecksumOfSums(sums, m_pageSize);
    return true;
}

unsigned char const* SwapFile::EncodedData()
{
    return sm_encodeBuffer;
}

SwapFileObject* SwapFile::takeFreeObject(int sizeClass)
{
    // Best fit within two granules; a larger hole would waste too much space.
    for (int c = sizeClass; c <= sizeClass + 2 && c < kClassCount; ++c) {
        if (SwapFileObject* object = m_freeLists[c]) {
            m_freeLists[c] = object->m_next;
            object->m_next = nullptr;
            return object;
        }
    }
    return nullptr;
}

SwapFileObject* SwapFile::Write(unsigned char const* page)
{
    if (!page || Init() < 0)
        return nullptr;
    if (ilSmartImageFlags::GoingDown)
        Messages()(0, "ZUZ: Paging Out %d\n", ilSmartImageFlags::GoingDown);

    std::uint32_t checksum = 0;
    bool summed = false;
    int length = static_cast<int>(m_pageSize);
    if (m_compressed) {
        summed = sureToBeRaw(page, checksum);
        if (!summed)
            length = encodeRLE(page, length);
    }
    const bool raw = length >= static_cast<int>(m_pageSize);
    const std::size_t count = raw ? m_pageSize : static_cast<std::size_t>(length);
    const unsigned char* data = raw ? page : sm_encodeBuffer;
    if (!summed)
        checksum = SwapRecordChecksum(data, count);

    const int granules = static_cast<int>((count + m_granule - 1) / m_granule);
    SwapFileObject* object = takeFreeObject(granules);
    const bool fresh = object == nullptr;
    if (fresh) {
        object = newRecord();
        if (!object)
            return nullptr;
        object->m_size = m_pageSize;
        object->m_offset = m_fileEnd;
    }

    for (int attempt = 0; attempt < kWriteAttempts; ++attempt) {
        errno = 0;
        const ssize_t written = m_io->writeAt(m_fd, data, count, object->m_offset);
        if (written == static_cast<ssize_t>(count)) {
            object->m_written = static_cast<std::uint32_t>(written);
            object->m_checksum = checksum;
            if (fresh)
                m_fileEnd += static_cast<std::uint64_t>(written);
            ++m_liveObjects;
            return object;
        }
        const int error = written < 0 ? errno : 0;
        Messages()(0,
                   "An error has been encountered while writing to\nan Image Swap File. The error is:\n%s\n"
                   "Try to free up some disk space,\nand Press Yes to retry -- or to abort, press No\n"
                   "Saving your canvas is recommended after this situation.\n",
                   errorText(error, "Incomplete write"));
    }

    // Given up: the space stays free for a later record.
    if (fresh) {
        deleteRecord(object);
    } else {
        object->m_next = m_freeLists[object->m_sizeClass];
        m_freeLists[object->m_sizeClass] = object;
    }
    return nullptr;
}

int SwapFile::readOnce(SwapFileObject const* object, unsigned char* page)
{
    // A record is compressed exactly when it is shorter than a page, whatever
    // the file does with the records it writes now.
    const int pageSize = static_cast<int>(m_pageSize);
    if (object->m_written >= m_pageSize) {
        const ssize_t got = m_io->readAt(m_fd, page, m_pageSize, object->m_offset);
        if (got == static_cast<ssize_t>(m_pageSize) && SwapRecordChecksum(page, m_pageSize) != object->m_checksum)
            return kDamaged;
        return static_cast<int>(got);
    }

    const ssize_t got = m_io->readAt(m_fd, sm_encodeBuffer, object->m_written, object->m_offset);
    if (got != static_cast<ssize_t>(object->m_written))
        return static_cast<int>(got);
    if (SwapRecordChecksum(sm_encodeBuffer, object->m_written) != object->m_checksum)
        return kDamaged;

    unsigned char* target = m_planar ? sm_planarBuffer : page;
    const int decoded = DecodeRunLength(sm_encodeBuffer, static_cast<int>(got), target, pageSize);
    if (decoded != pageSize || !m_planar)
        return decoded;

    swapPageRunsKernels().fromPlanes(sm_planarBuffer, decoded / 4, page);
    return decoded;
}

int SwapFile::Read(SwapFileObject const* object, unsigned char* page)
{
    if (!page)
        return -1;
    const int pageSize = static_cast<int>(m_pageSize);
    int result = -1;
    if (object && object->m_size == m_pageSize && object->m_written <= m_pageSize && Init() >= 0) {
        for (int attempt = 0; attempt < kReadAttempts; ++attempt) {
            errno = 0;
            result = readOnce(object, page);
            if (result == pageSize)
                return result;
            const int error = errno;
            Messages()(0,
                       "An error has been encountered while reading from\nan Image Swap File. The error is:\n%s\n"
                       "BytesRead = %d, ObjectSize = %d, FilePos = %lld\n,written = %d\n"
                       "Press Yes to retry -- or to abort, press No\n"
                       "Saving your canvas is recommended after this situation.\n",
                       errorText(error, "Incomplete or damaged record"), result, pageSize,
                       static_cast<long long>(object->m_offset), static_cast<int>(object->m_written));
        }
    }
    // Whatever a failed read left in the page is not the page's pixels.
    std::memset(page, 0, m_pageSize);
    return result;
}

void SwapFile::ReleaseSwapFileObj(SwapFileObject* object)
{
    if (!object)
        return;
    if (--m_liveObjects <= 0) {
        // No record is in use any more: the file starts over from its beginning.
        m_liveObjects = 0;
        returnAllToPool();
        deleteRecord(object);
        m_fileEnd = 0;
        return;
    }
    if (object->m_sizeClass < 0)
        object->m_sizeClass = static_cast<std::int32_t>(object->m_written / m_granule);
    if (object->m_sizeClass == 0) {
        // Shorter than one granule: too small to be worth reusing.
        deleteRecord(object);
        return;
    }
    object->m_next = m_freeLists[object->m_sizeClass];
    m_freeLists[object->m_sizeClass] = object;
}

void SwapFile::returnAllToPool()
{
    for (SwapFileObject*& head : m_freeLists) {
        while (head) {
            SwapFileObject* next = head->m_next;
            deleteRecord(head);
            head = next;
        }
    }
}
