#pragma once

// The binary object stream: each object as its class name with its zero byte,
// then its class's fields, every number big-endian (ints of 4 bytes, IEEE-754
// doubles of 8).  The stream is a handle that only the read and write hooks
// interpret.

#include <cstddef>

struct ag_ob;

// Like the system's buffered stream functions: the number of whole items moved.
using agReadHook = std::size_t (*)(void* buffer, std::size_t size, std::size_t count, void* stream);
using agWriteHook = std::size_t (*)(const void* buffer, std::size_t size, std::size_t count, void* stream);
extern agReadHook ag_fread;
extern agWriteHook ag_fwrite;

// Install a non-null hook; return the previous one either way.
agReadHook ag_init_fread(agReadHook hook);
agWriteHook ag_init_fwrite(agWriteHook hook);

// The set-up's hooks: fread and fwrite on the FILE* the stream is.
std::size_t ag_fread_stdio(void* buffer, std::size_t size, std::size_t count, void* stream);
std::size_t ag_fwrite_stdio(const void* buffer, std::size_t size, std::size_t count, void* stream);

// Items: the number written (one item per hook call, stopping at the first that
// fails) or read (all in one hook call).
int ag_fwrite_ints(const int* values, int count, void* stream);
int ag_fwrite_doubles(const double* values, int count, void* stream);
int ag_fread_ints(int* values, int count, void* stream);
int ag_fread_doubles(double* values, int count, void* stream);

// Reads one count for a reader: 0 with *n set when an int from 0 to `ceiling`
// arrived, else -1.  Readers check every count so before they allocate by it.
int AGI_fread_count(int* n, int ceiling, void* stream);

// Reads count doubles into a new array of ag_al_dbl(count), or null (nothing
// kept) on a short read, a count below 1 or refused memory.  The data is taken
// as it arrives, so a count the stream does not back costs no more memory than
// the data that is there.
double* AGI_fread_double_array(int count, void* stream);
// The same for count raw bytes, into a new block of count bytes from
// ag_al_mem.
unsigned char* AGI_fread_byte_array(int count, void* stream);

// Writes the object: its class name (refused from 99 characters on), then its
// class's fields.  0, or -1 for a null argument, a class without a record, a
// short write or a failing class.
int ag_write(ag_ob* ob, void* stream);

// Reads one object, or null: when the class name has no zero byte within 99
// bytes or names no class, when objects nest deeper than AG_MAX_NESTING, or
// when the class's read fails (the part already read is deleted).
ag_ob* ag_read(void* stream);
