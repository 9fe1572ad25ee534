/*
 * Hands out mesh records from pools and links them into the mesh's rings. Each pool is a ring of
 * blocks, of which only the last can still have free records; a record keeps its address until the
 * whole mesh is returned, so the records may point at each other directly. Fetching does not enter
 * a record in the mesh: it has to be added afterwards, and the numbers are right only once the
 * parts have been numbered after the last addition.
 */
#include "agTssMesh.h"

#include "agAllocate.h"
#include "agBox.h"
#include "agLinks.h"
#include "agMemory.h"

#include <new>

namespace {

// A record of kind T from the ring of blocks at *blocks, whose new blocks hold
// `size` records: the last block's next free record, or the first of a new
// block when that one is used up.
template <typename T>
T* fetch(ag_tss_block** blocks, int size)
{
    const int n = size < 1 ? 1 : size;
    // The ring's first block has the last one as its prev. Earlier blocks were used up before
    // another was made, so they need no search: with size 20 the 21st fetch opens the second
    // block.
    ag_tss_block* block = *blocks ? (*blocks)->prev : nullptr;
    if (!block || block->free == 0) {
        ag_tss_block* fresh = AGI_alloc_record<ag_tss_block>();
        if (!fresh)
            return nullptr;
        void* records = ag_al_mem(std::size_t(n) * sizeof(T));
        // The new block is not in the ring yet, so dropping it leaves the pool as it was.
        if (!records) {
            AGI_free_record(&fresh);
            return nullptr;
        }
        fresh->records = records;
        fresh->capacity = fresh->free = n;
        fresh->next_free = records;
        AGI_ring_insert(fresh, *blocks, *blocks ? (*blocks)->prev : nullptr);
        if (!*blocks)
            *blocks = fresh;
        block = fresh;
    }
    T* record = static_cast<T*>(block->next_free);
    // After the last record next_free is not advanced; the count of 0 keeps it from being used
    // again.
    if (--block->free > 0)
        block->next_free = record + 1;
    return new (record) T();
}

// T must be the kind the blocks were fetched for, because the freed size is capacity * sizeof(T).
// The head moves on before its block is unlinked, and becomes null at a block that is its own
// next.
template <typename T>
void releaseBlocks(ag_tss_block** blocks)
{
    while (ag_tss_block* block = *blocks) {
        *blocks = block->next != block ? block->next : nullptr;
        AGI_unlink(block);
        ag_dal_mem(&block->records, std::size_t(block->capacity) * sizeof(T));
        AGI_free_record(&block);
    }
}

template <typename T>
void append(T** first, int* count, T* item)
{
    ++*count;
    if (!*first) {
        item->next = item->prev = item;
        *first = item;
        return;
    }
    // In a ring, the place just before the first item is the end.
    AGI_ring_insert(item, *first, (*first)->prev);
}

template <typename T>
void number(T* first, int count)
{
    T* item = first;
    for (int i = 0; i < count && item; ++i, item = item->next)
        item->number = i;
}

} // namespace

ag_tss_mesh* ag_tss_fetch_mesh(int poly_block, int edge_block, int vert_block)
{
    ag_tss_mesh* mesh = AGI_alloc_record<ag_tss_mesh>();
    if (!mesh)
        return nullptr;
    mesh->id = AG_TSS_MESH_ID;
    mesh->pool = AGI_alloc_record<ag_tss_pool>();
    // Without a pool no record could be fetched, so the mesh is given up as well.
    if (!mesh->pool) {
        AGI_free_record(&mesh);
        return nullptr;
    }
    mesh->pool->poly_block = poly_block;
    mesh->pool->edge_block = edge_block;
    mesh->pool->vert_block = vert_block;
    return mesh;
}

ag_tss_poly* ag_tss_fetch_poly(ag_tss_mesh* mesh)
{
    ag_tss_poly* poly = fetch<ag_tss_poly>(&mesh->pool->poly_blocks, mesh->pool->poly_block);
    if (poly)
        poly->next = poly->prev = poly;
    return poly;
}

ag_tss_edge* ag_tss_fetch_edge(ag_tss_mesh* mesh)
{
    ag_tss_edge* edge = fetch<ag_tss_edge>(&mesh->pool->edge_blocks, mesh->pool->edge_block);
    // An edge sits in two rings: next and prev run through the mesh, pnext and pprev around its
    // polygon.
    if (edge)
        edge->next = edge->prev = edge->pnext = edge->pprev = edge;
    return edge;
}

ag_tss_vert* ag_tss_fetch_vert(ag_tss_mesh* mesh)
{
    ag_tss_vert* vert = fetch<ag_tss_vert>(&mesh->pool->vert_blocks, mesh->pool->vert_block);
    if (vert) {
        vert->next = vert->prev = vert;
        vert->further[3] = -10000000.0;
    }
    return vert;
}

void ag_tss_mesh_add_poly(ag_tss_mesh* mesh, ag_tss_poly* poly)
{
    append(&mesh->poly0, &mesh->npoly, poly);
}

void ag_tss_mesh_add_edge(ag_tss_mesh* mesh, ag_tss_edge* edge)
{
    append(&mesh->edge0, &mesh->nedge, edge);
}

void ag_tss_mesh_add_vert(ag_tss_mesh* mesh, ag_tss_vert* vert)
{
    append(&mesh->vert0, &mesh->nvert, vert);
}

int ag_tss_mesh_number_parts(ag_tss_mesh* mesh)
{
    number(mesh->poly0, mesh->npoly);
    number(mesh->edge0, mesh->nedge);
    number(mesh->vert0, mesh->nvert);
    return mesh->nvert;
}

void ag_tss_return_mesh(ag_tss_mesh** mesh)
{
    if (!mesh || !*mesh)
        return;
    ag_tss_mesh* m = *mesh;
    ag_db_mmbox(&m->box, 3);
    // Polygons, edges and vertices are not freed singly; they go with their blocks.
    if (m->pool) {
        releaseBlocks<ag_tss_poly>(&m->pool->poly_blocks);
        releaseBlocks<ag_tss_edge>(&m->pool->edge_blocks);
        releaseBlocks<ag_tss_vert>(&m->pool->vert_blocks);
        AGI_free_record(&m->pool);
    }
    AGI_free_record(mesh);
}
