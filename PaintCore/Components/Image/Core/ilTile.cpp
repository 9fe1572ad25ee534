/*
 * Intersects, joins and tests boxes one axis at a time, treating each axis as a half-open range.
 * Range ends are computed in 64 bits, because origin plus extent can exceed 32 bits.
 */
#include "ilTile.h"

#include <algorithm>

namespace {

// One axis of the intersection: the larger origin, and the smaller end minus
// it (possibly 0 or negative).
void intersectAxis(int32_t ao, int32_t an, int32_t bo, int32_t bn, int32_t& o, int32_t& n)
{
    // For 0 .. 9 and 15 .. 19 this gives origin 15 and extent 10 - 15 = -5, the width of the gap,
    // negated.
    int64_t lo = std::max(ao, bo);
    int64_t end = std::min(int64_t(ao) + an, int64_t(bo) + bn);
    o = int32_t(lo);
    n = int32_t(end - lo);
}

void unionAxis(int32_t ao, int32_t an, int32_t bo, int32_t bn, int32_t& o, int32_t& n)
{
    // The origin of an empty axis must not stretch the result; when both are empty, b's values are
    // taken.
    if (an <= 0) {
        o = bo;
        n = bn;
    } else if (bn <= 0) {
        o = ao;
        n = an;
    } else {
        // Any gap is covered too: 0 .. 9 and 20 .. 24 join to origin 0, extent 25.
        int64_t lo = std::min(ao, bo);
        int64_t end = std::max(int64_t(ao) + an, int64_t(bo) + bn);
        o = int32_t(lo);
        n = int32_t(end - lo);
    }
}

} // namespace

ilTile::ilTile(const ilTile& a, const ilTile& b)
{
    intersectAxis(a.x, a.nx, b.x, b.nx, x, nx);
    intersectAxis(a.y, a.ny, b.y, b.ny, y, ny);
    intersectAxis(a.z, a.nz, b.z, b.nz, z, nz);
}

bool ilTile::contains(int32_t px, int32_t py, int32_t pz) const
{
    return px >= x && int64_t(px) < int64_t(x) + nx && py >= y && int64_t(py) < int64_t(y) + ny &&
           pz >= z && int64_t(pz) < int64_t(z) + nz;
}

bool ilTile::contains(const ilTile& o) const
{
    return o.x >= x && int64_t(o.x) + o.nx <= int64_t(x) + nx && o.y >= y &&
           int64_t(o.y) + o.ny <= int64_t(y) + ny && o.z >= z && int64_t(o.z) + o.nz <= int64_t(z) + nz;
}

bool ilTile::operator==(const ilTile& o) const
{
    return x == o.x && y == o.y && z == o.z && nx == o.nx && ny == o.ny && nz == o.nz;
}

ilTileUnion::ilTileUnion(const ilTile& a, const ilTile& b)
{
    ilTile_union(*this, a, b);
}

void ilTile_union(ilTile& out, const ilTile& a, const ilTile& b)
{
    // Building the result in a local lets out be the same box as a or b.
    ilTile r;
    unionAxis(a.x, a.nx, b.x, b.nx, r.x, r.nx);
    unionAxis(a.y, a.ny, b.y, b.ny, r.y, r.ny);
    unionAxis(a.z, a.nz, b.z, b.nz, r.z, r.nz);
    out = r;
}
