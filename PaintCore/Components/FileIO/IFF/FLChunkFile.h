#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "FLError.h"
#include "FLMemory.h"
#include "FLNodeList.h"

// A reader of chunk files of the IFF family: chunks and the FORM, CAT, LIST
// and PROP groups, each in its 2-, 4- and 8-aligned spelling, and groups of
// unknown length ended by a "GEND" chunk.  Plain functions over a stdio
// stream with a process-wide last error (FLerror), a process-wide list of
// open files and a pool of group contexts; one thread at a time.
//
// Only regular files are opened: a FIFO, a device or a terminal could block
// the document worker for ever, so the reader has no branches for streams.
// Every size in the file is checked against what is left of its group and of
// the file before anything is read or allocated, and groups nest at most
// FL_MAX_DEPTH deep.

constexpr int FL_MAX_DEPTH = 64;

// Four characters as a big-endian number.
constexpr uint32_t FLid(const char (&s)[5])
{
    return uint32_t(uint8_t(s[0])) << 24 | uint32_t(uint8_t(s[1])) << 16 | uint32_t(uint8_t(s[2])) << 8 |
           uint32_t(uint8_t(s[3]));
}

// Kinds of items.
enum FLkind : int { FL_PLAIN, FL_FORM, FL_CAT, FL_LIST, FL_PROP, FL_GEND, FL_INCLUDE };

// One group level: the file itself at the bottom, one per group entered.
// Contexts of groups come from a process-wide pool.
struct FLcontext
{
    FLcontext* m_parent = nullptr; // null for the file's own level
    // Blocks of this level: its parent's list unless the level was given one
    // of its own, which is freed when the level is left.
    FLlist* m_memory = nullptr;

    // The current item of this level.
    bool m_begun = false;
    bool m_gendPending = false;
    FLkind m_kind = FL_PLAIN;
    uint32_t m_id = 0;
    int32_t m_size = 0;
    bool m_itemDeclared = true; // false for a group of size 0 or of an unknown length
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

// The record of one open file; a caller may ask for a larger record and use
// the zero-filled bytes after this one.  It points into itself: never copied.
struct FLfile
{
    FLfile() = default;
    FLfile(const FLfile&) = delete;
    FLfile& operator=(const FLfile&) = delete;

    FLnode m_node;                 // on the list of open files, named by the path
    std::FILE* m_stream = nullptr;
    int64_t m_position = 0;
    int64_t m_fileSize = 0;
    FLcontext m_own;               // the file's own level
    FLcontext* m_context = nullptr; // the current level
    FLformCallback m_form = nullptr;
    void* m_user = nullptr;        // for the callback's owner
    // An FLmalloc block grown by the scratch reads: the data of the last
    // chunk read whole.
    unsigned char* m_scratch = nullptr;
    FLlist m_memory;               // every FLmalloc block of this file; freed by FLclose
};

// Null on failure (24, 40, 11); the record is recordSize bytes (at least an
// FLfile), zero-filled.
FLfile* FLopenRead(const char* path, size_t recordSize = sizeof(FLfile));
// Leaves every group, closes the stream, frees the file's memory and the
// record.  Null accepted; -1 with 40 when closing the stream failed, else
// the last error stays.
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
// Classifies the current item by the identifier table: its kind, alignment
// and whether its length is declared, and for "FRAM", "GRUP" and "SHAP" its
// size from the data.  0, or 34 for an unknown group-family digit, 12 for an
// item that cannot stand at the top level.
int FLsetid(FLfile* file, uint32_t id, int32_t size);
// Enters the group just begun: a context from the pool (or a new one) that
// reads the group's items.  0, or 35 beyond FL_MAX_DEPTH, 33 without memory.
int FLnewcontext(FLfile* file);
// Leaves the current context for its parent without moving in the file, and
// gives it back to the pool; its own memory list, if it has one, is freed.
// Nothing at the file's own level.
void FLfreecontext(FLfile* file);
// The current group level (0 for the file's own).
int FLdepth(const FLfile* file);

// Reads at most what is left of the current item; the bytes read.
int64_t FLget(FLfile* file, void* buffer, int64_t length);
// Reads from the current position, not bounded by the item; the bytes read.
int64_t FLread(FLfile* file, void* buffer, int64_t length);
// whence 0 absolute, 1 relative; 0 or -1 with the error.  A move out of the
// file, or out of the item begun, fails: 20 before its start, 13 past its end.
int FLseek(FLfile* file, int64_t offset, int whence);
// Gives back length bytes just read; length, or 0 on failure (a negative
// length 16, a move out of the file or the item as FLseek).
int64_t FLunread(FLfile* file, int64_t length);

// The scratch reads: each returns the file's scratch buffer holding what it
// read, valid until the next scratch read, or null.  A length of 0 reads
// nothing and still gives the buffer.
//
// The next item read whole, its identifier and size given out; a chunk is
// then finished.  Null with 25 at the top level; at the end of the group
// (last error 1) or at a group (31, which stands begun), and on errors.
unsigned char* FLgetchunk(FLfile* file, uint32_t* id, int32_t* size);
// length bytes of the current item (16 for a negative length); null when the
// item holds fewer, with FLget's error (13 and the rest read).
unsigned char* FLsget(FLfile* file, int64_t length);
// length bytes from the current position, not bounded by the item (16 for a
// negative length); null with 8 when the file gives nothing, 9 when it gives
// part of them.
unsigned char* FLbgnread(FLfile* file, int64_t length);

// A pause between retries of an input that has nothing yet: a regular file
// never waits.  Returns 0.
int FLwait(int n);
