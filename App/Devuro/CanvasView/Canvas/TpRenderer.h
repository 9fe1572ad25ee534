#pragma once

#include <cstdint>
#include <memory>

#include "TpRendererSource.h"
#include "ilTile.h"
#include "ilXY.h"

struct TpVFBParms;
struct ViewerParms;
class ilVQMemoryImg;

// Draws one layer-stack view: the canvas, then what the frame adds on top
// (image overlays, lines with marching ants, the dimmed area outside a crop,
// the frame-rate counter).  It does not know where the canvas comes from: its
// source answers for a document or a bare layer stack.  Main thread only,
// with the canvas view's GL context current.
class TpRenderer
{
public:
    struct LineStyle
    {
        enum Kind { kSolid = 0, kStaticDashes = 1, kMovingDashes = 2 };
        int m_kind = kSolid;
        float m_width = 1.0f;
        // Bytes in memory: red, green, blue, alpha.
        uint32_t m_colour = 0xff000000;
    };
    static const LineStyle StaticBlackWhiteDashedLine;
    static const LineStyle DynamicBlackWhiteDashedLine;

    virtual ~TpRenderer();

    void initialize(ViewerParms* parms, int stack);
    void initialize(ViewerParms* parms, TpDevuroDocument* document);
    void setRendererSource(TpDevuroDocument* document);
    virtual void beginDraw(const ilTile& tile) = 0;
    virtual void endDraw();
    // -1 without a source.
    int GetLayerStackHandle() const;
    // The canvas comes from a document (tools draw over it), not a bare stack.
    bool isDocumentSource() const { return m_source && m_source->isDocumentSource(); }
    // update is false while redraw is blocked: nothing is fetched or uploaded.
    virtual void drawLayerStack(bool update, bool direct, bool vfb, TpVFBParms* parms) = 0;
    virtual void drawOverlay(ilVQMemoryImg* image, const ilXYobj<ilXYstruct<int>, int>& offset, float opacity) = 0;
    virtual void drawPolyline(const float* points, int count, bool closed, const LineStyle& style) = 0;
    virtual void drawCropBound(const ilTile& crop, bool vfb) = 0;
    // Moves every moving dash pattern one step.
    static void marchAntsTrigger();
    // The screen box a step of the ants redraws about a canvas region: the
    // region grown by a pixel, on the screen, and by the dashes' reach.
    static ilTile antsStepTile(ilTile canvasRegion);
    // The two 16-bit stipple patterns of moving dashes: coloured, white.
    static uint16_t antsPattern(int which);

    // The rate shown by the last frame; 0 until a second has passed.
    float framesPerSecond() const { return m_lastRate; }

protected:
    virtual void onInitialized() {}
    virtual void _displayFPS(float rate) { (void)rate; }
    TpRendererSource* source() const { return m_source.get(); }
    ViewerParms* viewerParms() const { return m_parms; }

private:
    ViewerParms* m_parms = nullptr;
    std::unique_ptr<TpRendererSource> m_source;
    bool m_counting = false;
    int m_frames = 0;
    double m_lastUpdate = 0;
    float m_lastRate = 0;
};

// The renderer over OpenGL's fixed-function pipeline and the canvas texture
// grid.
class TpRendererOpenGL : public TpRenderer
{
public:
    // Clears the whole buffer to grey 0.5 and takes the frame's view bound.
    void beginDraw(const ilTile& tile) override;
    void drawLayerStack(bool update, bool direct, bool vfb, TpVFBParms* parms) override;
    void drawOverlay(ilVQMemoryImg* image, const ilXYobj<ilXYstruct<int>, int>& offset, float opacity) override;
    void drawPolyline(const float* points, int count, bool closed, const LineStyle& style) override;
    // Black at alpha 0.65 between the view bound and the visible crop.
    void drawCropBound(const ilTile& crop, bool vfb) override;

protected:
    // The frame's area in pixels.
    virtual ilTile viewBound() = 0;
    virtual ilTile vfbTile() { return ilTile(); }
    virtual unsigned pixelFormat() const;
    virtual unsigned pixelType() const;
    void _displayFPS(float rate) override;

    void transformView(const LayerStackTransform& transform, bool vfb, int x, int y);
    void drawImg(int x, int y, int w, int h, ilVQMemoryImg* image, int srcX, int srcY);
    void drawImgTexture(int x, int y, int w, int h, bool oneTexelAPixel);
    const ilTile& frameBound() const { return m_viewBound; }

private:
    ilTile m_viewBound;
};

// Makes the platform's renderer.
class TpRendererFactory
{
public:
    static TpRendererFactory& theOne();
    virtual ~TpRendererFactory();
    virtual std::unique_ptr<TpRenderer> createRenderer() = 0;
};
