#pragma once

#include <cstdint>

// A box in three dimensions: origin (x, y, z) and extent (nx, ny, nz), covering
// x .. x + nx - 1 and so on.  A box whose extent is 0 or negative on any axis is
// empty.  Extents are never clamped: the intersection of disjoint boxes keeps
// its negative extent, which some callers read.
struct ilTile {
    int32_t x = 0, y = 0, z = 0;
    int32_t nx = 0, ny = 0, nz = 0;

    constexpr ilTile() = default;
    constexpr ilTile(int32_t x_, int32_t y_, int32_t z_, int32_t nx_, int32_t ny_, int32_t nz_)
        : x(x_), y(y_), z(z_), nx(nx_), ny(ny_), nz(nz_) {}
    // The intersection of a and b.
    ilTile(const ilTile& a, const ilTile& b);

    bool isEmpty() const { return nx <= 0 || ny <= 0 || nz <= 0; }
    int64_t volume() const { return isEmpty() ? 0 : int64_t(nx) * ny * nz; }
    // Whether the point lies inside the box.
    bool contains(int32_t px, int32_t py, int32_t pz) const;
    // Whether other, which must not be empty, lies wholly inside this box.
    bool contains(const ilTile& other) const;
    bool operator==(const ilTile& o) const;
    bool operator!=(const ilTile& o) const { return !(*this == o); }
};

// The intersection, as a type of its own.
struct ilTileIntersection : ilTile {
    ilTileIntersection(const ilTile& a, const ilTile& b) : ilTile(a, b) {}
};

// The bounding box, axis by axis: an axis on which a is empty is taken whole
// from b, one on which b is empty from a.
struct ilTileUnion : ilTile {
    ilTileUnion(const ilTile& a, const ilTile& b);
};

void ilTile_union(ilTile& out, const ilTile& a, const ilTile& b);
