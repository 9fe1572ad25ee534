#pragma once

// The stream form of twins within a face or a shell: n, then for each
// trimming edge in stream order (face by face, boundary by boundary, each from
// its first trimming edge) the 1-based place of its twin among them, or 0.
// n is 0 when no twin lies among them.

#include <vector>

struct ag_face;
struct ag_tedge;

// The trimming edges of `faces` faces from first along next, in stream order.
std::vector<ag_tedge*> AGI_edges_of(ag_face* first, int faces);
// Pairs the copies `to` as the originals `from` (the same places) are paired,
// where both twins lie among `from` and the copy has no twin yet.
void AGI_pair_like(const std::vector<ag_tedge*>& from, const std::vector<ag_tedge*>& to);

// The trimming edges of `faces` faces from first along next (1 for a face
// alone).  Write: 0, or -1 on a failed write.
int AGI_write_twin_table(ag_face* first, int faces, void* stream);
// Pairs the trimming edges as the table says: 0, or -1 on a short read, an n
// other than 0 and the number of trimming edges, or a table that is not a set
// of mutual pairs of distinct trimming edges (a one-sided entry would leave a
// twin pointing at a deleted edge).  Nothing is paired on failure.
int AGI_read_twin_table(ag_face* first, int faces, void* stream);
