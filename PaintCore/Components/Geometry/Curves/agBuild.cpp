/*
 * Creates, links and frees the linked records behind curves, surfaces, topology and intersection
 * data. Builders allocate before they touch a neighbour, so a refused allocation leaves the
 * existing rings and chains as they were. Grids of nodes and points are laid row by row from the
 * lower left corner, and a failure part way frees the part already linked. Larger structures go
 * together bottom up: a parent given the first child of a ring writes itself into the children as
 * owner. Releases read a record's links before freeing it, and either unlink a single record or
 * take down a whole ring or grid.
 */
#include "agBuild.h"

#include "agAllocate.h"
#include "agBox.h"
#include "agDispatch.h"
#include "agLinks.h"
#include "agMemory.h"
#include "agKnotShare.h"
#include "agSingularBranch.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

// A new object of the class, as the class's create makes it.
template <typename T>
T* createObject(int id)
{
    // The cast is unchecked, so id must be the class id that belongs to T.
    return static_cast<T*>(ag_create(id));
}

// Frees every record of the ring that holds *first, starting there, and nulls
// *first; free(record) releases one record.
template <typename T, typename Free>
void releaseRing(T** first, Free free)
{
    if (!first || !*first)
        return;
    T* item = *first;
    // In a ring of one, prev is the item itself, so this nulls its own next and the loop below
    // runs once. Without the cut the walk would come back to the first record after it was freed.
    if (item->prev)
        item->prev->next = nullptr;  // open the ring before the first
    while (item) {
        T* next = item->next;
        free(item);
        item = next;
    }
    *first = nullptr;
}

} // namespace

ag_cnode* ag_bld_cnd(ag_cnode* next, ag_cnode* prev, double* Pw, double* t)
{
    // The node takes over Pw and t only on success; when null comes back they still belong to the
    // caller, who has to free them.
    ag_cnode* node = AGI_alloc_record<ag_cnode>();
    if (!node)
        return nullptr;
    AGI_chain_insert(node, next, prev);
    node->Pw = Pw;
    node->t = t;
    return node;
}

void ag_db_cnd(ag_cnode** node, int count)
{
    if (!node || !*node)
        return;
    ag_cnode* n = *node;
    // Tested before the unlink, because it needs the neighbour links. Nodes sharing a knot stand
    // next to each other, so looking one step each way is enough: if a, b and c share t, freeing a
    // and then b leaves t in place, and c, with no sharing neighbour left, frees it.
    const bool shared = (n->next && n->next->t == n->t) || (n->prev && n->prev->t == n->t);
    AGI_unlink(n);
    ag_dal_dbl(&n->Pw, count);
    if (!shared)
        ag_dal_dbl(&n->t, 1);
    AGI_free_record(node);
}

void ag_db_cnd_l(ag_cnode** node, int count)
{
    if (!node || !*node)
        return;
    ag_cnode* n = *node;
    // The pointer may be to a node anywhere in the list: what follows goes first, then what
    // precedes, then the node itself. Each ag_db_cnd unlinks its node, which moves n->next on and
    // ends the loop. The local copy matters: given &n->next directly, the unlink would change the
    // very pointer through which the record is then freed.
    while (n->next) {
        ag_cnode* after = n->next;
        ag_db_cnd(&after, count);
    }
    while (n->prev) {
        ag_cnode* before = n->prev;
        ag_db_cnd(&before, count);
    }
    ag_db_cnd(node, count);
}

ag_snode* ag_bld_snode(ag_snode* unext, ag_snode* uprev, ag_snode* vnext, ag_snode* vprev, double* Pw,
                       double* u, double* v)
{
    ag_snode* node = AGI_alloc_record<ag_snode>();
    if (!node)
        return nullptr;
    *node = ag_snode{unext, uprev, vnext, vprev, Pw, u, v};
    // A neighbour's link towards the new node is overwritten without a look at what it held, so a
    // node must not be inserted this way between two already linked ones unless both are passed.
    if (unext)
        unext->uprev = node;
    if (uprev)
        uprev->unext = node;
    if (vnext)
        vnext->vprev = node;
    if (vprev)
        vprev->vnext = node;
    return node;
}

namespace {

// Frees a net given its lower left node, row by row.
void releaseNet(ag_snode* corner, int pointSize)
{
    // The next row's start is taken before the current row is freed. A half-built last row is no
    // special case, since its unext chain just ends sooner. Only Pw is released: the nodes were
    // built with null knot pointers.
    while (corner) {
        ag_snode* row = corner;
        corner = corner->vnext;
        while (row) {
            ag_snode* node = row;
            row = row->unext;
            ag_dal_dbl(&node->Pw, pointSize);
            AGI_free_record(&node);
        }
    }
}

// Gives back a surface whose net could not be built, with the part of the net
// built so far (reachable from its lower left node).
ag_surface* abandon(ag_surface* srf, ag_snode* corner, int pointSize)
{
    releaseNet(corner, pointSize);
    // The surface must not point into the freed net when ag_delete takes it apart.
    srf->node0 = srf->noden = srf->node = nullptr;
    ag_delete(&srf);
    return nullptr;
}

} // namespace

ag_surface* ag_bld_srf(int dim, int stype, int mu, int mv, int nu, int nv, int ratu, int ratv, int formu,
                       int formv)
{
    ag_surface* srf = createObject<ag_surface>(AG_SURFACE_ID);
    if (!srf)
        return nullptr;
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
    srf->poleu = 0;
    srf->polev = 0;
    // A degree, span count or dimension below 1 is not a failure: the caller gets the surface with
    // its numbers set but no net.
    if (mu < 1 || mv < 1 || nu < 1 || nv < 1 || dim < 1)
        return srf;

    // Columns 1 - mu .. nu + mu - 1 and rows 1 - mv .. nv + mv - 1 counted from
    // node0; the nodes at column and row 0 or above carry control points.
    const int pointSize = dim + (ratu != 0 || ratv != 0 ? 1 : 0);
    ag_snode* corner = nullptr;
    ag_snode* rowBelow = nullptr;
    // For mu = 3 and nu = 1 the columns run from -2 to 3: six nodes, of which 0 to 3 carry the
    // four control points of a cubic span.
    for (int row = 1 - mv; row <= nv + mv - 1; ++row) {
        ag_snode* left = nullptr;
        ag_snode* below = rowBelow;
        ag_snode* rowStart = nullptr;
        for (int column = 1 - mu; column <= nu + mu - 1; ++column) {
            double* Pw = nullptr;
            if (row >= 0 && column >= 0 && !(Pw = ag_al_dbl(pointSize)))
                return abandon(srf, corner, pointSize);
            if (Pw)
                std::fill(Pw, Pw + pointSize, 0.0);
            ag_snode* node = ag_bld_snode(nullptr, left, nullptr, below, Pw, nullptr, nullptr);
            if (!node) {
                // This Pw is not attached to a node yet, so abandon could not reach it.
                ag_dal_dbl(&Pw, pointSize);
                return abandon(srf, corner, pointSize);
            }
            if (!rowStart)
                rowStart = node;
            if (!corner)
                corner = node;
            if (row == 0 && column == 0)
                srf->node0 = node;
            // noden lies one node per span away from node0, with mu - 1 columns and mv - 1 rows
            // beyond it, as many as lie before node0.
            if (row == nv && column == nu)
                srf->noden = node;
            left = node;
            // Keeps below in the same column as the node about to be built; in the first row it
            // stays null.
            below = below ? below->unext : nullptr;
        }
        rowBelow = rowStart;
    }
    srf->node = srf->node0;
    return srf;
}

ag_surface* ag_bld_srf_Bez(int dim, int stype, int mu, int mv, int ratu, int ratv, int formu, int formv)
{
    ag_surface* srf = ag_bld_srf(dim, stype, mu, mv, 1, 1, ratu, ratv, formu, formv);
    if (srf) {
        // ag_bld_srf leaves the u and v pointers of the nodes null, so the knots have to be set
        // here in both directions.
        ag_set_srf_sim_knu(srf);
        ag_set_srf_sim_knv(srf);
    }
    return srf;
}

int ag_db_srf(ag_surface** srf)
{
    ag_delete(srf);
    return 0;
}

ag_spnode* ag_bld_spt_n(int nu, int nv, int dim)
{
    if (nu <= 0 || nv <= 0)
        return nullptr;
    ag_spnode* corner = nullptr;
    ag_spnode* rowBelow = nullptr;
    for (int row = 0; row < nv; ++row) {
        ag_spnode* left = nullptr;
        ag_spnode* below = rowBelow;
        ag_spnode* rowStart = nullptr;
        for (int column = 0; column < nu; ++column) {
            ag_spnode* point = AGI_alloc_record<ag_spnode>();
            // With dim 0 or less the points are built without coordinates, and a null P is then no
            // failure.
            double* P = point && dim > 0 ? ag_al_dbl(dim) : nullptr;
            if (!point || (dim > 0 && !P)) {
                if (point)
                    AGI_free_record(&point);
                // The failing point is not linked in yet and was freed above; this frees the
                // points before it, and does nothing if the very first one failed.
                ag_db_spt_blk(&corner, dim);
                return nullptr;
            }
            if (P)
                std::fill(P, P + dim, 0.0);
            *point = ag_spnode{nullptr, left, nullptr, below, P};
            if (left)
                left->unext = point;
            if (below)
                below->vnext = point;
            if (!rowStart)
                rowStart = point;
            if (!corner)
                corner = point;
            left = point;
            below = below ? below->unext : nullptr;
        }
        rowBelow = rowStart;
    }
    return corner;
}

void ag_db_spt_blk(ag_spnode** point, int dim)
{
    if (!point || !*point)
        return;
    ag_spnode* corner = *point;
    // Accepts a pointer to any point of the grid: moving left and then down as far as the links go
    // ends at the lower left, from where the rows can be walked.
    for (;;) {
        if (corner->uprev)
            corner = corner->uprev;
        else if (corner->vprev)
            corner = corner->vprev;
        else
            break;
    }
    while (corner) {
        ag_spnode* row = corner;
        corner = corner->vnext;
        while (row) {
            ag_spnode* p = row;
            row = row->unext;
            ag_dal_dbl(&p->P, dim);
            AGI_free_record(&p);
        }
    }
    *point = nullptr;
}

ag_sp_array* ag_bld_sp_ary(int nu, int nv, int dim)
{
    ag_sp_array* array = createObject<ag_sp_array>(AG_SP_ARRAY_ID);
    if (!array)
        return nullptr;
    array->dim = dim;
    array->nu = nu;
    array->nv = nv;
    array->sp1 = ag_bld_spt_n(nu, nv, dim);
    array->box = nullptr;
    // A null grid means refused memory only when both counts are positive; otherwise an array with
    // null sp1 and spn is a valid result.
    if (nu > 0 && nv > 0 && !array->sp1) {
        ag_delete(&array);
        return nullptr;
    }
    ag_spnode* last = array->sp1;
    // Walks to the corner opposite sp1: for a 4 by 3 grid, three steps along u and then two along
    // v.
    for (int i = 1; last && i < nu; ++i)
        last = last->unext;
    for (int j = 1; last && j < nv; ++j)
        last = last->vnext;
    array->spn = last;
    return array;
}

ag_shell* ag_bld_sh(ag_shell* next, ag_shell* prev, ag_part* owner, int outer, ag_face* face0)
{
    ag_shell* shell = createObject<ag_shell>(AG_SHELL_ID);
    if (!shell)
        return nullptr;
    AGI_ring_insert(shell, next, prev);
    shell->owner = owner;
    shell->outer = outer;
    shell->face0 = face0;
    shell->box = nullptr;
    ag_face* face = face0;
    // The test stands at the end because the walk starts on face0, the value that stops it. The
    // null check covers a shell without faces and a chain that is not closed.
    do {
        if (!face)
            break;
        face->owner = shell;
        face = face->next;
    } while (face != face0);
    return shell;
}

ag_face* ag_bld_face(ag_face* next, ag_face* prev, ag_shell* owner, ag_surface* srf, int flipnorm, int ftype,
                     ag_boundary* ob)
{
    ag_face* face = createObject<ag_face>(AG_FACE_ID);
    if (!face)
        return nullptr;
    AGI_ring_insert(face, next, prev);
    face->owner = owner;
    face->srf = srf;
    face->flipnorm = flipnorm;
    face->ftype = ftype;
    face->ob = ob;
    ag_boundary* boundary = ob;
    do {
        if (!boundary)
            break;
        boundary->owner = face;
        boundary = boundary->next;
    } while (boundary != ob);
    return face;
}

// Edges can be built first with a null owner, as the walk over te0's ring fills it in; ag_bld_face
// and ag_bld_sh do the same one level up.
ag_boundary* ag_bld_bnd(ag_boundary* next, ag_boundary* prev, ag_face* owner, int btype, ag_tedge* te0)
{
    ag_boundary* boundary = createObject<ag_boundary>(AG_BOUNDARY_ID);
    if (!boundary)
        return nullptr;
    AGI_ring_insert(boundary, next, prev);
    boundary->owner = owner;
    boundary->btype = btype;
    boundary->te0 = te0;
    boundary->box = nullptr;
    ag_tedge* te = te0;
    do {
        if (!te)
            break;
        te->owner = boundary;
        te = te->next;
    } while (te != te0);
    return boundary;
}

ag_tedge* ag_bld_te(ag_tedge* next, ag_tedge* prev, ag_boundary* owner, ag_curve* edge, int revedge, int gcon,
                    double e_tol, double pe_tol, int mono, ag_curve* pedge, ag_tedge* twin)
{
    ag_tedge* te = createObject<ag_tedge>(AG_TEDGE_ID);
    if (!te)
        return nullptr;
    AGI_ring_insert(te, next, prev);
    te->owner = owner;
    te->edge = edge;
    te->e_tol = e_tol;
    te->revedge = revedge;
    te->gcon = gcon;
    te->pedge = pedge;
    te->mono = mono;
    te->pe_tol = pe_tol;
    te->twin = twin;
    // Both sides of the pair are set here, so the first edge can be built without a twin and the
    // second one given the first.
    if (twin)
        twin->twin = te;
    return te;
}

int ag_db_te(ag_tedge** te)
{
    ag_delete(te);
    return 0;
}

void* ag_al_loop(void* next, void* prev, std::size_t size)
{
    // Any ring record: the links are read and written as the two leading pointers.
    struct Links
    {
        void* next;
        void* prev;
    };
    auto get = [](void* record) {
        Links links;
        std::memcpy(&links, record, sizeof links);
        return links;
    };
    auto set = [](void* record, const Links& links) { std::memcpy(record, &links, sizeof links); };

    // A smaller record could not hold the two links written below. Beyond those links this
    // function writes nothing, so the caller has to initialise the rest.
    if (size < sizeof(Links))
        return nullptr;
    void* item = ag_al_mem(size);
    if (!item)
        return nullptr;
    if (!next && !prev) {
        set(item, Links{item, item});
        return item;
    }
    // With only next given, the new record goes between next and its predecessor. A null link
    // there means next is not in a ring yet, and it then serves as its own neighbour on both
    // sides.
    if (!prev)
        prev = get(next).prev ? get(next).prev : next;
    if (!next)
        next = get(prev).next ? get(prev).next : prev;
    set(item, Links{next, prev});
    Links before = get(prev);
    before.next = item;
    set(prev, before);
    // This read must follow the write to prev, because prev and next may be the same record.
    // Putting X beside a lone A first makes A's links {X, A}, and this step turns them into {X,
    // X}; reading both copies beforehand would lose the first change.
    Links after = get(next);
    after.prev = item;
    set(next, after);
    return item;
}

ag_ccxd* ag_bld_ccxd_eps(ag_ccxd* next, ag_ccxd* prev, const double* a, const double* b, int swap, int dim,
                         double ta, double tb, double eps)
{
    void* memory = ag_al_loop(next, prev, sizeof(ag_ccxd));
    if (!memory)
        return nullptr;
    // The construction below may overwrite the links that ag_al_loop has just stored, so they are
    // saved and put back. The object is constructed in place because the neighbours already point
    // at this address.
    ag_ccxd links;
    std::memcpy(&links, memory, 2 * sizeof(void*));
    ag_ccxd* d = new (memory) ag_ccxd();
    d->next = links.next;
    d->prev = links.prev;
    if (swap) {
        std::swap(a, b);
        std::swap(ta, tb);
    }
    d->s = ta;
    d->t = tb;
    // A and B hold three coordinates: dim 4 copies only three, dim 2 leaves the third as
    // constructed, and a negative dim copies none.
    const int n = std::min(std::max(dim, 0), 3);
    for (int i = 0; i < n; ++i) {
        d->A[i] = a ? a[i] : 0.0;
        d->B[i] = b ? b[i] : 0.0;
    }
    d->dist = eps;
    return d;
}

void ag_db_ccxd_eps(ag_ccxd** d)
{
    if (!d || !*d)
        return;
    AGI_unlink(*d);
    AGI_free_record(d);
}

void ag_db_ccxdl_eps(ag_ccxd** d)
{
    // No unlinking is needed here, since the whole ring goes, whichever record *d points to.
    releaseRing(d, [](ag_ccxd* item) { AGI_free_record(&item); });
}

void ag_db_csxd_eps(ag_csxd** d)
{
    if (!d || !*d)
        return;
    AGI_unlink(*d);
    AGI_free_record(d);
}

void ag_db_csxdl_eps(ag_csxd** d)
{
    releaseRing(d, [](ag_csxd* item) { AGI_free_record(&item); });
}

ag_tefxd* ag_bld_tefxd(ag_tefxd* next, ag_face* face, const double* uv, const int* tan, const int* codes,
                       ag_tedge* bnd_te, double bnd_t)
{
    ag_tefxd* d = AGI_alloc_record<ag_tefxd>();
    if (!d)
        return nullptr;
    // In a ring entered at next, the place before next is the end, so repeated calls with the same
    // next keep their order: adding B and then C to a ring of A gives A, B, C.
    AGI_ring_insert(d, next, static_cast<ag_tefxd*>(nullptr));
    d->face = face;
    // 1e20 marks a parameter that was not given.
    d->uv[0] = uv ? uv[0] : 1e20;
    d->uv[1] = uv ? uv[1] : 1e20;
    d->tan_te = tan ? tan[0] : 0;
    d->tan_tw = tan ? tan[1] : 0;
    d->from = codes ? codes[0] : 0;
    d->to = codes ? codes[1] : 0;
    d->bnd_te = bnd_te;
    d->bnd_t = bnd_t;
    return d;
}

void ag_db_tefxd(ag_tefxd** d)
{
    if (!d || !*d)
        return;
    AGI_unlink(*d);
    AGI_free_record(d);
}

ag_tefxdp* ag_bld_tefxdp(ag_tefxdp* next, int kind, const double* P, const double* uv4, void* data,
                         ag_tefxd* fxd0, double t, double t_pe, double t_tw)
{
    ag_tefxdp* p = AGI_alloc_record<ag_tefxdp>();
    if (!p)
        return nullptr;
    AGI_ring_insert(p, next, static_cast<ag_tefxdp*>(nullptr));
    // releasePoint frees whatever hangs here, so it has to be null until a singular point is
    // attached.
    p->sing_pt = nullptr;
    p->kind = kind;
    for (int i = 0; i < 3; ++i)
        p->P[i] = P ? P[i] : 1e20;
    for (int i = 0; i < 2; ++i) {
        p->uv_te[i] = uv4 ? uv4[i] : 1e20;
        p->uv_tw[i] = uv4 ? uv4[2 + i] : 1e20;
    }
    p->t = t;
    p->t_pe = t_pe;
    p->t_tw = t_tw;
    // The point only refers to data and never frees it, whereas the ring at fxd0 becomes its own
    // and goes with it.
    p->data = data;
    p->fxd0 = fxd0;
    return p;
}

namespace {

void releasePoint(ag_tefxdp* p)
{
    // Leaves the point's own ring links alone: the caller either has unlinked it or is freeing the
    // whole ring.
    if (p->sing_pt)
        ag_db_xss_sing_pt(&p->sing_pt);
    releaseRing(&p->fxd0, [](ag_tefxd* d) { AGI_free_record(&d); });
    AGI_free_record(&p);
}

} // namespace

void ag_db_tefxdp(ag_tefxdp** p)
{
    if (!p || !*p)
        return;
    // Must come before the release, while the point's links can still be read to join its
    // neighbours.
    AGI_unlink(*p);
    releasePoint(*p);
    *p = nullptr;
}

void ag_db_tefxdpl(ag_tefxdp** p)
{
    releaseRing(p, releasePoint);
}

ag_crvs* ag_bld_crvs(ag_crvs* next, ag_crvs* prev, ag_curve* crv)
{
    ag_crvs* node = AGI_alloc_record<ag_crvs>();
    if (!node)
        return nullptr;
    AGI_chain_insert(node, next, prev);
    node->crv = crv;
    return node;
}

ag_lbs* ag_bld_lbs(double tolerance)
{
    ag_lbs* lbs = AGI_alloc_record<ag_lbs>();
    if (lbs)
        *lbs = ag_lbs{tolerance, 0.0, nullptr, 0};
    return lbs;
}

void ag_db_lbs(ag_lbs** lbs)
{
    if (!lbs || !*lbs)
        return;
    // The spans go first because first_span lies in the record freed next. The curve nodes they
    // refer to are left alone.
    releaseRing(&(*lbs)->first_span, [](ag_lsp* span) { AGI_free_record(&span); });
    AGI_free_record(lbs);
}

ag_lsp* ag_bld_lsp(ag_lsp* after, ag_cnode* node)
{
    ag_lsp* span = AGI_alloc_record<ag_lsp>();
    if (!span)
        return nullptr;
    // Passing the last span built as after appends in curve order, because its next is the first
    // span and the ring stays closed.
    AGI_ring_insert(span, after ? after->next : static_cast<ag_lsp*>(nullptr), after);
    span->node = node;
    span->length = 0.0;
    return span;
}
