#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "BrushParameters.h"
#include "BrushPreset.h"
#include "PaintColor.h"
#include "StrokeParameters.h"
#include "ilTile.h"
#include "ilVQMemoryImg.h"
#include "ilZUZImage.h"
#include "qoReference.h"
#include "qoReferenceCount.h"

namespace npc {
class StrokeRenderer;
}

// The brush editor's two pictures of the current brush: a sample stroke
// (generatePreview) and a single stamp (generateStampPreview), painted by a
// stroke renderer of the generator's own into a private work image, laid
// over a background chosen by the brush and the current colour, and
// composited into the output image the editor owns.  Nothing here touches
// the document, its layers or its undo list.  Main thread only.
class TpPreviewGenerator : public qo::ReferenceCount
{
public:
    // Makes the renderer over the work image and its low-bits companion;
    // tests pass one that records the stamps.
    using RendererMaker =
        std::function<std::shared_ptr<npc::StrokeRenderer>(qo::Reference<ilImage> work, qo::Reference<ilImage> lowBits)>;

    // A sample point of the stroke tables.
    struct TablePoint
    {
        float x, y, pressure;
    };

    static constexpr int kCheckerSide = 40;
    static constexpr float kRadiusLimit = 40;
    static constexpr float kSmearRadiusLimit = 35;

    explicit TpPreviewGenerator(qo::Reference<ilZUZImage> output, RendererMaker maker = RendererMaker());
    ~TpPreviewGenerator() override;
    TpPreviewGenerator(const TpPreviewGenerator&) = delete;
    TpPreviewGenerator& operator=(const TpPreviewGenerator&) = delete;

    // A new output; unless a preview is being drawn, the tables, work images
    // and renderer follow its size.
    void setOutputImage(qo::Reference<ilZUZImage> output);
    // Nothing without an output image, while drawing, or without a current
    // brush (the work images are cleared then).
    void generatePreview();
    void generateStampPreview();

    const qo::Reference<ilVQMemoryImg>& workImage() const { return m_work; }
    const std::vector<TablePoint>& horizontalTable() const { return m_horizontal; }

    // Four 20-pixel squares: black at top-left and bottom-right, white at the
    // other two.  Made on first use and kept.
    static const qo::Reference<ilVQMemoryImg>& initChecker();
    // Tiles the checker over the tile of image, copying its pixels.
    static void drawChecker(ilImage* image, const ilTile& tile);

private:
    enum class Kind { kStroke, kStamp };

    void initializeTable();
    void generate(Kind kind);
    void prepareBrush(const BrushPreset& preset, BrushParameters& brush, StrokeParameters& stroke);
    void setupBackground(const BrushPreset& preset, bool noChecker);
    void makePreview(const BrushPreset& preset);
    void makeStampPreview(const BrushPreset& preset);
    void makePreviewForSharpen(const BrushPreset& preset);
    void makePreviewForFloodFill(const BrushPreset& preset);
    void createBlurredPreviewImage(ilVQMemoryImg* image, float radius);
    // One stroke along a table; position gives the stamp's place from the
    // table point, radius and flow follow its pressure.
    void drawTableStroke(const std::vector<TablePoint>& table, BrushPreset::ParamRange radius,
                         BrushPreset::ParamRange flow, float angle, float squish, float radiusScale,
                         const std::function<void(const TablePoint&, float& x, float& y)>& position);
    // The renderer paints into the work image, and its companion when the
    // brush accumulates in 16 bits or always is set.
    void targetWork(bool always);
    void clearTargets();
    void fillOutput(uint32_t packed);

    int m_width = 0;
    int m_height = 0;
    std::vector<TablePoint> m_horizontal;
    std::vector<TablePoint> m_vertical;
    std::vector<TablePoint> m_circle;
    qo::Reference<ilZUZImage> m_output;
    qo::Reference<ilVQMemoryImg> m_work;
    qo::Reference<ilVQMemoryImg> m_companion;
    qo::Reference<ilVQMemoryImg> m_blurred;
    float m_blurRadius = 0;
    RendererMaker m_maker;
    std::shared_ptr<npc::StrokeRenderer> m_renderer;
    BrushParameters m_brush;
    StrokeParameters m_stroke;
    PaintColor m_currentColor;
    bool m_busy = false;
};
