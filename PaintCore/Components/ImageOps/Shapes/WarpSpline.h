#pragma once

#include <cstdlib>
#include <memory>
#include <vector>

#include "TessPt.h"
#include "ilTile.h"

class PaintOps;
class ilVQMemoryImg;

// A smooth displacement field as a uniform cubic B-spline over a lattice of
// nodes, fitted to scattered pairs of points: one level of a multilevel
// approximation.  Each node holds the absolute image position it maps to;
// node (c, r) lies at origin + (c, r) x spacing.  A point is mapped through
// the 4 x 4 nodes around its lattice cell, and only cells 1 to columns - 3
// (rows likewise) have all of them, so the field is defined over that
// interior and is the identity elsewhere.
//
// Coarser levels are refined to the spacing of finer ones and summed into one
// lattice, which then resamples an image.
class WarpSpline
{
public:
    // Fits the lattice to the pairs: each location is mapped towards its value.
    WarpSpline(float spacing, int columns, int rows, TessPt origin, const TessPt* values, const TessPt* locations,
               int count);
    virtual ~WarpSpline();
    WarpSpline(const WarpSpline&) = delete;
    WarpSpline& operator=(const WarpSpline&) = delete;

    // False when the lattice could not be allocated: the spline then maps
    // every point to itself and warps nothing.
    bool IsValid() const { return bool(m_latticeX); }

    // One approximation level: refits the lattice to the pairs.  Locations
    // outside the lattice interior are ignored.
    void warpToFeatures(const TessPt* values, const TessPt* locations, int count);
    // Doubles the resolution (2 x columns - 3 by 2 x rows - 3 nodes, half the
    // spacing) without changing the field.  False, and nothing changed, when
    // the lattice is too small to refine or the new one cannot be allocated.
    bool refine();
    // Adds the other lattice's displacements over the columns and rows both
    // have; the other is taken to share this lattice's geometry.
    void add(const WarpSpline* other);
    // Precomputes the basis weights and lattice cells of the pixel columns
    // and rows of a box, once per column and once per row.
    void setGrid(const ilTile& box);
    // Resamples the source into the target (the box's size, pixel (0, 0) at
    // the box's corner): each target pixel takes the bilinear sample of the
    // source at its mapped position, or 0 when that lies outside the source or
    // the pixel outside the lattice interior.  Four-channel 8-bit images only;
    // false, and the target untouched, for any other.  The painter is not used.
    bool doWarp_c(ilVQMemoryImg* source, ilVQMemoryImg* target, const ilTile& box, PaintOps* painter);
    // The mapped position of a point; the point itself outside the interior.
    TessPt float_eval(float x, float y) const;

    float spacing() const { return m_spacing; }
    int columns() const { return m_columns; }
    int rows() const { return m_rows; }
    TessPt origin() const { return m_origin; }
    // The position a node maps to.
    TessPt node(int column, int row) const;

private:
    struct FreeFloats
    {
        void operator()(float* data) const { std::free(data); }
    };
    using Lattice = std::unique_ptr<float[], FreeFloats>;
    // The four basis weights of one grid column or row.
    struct alignas(16) Weights
    {
        float w[4];
    };

    // A zeroed, 16-byte aligned lattice of columns x rows nodes (and 15 spare
    // floats for vector reads past its end); null when it cannot be had.
    static Lattice allocateLattice(int columns, int rows);
    // The cell of a lattice coordinate, when its 4 x 4 nodes lie inside a
    // lattice of the given size: the cell's index and fraction.
    static bool interiorCell(float s, int size, int& cell, float& fraction);

    float m_spacing = 0;
    float m_inverseSpacing = 0;
    int m_columns = 0;
    int m_rows = 0;
    ilTile m_gridBox;
    std::vector<Weights> m_columnWeights;
    std::vector<Weights> m_rowWeights;
    // The lattice cell of each grid column and row; -1 outside the interior.
    std::vector<int> m_columnIndex;
    std::vector<int> m_rowIndex;
    TessPt m_origin;
    Lattice m_latticeX;
    Lattice m_latticeY;
};
