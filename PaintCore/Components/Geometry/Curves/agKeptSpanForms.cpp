#include "agKeptSpanForms.h"

#include "agBezierFixed.h"
#include "agCurveSetters.h"
#include "agKnotSearch.h"
#include "agLimits.h"
#include "agMemory.h"
#include "agScalar.h"
#include "agSpline.h"
#include "agSubStructure.h"
#include "agTolerance.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <new>

namespace {

// Bytes of a table beyond which a spline goes without one.
constexpr std::size_t kMaxTableBytes = std::size_t(64) << 20;

// The cache line the entries are padded and aligned to.
constexpr std::size_t kLineBytes = 64;

// The table's startsRead before its knots are first read.
constexpr std::uint64_t kNeverRead = ~std::uint64_t(0);

enum EntryState : std::uint64_t
{
    kEmpty = 0,   // nothing read yet
    kForm = 1,    // the form of the knots and points kept
    kDeBoor = 2,  // the knots kept allow no form (they fall, or the span is too short)
};

// One block: the header, the hash of span starts, the knots that start the
// spans and end the domain, then the entries of the spans in two parts.  The
// first, which an evaluation reads, holds for a span of degree m and point
// size p
//   uint64 state, uint64 checked, double start, double end, double inverse
//   ag_cnode* first           the node that starts the span
//   double bezier[(m + 1) p]  homogeneous
// padded to whole cache lines and aligned to them, so that a plane cubic's
// evaluation at a random parameter reads two lines of its span, and of the
// starts only the domain's ends, and those of the span used last where the
// knots are not evenly spread (the span's own knots serve its test of nearness
// to a break); and the second, read when
// the form is checked or made,
//   ag_cnode* nodes[2m]       the nodes whose knots it reads; nodes[m - 1] is first
//   double knots[2m]          as read, from nodes[0] on
//   double points[(m + 1) p]  as read (Pw), from nodes[m - 1] on
struct Table
{
    int degree;
    int pointSize;
    int rat;
    int spans;
    const ag_cnode* node0;
    std::uint64_t shape[2];  // the spline's as shapeOf gives it
    std::uint64_t edits;  // announced edits (AGI_bs_edited) since the table was made
    int last;             // the entry used last
    std::size_t mask;     // of the hash's slots, a power of two less one
    int* slots;           // position + 1 of the span starting at a node, 0 free
    char* entries;          // the entries' first parts
    std::size_t entryBytes;
    char* reads;            // their second parts
    std::size_t readBytes;
    // The spans' first knots and the domain's end as read from the chain when
    // the edits were startsRead; the search by them serves while they are
    // current and in order (`ordered`), the domain being of positive length.
    double* starts;
    std::uint64_t startsRead;
    bool ordered;
    double scale;  // for the search's first guess (agKnotSearch.h)
    // Whether that guess is the span of every parameter of the domain, as for
    // knots evenly spaced: the search then takes it at once.
    bool guessExact;
    // The edits at which the ready evaluation of a polynomial cubic may serve:
    // startsRead where the starts are in order and the table is a polynomial
    // cubic's in the plane or in space, else kNeverRead.  One comparison with
    // the edits then stands for the spline's degree, dimension and form (which
    // matches() holds to the table's) and for the starts being current.
    std::uint64_t readyAt;
};

struct Entry
{
    ag_cnode** first;
    ag_cnode** nodes;
    std::uint64_t* state;
    std::uint64_t* checked;  // the table's edits when the entry last matched the spline
    double* start;
    double* end;
    double* inverse;
    double* knots;
    double* points;
    double* bezier;
};

// The bytes of an entry's first part for a span of degree m and point size p.
constexpr std::size_t entryBytesOf(int m, int p)
{
    return ((6 + std::size_t((m + 1) * p)) * sizeof(double) + kLineBytes - 1) / kLineBytes * kLineBytes;
}

// The entry at position.  Bytes, where not 0, is the table's entryBytes as the
// caller knows it from the degree and point size: the position is then scaled
// by a constant (a shift for a plane cubic), which at random parameters the
// entry's loads wait on less than on a product by the table's.
template <std::size_t Bytes = 0>
Entry entryAt(const Table* table, std::int64_t position)
{
    const int m = table->degree;
    char* at = table->entries + std::size_t(position) * (Bytes ? Bytes : table->entryBytes);
    Entry e;
    double* values = reinterpret_cast<double*>(at);
    e.state = reinterpret_cast<std::uint64_t*>(values);
    e.checked = reinterpret_cast<std::uint64_t*>(values + 1);
    e.start = values + 2;
    e.end = values + 3;
    e.inverse = values + 4;
    e.first = reinterpret_cast<ag_cnode**>(values + 5);
    e.bezier = values + 6;
    e.nodes = reinterpret_cast<ag_cnode**>(table->reads + std::size_t(position) * table->readBytes);
    e.knots = reinterpret_cast<double*>(e.nodes + 2 * m);
    e.points = e.knots + 2 * m;
    return e;
}

std::size_t slotOf(const Table* table, const ag_cnode* node)
{
    const auto key = std::uintptr_t(node) >> 4;
    return std::size_t((std::uint64_t(key) * 0x9E3779B97F4A7C15ull) >> 20) & table->mask;
}

// The position of the span starting at node, or -1.
int positionOf(const Table* table, const ag_cnode* node)
{
    for (std::size_t slot = slotOf(table, node);; slot = (slot + 1) & table->mask) {
        const int found = table->slots[slot];
        if (found == 0)
            return -1;
        if (*entryAt(table, found - 1).first == node)
            return found - 1;
    }
}

std::uint64_t pairOf(int low, int high)
{
    return std::uint64_t(std::uint32_t(low)) | std::uint64_t(std::uint32_t(high)) << 32;
}

// The spline's dimension and degree, then its span count and rational form,
// two to a word in the order the spline holds them, so that the check at each
// evaluation reads and compares a pair at once.  The point size follows from
// the dimension and the rational form.
void shapeOf(const ag_spline* bs, std::uint64_t shape[2])
{
    shape[0] = pairOf(bs->dim, bs->degree);
    shape[1] = pairOf(bs->span_count, bs->rat);
}

bool matches(const Table* table, const ag_spline* bs)
{
    return table->shape[0] == pairOf(bs->dim, bs->degree) && table->shape[1] == pairOf(bs->span_count, bs->rat) &&
           table->node0 == bs->node0;
}

// A new table for the spline, its entries empty; null when the chain is short
// of nodes, the table would be too large or memory is refused.
Table* makeTable(ag_spline* bs, std::size_t* size)
{
    const int m = bs->degree, p = AGI_bs_point_size(bs), n = bs->span_count;
    if (m < 1 || m > AG_MAX_DEGREE || bs->dim < 1 || p > AG_MAX_DIM || !bs->node0)
        return nullptr;
    ag_cnode* first = bs->node0;
    for (int k = 1; k < m && first; ++k)
        first = first->prev;
    if (!first)
        return nullptr;
    std::size_t slots = 1;
    while (slots < std::size_t(2 * n))
        slots *= 2;
    static_assert(sizeof(ag_cnode*) == sizeof(double), "node pointers take a double's place");
    const std::size_t entryBytes = entryBytesOf(m, p);
    const std::size_t readBytes = (std::size_t(4 * m) + std::size_t((m + 1) * p)) * sizeof(double);
    const std::size_t slotBytes = (slots * sizeof(int) + sizeof(double) - 1) / sizeof(double) * sizeof(double);
    const std::size_t header = (sizeof(Table) + sizeof(double) - 1) / sizeof(double) * sizeof(double);
    const std::size_t startBytes = std::size_t(n + 1) * sizeof(double);
    // With room to align the entries to a line.
    const std::size_t bytes =
        header + slotBytes + startBytes + kLineBytes - 1 + std::size_t(n) * (entryBytes + readBytes);
    if (bytes > kMaxTableBytes)
        return nullptr;
    void* block = ag_al_mem(bytes);
    if (!block)
        return nullptr;
    std::memset(block, 0, bytes);
    char* base = static_cast<char*>(block);
    char* starts = base + header + slotBytes;
    char* entries = starts + startBytes;
    entries += (kLineBytes - std::uintptr_t(entries) % kLineBytes) % kLineBytes;
    auto* table = new (block) Table{m, p, bs->rat, n, bs->node0, {}, 0, 0, slots - 1,
                                    reinterpret_cast<int*>(base + header), entries, entryBytes,
                                    entries + std::size_t(n) * entryBytes, readBytes,
                                    reinterpret_cast<double*>(starts), kNeverRead, false, 0.0, false, kNeverRead};
    shapeOf(bs, table->shape);
    ag_cnode* from = first;
    for (int s = 0; s < n; ++s, from = from->next) {
        const Entry e = entryAt(table, s);
        ag_cnode* node = from;
        for (int k = 0; k < 2 * m; ++k, node = node ? node->next : nullptr) {
            if (!node || (k < 2 * m - 1 && !node->next)) {
                ag_dal_mem(&block, bytes);
                return nullptr;
            }
            e.nodes[k] = node;
        }
        *e.first = e.nodes[m - 1];
        std::size_t slot = slotOf(table, e.nodes[m - 1]);
        while (table->slots[slot] != 0)
            slot = (slot + 1) & table->mask;
        table->slots[slot] = s + 1;
    }
    *size = bytes;
    return table;
}

// The spline's table, made now when it has none or its one no longer fits;
// null for a spline with a precise form, which evaluates by it.  The table is
// kept at the head of the sub list, where the evaluation looks first: a precise
// form added later goes in front of it, so a table at the head means the spline
// has none.
Table* tableMadeOrMoved(ag_spline* bs);

// The table at the head of the sub list where it fits the spline, else null.
inline Table* tableAtHead(ag_spline* bs)
{
    const ag_sub_str* head = bs->sub;
    if (head && head->kind == AG_SUB_SPAN_FORMS && head->data) {
        auto* table = static_cast<Table*>(head->data);
        if (matches(table, bs))
            return table;
    }
    return nullptr;
}

inline Table* tableOf(ag_spline* bs)
{
    Table* table = tableAtHead(bs);
    return table ? table : tableMadeOrMoved(bs);
}

// tableOf where the head of the sub list holds no table that fits.
Table* tableMadeOrMoved(ag_spline* bs)
{
    ag_sub_str** link = &bs->sub;
    ag_sub_str** kept = nullptr;
    for (; *link; link = &(*link)->next) {
        if ((*link)->kind == AG_SUB_SPLINE_PRECISE)
            return nullptr;
        if ((*link)->kind == AG_SUB_SPAN_FORMS && !kept)
            kept = link;
    }
    if (kept && (*kept)->data && matches(static_cast<Table*>((*kept)->data), bs)) {
        ag_sub_str* entry = *kept;
        *kept = entry->next;
        entry->next = bs->sub;
        bs->sub = entry;
        return static_cast<Table*>(entry->data);
    }
    if (kept) {
        // A table that no longer fits goes, with its entry.
        const std::size_t size = (*kept)->size > 0 ? std::size_t((*kept)->size) : 0;
        void* old = ag_sub_str_rem(&bs->sub, AG_SUB_SPAN_FORMS);
        if (old)
            ag_dal_mem(&old, size);
    }
    std::size_t bytes = 0;
    Table* table = makeTable(bs, &bytes);
    if (!table)
        return nullptr;
    void* block = table;
    if (!ag_sub_str_add(&bs->sub, block, AG_SUB_SPAN_FORMS, int(bytes), 3)) {
        ag_dal_mem(&block, bytes);
        return nullptr;
    }
    return table;
}

std::uint64_t bitsOf(double x)
{
    std::uint64_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    return bits;
}

// Whether the knots and points the entry keeps are those of the spline now;
// false also when a node has lost its knot or point.  M and P are the degree
// and point size when they are constants (the common ones), else 0.
template <int M, int P>
bool stillRead(const Table* table, const Entry& e)
{
    const int m = M ? M : table->degree, p = P ? P : table->pointSize;
    std::uint64_t differ = 0;
#pragma GCC unroll 8
    for (int k = 0; k < 2 * m; ++k) {
        const double* t = e.nodes[k]->t;
        if (!t)
            return false;
        differ |= bitsOf(*t) ^ bitsOf(e.knots[k]);
    }
    const double* kept = e.points;
#pragma GCC unroll 8
    for (int k = 0; k <= m; ++k, kept += p) {
        const double* Pw = e.nodes[m - 1 + k]->Pw;
        if (!Pw)
            return false;
#pragma GCC unroll 8
        for (int i = 0; i < p; ++i)
            differ |= bitsOf(Pw[i]) ^ bitsOf(kept[i]);
    }
    return differ == 0;
}

template <int M>
bool stillReadOfDegree(const Table* table, const Entry& e)
{
    switch (table->pointSize) {
    case 2: return stillRead<M, 2>(table, e);
    case 3: return stillRead<M, 3>(table, e);
    case 4: return stillRead<M, 4>(table, e);
    default: return stillRead<M, 0>(table, e);
    }
}

bool stillReadAny(const Table* table, const Entry& e)
{
    switch (table->degree) {
    case 1: return stillReadOfDegree<1>(table, e);
    case 2: return stillReadOfDegree<2>(table, e);
    case 3: return stillReadOfDegree<3>(table, e);
    default: return stillRead<0, 0>(table, e);
    }
}

// Reads the span's knots and points into the entry and makes its form: the
// Bezier points are the span's blossoms at (start^(m - j), end^j), each by de
// Boor's triangle with those arguments.  False when the nodes lack data.
bool makeForm(const Table* table, const Entry& e, int dim)
{
    const int m = table->degree, p = table->pointSize;
    for (int k = 0; k < 2 * m; ++k) {
        if (!e.nodes[k]->t)
            return false;
        e.knots[k] = *e.nodes[k]->t;
    }
    for (int k = 0; k <= m; ++k) {
        const double* Pw = e.nodes[m - 1 + k]->Pw;
        if (!Pw)
            return false;
        std::memcpy(e.points + k * p, Pw, std::size_t(p) * sizeof(double));
    }
    // W(j) = knots[j + m - 1] for j from 1 - m to m; the span is [W(0), W(1)].
    const double* W = e.knots + (m - 1);
    bool ordered = true;
    for (int k = 1; k < 2 * m; ++k)
        ordered = ordered && e.knots[k - 1] <= e.knots[k];
    const double a = W[0], b = W[1];
    if (!ordered || !(b - a > AG_tol_mach)) {
        *e.state = kDeBoor;
        return true;
    }
    // Homogeneous points in the bezier rows, used as the triangle's work space
    // row by row: blossom j needs only the points, so it is formed in a copy.
    const bool weigh = table->rat == 1;
    double work[(AG_MAX_DEGREE + 1) * AG_MAX_DIM];
    for (int j = 0; j <= m; ++j) {
        for (int k = 0; k <= m; ++k) {
            const double* from = e.points + k * p;
            double* to = work + k * p;
            for (int i = 0; i < p; ++i)
                to[i] = weigh && i < dim ? from[i] * from[dim] : from[i];
        }
        for (int level = 1; level <= m; ++level) {
            const double x = level <= m - j ? a : b;
            for (int k = 0; k <= m - level; ++k) {
                const double left = W[k + level - m], alpha = (x - left) / (W[k + 1] - left);
                double* to = work + k * p;
                const double* next = to + p;
                for (int i = 0; i < p; ++i)
                    to[i] = alpha * next[i] + (1.0 - alpha) * to[i];
            }
        }
        std::memcpy(e.bezier + j * p, work, std::size_t(p) * sizeof(double));
    }
    *e.start = a;
    *e.end = b;
    *e.inverse = 1.0 / (b - a);
    *e.state = kForm;
    return true;
}

// The entry checked against the spline since the last announced edit, its form
// made anew where it differs; false, the entry emptied, when the nodes lack data.
bool checkedEntry(const Table* table, int position, int dim)
{
    const Entry e = entryAt(table, position);
    if (*e.state == kEmpty || *e.checked != table->edits) {
        if (*e.state == kEmpty || !stillReadAny(table, e))
            if (!makeForm(table, e, dim)) {
                *e.state = kEmpty;
                return false;
            }
        *e.checked = table->edits;
    }
    return true;
}

// Whether the guess by the spread (agKnotGuess, truncated) is s for every t
// of every span s, the n spans all of positive length: as the guess never
// falls as t grows, it is where it is s at the span's first knot and at the
// double below its last.
bool guessExact(const double* starts, int n, double scale)
{
    if (!(scale > 0.0))
        return false;
    for (int s = 0; s < n; ++s) {
        if (!(starts[s] < starts[s + 1]))
            return false;
        const double below = std::nextafter(starts[s + 1], starts[s]);
        if (std::int64_t(agKnotGuess(starts, scale, starts[s])) != s ||
            std::int64_t(agKnotGuess(starts, scale, below)) != s)
            return false;
    }
    return true;
}

// The span of t in [starts[0], starts[n]): the guess where it is exact, else
// the span used last, as evaluations along the curve find it, else the search.
// An exact guess that names the span used last gives way to that span as read
// from the table, the read hidden from the compiler before the comparison (it
// would take the guess it equals): on that branch, predicted along the curve,
// the entry's loads wait for the read, a few cycles after the evaluation
// before, not for the guess's subtraction, product and conversion; at random
// parameters the guess serves with no test of the starts.  The last span's two
// comparisons are added up, not chained: the compiler would branch on the first
// alone, which at random parameters goes either way and is mispredicted half
// the time.
[[gnu::always_inline]] inline std::int64_t spanOf(const Table* table, double t)
{
    const double* starts = table->starts;
    const std::int64_t last = table->last;
    if (table->guessExact) {
        std::int64_t read = last;
        asm("" : "+r"(read));
        const std::int64_t guess = std::int64_t(agKnotGuess(starts, table->scale, t));
        if (guess != last)
            return guess;
        return read;
    }
    const int inLast = int(starts[last] <= t) + int(t < starts[last + 1]);
    if (inLast == 2)
        return last;
    return std::int64_t(agLastKnotAtMost(starts, std::size_t(table->spans) + 1, table->scale, t));
}

// Reads the spans' first knots and the domain's end anew when an edit was
// announced since they were read; they serve when they are in order, the
// domain finite and of positive length.
void readStarts(Table* table, const ag_spline* bs)
{
    if (table->startsRead == table->edits)
        return;
    table->startsRead = table->edits;
    table->ordered = false;
    table->readyAt = kNeverRead;
    const int m = table->degree, n = table->spans;
    double* starts = table->starts;
    for (int s = 0; s <= n; ++s) {
        const ag_cnode* node = s < n ? entryAt(table, s).nodes[m - 1] : entryAt(table, n - 1).nodes[m];
        if (!node->t)
            return;
        starts[s] = *node->t;
        if (s > 0 && !(starts[s - 1] <= starts[s]))
            return;
    }
    if (entryAt(table, n - 1).nodes[m] != bs->noden || !(starts[n] > starts[0]) ||
        !std::isfinite(starts[n] - starts[0]))
        return;
    table->scale = agKnotGuessScale(starts, std::size_t(n) + 1);
    table->ordered = true;
    table->guessExact = guessExact(starts, n, table->scale);
    if (table->degree == 3 && table->rat == 0 && (table->pointSize == 2 || table->pointSize == 3))
        table->readyAt = table->startsRead;
}

} // namespace

namespace {

// AGI_find_kept_span's search: the position of the span of *t in *found, its
// entry checked and made the span used last; -1 where the table does not serve.
// wraps() tells whether a t outside the domain is shifted into it, asked only
// for such a t.
template <class Wraps>
[[gnu::always_inline]] inline int foundSpan(ag_spline* bs, double* t, Wraps wraps, bool clearOfBreaks, Table** found)
{
    if (!bs || bs->span_count < kSpanFormMinSpans)
        return -1;
    Table* table = tableOf(bs);
    if (!table)
        return -1;
    if (table->startsRead != table->edits)
        readStarts(table, bs);
    if (!table->ordered)
        return -1;
    const int n = table->spans;
    const double* starts = table->starts;
    const double a = starts[0], b = starts[n];
    if (!(*t >= a && *t <= b) && wraps())
        ag_period_shift(t, a, b);
    if (!(*t >= a && *t < b))
        return -1;
    const int s = int(spanOf(table, *t));
    if (clearOfBreaks) {
        const double e = (b - a) * AG_tol_mach;
        if (!(*t - starts[s] > e && starts[s + 1] - *t > e))
            return -1;
    }
    const Entry e = entryAt(table, s);
    if ((*e.state == kEmpty || *e.checked != table->edits) && !checkedEntry(table, s, bs->dim))
        return -1;
    table->last = s;
    *found = table;
    return s;
}

// A cubic's results from the form of span s of the table, into P[0..nd].
[[gnu::always_inline]] inline int cubicFrom(ag_spline* bs, const Table* table, int s, int nd, double** P, double t)
{
    const Entry e = entryAt(table, s);
    bs->node = *e.first;
    const double* b = e.bezier;
    if (bs->rat == 0)
        return bs->dim == 2 ? agBezierFixedCore<3, 2, 2>(bs, nd, P, t, b, *e.start, *e.inverse)
                            : agBezierFixedCore<3, 3, 3>(bs, nd, P, t, b, *e.start, *e.inverse);
    return bs->dim == 2 ? agBezierFixedCore<3, 3, 2>(bs, nd, P, t, b, *e.start, *e.inverse)
                        : agBezierFixedCore<3, 4, 3>(bs, nd, P, t, b, *e.start, *e.inverse);
}

// AGI_eval_kept_cubic's own answer: 0 or -1 as it evaluates, 1 where it does
// not apply.
int keptCubic(ag_spline* bs, int nd, double** P, double t)
{
    if (nd < 0 || nd > 1 || bs->degree != 3 || (bs->dim != 2 && bs->dim != 3) || !std::isfinite(t))
        return 1;
    Table* table = nullptr;
    const int s = foundSpan(bs, &t, [bs] { return ag_get_form_bs(bs) > 0; }, true, &table);
    if (s < 0 || *entryAt(table, s).state != kForm)
        return 1;
    return cubicFrom(bs, table, s, nd, P, t);
}

constexpr int kNotReady = -2;

// keptCubicReady past its table's checks, for a cubic of point size PS.
template <int PS>
[[gnu::always_inline]] inline int keptCubicReadyOfSize(ag_spline* bs, Table* table, int nd, double** P, double t)
{
    const int n = table->spans;
    const double* starts = table->starts;
    const double a = starts[0], b = starts[n];
    // A parameter that is not finite fails here too.
    if (!(t >= a && t < b))
        return kNotReady;
    const std::int64_t s = spanOf(table, t);
    const double e = (b - a) * AG_tol_mach;
    const Entry entry = entryAt<entryBytesOf(3, PS)>(table, s);
    // The entry's knots, checked since the last announced edit as the starts
    // were read, are starts[s] and starts[s + 1].
    if (*entry.state != kForm || *entry.checked != table->edits || !(t - *entry.start > e && *entry.end - t > e))
        return kNotReady;
    table->last = int(s);
    bs->node = *entry.first;
    return agBezierFixedCore<3, PS, PS>(bs, nd, P, t, entry.bezier, *entry.start, *entry.inverse);
}

// keptCubic's answer where a polynomial cubic finds its table at the head of
// the sub list, its starts read and the span's form checked since the last
// announced edit, and t inside the domain; kNotReady (keptCubic's to give)
// anywhere else, a rational spline included, whose quotient rule is a call.
// It calls nothing, so that it sets up no frame.  The point size is chosen
// before the span is sought, so that neither size's triangle loads for the
// other's.
[[gnu::always_inline]] inline int keptCubicReady(ag_spline* bs, int nd, double** P, double t)
{
    // No test of the span count: a table is made only for a spline of
    // kSpanFormMinSpans spans or more and fits only one of its own count.  The
    // table that fits holds the spline's degree, dimension and form, which its
    // readyAt vouches for.
    if (nd < 0 || nd > 1)
        return kNotReady;
    Table* table = tableAtHead(bs);
    if (!table || table->readyAt != table->edits)
        return kNotReady;
    return table->pointSize == 2 ? keptCubicReadyOfSize<2>(bs, table, nd, P, t)
                                 : keptCubicReadyOfSize<3>(bs, table, nd, P, t);
}

// AGI_eval_kept_cubic where keptCubicReady could not answer.
[[gnu::noinline]] int keptCubicOrOtherwise(ag_spline* bs, int side, int nd, double** P, double t,
                                           AGI_eval_otherwise otherwise)
{
    const int result = keptCubic(bs, nd, P, t);
    return result <= 0 ? result : otherwise(bs, side, nd, P, t);
}

// AGI_eval_kept_cubic_above where keptCubicReady could not answer: the class's
// eval from above.
[[gnu::noinline]] int evalAboveByClass(ag_ob* ob, double* P, double* D1, double t)
{
    double* out[2] = {P, D1};
    const ag_class_record* r = ag_get_class_record(unsigned(ob->id));
    return r && r->eval ? r->eval(ob, 1, D1 ? 1 : 0, out, t) : -1;
}

} // namespace

bool AGI_find_kept_span(ag_spline* bs, double* t, bool wrap, bool clearOfBreaks, AGI_kept_span* kept)
{
    Table* table = nullptr;
    const int s = foundSpan(bs, t, [wrap] { return wrap; }, clearOfBreaks, &table);
    if (s < 0)
        return false;
    const Entry e = entryAt(table, s);
    kept->node = *e.first;
    kept->bezier = *e.state == kForm ? e.bezier : nullptr;
    kept->start = *e.start;
    kept->inverse = *e.inverse;
    return true;
}

int AGI_eval_kept_cubic(ag_spline* bs, int side, int nd, double** P, double t, AGI_eval_otherwise otherwise)
{
    const int result = keptCubicReady(bs, nd, P, t);
    if (result == kNotReady)
        return keptCubicOrOtherwise(bs, side, nd, P, t, otherwise);
    return result <= 0 ? result : otherwise(bs, side, nd, P, t);
}

int AGI_eval_kept_cubic_above(ag_ob* ob, double* P, double* D1, double t)
{
    ag_spline* bs = static_cast<ag_spline*>(ob);
    if (bs->ctype == AG_POWER01 || bs->ctype == AG_BEZIER01)
        return evalAboveByClass(ob, P, D1, t);
    // Each order its own copy, which computes nothing for the other.
    double* out[2] = {P, D1};
    const int result = D1 ? keptCubicReady(bs, 1, out, t) : keptCubicReady(bs, 0, out, t);
    return result == kNotReady ? evalAboveByClass(ob, P, D1, t) : result;
}

const double* AGI_span_form(ag_spline* bs, double t, double* start, double* inverse)
{
    if (!bs || bs->span_count < kSpanFormMinSpans || !bs->node)
        return nullptr;
    Table* table = tableOf(bs);
    if (!table)
        return nullptr;
    const ag_cnode* node = bs->node;
    const int m = table->degree;
    int position = table->last;
    if (*entryAt(table, position).first != node) {
        if (position + 1 < table->spans && *entryAt(table, position + 1).first == node)
            ++position;
        else if (position > 0 && *entryAt(table, position - 1).first == node)
            --position;
        else if ((position = positionOf(table, node)) < 0)
            return nullptr;
    }
    table->last = position;
    if (!checkedEntry(table, position, bs->dim))
        return nullptr;
    const Entry e = entryAt(table, position);
    if (*e.state != kForm || !(t >= e.knots[m - 1] && t <= e.knots[m]))
        return nullptr;
    *start = *e.start;
    *inverse = *e.inverse;
    return e.bezier;
}

void AGI_bs_edited(ag_spline* bs)
{
    if (!bs)
        return;
    for (ag_sub_str* entry = bs->sub; entry; entry = entry->next)
        if (entry->kind == AG_SUB_SPAN_FORMS && entry->data)
            ++static_cast<Table*>(entry->data)->edits;
}
