/*
 * Implements the painter as an envelope around an optional letter: with a letter, settings and
 * drawing calls are forwarded to it; without one, a painter answers from its own fields or with a
 * default such as -1 or false. Letters can be chained, and the record of modified boxes is kept in
 * the innermost painter so that the whole chain shares it. Targets and letters are counted by
 * hand, with a reference taken for each pointer stored. retarget moves a painter to another image,
 * usually by building a new letter and copying settings from the old one. The operation and stroke
 * counts are shared by all painters.
 */
#include "PaintOps.h"

#include <algorithm>

#include "SoftPaintOps.h"
#include "ilImage.h"
#include "ilSmartImage.h"
#include "ilVQMemoryImg.h"
#include "ilZUZImage.h"
#include "qoMemAllocator.h"

int PaintOps::StrokeCount_ = 0;
Observable PaintOps::OperationObservable_;
qo::Reference<PaintOps> PaintOps::our_fast_painter_;

namespace {

// One size serves both alloc and free, which must agree.
constexpr size_t kWritableBytes = 4 * sizeof(int);

// Scales and offsets are fractions of 0 .. 1 (NaN counts as 0).
float clampUnit(float v)
{
    // Comparisons with NaN are false, so testing v > 0 first is what sends NaN to 0.
    return v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f;
}

// Needs values already clamped to 0 .. 1. Element 0 goes into the lowest byte and fractions are
// cut off, not rounded: {1, 0.5, 0, 1} gives bytes 255, 127, 0, 255, the word 0xFF007FFF.
uint32_t packUnits(const float* v)
{
    uint32_t word = 0;
    for (int i = 0; i < 4; ++i)
        word |= (uint32_t(v[i] * 255.0f) & 0xFF) << (8 * i);
    return word;
}

// One axis of add_tile.
void growAxis(int32_t& origin, int32_t& extent, int32_t tileOrigin, int32_t tileExtent)
{
    // An extent of 0 means nothing has been collected, so the tile replaces the origin instead of
    // being joined to it; otherwise a box at 500 would stretch back to 0.
    if (extent == 0) {
        origin = tileOrigin;
        extent = tileExtent;
        return;
    }
    if (tileExtent <= 0)
        return;
    // Works with the last pixel of each range: 10 .. 14 joined with 20 .. 23 gives origin 10 and
    // extent 23 - 10 + 1 = 14, the gap included.
    const int32_t first = std::min(origin, tileOrigin);
    const int32_t last = std::max(origin + extent - 1, tileOrigin + tileExtent - 1);
    origin = first;
    extent = last - first + 1;
}

} // namespace

PaintOps::PaintOps(ilImage* target, short makeLetter) : m_target(target), m_noDither(0)
{
    if (m_target)
        m_target->ref();
    // A painter gets either a letter or writable flags of its own; with a letter, the letter's
    // flags are the ones that count.
    if (makeLetter) {
        PaintOps* letter = make_letter_(target);
        set_rep_(letter, 0);
        // make_letter_ returns the letter with a reference for its caller and set_rep_ takes
        // another, so the first is given back here.
        letter->unref();
    } else {
        m_writable = static_cast<int*>(qoMemAllocator::alloc(kWritableBytes));
        std::fill(m_writable, m_writable + 4, 1);
    }
}

PaintOps::PaintOps() = default;

PaintOps::~PaintOps()
{
    if (m_letter)
        m_letter->unref();
    if (m_writable)
        qoMemAllocator::free(m_writable, kWritableBytes);
    if (m_target)
        m_target->unref();
}

PaintOps* PaintOps::make_letter_(ilImage* image) const
{
    PaintOps* letter = new SoftPaintOps(image);
    letter->ref();
    return letter;
}

void PaintOps::set_rep_(PaintOps* letter, int flag)
{
    // The new letter is referenced before the old one is released, so setting the current letter
    // again cannot destroy it.
    if (letter)
        letter->ref();
    if (m_letter)
        m_letter->unref();
    m_letter = letter;
    m_letterFlag = flag;
}

const PaintOps& PaintOps::innermost() const
{
    // Follows the letters to the painter that has none; a painter without a letter is its own
    // innermost. The chain must not loop.
    const PaintOps* p = this;
    while (p->m_letter)
        p = p->m_letter;
    return *p;
}

PaintOps& PaintOps::innermost()
{
    PaintOps* p = this;
    while (p->m_letter)
        p = p->m_letter;
    return *p;
}

PaintOps* PaintOps::transform()
{
    // The reference this painter held passes to the caller, who has to release it; no unref is
    // made here. Afterwards the painter answers as one without a letter.
    PaintOps* letter = m_letter;
    m_letter = nullptr;
    return letter;
}

int PaintOps::set_writable(const int* flags)
{
    return m_letter ? m_letter->set_writable(flags) : -1;
}

int PaintOps::set_writable(int c0, int c1, int c2, int c3)
{
    return m_letter ? m_letter->set_writable(c0, c1, c2, c3) : -1;
}

void PaintOps::forceSepIl(bool force)
{
    if (m_letter)
        m_letter->forceSepIl(force);
}

bool PaintOps::getForceSepIl()
{
    return m_letter ? m_letter->getForceSepIl() : false;
}

void PaintOps::reset()
{
}

void PaintOps::set_application_mode(int mode, Layer*)
{
    m_applicationMode = mode;
    // Mode 0 draws the source over the target. Any other mode adds nothing of the source and only
    // scales the target by one minus the source's alpha, which erases. The mode itself is stored
    // in this painter, not in the letter.
    blend_func(mode == 0 ? kBlendOne : kBlendZero, kBlendOneMinusSrcAlpha);
}

int PaintOps::blend_func(BlendFactor src, BlendFactor dst)
{
    return m_letter ? m_letter->blend_func(src, dst) : -1;
}

int PaintOps::rect_read(int x, int y, int nx, int ny, void* data, const ilConfig* config)
{
    return m_letter ? m_letter->rect_read(x, y, nx, ny, data, config) : -1;
}

int PaintOps::rect_write(int x, int y, int nx, int ny, void* data, const ilConfig* config)
{
    return m_letter ? m_letter->rect_write(x, y, nx, ny, data, config) : -1;
}

int PaintOps::rect_copy(int x, int y, int nx, int ny, ilImage* src, int sx, int sy, const ilConfig* config,
                        float fx, float fy)
{
    return m_letter ? m_letter->rect_copy(x, y, nx, ny, src, sx, sy, config, fx, fy) : -1;
}

int PaintOps::image_proxy(ilImage* image, int x, int y, float quality, ProxyQualityHint hint)
{
    return m_letter ? m_letter->image_proxy(image, x, y, quality, hint) : -1;
}

int PaintOps::grid_warp_image_proxy(ilImage* image, int x, int y, float quality, ProxyQualityHint hint)
{
    return m_letter ? m_letter->grid_warp_image_proxy(image, x, y, quality, hint) : -1;
}

ilImage* PaintOps::target_img()
{
    // The letter's target takes precedence, which is why retarget has to change both.
    return m_letter ? m_letter->target_img() : m_target;
}

ilTile PaintOps::getUnMaskedBounds()
{
    if (m_letter)
        return m_letter->getUnMaskedBounds();
    if (!m_target)
        return ilTile(0, 0, 0, 0, 0, 1);
    // An ilZUZImage reports bounds of its own; for other images the full width and height from (0,
    // 0) are used.
    if (ilZUZImage* image = dynamic_cast<ilZUZImage*>(m_target))
        return image->getBounds();
    return ilTile(0, 0, 0, m_target->getWidth(), m_target->getHeight(), 1);
}

int PaintOps::keep_read_valid(int keep)
{
    return m_letter ? m_letter->keep_read_valid(keep) : 0;
}

bool PaintOps::is_read_valid() const
{
    return m_letter ? m_letter->is_read_valid() : false;
}

int PaintOps::get_blend_func(BlendFactor& src, BlendFactor& dst)
{
    return m_letter ? m_letter->get_blend_func(src, dst) : -1;
}

int PaintOps::connect_stamps(int a, int b, int c)
{
    return m_letter ? m_letter->connect_stamps(a, b, c) : -1;
}

const void* PaintOps::connect_stamps() const
{
    return m_letter ? static_cast<const PaintOps*>(m_letter)->connect_stamps() : nullptr;
}

void PaintOps::BeginOperation()
{
    // Each level that runs this method adds one: an envelope over one such letter takes the count
    // from 0 to 2, and the matching end takes off one at each level.
    ++PaintOpsCount::sm_count;
    if (m_letter)
        m_letter->BeginOperation();
}

void PaintOps::EndOperation()
{
    if (m_letter) {
        --PaintOpsCount::sm_count;
        m_letter->EndOperation();
        return;
    }
    // An end without its begin leaves the count at 0.
    if (PaintOpsCount::sm_count <= 0) {
        // The test is for 0 or less because an envelope has already taken off its own share: a
        // stray end goes from 0 to -1 there, arrives here and is set back to 0.
        PaintOpsCount::sm_count = 0;
        OperationObservable_.notify();
        return;
    }
    --PaintOpsCount::sm_count;
}

void PaintOps::BeginStroke()
{
    ++StrokeCount_;
}

int PaintOps::EndStroke()
{
    // An end without a begin stays at 0. The result is the number of strokes still open, over all
    // painters.
    StrokeCount_ = std::max(StrokeCount_ - 1, 0);
    return StrokeCount_;
}

void PaintOps::dst_copy_img(ilImage* image)
{
    if (m_letter)
        m_letter->dst_copy_img(image);
}

ilImage* PaintOps::dst_copy_img() const
{
    return m_letter ? static_cast<const PaintOps*>(m_letter)->dst_copy_img() : nullptr;
}

void PaintOps::SetMaskBlend(bool on)
{
    if (m_letter)
        m_letter->SetMaskBlend(on);
}

bool PaintOps::IsMaskBlend()
{
    return m_letter ? m_letter->IsMaskBlend() : false;
}

ilImage* PaintOps::GetMaskedTargetImg(const ilTile& box)
{
    // With no letter left to ask, nothing is masked and the target is its own preview.
    return m_letter ? m_letter->GetMaskedTargetImg(box) : target_img();
}

int* PaintOps::get_writable(int& n) const
{
    if (m_letter)
        return m_letter->get_writable(n);
    // n is the target's channel count, not the length of the array, which the constructor makes
    // four.
    n = m_target ? m_target->getNumChans() : 0;
    return m_writable;
}

int* PaintOps::get_writable() const
{
    return m_letter ? static_cast<const PaintOps*>(m_letter)->get_writable() : m_writable;
}

void PaintOps::set_scale(float x, float y)
{
    if (m_letter) {
        m_letter->set_scale(x, y);
        return;
    }
    // Only a painter without a letter stores the scale, so the whole chain reads the same pair.
    m_drawScaleX = x;
    m_drawScaleY = y;
}

void PaintOps::get_scale(float& x, float& y)
{
    if (m_letter) {
        m_letter->get_scale(x, y);
        return;
    }
    x = m_drawScaleX;
    y = m_drawScaleY;
}

// Both flags: the letter stays and only the target changes.  Otherwise a new
// letter is made for image and takes the old one's writable flags, forceSepIl,
// factor pair, stamp blend style with marker wetness, mask blend, draw scale
// and (when it survives) the low-order-bit image; everything else starts at
// its default.  The low-order-bit image survives only when kept and of the
// new image's channel count.
void PaintOps::retarget(ilImage* image, bool keepLowOrderBits, bool keepLetter)
{
    // A reference is held because the old letter may own the last one and is released below,
    // before the caller could use the image again.
    qo::Reference<ilSmartImage> low(GetLowOrderBitImage());
    // Without an image on either side nothing can be carried over. Clearing the flags also guards
    // the next test: a null image is never asked for its channels, because !keepLowOrderBits
    // already decides.
    if (!image || !m_target)
        keepLowOrderBits = keepLetter = false;
    if (low && (!keepLowOrderBits || low->getNumChans() != image->getNumChans())) {
        SetLowOrderBitImage(nullptr);
        low = nullptr;
    }

    // The new image is referenced before the old one is released, so retargeting to the same image
    // does not destroy it.
    if (image)
        image->ref();
    if (m_target)
        m_target->unref();
    m_target = image;

    if (keepLowOrderBits && keepLetter) {
        if (m_letter) {
            if (image)
                image->ref();
            // The letter holds its own reference to the target, so the exchange is repeated for
            // it.
            if (m_letter->m_target)
                m_letter->m_target->unref();
            m_letter->m_target = image;
        }
        return;
    }

    // A painter without a letter supplies the settings itself and gains a letter below.
    PaintOps* old = m_letter ? m_letter : this;
    PaintOps* fresh = make_letter_(image);
    if (old->GetStampBlendStyle() != StrokeParameters::eStampBlendNormal)
        old->MarkerInfoCopy(fresh);
    int n = 0;
    const int* flags = old->get_writable(n);
    const int channels = image ? image->getNumChans() : 0;
    // A channel the new image lacks counts as writable, as do all of them when there are no flags:
    // going to one channel with flags {0, 0, 1, 1} passes on 0, 1, 1, 1.
    const auto flag = [&](int i) { return flags && channels > i ? flags[i] : 1; };
    fresh->set_writable(flag(0), flag(1), flag(2), flag(3));
    fresh->forceSepIl(old->getForceSepIl());
    // If the old painter reports no pair, these starting values give the new letter the copy rule.
    BlendFactor src = kBlendOne, dst = kBlendZero;
    old->get_blend_func(src, dst);
    fresh->blend_func(src, dst);
    fresh->SetStampBlendStyle(old->GetStampBlendStyle());
    fresh->SetMaskBlend(old->IsMaskBlend());
    float sx = 1, sy = 1;
    old->get_scale(sx, sy);
    fresh->set_scale(sx, sy);
    if (low)
        fresh->SetLowOrderBitImage(low.get());
    // Comes after all the settings are read, since it releases the old letter and may destroy it.
    // The unref that follows gives back the reference from make_letter_.
    set_rep_(fresh, 0);
    fresh->unref();
}

void PaintOps::src_alpha_img(ilImage* image)
{
    if (m_letter)
        m_letter->src_alpha_img(image);
}

ilImage* PaintOps::src_alpha_img() const
{
    return m_letter ? static_cast<const PaintOps*>(m_letter)->src_alpha_img() : nullptr;
}

int PaintOps::rect_fill(int x, int y, int nx, int ny, void* pixel, const ilConfig* config)
{
    return m_letter ? m_letter->rect_fill(x, y, nx, ny, pixel, config) : -1;
}

bool PaintOps::IsMarkerBlend()
{
    return m_letter ? m_letter->IsMarkerBlend() : false;
}

void PaintOps::SetMarkerBlend(bool on)
{
    if (m_letter)
        m_letter->SetMarkerBlend(on);
}

float PaintOps::MarkerWetness()
{
    return m_letter ? m_letter->MarkerWetness() : 0.5f;
}

void PaintOps::SetMarkerWetness(float wetness)
{
    if (m_letter)
        m_letter->SetMarkerWetness(wetness);
}

float PaintOps::SmudgeStrength()
{
    return m_letter ? m_letter->SmudgeStrength() : 0.5f;
}

void PaintOps::SetSmudgeStrength(float strength)
{
    if (m_letter)
        m_letter->SetSmudgeStrength(strength);
}

float PaintOps::SmudgeBlending()
{
    return m_letter ? m_letter->SmudgeBlending() : 0.5f;
}

void PaintOps::SetSmudgeBlending(float blending)
{
    if (m_letter)
        m_letter->SetSmudgeBlending(blending);
}

bool PaintOps::IsEraserBlend()
{
    return m_letter ? m_letter->IsEraserBlend() : false;
}

bool PaintOps::IsGlowBrushBlend()
{
    return m_letter ? m_letter->IsGlowBrushBlend() : false;
}

bool PaintOps::IsSmudgeBlend()
{
    return m_letter ? m_letter->IsSmudgeBlend() : false;
}

bool PaintOps::IsAcrylicBlend()
{
    return m_letter ? m_letter->IsAcrylicBlend() : false;
}

bool PaintOps::IsPastelBlend()
{
    return m_letter ? m_letter->IsPastelBlend() : false;
}

bool PaintOps::IsMarkerColorlessBlend()
{
    return m_letter ? m_letter->IsMarkerColorlessBlend() : false;
}

StrokeParameters::EStampBlendStyle PaintOps::GetStampBlendStyle()
{
    return m_letter ? m_letter->GetStampBlendStyle() : StrokeParameters::eStampBlendNormal;
}

void PaintOps::SetStampBlendStyle(StrokeParameters::EStampBlendStyle style)
{
    if (m_letter)
        m_letter->SetStampBlendStyle(style);
}

void PaintOps::SetScaleAndOffset(float s0, float s1, float s2, float s3, float o0, float o1, float o2, float o3)
{
    if (m_letter) {
        m_letter->SetScaleAndOffset(s0, s1, s2, s3, o0, o1, o2, o3);
        return;
    }
    const float scales[4] = {s0, s1, s2, s3}, offsets[4] = {o0, o1, o2, o3};
    for (int i = 0; i < 4; ++i) {
        // Clamping comes before packing, which cannot take values outside 0 .. 1: a scale of 2 is
        // stored as 1 and packed as 255. The floats and the words must always be set together.
        m_scales[i] = clampUnit(scales[i]);
        m_offsets[i] = clampUnit(offsets[i]);
    }
    m_scaleWord = packUnits(m_scales);
    m_offsetWord = packUnits(m_offsets);
}

ilSmartImage* PaintOps::GetLowOrderBitImage()
{
    return m_letter ? m_letter->GetLowOrderBitImage() : nullptr;
}

void PaintOps::SetLowOrderBitImage(ilSmartImage* image)
{
    if (m_letter)
        m_letter->SetLowOrderBitImage(image);
}

void PaintOps::SetChannelLock(unsigned int lock)
{
    if (m_letter)
        m_letter->SetChannelLock(lock);
}

unsigned int PaintOps::GetChannelLock()
{
    return m_letter ? m_letter->GetChannelLock() : 0;
}

PSDBlendMode PaintOps::GetPSDBlendMode()
{
    // Unlike most settings here, the mode has a field to fall back on, so a painter without a
    // letter keeps what was set.
    return m_letter ? m_letter->GetPSDBlendMode() : m_psdBlendMode;
}

void PaintOps::SetPSDBlendMode(PSDBlendMode mode)
{
    if (m_letter) {
        m_letter->SetPSDBlendMode(mode);
        return;
    }
    m_psdBlendMode = mode;
}

// Does nothing at this level; retarget calls it on the old letter whenever the stamp blend style
// is not the normal one.
void PaintOps::MarkerInfoCopy(PaintOps*)
{
}

PaintOps* PaintOps::fast_painter()
{
    // Built on the first call, over a 512 x 512 image of four 8-bit channels, and kept for later
    // calls.
    if (!our_fast_painter_) {
        ilVQMemoryImg* image = new ilVQMemoryImg(ilSize(512, 512, 1, 4), ilUChar, ilInterleaved);
        image->setColorModel(ilModelRaster);
        our_fast_painter_ = new PaintOps(image, 1);
    }
    // Each call adds a reference that the caller has to release; the static one keeps the painter
    // alive between callers.
    our_fast_painter_->ref();
    return our_fast_painter_.get();
}

int PaintOps::InOperation()
{
    return PaintOpsCount::InOperation();
}

void PaintOps::add_tile(ilTile& box, const ilTile& tile) const
{
    // The axes grow separately, so the result is the smallest box around both, and the box's z
    // range is left alone.
    growAxis(box.x, box.nx, tile.x, tile.nx);
    growAxis(box.y, box.ny, tile.y, tile.ny);
}

void PaintOps::tile_was_modified(const ilTile& tile)
{
    // Recording in the innermost painter lets any envelope of the chain report the same boxes.
    PaintOps& inner = innermost();
    // This box keeps growing, as the reset methods below do not touch it; the other one starts
    // afresh after reset_tile_modified.
    add_tile(inner.m_modified, tile);
    add_tile(inner.m_modifiedSinceReset, tile);
}

void PaintOps::reset_tile_modified()
{
    ilTile& box = innermost().m_modifiedSinceReset;
    // Extents of 0 are what growAxis takes as empty, so the next tile replaces the box.
    box.x = box.y = box.nx = box.ny = 0;
}

void PaintOps::reset_tiles_modified()
{
    // The pages are cleared apart from the boxes, so a caller that wants both cleared makes both
    // calls.
    innermost().m_modifiedPages.reset();
}

const ilTile& PaintOps::modified_tile() const
{
    // The caller gets a reference to the innermost painter's own field: it changes with later
    // writes and must not be kept past a retarget, which may destroy that letter.
    return innermost().m_modified;
}

const ilTile& PaintOps::modified_tile_since_reset() const
{
    return innermost().m_modifiedSinceReset;
}
