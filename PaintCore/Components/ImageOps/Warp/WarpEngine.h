#pragma once

#include "ResampleFilter.h"
#include "WarpEngineBase.h"
#include "qoReference.h"

// The mesh engine.  The boundary is covered by rows x cols vertices, row-major:
// row 0 runs along the bottom edge, the last row along the top edge, column 0
// along the left edge and the last column along the right edge.  Each vertex
// carries a texture coordinate into the sample tile: u grows with the column,
// v with the row.  The interior follows the four straight edges by transfinite
// interpolation; a strictly convex boundary gets the perspective mapping of
// the unit square instead, and the bias then bends both axes by a power curve.
// The mesh is rebuilt lazily, when first used after a change.
class WarpEngine : public WarpEngineBase
{
public:
    // Distance in pixels between edge samples outside interaction.
    static constexpr int kPixelStep = 4;
    // The most segments an edge gets, however long: bounds the mesh's memory.
    static constexpr int kMaxSegments = 2048;

    WarpEngine();
    ~WarpEngine() override;

    bool setBias(const qoLinear::PointFlt& position, float& u, float& v, bool apply) override;
    bool getBiasPosition(qoLinear::PointFlt& position) override;
    void setResampleFilter(EResampleFilterType type, int width, int height) override;
    bool getPointFromUV(float u, float v, qoLinear::Point2Flt& point, bool unbiased) const override;
    void dump() override;

    // Rebuilds the mesh; a count of 0 or less is chosen from the edge lengths.
    void generateGrid(int columnSegments, int rowSegments);
    // The texture coordinate at a canvas position; false outside the mesh.
    bool getUVFromPoint(const qoLinear::Point2& point, float& u, float& v, bool unbiased) const;

    int getCols() const { return m_cols; }
    int getRows() const { return m_rows; }
    const qo::vector<qoLinear::Point2Flt>& getPositions() const { return m_positions; }
    // Texture coordinates for drawing (perspective and bias applied).
    const qo::vector<qoLinear::Point2Flt>& getUVs() const { return m_uvs; }
    // Texture coordinates with the perspective but without the bias.
    const qo::vector<qoLinear::Point2Flt>& getUnbiasedUVs() const { return m_unbiasedUVs; }
    bool isRedrawNeeded() const { return m_redrawNeeded; }

protected:
    // Samples the edges and fills the border and the interior.
    void tessellateEdges(int columnSegments, int rowSegments);
    // Whether the boundary is a strictly convex, non-degenerate quadrilateral.
    bool isPerspectiveTransform() const;
    void applyPerspective();
    void applyBias();
    qo::Reference<ResampleFilter> _ensureCreateResampleFilter();

private:
    // Runs generateGrid(0, 0) when the grid is dirty; true when it did.
    bool rebuildDirtyGrid();
    int segmentsFor(double length) const;
    // Whether q lies in the cell whose lower left vertex is (row, col) of points.
    bool isInVertexCell(const qo::vector<qoLinear::Point2Flt>& points, int row, int col,
                        const qoLinear::Point2& q) const;
    // The first cell whose texture quadrilateral holds (u, v), else the nearest one.
    void clostestMeshGrid(float u, float v, const qo::vector<qoLinear::Point2Flt>& uvs, int& row, int& col) const;
    void computeUV(int row, int col, const qoLinear::Point2& point, const qo::vector<qoLinear::Point2Flt>& uvs,
                   float& u, float& v) const;
    void computePoint(int row, int col, float u, float v, const qo::vector<qoLinear::Point2Flt>& uvs,
                      qoLinear::Point2Flt& point) const;

    float m_biasU = 0.5f;
    float m_biasV = 0.5f;
    qo::vector<qoLinear::Point2Flt> m_positions;
    qo::vector<qoLinear::Point2Flt> m_uvs;
    qo::vector<qoLinear::Point2Flt> m_unbiasedUVs;
    EResampleFilterType m_filterType = kResampleNearest;
    qo::Reference<ResampleFilter> m_filter;
    int m_cols = 0;
    int m_rows = 0;
    // The result must be drawn again although the mesh did not change.
    bool m_redrawNeeded = false;
};
