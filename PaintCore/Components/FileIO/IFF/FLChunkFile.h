#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

// A reader of chunk files of the IFF family: chunks and the FORM, CAT, LIST
// and PROP groups, each in its 2-, 4- and 8-byte aligned spelling, and groups
// of unknown length ended by a "GEND" chunk.  Plain functions over a stdio
// stream with a process-wide last error (FLerror); one thread at a time.
//
// Only regular files are opened: a FIFO, a device or a terminal could block
// the document worker for ever.  Every size in the file is checked against
// what is left of its group and of the file before anything is read or
// allocated, and groups nest at most FL_MAX_DEPTH deep.

// Results and errors.
enum : int {
    FL_END = 1,            // end of the current group or of the file
    FL_ERR_SHORT = 5,      // 1 to 7 bytes left in a group
    FL_ERR_PARTIAL_STREAM = 7,
    FL_ERR_NOTHING = 8,    // a read of the current item got nothing
    FL_ERR_PARTIAL = 9,    // a read of the current item got part of it
    FL_ERR_UNSUPPORTED = 10, // "PATH" or "INCL"
    FL_ERR_KIND = 11,      // not a regular file
    FL_ERR_TOP = 12,       // an item that cannot stand at the top level
    FL_ERR_OVERREAD = 13,  // a read longer than what is left of the item
    FL_ERR_PROP = 14,      // a property group outside a list group
    FL_ERR_SIZE = 16,      // an item larger than what is left of its group
    FL_ERR_GEND = 19,      // "GEND" not at the end of its group
    FL_ERR_BACKWARD = 20,
    FL_ERR_NOPATH = 24,
    FL_ERR_GETCHUNK_TOP = 25,
    FL_ERR_UNKNOWN_LENGTH = 27, // a plain chunk of unknown length
    FL_ERR_LOGICAL_END = 28,
    FL_GROUP = 31,         // the item begun is a group
    FL_ERR_NOT_GROUP = 32,
    FL_ERR_MEMORY = 33,
    FL_ERR_FAMILY = 34,    // a group-family identifier ending in an unknown digit
    FL_ERR_DEPTH = 35,     // groups nested deeper than FL_MAX_DEPTH
    FL_ERR_OS = 40,
    FL_STOP = 47,          // a callback stopped FLparse
};

constexpr int FL_MAX_DEPTH = 64;

// Four characters as a big-endian number.
constexpr uint32_t FLid(const char (&s)[5])
{
    return uint32_t(uint8_t(s[0])) << 24 | uint32_t(uint8_t(s[1])) << 16 | uint32_t(uint8_t(s[2])) << 8 |
           uint32_t(uint8_t(s[3]));
}

// Kinds of items.
enum FLkind : int { FL_PLAIN, FL_FORM, FL_CAT, FL_LIST, FL_PROP, FL_GEND };

// One group level: the file itself at the bottom, one per group entered.
struct FLcontext
{
    // The current item of this level.
    bool m_begun = false;
    bool m_gendPending = false;
    FLkind m_kind = FL_PLAIN;
    uint32_t m_id = 0;
    int32_t m_size = 0;
    uint32_t m_type = 0;
    int m_itemAlign = 2;
    int64_t m_itemStart = 0;   // file position after the item's 8-byte header
    int64_t m_consumed = 0;    // bytes of the item's data read so far

    // The group this level reads.
    FLkind m_groupKind = FL_PLAIN; // FL_PLAIN for the file's own level
    int m_align = 2;
    int64_t m_groupStart = 0;  // after the group's 8-byte header
    int64_t m_end = INT64_MAX; // where the group's data ends (the parent's end when unknown)
    bool m_declared = false;
};

struct FLfile;
using FLformCallback = int (*)(FLfile* file, uint32_t id, uint32_t type);

struct FLfile
{
    std::FILE* m_stream = nullptr;
    int64_t m_position = 0;
    int64_t m_fileSize = 0;
    std::vector<FLcontext> m_contexts; // never empty while open
    FLformCallback m_form = nullptr;
    void* m_user = nullptr;            // for the callback's owner
    std::vector<unsigned char> m_scratch;
};

int FLerror();
void FLseterror(int error);

// Null on failure (24, 40, 11).
FLfile* FLopenRead(const char* path);
// Null accepted; -1 with 40 when closing the stream failed.
int FLclose(FLfile* file);
void FLsetform(FLfile* file, FLformCallback callback);
// Walks the items: 0 at the end of the file, 47 when the callback stopped the
// walk (the file then stands inside that group, after its type), else the error.
int FLparse(FLfile* file);

// Begins the next item of the current group: 0 a chunk, 31 a group (its type
// read), 1 the end, else an error.  Again before FLendget: the same item.
int FLbgnget(FLfile* file, uint32_t* id, int32_t* size, uint32_t* type = nullptr);
// Finishes the current plain item: skips its unread data and padding.
int FLendget(FLfile* file);
// Begins the next item, which must be a group, and enters it.
int FLbgnrgroup(FLfile* file, uint32_t* id, uint32_t* type);
// Leaves the current group.
int FLendrgroup(FLfile* file);
// Reads at most what is left of the current item; the bytes read.
int64_t FLget(FLfile* file, void* buffer, int64_t length);
// Reads from the current position, not bounded by the item; the bytes read.
int64_t FLread(FLfile* file, void* buffer, int64_t length);
// whence 0 absolute, 1 relative; 0 or -1 with the error.
int FLseek(FLfile* file, int64_t offset, int whence);
// Gives back length bytes just read; length, or 0 on failure.
int64_t FLunread(FLfile* file, int64_t length);
// The current group level (0 for the file's own).
int FLdepth(const FLfile* file);
