#pragma once

// The adjacency arrays of mesh elements: a vertex's incident edges (in chunks of
// 8) and an edge's faces (in chunks of 2).  An array of n entries has room for
// ag_dynamic_array_length(n, chunk) of them, the slots past the count null; a
// count of 0 has no array.  Everything that allocates, frees or shrinks one
// uses this room, so that each array goes back with the size it was taken with.

constexpr unsigned AG_VERTEX_EDGE_CHUNK = 8;
constexpr unsigned AG_EDGE_FACE_CHUNK = 2;

// n rounded up to a multiple of chunk; 0 for 0.
unsigned ag_dynamic_array_length(unsigned n, unsigned chunk);

// An array with room for count entries, all null; null for a count of 0 or when
// memory is refused.
void** AGI_adjacency_new(unsigned count, unsigned chunk);
// Frees an array of count entries and nulls *array.
void AGI_adjacency_free(void*** array, unsigned count, unsigned chunk);

// Removes every occurrence of item from the array of *count entries, the others
// keeping their order: the array goes when it empties, moves into an array of
// the smaller room when the count falls onto a chunk boundary, and otherwise
// closes up in place.  When the smaller array cannot be had it closes up in
// place all the same, so that nothing stays listed.
void AGI_adjacency_remove(void*** array, unsigned* count, unsigned chunk, const void* item);
