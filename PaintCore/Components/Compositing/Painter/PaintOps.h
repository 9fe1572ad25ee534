#pragma once

#include <cstdint>

#include "BlendFactor.h"
#include "Observable.h"
#include "PSDBlendMode.h"
#include "PaintOpsCount.h"
#include "Resource.h"
#include "StrokeParameters.h"
#include "ilPageTileManager.h"
#include "ilTile.h"
#include "qoReference.h"

class ilImage;
class ilSmartImage;
class Layer;
struct ilConfig;

// The painter: the one object through which the engine puts pixels into an
// image.  Its holder sets the blend state (factor pair, layer blend mode, stamp
// blend style, channel lock, scale and offset, mask blend) and then reads,
// writes, fills and blends boxes of other images into the target.
//
// An envelope over a letter: a painter made for a target with a nonzero flag
// builds its letter (a software painter for the same target) at once, and from
// then on nearly every operation goes to the letter, which holds all of the
// state.  A letter, and a painter made without a target, has no letter of its
// own; the operations that need one then answer -1 (false, null, 0.5) and do
// nothing.  Integer results: 0 success, -1 nothing done or failure.
//
// Counted (ref, unref); one thread at a time.
class PaintOps : public Resource
{
public:
    // Passed through to the proxy operations, never interpreted.
    enum ProxyQualityHint : int { kProxyDefault = 0 };

    PaintOps(ilImage* target, short makeLetter);
    // No target, no letter (the base of painters that wrap another).
    PaintOps();
    ~PaintOps() override;
    PaintOps(const PaintOps&) = delete;
    PaintOps& operator=(const PaintOps&) = delete;

    // Hands the letter to the caller, counted, and forgets it.
    virtual PaintOps* transform();
    // Which channels may change: one flag per channel of the target.
    virtual int set_writable(const int* flags);
    virtual int set_writable(int c0, int c1, int c2, int c3);
    virtual void forceSepIl(bool force);
    virtual bool getForceSepIl();
    virtual void reset();
    // Mode 0 paints over the target (one, one minus source alpha), any other
    // erases (zero, one minus source alpha).  The layer is not used.
    virtual void set_application_mode(int mode, Layer* layer);
    virtual int blend_func(BlendFactor src, BlendFactor dst);
    virtual int rect_read(int x, int y, int nx, int ny, void* data, const ilConfig* config);
    virtual int rect_write(int x, int y, int nx, int ny, void* data, const ilConfig* config);
    // Blends the box of src at (sx, sy) into the target at (x, y) under the
    // current state; fx, fy scale the source (destination pixels per source
    // pixel).
    virtual int rect_copy(int x, int y, int nx, int ny, ilImage* src, int sx, int sy, const ilConfig* config,
                          float fx, float fy);
    virtual int image_proxy(ilImage* image, int x, int y, float quality, ProxyQualityHint hint);
    virtual int grid_warp_image_proxy(ilImage* image, int x, int y, float quality, ProxyQualityHint hint);
    virtual ilImage* target_img();
    virtual ilTile getUnMaskedBounds();
    virtual int keep_read_valid(int keep);
    virtual bool is_read_valid() const;
    virtual int get_blend_func(BlendFactor& src, BlendFactor& dst);
    virtual int connect_stamps(int a, int b, int c);
    virtual const void* connect_stamps() const;
    virtual void BeginOperation();
    virtual void EndOperation();
    virtual void BeginStroke();
    // The stroke count after the end, never below 0.
    virtual int EndStroke();
    virtual void dst_copy_img(ilImage* image);
    virtual ilImage* dst_copy_img() const;
    virtual void SetMaskBlend(bool on);
    virtual bool IsMaskBlend();
    virtual ilImage* GetMaskedTargetImg(const ilTile& box);
    virtual int* get_writable(int& n) const;
    virtual int* get_writable() const;
    // The draw scale multiplies the destination boxes of rect_copy and rect_fill.
    virtual void set_scale(float x, float y);
    virtual void get_scale(float& x, float& y);
    // Points the painter at another image; see the .cpp for what survives.
    virtual void retarget(ilImage* image, bool keepLowOrderBits, bool keepLetter);
    virtual void src_alpha_img(ilImage* image);
    virtual ilImage* src_alpha_img() const;
    virtual int rect_fill(int x, int y, int nx, int ny, void* pixel, const ilConfig* config);
    virtual bool IsMarkerBlend();
    virtual void SetMarkerBlend(bool on);
    virtual float MarkerWetness();
    virtual void SetMarkerWetness(float wetness);
    virtual float SmudgeStrength();
    virtual void SetSmudgeStrength(float strength);
    virtual float SmudgeBlending();
    virtual void SetSmudgeBlending(float blending);
    virtual bool IsEraserBlend();
    virtual bool IsGlowBrushBlend();
    virtual bool IsSmudgeBlend();
    virtual bool IsAcrylicBlend();
    virtual bool IsPastelBlend();
    virtual bool IsMarkerColorlessBlend();
    virtual StrokeParameters::EStampBlendStyle GetStampBlendStyle();
    virtual void SetStampBlendStyle(StrokeParameters::EStampBlendStyle style);
    // Four channel scales, then four offsets, each clamped to 0 .. 1.
    virtual void SetScaleAndOffset(float s0, float s1, float s2, float s3, float o0, float o1, float o2, float o3);
    // The companion image of low-order bytes (16-bit precision), or null.
    virtual ilSmartImage* GetLowOrderBitImage();
    virtual void SetLowOrderBitImage(ilSmartImage* image);
    virtual void SetChannelLock(unsigned int lock);
    virtual unsigned int GetChannelLock();
    virtual PSDBlendMode GetPSDBlendMode();
    virtual void SetPSDBlendMode(PSDBlendMode mode);
    // Gives other this painter's marker wetness and stamp blend style.
    virtual void MarkerInfoCopy(PaintOps* other);

    // The process's painter over a 512 x 512 four-channel memory image, made on
    // first use (or the installed one), counted for the caller.
    static PaintOps* fast_painter();
    // Nonzero while any paint operation is open.
    static int InOperation();

    // Grows box to the union of both in x and y; z is left alone.
    void add_tile(ilTile& box, const ilTile& tile) const;
    // The records of what changed, kept by the innermost painter of a chain.
    void tile_was_modified(const ilTile& tile);
    void reset_tile_modified();
    void reset_tiles_modified();
    // Everything marked since the painter was made, and since the last
    // reset_tile_modified.
    const ilTile& modified_tile() const;
    const ilTile& modified_tile_since_reset() const;

    static int StrokeCount_;
    static Observable OperationObservable_;

protected:
    // A software painter for image, counted for the caller.
    PaintOps* make_letter_(ilImage* image) const;
    // Installs letter (counted) in place of the current one.
    void set_rep_(PaintOps* letter, int flag);
    PaintOps* letter() const { return m_letter; }
    const PaintOps& innermost() const;
    PaintOps& innermost();

    float m_scales[4] = {1, 1, 1, 1};
    float m_offsets[4] = {0, 0, 0, 0};
    uint32_t m_scaleWord = 0xFFFFFFFFu;
    uint32_t m_offsetWord = 0;
    ilImage* m_target = nullptr; // counted
    int* m_writable = nullptr;   // four flags, only in a painter without letter
    float m_drawScaleX = 1, m_drawScaleY = 1;
    int m_applicationMode = 0;
    PSDBlendMode m_psdBlendMode = kPSDBlendNormal;
    // Nonzero: the dithered weighted blends draw nothing.  0 in every painter
    // made for a target, so those blends always draw.
    int m_noDither = 1;
    PaintOps* m_letter = nullptr; // counted
    int m_letterFlag = 0;
    ilTile m_modified{0, 0, 0, 0, 0, 1};
    ilTile m_modifiedSinceReset{0, 0, 0, 0, 0, 1};
    ilPageTileManager m_modifiedPages;

private:
    static qo::Reference<PaintOps> our_fast_painter_;
};
