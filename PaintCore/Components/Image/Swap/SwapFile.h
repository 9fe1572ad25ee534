#pragma once

#include <cstdint>
#include <string>

#include "SwapFileObject.h"

class SwapFileIO;
namespace qoOS {
class AppOutputStream;
}

// An anonymous temporary file that holds paged-out smart-image pages.  The page
// cache keeps one for big pages (65,536 bytes, stored planar: each byte of the
// four of a pixel in a plane of its own) and one for small pages (16,384
// bytes).  Records are run-length compressed while that pays and are placed by
// size class, a class being a multiple of the granule (page size / 1024), so
// that freed space is reused by records of the same or a slightly smaller size.
//
// The encoding and planar buffers are shared by every swap file, so calls run
// one at a time (the page cache's callers hold the memory manager's lock).
class SwapFile
{
public:
    static constexpr std::uint32_t kSignature = 0xf00dface;
    static constexpr std::uint32_t kDeadSignature = 0xdeadbeef;
    static constexpr int kBigPageSize = 65536;
    static constexpr int kSmallPageSize = 16384;
    static constexpr int kClassCount = 1025;   // size classes 0 ... 1024
    static constexpr int kReadAttempts = 10;
    // A failing write is retried this often and then given up, so that a full
    // disk cannot hang a page-out; the caller keeps the page in memory.
    static constexpr int kWriteAttempts = 3;

    SwapFile();
    ~SwapFile();
    SwapFile(const SwapFile&) = delete;
    SwapFile& operator=(const SwapFile&) = delete;

    // kBigPageSize (stored planar) or kSmallPageSize.  False, changing nothing,
    // for another size or while records are live.
    bool SetSize(int pageSize);
    // Records written from now on are compressed unless this is turned off;
    // records already written keep their form.
    void SetCompressed(bool compressed);

    // Creates the file when it is not open yet; returns its descriptor, or -1
    // when it cannot be created (the next call tries again).
    int Init();
    // Closes the file; its records are gone with it.
    void Kill();

    // Stores a page of the file's page size (the file is created on first
    // use).  Null when it could not be written after kWriteAttempts tries, or
    // the file cannot be created: no record is made, no live record is
    // touched, and the page must stay in memory.
    SwapFileObject* Write(unsigned char const* page);
    // Reads a record back into page.  Success exactly when the result equals
    // the page size: the record's bytes came back whole and match the check
    // taken when they were written.  Otherwise (after kReadAttempts tries, or
    // at once for a null record, another file's record or a file that cannot
    // be opened) the page holds zeros, never stale bytes, the caller must
    // treat its pixels as lost, and the record is still live and must still be
    // released.
    int Read(SwapFileObject const* object, unsigned char* page);
    // Gives a record's space back for reuse; null is ignored.
    void ReleaseSwapFileObj(SwapFileObject* object);

    // Run-length encodes a page into the encoding buffer (planar first for the
    // big-page file); returns the stream length, or length when the page is to
    // be stored raw.
    int encodeRLE(unsigned char const* page, int length) const;
    // The stream of the last encodeRLE.
    static unsigned char const* EncodedData();

    // Replaces the file layer (tests); the layer must outlive its use.
    void SetIO(SwapFileIO& io);

    // Where the swap files report failures and page-outs while going down:
    // standard output until a destination is set.
    static qoOS::AppOutputStream& Messages();

    bool IsOpen() const { return m_open; }
    int PageSize() const { return static_cast<int>(m_pageSize); }
    int Granule() const { return static_cast<int>(m_granule); }
    int LiveObjects() const { return m_liveObjects; }
    std::uint64_t FileEnd() const { return m_fileEnd; }
    // The path the file was created under (already removed).
    const std::string& Name() const { return m_name; }

private:
    // The result of a read whose bytes do not match their record's check.
    static constexpr int kDamaged = -1;

    // Whether the encoder is sure to give up on the page, told by one pass over
    // it that also takes checksum, the page's record check; then the page is
    // neither converted to planes nor encoded.
    bool sureToBeRaw(unsigned char const* page, std::uint32_t& checksum) const;
    SwapFileObject* takeFreeObject(int sizeClass);
    void returnAllToPool();
    int readOnce(SwapFileObject const* object, unsigned char* page);

    static unsigned char sm_encodeBuffer[];
    static unsigned char sm_planarBuffer[];

    std::uint32_t m_signature = kSignature;
    int m_fd = -1;
    int m_liveObjects = 0;
    std::uint32_t m_pageSize = kBigPageSize;
    std::uint32_t m_granule = kBigPageSize / 1024;
    std::uint64_t m_fileEnd = 0;
    bool m_open = false;
    bool m_planar = true;
    bool m_compressed = true;
    std::string m_name;
    SwapFileIO* m_io;
    SwapFileObject* m_freeLists[kClassCount] = {};
};
