/*
 * Saves and restores the twin links between trimming edges as a table of places in a fixed walking
 * order. Writer and reader both number the edges through AGI_edges_of, so the faces, boundaries
 * and edges must stand in the same order on reading as on writing.
 */
#include "agTwinTable.h"

#include "agMemory.h"
#include "agStream.h"
#include "agTopologyMethods.h"
#include "agTopologyRecords.h"

#include <unordered_map>
#include <vector>

namespace {

} // namespace

std::vector<ag_tedge*> AGI_edges_of(ag_face* first, int faces)
{
    std::vector<ag_tedge*> edges;
    ag_face* face = first;
    // Ends at the count, at a null link or back at the first face, so a count too large does not
    // list edges twice.
    for (int f = 0; f < faces && face; ++f, face = face->next) {
        AGI_visit_ring(face->ob, [&](ag_boundary* b) {
            AGI_visit_ring(b->te0, [&](ag_tedge* te) { edges.push_back(te); });
        });
        if (face->next == first)
            break;
    }
    return edges;
}

void AGI_pair_like(const std::vector<ag_tedge*>& from, const std::vector<ag_tedge*>& to)
{
    std::unordered_map<const ag_tedge*, std::size_t> place;
    for (std::size_t i = 0; i < from.size(); ++i)
        place[from[i]] = i;
    for (std::size_t i = 0; i < from.size() && i < to.size(); ++i) {
        auto found = place.find(from[i]->twin);
        // Twins outside the list, or without a counterpart in to, are skipped. Testing to[i]->twin
        // also passes over the second half of a pair: with 0 and 3 paired, step 0 links both and
        // step 3 finds the link set.
        if (!from[i]->twin || found == place.end() || found->second == i || found->second >= to.size() || to[i]->twin)
            continue;
        to[i]->twin = to[found->second];
        to[found->second]->twin = to[i];
    }
}

namespace {

// The table's entries: on the stack up to 128, else from the memory hook.
class Entries
{
public:
    // m_data is null when the hook gives no memory, which the reader tests.
    explicit Entries(int n)
        : m_n(n), m_data(n <= kLocal ? m_local : static_cast<int*>(ag_al_mem(sizeof(int) * std::size_t(n))))
    {
    }
    ~Entries()
    {
        if (m_data != m_local) {
            void* p = m_data;
            ag_dal_mem(&p, sizeof(int) * std::size_t(m_n));
        }
    }
    // A copy would point into the other object's local array or release its memory twice.
    Entries(const Entries&) = delete;
    Entries& operator=(const Entries&) = delete;
    int* data() { return m_data; }

private:
    static constexpr int kLocal = 128;
    int m_n;
    int m_local[kLocal];
    int* m_data;
};

} // namespace

int AGI_write_twin_table(ag_face* first, int faces, void* stream)
{
    const std::vector<ag_tedge*> edges = AGI_edges_of(first, faces);
    std::unordered_map<const ag_tedge*, int> place;
    // Places count from 1 so that 0 can mean no twin. For three edges with the first and last
    // paired the table is 3, 0, 1.
    for (std::size_t i = 0; i < edges.size(); ++i)
        place[edges[i]] = int(i) + 1;
    std::vector<int> table(edges.size(), 0);
    bool any = false;
    for (std::size_t i = 0; i < edges.size(); ++i) {
        auto found = place.find(edges[i]->twin);
        if (edges[i]->twin && found != place.end()) {
            table[i] = found->second;
            any = true;
        }
    }
    // Without pairs a single 0 is written and no table follows.
    const int n = any ? int(edges.size()) : 0;
    if (ag_fwrite_ints(&n, 1, stream) != 1)
        return -1;
    return n == 0 || ag_fwrite_ints(table.data(), n, stream) == n ? 0 : -1;
}

int AGI_read_twin_table(ag_face* first, int faces, void* stream)
{
    int n = 0;
    if (ag_fread_ints(&n, 1, stream) != 1 || n < 0)
        return -1;
    if (n == 0)
        return 0;
    const std::vector<ag_tedge*> edges = AGI_edges_of(first, faces);
    if (std::size_t(n) != edges.size())
        return -1;
    Entries entries(n);
    int* k = entries.data();
    if (!k || ag_fread_ints(k, n, stream) != n)
        return -1;
    for (int i = 0; i < n; ++i) {
        if (k[i] < 0 || k[i] > n || k[i] == i + 1)
            return -1;
        // Links must be mutual: 3, 0, 1 passes, 3, 0, 0 does not. The range test above keeps this
        // index valid.
        if (k[i] != 0 && k[k[i] - 1] != i + 1)
            return -1;
    }
    // Links are set only after the whole table has passed, so a rejected one changes no edge.
    for (int i = 0; i < n; ++i)
        if (k[i] != 0)
            edges[i]->twin = edges[k[i] - 1];
    return 0;
}
