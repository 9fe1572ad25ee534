/*
 * Prints a surface as text and moves it to and from a stream. The stream holds twelve integers,
 * the knot runs of u and then v, the control points row by row and last the box; ag_write_srf and
 * ag_read_srf must agree on this order. Knots travel as runs of (count, value), and the reader
 * gives all nodes of a run one shared double, which the address comparisons in the printer and
 * writer depend on. The reader builds the whole net aside and fills in the surface only after the
 * last read has succeeded.
 */
#include "agSurfaceStream.h"

#include "agBox.h"
#include "agLimits.h"
#include "agMemory.h"
#include "agPrint.h"
#include "agScratch.h"
#include "agStream.h"
#include "agSurface.h"
#include "agNetWalk.h"
#include "agTolerance.h"

#include <cmath>
#include <cstring>

namespace {

// Each text closes the parenthesis that ag_print_srf has opened and ends the line; the form and
// pole texts do the same.
const char* ratText(int rat)
{
    switch (rat) {
    case 0: return "not rational)\n";
    case 1: return "non-homogeneous rational)\n";
    case -1: return "homogeneous rational)\n";
    default: return "Illegal value)\n";
    }
}

const char* formText(int form)
{
    switch (form) {
    case 0: return "open)\n";
    case 1: return "closed)\n";
    case 2: return "closed with periodic control data)\n";
    default: return "Illegal value)\n";
    }
}

const char* poleText(int pole, bool u)
{
    switch (pole) {
    case 0: return u ? "umin and umax edges nonsingular)\n" : "vmin and vmax edges nonsingular)\n";
    case 1: return u ? "umin edge singular)\n" : "vmin edge singular)\n";
    case 2: return u ? "umax edge singular)\n" : "vmax edge singular)\n";
    case 3: return u ? "umin and umax edges singular)\n" : "vmin and vmax edges singular)\n";
    default: return "Illegal value)\n";
    }
}

// The knot runs along the first line of direction d, five to a line; false when
// the line is short of knots.
bool printRuns(ag_snode* corner, int d, long long count)
{
    int entries = 0;
    long long covered = 0;
    for (ag_snode* n = corner; n && covered < count && AGI_snode_knot(n, d);) {
        int run = 0;
        ag_snode* last = n;
        // Lines belong to one run when they share the knot's address. The run is cut at count, so
        // nodes beyond the expected lines are not printed.
        for (ag_snode* m = n; m && AGI_snode_knot(m, d) == AGI_snode_knot(n, d) && covered + run < count;
             m = AGI_snode_next(m, d)) {
            ++run;
            last = m;
        }
        if (entries > 0)
            ag_prstr(entries % 5 == 0 ? "" : "   ");
        AGI_printf("(%d) %g", run, *AGI_snode_knot(n, d));
        if (++entries % 5 == 0)
            ag_prstr("\n");
        covered += run;
        n = AGI_snode_next(last, d);
    }
    // A full line of five has already been ended inside the loop; only a partial last line needs
    // its break here.
    if (entries % 5 != 0)
        ag_prstr("\n");
    return covered == count;
}

// A growing array from the memory hooks, claimed as its items arrive.
template <typename T>
class Growing
{
public:
    // Frees the array alone, not what its items point to: knots and nodes need freeRuns or
    // Built::release on failure, and stay with the surface on success.
    ~Growing()
    {
        void* block = m_items;
        if (block)
            ag_dal_mem(&block, sizeof(T) * std::size_t(m_capacity));
    }
    bool push(const T& item)
    {
        if (m_size == m_capacity) {
            // Capacity starts at 16 and doubles, so the 17th item moves 16 items into a block of
            // 32. Storage thus grows with the data that really arrives, not with a count announced
            // in the stream.
            const long long grown = m_capacity ? 2LL * m_capacity : 16;
            void* block = ag_al_mem(sizeof(T) * std::size_t(grown));
            // The old block is still in place here, so a refused allocation leaves the array as it
            // was and its items can still be freed.
            if (!block)
                return false;
            // Items are moved as raw bytes, so T must be trivially copyable.
            if (m_items)
                std::memcpy(block, m_items, sizeof(T) * std::size_t(m_size));
            void* old = m_items;
            if (old)
                ag_dal_mem(&old, sizeof(T) * std::size_t(m_capacity));
            m_items = static_cast<T*>(block);
            m_capacity = grown;
        }
        m_items[m_size++] = item;
        return true;
    }
    long long size() const { return m_size; }
    T& operator[](long long k) { return m_items[k]; }

private:
    T* m_items = nullptr;
    long long m_size = 0;
    long long m_capacity = 0;
};

struct Run
{
    int count;
    double* knot;  // the run's double; owned by the surface once it is built
};

// The runs of one direction covering `lines` lines, each a new knot double.
bool readRuns(void* stream, int degree, long long lines, Growing<Run>& runs)
{
    double previous = 0.0;
    for (long long total = 0; total < lines;) {
        int count = 0;
        double value = 0.0;
        // The counts must add up to exactly the number of lines, so a run that would pass the end
        // is refused. Each value must exceed the previous one by more than AG_tol_knot; repeated
        // knots are expressed by the count, not by a second run.
        if (AGI_fread_count(&count, degree, stream) != 0 || count < 1 || total + count > lines ||
            ag_fread_doubles(&value, 1, stream) != 1 || !std::isfinite(value) ||
            (runs.size() > 0 && !(value - previous > AG_tol_knot)))
            return false;
        double* knot = ag_al_dbl(1);
        if (!knot)
            return false;
        *knot = value;
        if (!runs.push(Run{count, knot})) {
            // The knot did not get into the list, so freeRuns would miss it.
            ag_dal_dbl(&knot, 1);
            return false;
        }
        previous = value;
        total += count;
    }
    return true;
}

// The knot double of each line, from the runs.
class LineKnots
{
public:
    explicit LineKnots(Growing<Run>& runs) : m_runs(runs) {}
    // The double of line k (counted from 0); lines are asked for in any order.
    double* at(long long k)
    {
        if (k < m_start) {
            m_run = 0;
            m_start = 0;
        }
        while (k >= m_start + m_runs[m_run].count) {
            m_start += m_runs[m_run].count;
            ++m_run;
        }
        return m_runs[m_run].knot;
    }

private:
    Growing<Run>& m_runs;
    long long m_run = 0;
    long long m_start = 0;
};

// Frees one double per run, not per node, because many nodes share it.
void freeRuns(Growing<Run>& runs)
{
    for (long long k = 0; k < runs.size(); ++k)
        ag_dal_dbl(&runs[k].knot, 1);
}

// Every node the reader made, so that a failure gives all of them back.
struct Built
{
    Growing<ag_snode*> nodes;
    int pointSize;

    // Makes a node and links it both ways to its left and lower neighbours. Links to the right or
    // upwards are left to the caller. On failure the neighbours are unchanged and Pw still belongs
    // to the caller.
    ag_snode* make(ag_snode* left, ag_snode* below, double* Pw, double* u, double* v)
    {
        void* memory = ag_al_mem(sizeof(ag_snode));
        if (!memory)
            return nullptr;
        ag_snode* n = static_cast<ag_snode*>(memory);
        *n = ag_snode{nullptr, left, nullptr, below, Pw, u, v};
        // Registered before it is linked, so no neighbour can point to a node that is freed here.
        if (!nodes.push(n)) {
            ag_dal_mem(&memory, sizeof(ag_snode));
            return nullptr;
        }
        if (left)
            left->unext = n;
        if (below)
            below->vnext = n;
        return n;
    }
    // Returns points and nodes but not the knots, which are shared and go through freeRuns.
    void release()
    {
        for (long long k = 0; k < nodes.size(); ++k) {
            ag_dal_dbl(&nodes[k]->Pw, pointSize);
            void* memory = nodes[k];
            ag_dal_mem(&memory, sizeof(ag_snode));
        }
    }
};

} // namespace

// Level 0 prints nothing, 1 the codes, 2 also the box and the knots, and any other level the
// control points as well. The answer is -1 when the net cannot be walked or the row list gets no
// memory.
int ag_print_srf(ag_surface* srf, int level)
{
    if (level == 0)
        return 0;
    AGI_printf("dimension: %d\n", srf->dim);
    AGI_printf("u degree %d  u spans %d\n", srf->mu, srf->nu);
    AGI_printf("v degree %d  v spans %d\n", srf->mv, srf->nv);
    AGI_printf("->ratu  %d  (", srf->ratu);
    ag_prstr(ratText(srf->ratu));
    AGI_printf("->ratv  %d  (", srf->ratv);
    ag_prstr(ratText(srf->ratv));
    AGI_printf("surface type: %d (%s)\n", srf->stype, AGI_srf_type_name(srf->stype));
    AGI_printf("->formu %d  (", srf->formu);
    ag_prstr(formText(srf->formu));
    AGI_printf("->formv %d  (", srf->formv);
    ag_prstr(formText(srf->formv));
    AGI_printf("->poleu %d  (", srf->poleu);
    ag_prstr(poleText(srf->poleu, true));
    AGI_printf("->polev %d  (", srf->polev);
    ag_prstr(poleText(srf->polev, false));
    if (level == 1)
        return 0;

    ag_box_print(srf->box, srf->dim);
    // The net has mu - 1 knot-only columns left of node0 and mv - 1 such rows below it; the knot
    // lists start in that outer corner. For a cubic direction this is two steps back.
    ag_snode* left = srf->node0 && srf->mu >= 1 ? AGI_snode_step(srf->node0, 0, 1 - srf->mu) : nullptr;
    ag_snode* corner = left && srf->mv >= 1 ? AGI_snode_step(left, 1, 1 - srf->mv) : nullptr;
    if (!corner) {
        ag_prstr("This surface data structure contains errors.\n");
        return -1;
    }
    ag_prstr("u knot vector (multiplicity) value\n");
    if (!printRuns(corner, 0, AGI_srf_lines(srf, 0)))
        ag_prstr("Not enough u knots\n");
    ag_prstr("v knot vector (multiplicity) value\n");
    if (!printRuns(corner, 1, AGI_srf_lines(srf, 1)))
        ag_prstr("Not enough v knots\n");
    if (level == 2)
        return 0;

    ag_prstr("\nControl points\n\n");
    const long long rows = AGI_srf_control_lines(srf, 1), columns = AGI_srf_control_lines(srf, 0);
    // Rows are linked upwards from the lowest v but printed with the highest on top, so their
    // starts are collected first.
    agScratch<ag_snode*, 256> rowStarts(static_cast<std::size_t>(rows));
    if (!rowStarts.ok())
        return -1;
    ag_snode* row = srf->node0;
    for (long long j = 0; j < rows; ++j, row = row->vnext) {
        if (!row) {
            ag_prstr("This surface data structure contains errors.\n");
            return -1;
        }
        rowStarts.data()[j] = row;
    }
    const int size = AGI_srf_point_size(srf);
    for (long long j = rows - 1; j >= 0; --j) {
        long long i = 0;
        for (ag_snode* n = rowStarts.data()[j]; n && i < columns; n = n->unext, ++i)
            AGI_printf("(%3d,%3d )  ", int(i), int(j));
        ag_prstr("\n");
        // One text line per coordinate, so that each point reads as a column beneath its index
        // pair.
        for (int c = 0; c < size; ++c) {
            i = 0;
            for (ag_snode* n = rowStarts.data()[j]; n && i < columns; n = n->unext, ++i)
                AGI_printf("%10g  ", n->Pw ? n->Pw[c] : 0.0);
            ag_prstr("\n");
        }
        ag_prstr("\n");
    }
    return 0;
}

int ag_read_srf(void* stream, ag_surface* srf)
{
    int h[12];
    if (ag_fread_ints(h, 12, stream) != 12)
        return -1;
    const int dim = h[0], formu = h[1], formv = h[2], stype = h[3], mu = h[4], mv = h[5], nu = h[6], nv = h[7];
    const int ratu = h[8], ratv = h[9], poleu = h[10], polev = h[11];
    if (dim < 1 || dim > AG_MAX_DIM || formu < 0 || formu > 2 || formv < 0 || formv > 2 || stype < 0 ||
        stype > 255 || mu < 1 || mu > AG_MAX_DEGREE || mv < 1 || mv > AG_MAX_DEGREE || nu < 1 ||
        nu > AG_MAX_COUNT || nv < 1 || nv > AG_MAX_COUNT || ratu < -1 || ratu > 1 || ratv < -1 || ratv > 1 ||
        poleu < 0 || poleu > 3 || polev < 0 || polev > 3)
        return -1;
    // A surface rational in either direction stores one weight after the dim coordinates of each
    // point.
    const int size = dim + (ratu != 0 || ratv != 0 ? 1 : 0);
    // With degree 3 and 4 spans there are 4 + 6 - 1 = 9 knot lines, of which 4 + 3 = 7 carry
    // control points. The arithmetic is done in long long so that the product in the next test
    // does not overflow an int.
    const long long columns = nu + 2LL * mu - 1, rows = nv + 2LL * mv - 1;
    // The size limit also protects the fixed array that each point is read into.
    if (size > AG_MAX_DIM || columns * rows > AG_MAX_COUNT)
        return -1;

    Growing<Run> uRuns, vRuns;
    if (!readRuns(stream, mu, columns, uRuns) || !readRuns(stream, mv, rows, vRuns)) {
        freeRuns(uRuns);
        freeRuns(vRuns);
        return -1;
    }
    LineKnots uKnot(uRuns), vKnot(vRuns);
    Built built{{}, size};
    // Used by every failure once nodes may exist: nodes and points go first, then the knots of
    // both directions.
    auto fail = [&]() {
        built.release();
        freeRuns(uRuns);
        freeRuns(vRuns);
        return -1;
    };

    // The control rows as their points arrive, each on the row below.
    const long long controlRows = nv + mv, controlColumns = nu + mu;
    ag_snode* origin = nullptr;
    ag_snode* rowBelow = nullptr;
    for (long long j = 0; j < controlRows; ++j) {
        ag_snode* left = nullptr;
        ag_snode* below = rowBelow;
        ag_snode* rowStart = nullptr;
        for (long long i = 0; i < controlColumns; ++i) {
            // Read and checked before anything is allocated for the point, so a short or
            // non-finite record leaves nothing extra to free.
            double values[AG_MAX_DIM];
            if (ag_fread_doubles(values, size, stream) != size)
                return fail();
            for (int c = 0; c < size; ++c)
                if (!std::isfinite(values[c]))
                    return fail();
            double* Pw = ag_al_dbl(size);
            // Control column 0 sits on knot line mu - 1, after the knot-only lines, and the rows
            // are shifted by mv - 1 in the same way.
            ag_snode* n = Pw ? built.make(left, below, Pw, uKnot.at(mu - 1 + i), vKnot.at(mv - 1 + j)) : nullptr;
            if (!n) {
                // Without a node the point is not registered in built, so it has to be freed here.
                ag_dal_dbl(&Pw, size);
                return fail();
            }
            std::memcpy(Pw, values, sizeof(double) * std::size_t(size));
            if (!rowStart)
                rowStart = n;
            left = n;
            // Keeps pace with the row below, so that each new node gets the node directly under it
            // as its lower neighbour.
            below = below ? below->unext : nullptr;
        }
        if (!origin)
            origin = rowStart;
        rowBelow = rowStart;
    }

    // The knot-only columns left of every control row, then the knot-only rows
    // below them across the whole width.
    ag_snode* rowStart = origin;
    ag_snode* firstBelow = nullptr;  // the leftmost node of the row below
    for (long long j = 0; j < controlRows; ++j, rowStart = rowStart->vnext) {
        ag_snode* right = rowStart;
        // The leftmost node is column 1 - mu, so mu - 2 steps lead to column -1, directly under
        // the first node made below. For degree 3 that is one step, from column -2 to -1.
        ag_snode* below = firstBelow ? AGI_snode_step(firstBelow, 0, mu - 2) : nullptr;
        for (long long i = -1; i >= 1 - mu; --i) {
            ag_snode* n = built.make(nullptr, nullptr, nullptr, uKnot.at(mu - 1 + i), vKnot.at(mv - 1 + j));
            if (!n)
                return fail();
            // These columns grow from right to left, the opposite of what make links, so both
            // directions are joined by hand.
            n->unext = right;
            right->uprev = n;
            if (below) {
                n->vprev = below;
                below->vnext = n;
                below = below->uprev;
            }
            right = n;
        }
        firstBelow = right;
    }
    // The leftmost node of the lowest control row, from where the knot-only rows are hung
    // downwards one at a time.
    ag_snode* rowAbove = AGI_snode_step(origin, 0, 1 - mu);
    for (long long j = -1; j >= 1 - mv; --j) {
        ag_snode* left = nullptr;
        ag_snode* first = nullptr;
        ag_snode* above = rowAbove;
        for (long long c = 0; c < columns; ++c, above = above->unext) {
            // This walk starts in the outermost column, so c is the knot line itself, without the
            // shift used for control columns.
            ag_snode* n = built.make(left, nullptr, nullptr, uKnot.at(c), vKnot.at(mv - 1 + j));
            if (!n)
                return fail();
            n->vnext = above;
            above->vprev = n;
            if (!first)
                first = n;
            left = n;
        }
        rowAbove = first;
    }

    ag_mmbox* box = nullptr;
    // The last step that can fail, so nodes and knots can still be given back here and srf has not
    // been touched.
    if (AGI_box_read(stream, dim, &box) != 0)
        return fail();
    // A box that does not pass the check is not a reason to reject the surface; it is marked
    // invalid by a minimum above its maximum.
    if (box && ag_box_check(box, dim) != 0) {
        box->min[0] = 1.0;
        box->max[0] = -1.0;
    }
    // The fields are overwritten without freeing what they held, so srf must come in without a net
    // or box of its own. From here on the surface owns nodes, points and knots.
    srf->dim = dim;
    srf->stype = stype;
    srf->mu = mu;
    srf->mv = mv;
    srf->nu = nu;
    srf->nv = nv;
    srf->ratu = ratu;
    srf->ratv = ratv;
    srf->formu = formu;
    srf->formv = formv;
    srf->poleu = poleu;
    srf->polev = polev;
    srf->node0 = srf->node = origin;
    // The node that ends the last span: nu and nv steps from the origin, where the parameter
    // domain stops.
    srf->noden = AGI_snode_step(AGI_snode_step(origin, 0, nu), 1, nv);
    srf->box = box;
    return 0;
}

// Checks the codes before writing anything, but net errors show up only during the walk. After a
// -1 the stream may therefore hold the beginning of a record.
int ag_write_srf(ag_surface* srf, void* stream)
{
    const int mu = srf->mu, mv = srf->mv;
    if (srf->dim < 1 || mu < 1 || mv < 1 || srf->nu < 1 || srf->nv < 1 || srf->ratu < -1 || srf->ratu > 1 ||
        srf->ratv < -1 || srf->ratv > 1 || srf->formu < 0 || srf->formu > 2 || srf->formv < 0 || srf->formv > 2 ||
        srf->poleu < 0 || srf->poleu > 3 || srf->polev < 0 || srf->polev > 3 || srf->stype < 0 ||
        srf->stype > 255 || !srf->node0 || !srf->noden)
        return -1;
    ag_snode* left = AGI_snode_step(srf->node0, 0, 1 - mu);
    ag_snode* corner = left ? AGI_snode_step(left, 1, 1 - mv) : nullptr;
    if (!corner)
        return -1;
    const int header[12] = {srf->dim, srf->formu, srf->formv, srf->stype, mu, mv,
                            srf->nu, srf->nv, srf->ratu, srf->ratv, srf->poleu, srf->polev};
    if (ag_fwrite_ints(header, 12, stream) != 12)
        return -1;
    for (int d = 0; d < 2; ++d) {
        const long long lines = AGI_srf_lines(srf, d);
        long long covered = 0;
        // For a cubic line with knots a, a, a, b, c, c, c this writes (3, a), (1, b), (3, c),
        // which covers all 2 + 6 - 1 = 7 lines.
        for (ag_snode* n = corner; covered < lines;) {
            if (!n || !AGI_snode_knot(n, d))
                return -1;
            int run = 0;
            ag_snode* last = n;
            for (ag_snode* m = n; m && AGI_snode_knot(m, d) == AGI_snode_knot(n, d) && covered + run < lines;
                 m = AGI_snode_next(m, d)) {
                ++run;
                last = m;
            }
            // A run longer than the degree is refused, which keeps the counts within the bound the
            // reader passes when it reads them.
            if (run > AGI_srf_degree(srf, d) || ag_fwrite_ints(&run, 1, stream) != 1 ||
                ag_fwrite_doubles(AGI_snode_knot(n, d), 1, stream) != 1)
                return -1;
            covered += run;
            n = AGI_snode_next(last, d);
        }
    }
    const int size = AGI_srf_point_size(srf);
    ag_snode* row = srf->node0;
    // Lowest row first and each from left to right, the order in which the reader links its nodes.
    for (long long j = 0; j < AGI_srf_control_lines(srf, 1); ++j, row = row->vnext) {
        if (!row)
            return -1;
        ag_snode* n = row;
        for (long long i = 0; i < AGI_srf_control_lines(srf, 0); ++i, n = n->unext)
            if (!n || !n->Pw || ag_fwrite_doubles(n->Pw, size, stream) != size)
                return -1;
    }
    return ag_box_write(srf->box, srf->dim, stream);
}
