#pragma once

#include <functional>
#include <memory>

#include "BlendMode.h"
#include "BrushParameters.h"
#include "DrawStampParams.h"
#include "StrokeParameters.h"
#include "ilImage.h"
#include "ilTile.h"
#include "qoReference.h"

namespace npc {

class StampRenderer;
class StrokeInterpolator;

// Turns a stroke (begin, pen samples, end) into stamps on one target image:
// chooses the brush blend mode at begin, prepares the paint a mixing brush
// picks up, lays stamps along the samples through its interpolator, draws
// them through a shared stamp renderer and reports each stamp's box to its
// callback.  With the stroke timer on, a resting pen keeps adding slowly
// growing stamps at the last point (ink bleed), on the host's engine timers.
// Everything runs on the main thread, the timer callbacks too.
class StrokeRenderer
{
public:
    // Called between the stamps of a sample, while the stamp renderer holds
    // the target's pages: it may note the box, never touch the target.
    using DirtyCallback = std::function<void(const ilTile&)>;

    static constexpr int kBleedTimeout = 40;  // milliseconds of rest before bleeding
    static constexpr int kBleedInterval = 10; // milliseconds between bleed stamps

    StrokeRenderer(qo::Reference<ilImage> target, qo::Reference<ilImage> lowerBitTarget);
    explicit StrokeRenderer(std::shared_ptr<StampRenderer> stampRenderer);
    // Shares the stamp renderer; copies parameters, blend mode and bleed
    // timing; no interpolator, timer, callback or stroke.
    StrokeRenderer(const StrokeRenderer& other);
    StrokeRenderer& operator=(const StrokeRenderer&) = delete;
    virtual ~StrokeRenderer();

    virtual std::shared_ptr<StrokeRenderer> clone() const;
    virtual bool setStampRenderer(std::shared_ptr<StampRenderer> renderer);
    virtual std::shared_ptr<StampRenderer> getStampRenderer() const;
    // The brush parameters, when given, go to the stamp renderer.
    virtual void setParameters(const StrokeParameters* stroke, const BrushParameters* brush);
    virtual StrokeParameters* getParameters();
    virtual void resetParameters();
    virtual void setOnDirtyRegionCallback(DirtyCallback callback);
    virtual void unsetOnDirtyRegionCallback();

    // Empty: a new default interpolator.
    void setInterpolator(std::shared_ptr<StrokeInterpolator> interpolator);
    const std::shared_ptr<StrokeInterpolator>& getInterpolator() const { return m_interpolator; }
    // Keep the picked-up colour from stroke to stroke (the colourless marker).
    void preserveCustomColorImage(bool preserve) { m_preserveCustomColorImage = preserve; }

    void begin(bool dynamic);
    void end();
    bool isDynamic() const { return m_dynamic; }
    bool inStroke() const { return m_inStroke; }
    BlendMode blendMode() const { return m_blendMode; }

    // False without an interpolator or stamp renderer, or when the sample
    // drew no stamp.
    bool addStrokePoint(const DrawStampParams& p);
    bool addStrokePoint(float x, float y, float radius, float flow, float rotation, float stretch, float squish,
                        float strokeOpacity);
    // Exactly one stamp at p, outside any interpolation.
    bool drawIndividualStamp(const DrawStampParams& p);
    bool drawIndividualStamp(float x, float y, float radius, float flow, float rotation, float stretch,
                             float squish, float strokeOpacity);

    // Host timer entry points; data is the renderer.
    static void _bleedTimeoutTimerCallback(void* data);
    static void _bleedIntervalTimerCallback(void* data);
    int bleedTimer() const { return m_bleedTimer; }
    int bleedTicks() const { return m_bleedTicks; }

protected:
    virtual void doBegin();
    virtual void doEnd() {}
    virtual bool doAddStrokePoint(const DrawStampParams& p);
    virtual bool doDrawIndividualStamp(const DrawStampParams& p);
    virtual void setupCustomColorImage(float x, float y);
    // Whether this renderer runs ink bleed itself; a renderer that hands its
    // samples to others leaves it to them.
    virtual bool bleedsItself() const { return true; }

    void stopBleedTimer();
    void bleedStamp();
    void report(const ilTile& tile) const;
    // Within a stroke the stamp renderer stays begun from the first stamp to
    // the end, so that its blender and pre-packed tip are made once per
    // stroke; a change of mode (a smear brush's Replace) begins it anew.
    // Outside a stroke each call's stamps begin and end it.
    void beginStamps();
    void endStamps();

    bool m_inStroke = false;
    bool m_dynamic = false;
    std::shared_ptr<StampRenderer> m_stampRenderer;
    StrokeParameters m_params;
    BlendMode m_blendMode = eBlendNormal;
    bool m_preserveCustomColorImage = false;
    std::shared_ptr<StrokeInterpolator> m_interpolator;
    bool m_firstPoint = true;
    int m_bleedTimeout = kBleedTimeout;
    int m_bleedInterval = kBleedInterval;
    int m_bleedTimer = -1;
    int m_bleedTicks = 0;
    DirtyCallback m_onDirtyRegion;
    DrawStampParams m_lastPoint;
    bool m_stampsBegun = false; // by this renderer, for the stroke
};

} // namespace npc
