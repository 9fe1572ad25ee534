#pragma once

// Meshes built as a caller builds them: elements from their classes, linked
// into the mesh's rings and into each other's adjacency arrays, which grow by
// the chunk rule of the arrays.

#include "agGeometry.h"

#include <map>
#include <utility>
#include <vector>

// Grows an adjacency array of count entries by one entry, item.
template <typename T>
void agAttach(T*** array, unsigned* count, unsigned chunk, T* item)
{
    const unsigned room = ag_dynamic_array_length(*count, chunk);
    const unsigned more = ag_dynamic_array_length(*count + 1, chunk);
    if (more != room) {
        void** grown = AGI_adjacency_new(*count + 1, chunk);
        for (unsigned i = 0; i < *count; ++i)
            grown[i] = (*array)[i];
        void** old = reinterpret_cast<void**>(*array);
        AGI_adjacency_free(&old, *count, chunk);
        *array = reinterpret_cast<T**>(grown);
    }
    (*array)[(*count)++] = item;
}

inline void agListEdge(ag_meshvertex* vertex, ag_meshedge* edge)
{
    unsigned count = vertex->edgecnt;
    agAttach(&vertex->edge, &count, AG_VERTEX_EDGE_CHUNK, edge);
    vertex->edgecnt = count;
}

inline void agListFace(ag_meshedge* edge, ag_meshface* face)
{
    unsigned count = edge->facecnt;
    agAttach(&edge->face, &count, AG_EDGE_FACE_CHUNK, face);
    edge->facecnt = count;
}

template <typename T>
void agAppendToRing(T** first, T* item)
{
    if (!*first) {
        *first = item;
        return;
    }
    item->next = *first;
    item->prev = (*first)->prev;
    (*first)->prev->next = item;
    (*first)->prev = item;
}

// A mesh under construction: vertices by position, edges between two of them
// (made once per pair, running from the first vertex to the second the first
// time), and faces by their loop of three vertices.
class agMeshBuilder
{
public:
    agMeshBuilder() : m_mesh(static_cast<ag_mesh*>(ag_create(AG_MESH_ID))) {}

    ag_mesh* mesh() { return m_mesh; }
    // Hands the mesh over; the builder keeps pointers only.
    ag_mesh* release()
    {
        ag_mesh* mesh = m_mesh;
        m_mesh = nullptr;
        return mesh;
    }

    ag_meshvertex* vertex(double x, double y, double z)
    {
        auto* v = static_cast<ag_meshvertex*>(ag_create(AG_MESHVERTEX_ID));
        v->coordinates[0] = x;
        v->coordinates[1] = y;
        v->coordinates[2] = z;
        agAppendToRing(&m_mesh->vertex0, v);
        m_vertices.push_back(v);
        return v;
    }

    ag_meshedge* edge(ag_meshvertex* a, ag_meshvertex* b)
    {
        auto* e = static_cast<ag_meshedge*>(ag_create(AG_MESHEDGE_ID));
        e->vertex[0] = a;
        e->vertex[1] = b;
        agListEdge(a, e);
        agListEdge(b, e);
        agAppendToRing(&m_mesh->edge0, e);
        m_edges[std::minmax(a, b)] = e;
        return e;
    }

    // The edge between a and b, made when there is none yet.
    ag_meshedge* edgeBetween(ag_meshvertex* a, ag_meshvertex* b)
    {
        auto found = m_edges.find(std::minmax(a, b));
        return found != m_edges.end() ? found->second : edge(a, b);
    }

    // The face whose loop runs a, b, c.
    ag_meshface* face(ag_meshvertex* a, ag_meshvertex* b, ag_meshvertex* c)
    {
        auto* f = static_cast<ag_meshface*>(ag_create(AG_MESHFACE_ID));
        ag_meshvertex* loop[3] = {a, b, c};
        for (int k = 0; k < 3; ++k) {
            ag_meshedge* e = edgeBetween(loop[k], loop[(k + 1) % 3]);
            f->edge[k] = e;
            const unsigned reverse = e->vertex[0] == loop[k] ? 0 : 1;
            if (k == 0)
                f->reverse0 = reverse;
            else if (k == 1)
                f->reverse1 = reverse;
            else
                f->reverse2 = reverse;
            agListFace(e, f);
        }
        agAppendToRing(&m_mesh->face0, f);
        return f;
    }

    std::size_t edgeCount() const { return m_edges.size(); }
    const std::vector<ag_meshvertex*>& vertices() const { return m_vertices; }

private:
    ag_mesh* m_mesh;
    std::vector<ag_meshvertex*> m_vertices;
    std::map<std::pair<ag_meshvertex*, ag_meshvertex*>, ag_meshedge*> m_edges;
};
