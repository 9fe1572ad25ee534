#pragma once

#include <cstdint>

#include "FLNodeList.h"

// Memory blocks of the chunk reader.  A block carries a small header, a node
// and its length, in front of the caller's bytes, so that it can be chained
// into a memory list (a file's, or a group context's own) and grown in place;
// a memory list's blocks are freed together.  Failures set the last error 33.

// A memory list: an empty list of blocks.
void FLinitmkey(FLlist* memory);
// Frees every block of a memory list; the list is empty afterwards.
void FLclean(FLlist* memory);

// A zero-filled block of length bytes, chained into memory when that is not
// null; null for a length of 0 or below, and with 33 when there is no memory.
void* FLmalloc(int64_t length, FLlist* memory);
// Unlinks a block from its memory list and frees it; null accepted.
void FLfree(void* block);
// The block resized to length, its bytes kept up to the smaller length (new
// bytes are 0) and its place in its list kept; a null block is made with
// FLmalloc on memory.
// A length of 0 frees the block and gives null; a failure (null, 33) leaves
// the block as it was.
void* FLrealloc(void* block, int64_t length, FLlist* memory);
// The block when it holds length bytes, else a new zero-filled block on
// memory in its place (the old one freed: its bytes are not kept).
void* FLgrow(void* block, int64_t length, FLlist* memory);
// The block when it holds length bytes, else the block resized (FLrealloc:
// its bytes are kept).
void* FLrgrow(void* block, int64_t length, FLlist* memory);
