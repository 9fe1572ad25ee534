#pragma once

#include "BrushProfile.h"
#include "GenericFunction.h"
#include "ImagePaintObj.h"
#include "Observable.h"
#include "Resource.h"
#include "qoReference.h"

// How a stamp's colour source is laid onto the stamp; only stored and
// reported here (2: a layer image at an offset).
using SrcToStampMethod = int;

// The description of one brush stamp that the stamp renderer draws: radius,
// falloff, tip image, colour source and a few scalars.  Each change is
// reported to the observers with its code (lastChange()); while notices are
// suspended changes are only counted, and resuming reports kResumed.
class Stamp : public Resource, public Observable, public Observer
{
public:
    enum Change {
        kRadius = 1,
        kProfile = 2,
        kSource = 3,
        kStampMask = 5,
        kMethod = 7,
        kOpacity = 8,
        kSquish = 9,
        kAngle = 10,
        kSourceOffset = 12,
        kResumed = 13,
    };

    static constexpr float kMaxQuantizedRadius = 511;

    Stamp();
    Stamp(const Stamp&) = delete;
    Stamp& operator=(const Stamp&) = delete;
    ~Stamp() override;

    // Not above 0 becomes 0.01; quantised, at most 511 and in steps of 1/16.
    void set_radius(float radius);
    // Within 0 .. 1; quantised, in steps of 1/256.
    void set_opacity(float opacity);
    // Within -1 .. 1.
    void set_squish(float squish);
    void set_angle(float angle);
    // A null profile leaves the current one.
    void set_profile(GenericFunction* profile);
    // Stored only; nothing is reported.
    void set_profile_type(const BrushProfile::BrushProfileType& type);
    void set_method(SrcToStampMethod method);
    void set_source_offset(int x, int y);
    void setMaxRadius(float radius);
    // Reported even when the object is the one already held.
    void set_source(ImagePaintObj* source);
    void set_stamp_mask(ImagePaintObj* mask);
    // Each value within 0 .. 1; the source becomes a constant image of the
    // colour.  Observers are told at once, even while suspended, without a
    // change code.
    void set_color(float r, float g, float b, float a);
    void set_quantize(bool quantize) { m_quantize = quantize; }

    void SuspendNotifies();
    void ResumeNotifies();

    float radius() const { return m_radius; }
    float opacity() const { return m_opacity; }
    float squish() const { return m_squish; }
    float angle() const { return m_angle; }
    float maxRadius() const { return m_maxRadius; }
    GenericFunction* profile() const { return m_profile.get(); }
    BrushProfile::BrushProfileType profileType() const { return m_profileType; }
    ImagePaintObj* source() const { return m_source.get(); }
    ImagePaintObj* stampMask() const { return m_stampMask.get(); }
    SrcToStampMethod method() const { return m_method; }
    int sourceOffsetX() const { return m_sourceOffsetX; }
    int sourceOffsetY() const { return m_sourceOffsetY; }
    void color(float& r, float& g, float& b, float& a) const;
    bool quantize() const { return m_quantize; }
    int lastChange() const { return m_lastChange; }
    // Changes made while suspended.
    int pending() const { return m_pending; }

    // From the source or the tip image: their image changed.
    void update(Observable* subject) override;
    void disconnect(Observable* subject) override;

private:
    void report(Change change);
    // Stops observing the held object and observes the new one instead.
    void replaceObserved(qo::Reference<ImagePaintObj>& held, ImagePaintObj* replacement);

    float m_radius = 5.0f;
    qo::Reference<GenericFunction> m_profile;
    BrushProfile::BrushProfileType m_profileType = BrushProfile::eAirbrush;
    qo::Reference<ImagePaintObj> m_stampMask;
    float m_color[4] = {1, 0, 0, 0}; // a, b, g, r
    qo::Reference<ImagePaintObj> m_source;
    SrcToStampMethod m_method = 0;
    float m_squish = 1.0f;
    float m_angle = 0;
    float m_maxRadius = kMaxQuantizedRadius;
    int m_sourceOffsetX = 0;
    int m_sourceOffsetY = 0;
    int m_suspend = 0;
    int m_pending = 0;
    float m_opacity = 1.0f;
    bool m_quantize = true;
    int m_lastChange = 0;
};
