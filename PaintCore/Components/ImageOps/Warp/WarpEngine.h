#pragma once

#include <functional>
#include <map>
#include <vector>

#include "ResampleFilter.h"
#include "WarpEngineBase.h"
#include "ilSmartImage.h"
#include "qoMap.h"
#include "qoReference.h"
#include "qoReferenceCount.h"

class PntUndoLayersImageChange;
class PolygonShader;
class ilQOTiledImage;

namespace qoUndo {
class Group;
}

// The mesh engine.  The boundary is covered by rows x cols vertices, row-major:
// row 0 runs along the bottom edge, the last row along the top edge, column 0
// along the left edge and the last column along the right edge.  Each vertex
// carries a texture coordinate into the sample tile: u grows with the column,
// v with the row.  The interior follows the four straight edges by transfinite
// interpolation; a strictly convex boundary gets the perspective mapping of
// the unit square instead, and the bias then bends both axes by a power curve.
// The mesh is rebuilt lazily, when first used after a change.
//
// The layer side warps either the selected pixels of the current layer,
// lifted onto a temporary layer (flag 0x200) above it, or whole layers in
// place.  Each warped leaf layer keeps a copy of its source pixels over the
// sample tile and its last warped result; every draw writes the result into
// the layer, and the end either bakes it in or puts the source back.  Layers
// are keyed by their index counted with children in the current stack.
class WarpEngine : public WarpEngineBase
{
public:
    // The pixels of one warped leaf layer, in layer-stack coordinates.
    class LayerInfo : public qo::ReferenceCount
    {
    public:
        // The layer over the sample tile when the warp began; null until then.
        qo::Reference<ilSmartImage> m_source;
        // The last warped pixels over the output tile; null until drawn.
        qo::Reference<ilSmartImage> m_result;
    };
    using LayerInfoMap = qo::map<int, LayerInfo*, qo::less<int> >;

    // The flag word bit of the temporary layer.
    static constexpr unsigned kTempLayerFlag = 0x200;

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

    // ---- the layer side -----------------------------------------------------
    bool getInitWarpImageBounds(qo::Reference<ilSmartImage> image, qo::Reference<ilSmartImage> mask,
                                qo::vector<int>& layers, float opacity, ilTile& bounds) override;
    bool beginWarp() override;
    bool doWarp(ilTile& drawn) override;
    bool doWarpWhile(ilTile& drawn, const std::function<void()>& meanwhile) override;
    bool bakeWarp(bool apply) override;
    bool endWarp() override;
    // Records the step from the old to the new state as a command of the
    // warp's preview undo group, made on first use; null without the
    // command creator or either state.
    WarpCommand* tryTxn() override;
    // Cancels the warp: the layers put back, the preview group dropped, the
    // engine's undo recording as the warp found it.
    void rollbackTxn() override;
    // Applies the warp: the preview group dropped, the result baked in and a
    // temporary layer merged down, undo recording as the warp found it, and
    // the whole warp one engine undo record.
    void commitTxn() override;

    // Makes the missing layer entries and their source images.
    void updateSampleImage();
    // The engine's layer keys and entries, not counted.
    void getLayersInfo(LayerInfoMap& info) const;
    // The entries become the engine's layers, each counted.
    void setLayersInfo(LayerInfoMap& info);

    // Copies the current layer's image into savedLayerImage and clears the
    // pixels under mask from the layer; x and y receive the layer's offset.
    static void clearLayerImageByMask(qo::Reference<ilSmartImage> mask, qo::Reference<ilSmartImage>& savedLayerImage,
                                      int& x, int& y);
    // Adds the temporary layer holding image above the current layer, with
    // the current layer's blend mode and the opacity, and makes it current;
    // index receives its index counted with children.  Its handle, or null.
    static void* insertTempLayer(ilSmartImage* image, int x, int y, float opacity, int& index);
    // Merges the layer flagged as temporary, current or not, into the layer
    // below, keeping the lower layer's opacity; the argument is not used.
    static void mergeTempLayer(bool);

    // ---- drawing ------------------------------------------------------------
    // The sizes of the bands that rows cell rows are drawn in on cpus
    // processors, from row 0 upwards: min(cpus, rows) bands whose sizes differ
    // by at most one.
    static std::vector<int> splitBands(int rows, int cpus);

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
    // Draws the mesh through a prepared shader, one band per processor,
    // running meanwhile on this thread while the bands' threads draw.
    void _doWarp(PolygonShader* shader, const std::function<void()>& meanwhile = {});
    // The same on a given number of processors.
    void drawGrid(PolygonShader* shader, int cpus, const std::function<void()>& meanwhile = {});

private:
    // Runs generateGrid(0, 0) when the grid is dirty; true when it did.
    bool rebuildDirtyGrid();
    // doWarp's drawing of each layer, with meanwhile given to the bands'.
    bool drawLayers(ilTile& drawn, const std::function<void()>& meanwhile);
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

    // ---- the layer side -----------------------------------------------------
    // Writes the copy box of image into the layer at index after filling its
    // clear box with the layer's fill; nothing without an image.
    static void writeLayer(int index, ilSmartImage* image, const ilTile& copyBox, const ilTile& clearBox);
    // Puts the engine's undo recording back as the warp found it.
    void restoreUndoSuspension();
    // Deletes the preview undo group with its commands, if the history
    // still holds it, and forgets it.
    void deleteUndoGroup();

    qo::map<int, qo::Reference<LayerInfo>, qo::less<int> > m_layers;
    // What the previous draw wrote into the layers.
    ilTile m_outputTile{0, 0, 0, 0, 0, 1};
    // The selection image's bounds when a temporary layer is used, else empty.
    ilTile m_imageBounds{0, 0, 0, 0, 0, 1};
    // The current layer's image before the selection was cut out of it.
    qo::Reference<ilSmartImage> m_savedLayerImage;
    // The temporary layer and the layer its pixels were lifted from, found
    // again by handle when the warp ends.
    void* m_tempLayer = nullptr;
    void* m_liftedLayer = nullptr;
    // Whether this warp suspended the engine's undo, and what it was before.
    bool m_suspendedUndo = false;
    bool m_savedUndoSuspension = false;
    qo::Reference<PntUndoLayersImageChange> m_undoRecord;
    // The tiled copy of a layer's source that the shader reads, kept from
    // draw to draw while the source and the sample tile stay.
    struct DrawSource {
        qo::Reference<ilSmartImage> m_image;
        ilTile m_box;
        qo::Reference<ilQOTiledImage> m_tiles;
    };
    std::map<int, DrawSource> m_drawSources;
    // The preview group of the running warp, owned; its id tells whether
    // the history still holds it.
    qoUndo::Group* m_undoGroup = nullptr;
    int m_undoGroupID = 0;
};
