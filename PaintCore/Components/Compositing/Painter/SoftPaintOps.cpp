/*
 * Turns box operations on a target image into direct fills, straight copies or page-by-page
 * blends. The setters mostly just store state, which later box calls read, so state must be set
 * before the call it is meant for. Writes and fills wrap their data as a source image and go
 * through rect_copy, except for a plain opaque fill, which goes directly to the target. rect_copy
 * applies the draw scale to the box, then tries the cheapest route first: nothing to do, straight
 * copy, blend walk. A box is recorded as modified only once its route has succeeded.
 * BeginOperation brings the low-order-bit image into line with the brush setting.
 */
#include "SoftPaintOps.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "PaintManager.h"
#include "ilConfig.h"
#include "ilConstImg.h"
#include "ilPage.h"
#include "ilSmartImage.h"
#include "ilVQMemoryImg.h"

namespace {

// Also the value that the fast paths compare with to learn that no channel is locked, whatever the
// target's channel count.
constexpr unsigned int kAllChannels = 0xFFFFFFFFu;

// Rounds half away from zero: v in single precision, the half added in double.
int roundHalfAway(float v)
{
    // 2.5 gives 3 and -2.5 gives -3. Were the half added in single precision, 0.49999997 would
    // come out as 1 instead of 0.
    return v > 0 ? int(std::trunc(double(v) + 0.5)) : -int(std::trunc(0.5 - double(v)));
}

// One axis of a box scaled by the draw scale.
void scaleSpan(int32_t& origin, int32_t& extent, float s)
{
    // Leaving early also keeps large coordinates exact, since a float holds every whole number
    // only up to 16777216.
    if (s == 1.0f)
        return;
    // Both edges are rounded and the extent is their difference, so boxes that touch before
    // scaling still touch afterwards. At scale 1.5, origin 0 extent 1 becomes 0 and 2, and origin
    // 1 extent 1 becomes 2 and 1. A small extent can shrink to 0, so callers test for an empty box
    // after this call.
    const int first = roundHalfAway(float(origin) * s);
    const int last = roundHalfAway(float(origin + extent) * s);
    origin = first;
    extent = last - first;
}

// The bits of the write mask that channel i of a target with the given channel
// count occupies: byte i of a colour word, the top byte for an 8-bit target.
unsigned int channelBits(int i, int channels)
{
    // A target of one channel has a single flag, so the index plays no part here.
    if (channels <= 1)
        return 0xFF000000u;
    // Channel 2 gives 0x00FF0000. From index 4 on there is no byte in the word, and the shift
    // would reach the width of the type.
    return i < 4 ? 0xFFu << (8 * i) : 0;
}

// A caller's layout with what it leaves to the target (channel count, type,
// order) made explicit, so that its list can be read and inverted and a
// buffer described by it.
ilConfig explicitLayout(const ilConfig& config, const ilConfig& target)
{
    // Works on a copy, so the caller's configuration is never changed.
    ilConfig layout = config;
    if (layout.nchans <= 0)
        layout.nchans = target.nchans;
    if (layout.type == ilNoType)
        layout.type = target.type;
    if (layout.order == ilNoOrder)
        layout.order = target.order;
    return layout;
}

void reportIncompatible()
{
    // The flush puts the message out at once, even if the process ends abnormally soon after.
    std::printf("SoftPaintOps::rect_copy unable to blend due to image format incompatibilities\n");
    std::fflush(stdout);
}

} // namespace

SoftPaintOps::SoftPaintOps(ilImage* target)
    : PaintOps(target, 0), m_fillSource(new ilConstImg()),
      m_pageList(new PaintList<ilPage*>(ListImpl_best_new_count(10, sizeof(ilPage*))))
{
    // Needs the target and the four flags, which the base constructor has set up by now; this
    // painter is made without a letter and so owns its flags.
    recomputeWriteMask();
}

// Defined here, where the image classes that the header only forward-declares are complete.
SoftPaintOps::~SoftPaintOps() = default;

void SoftPaintOps::recomputeWriteMask()
{
    // Must run after every change of the flags, because the box operations test the mask and not
    // the flags alone. With four channels and flag 3 cleared the mask is 0x00FFFFFF.
    const int channels = m_target ? m_target->getNumChans() : 0;
    if (channels <= 1) {
        // An open 8-bit target gets the full mask and not just its top byte, so that it too
        // compares equal to kAllChannels.
        m_writeMask = m_writable[0] ? kAllChannels : 0x00FFFFFFu;
        return;
    }
    m_writeMask = kAllChannels;
    for (int i = 0; i < 4 && i < channels; ++i) {
        if (!m_writable[i])
            m_writeMask &= ~channelBits(i, channels);
    }
}

int SoftPaintOps::set_writable(const int* flags)
{
    // Reads no more flags than the target has channels, so a one-entry array is enough for an
    // 8-bit target. Without a target nothing is read.
    const int channels = m_target ? m_target->getNumChans() : 0;
    for (int i = 0; i < channels && i < 4; ++i)
        m_writable[i] = flags[i];
    recomputeWriteMask();
    return 0;
}

int SoftPaintOps::set_writable(int c0, int c1, int c2, int c3)
{
    // The last three flags are taken only for a 4-channel target; otherwise they keep their
    // values.
    m_writable[0] = c0;
    if (m_target && m_target->getNumChans() == 4) {
        m_writable[1] = c1;
        m_writable[2] = c2;
        m_writable[3] = c3;
    }
    recomputeWriteMask();
    return 0;
}

void SoftPaintOps::forceSepIl(bool force)
{
    m_forceSepIl = force;
}

bool SoftPaintOps::getForceSepIl()
{
    return m_forceSepIl;
}

int SoftPaintOps::blend_func(BlendFactor src, BlendFactor dst)
{
    // The pair is stored unchecked. rect_copy later picks its route by it: (zero, one) draws
    // nothing, (one, zero) may copy, and other pairs blend.
    m_srcFactor = src;
    m_dstFactor = dst;
    return 0;
}

int SoftPaintOps::get_blend_func(BlendFactor& src, BlendFactor& dst)
{
    src = m_srcFactor;
    dst = m_dstFactor;
    return 0;
}

int SoftPaintOps::rect_read(int x, int y, int nx, int ny, void* data, const ilConfig* config)
{
    if (!m_target)
        return -1;
    // The box is used as given, without the draw scale that rect_copy applies; is_read_valid tells
    // whether the two agree.
    const ilStatus status = m_target->getSubTile3D(x, y, 0, nx, ny, 1, data, x, y, 0, nx, ny, 1, config);
    return status == ilOKAY ? 0 : -1;
}

int SoftPaintOps::rect_write(int x, int y, int nx, int ny, void* data, const ilConfig* config)
{
    if (!m_target || nx <= 0 || ny <= 0)
        return m_target ? 0 : -1;
    // An absent configuration means that the data is laid out just like the target.
    const ilConfig own(m_target);
    const ilConfig layout = config ? explicitLayout(*config, own) : own;
    qo::Reference<ilVQMemoryImg> buffer(
        new ilVQMemoryImg(data, ilSize(nx, ny, 1, layout.nchans), layout.type, layout.order));
    // The blend path refuses a source whose coordinate space differs from the target's, so an
    // unstated space becomes the target's own.
    buffer->setCoordSpace(layout.coordSpace != ilSpaceOfImage ? layout.coordSpace : own.coordSpace);
    if (!config)
        return rect_copy(x, y, nx, ny, buffer.get(), 0, 0, nullptr, 1, 1);
    int list[ilPixel::kBytes];
    // rect_copy looks up its channel list by target channel, while the caller's list describes the
    // data, so it is inverted first.
    layout.invert(own.nchans, list);
    ilConfig mapped = own;
    mapped.chanList = list;
    return rect_copy(x, y, nx, ny, buffer.get(), 0, 0, &mapped, 1, 1);
}

int SoftPaintOps::rect_fill(int x, int y, int nx, int ny, void* pixel, const ilConfig* config)
{
    // Tested before the target, so an empty fill succeeds even in a painter without one.
    if (nx <= 0 || ny <= 0)
        return 0;
    if (!m_target)
        return -1;
    // With no channel locked and the pair (one, zero), the old pixels have no influence, so the
    // target can be filled without a source image.
    if (!config && m_writeMask == kAllChannels && m_srcFactor == kBlendOne && m_dstFactor == kBlendZero) {
        ilTile box(x, y, 0, nx, ny, 1);
        scaleSpan(box.x, box.nx, m_drawScaleX);
        scaleSpan(box.y, box.ny, m_drawScaleY);
        if (box.nx < 1 || box.ny < 1)
            return 0;
        const ilStatus status = m_target->fillTile3D(box.x, box.y, 0, box.nx, box.ny, 1, pixel, nullptr, nullptr);
        if (status != ilOKAY)
            return status;
        tile_was_modified(box);
        return 0;
    }

    const ilConfig own(m_target);
    const ilConfig layout = config ? explicitLayout(*config, own) : own;
    const ilPixel value(layout.type, layout.nchans, pixel);
    // One constant image serves all fills and is refilled only when the value changes.
    if (m_fillSource->getFill() != value && m_fillSource->setFill(value) != ilOKAY)
        return -1;
    if (!config)
        return rect_copy(x, y, nx, ny, m_fillSource.get(), 0, 0, nullptr, 1, 1);
    // The same inversion as in rect_write, giving a list indexed by target channel.
    int list[ilPixel::kBytes];
    layout.invert(own.nchans, list);
    ilConfig mapped = own;
    mapped.chanList = list;
    return rect_copy(x, y, nx, ny, m_fillSource.get(), 0, 0, &mapped, 1, 1);
}

int SoftPaintOps::rect_copy(int x, int y, int nx, int ny, ilImage* src, int sx, int sy, const ilConfig* config,
                            float fx, float fy)
{
    if (!m_target)
        return -1;
    ilTile box(x, y, 0, nx, ny, 1);
    scaleSpan(box.x, box.nx, m_drawScaleX);
    scaleSpan(box.y, box.ny, m_drawScaleY);
    if (box.nx < 1 || box.ny < 1)
        return 0;

    const int targetChannels = m_target->getNumChans();
    const int listChannels = config ? (config->nchans > 0 ? config->nchans : targetChannels) : 0;
    const int* chanList = config ? config->chanList : nullptr;
    static const int kIdentityList[4] = {0, 1, 2, 3};
    bool substituted = false;
    // Four zeros would spread source channel 0 over every target channel; such a list is taken as
    // the identity instead. The flag makes the copy route below use the replacement and not the
    // caller's list.
    if (chanList && listChannels == 4 && !chanList[0] && !chanList[1] && !chanList[2] && !chanList[3]) {
        chanList = kIdentityList;
        substituted = true;
    }

    // Destination pixels per source pixel in all. With a draw scale of 2 and fx of 0.5 the product
    // is 1: the box doubles, yet the source is read pixel for pixel and the copy route stays open.
    const float tx = m_drawScaleX * fx, ty = m_drawScaleY * fy;
    // A source scale must map destination pixels onto source pixels.
    if (!std::isfinite(tx) || !std::isfinite(ty) || tx <= 0 || ty <= 0)
        return -1;

    // Zero times the source plus one times the target is the target itself, so no pixel is
    // touched, but the box is still recorded.
    if (m_srcFactor == kBlendZero && m_dstFactor == kBlendOne) {
        tile_was_modified(box);
        return 0;
    }

    const bool identityColour = m_scaleWord == 0xFFFFFFFFu && m_offsetWord == 0;
    // This route comes before the format test, so the blend path's limit to 8-bit pixels does not
    // apply to it.
    if (m_srcFactor == kBlendOne && m_dstFactor == kBlendZero && tx == 1 && ty == 1 && identityColour && src) {
        const ilConfig* layout = config;
        ilConfig limited;
        int list[ilPixel::kBytes];
        if (m_writeMask != kAllChannels || substituted) {
            limited = config ? explicitLayout(*config, ilConfig(m_target)) : ilConfig(m_target);
            limited.chanOffset = 0;
            for (int i = 0; i < limited.nchans && i < ilPixel::kBytes; ++i) {
                // There are flags for four channels only; later ones count as writable. With no
                // list and flag 3 cleared, a 4-channel target gets 0, 1, 2, -1.
                const bool writable = i >= 4 || m_writable[i];
                list[i] = !writable ? -1 : chanList ? chanList[i] : i;
            }
            limited.chanList = list;
            layout = &limited;
        }
        if (m_target->copyTileCfg(box.x, box.y, 0, box.nx, box.ny, 1, src, sx, sy, 0, layout, 1) != ilOKAY)
            return -1;
        tile_was_modified(box);
        return 0;
    }

    // The blend path: 8-bit pixels of 1 or 4 channels on both sides, in the
    // same coordinate space and order.
    bool compatible = src && src->getType() == ilUChar && (src->getNumChans() == 1 || src->getNumChans() == 4) &&
                      (targetChannels == 1 || targetChannels == 4) &&
                      src->getCoordSpace() == m_target->getCoordSpace() && src->getOrder() == m_target->getOrder();
    // A local copy: channels left out by the list are locked for this call only. The list 0, 1, 2,
    // -1 on a 4-channel target clears the top byte. A list that reorders channels cannot be
    // blended and fails.
    unsigned int writeMask = m_writeMask;
    for (int i = 0; compatible && chanList && i < listChannels; ++i) {
        if (chanList[i] < 0)
            writeMask &= ~channelBits(i, targetChannels);
        else if (chanList[i] != i)
            compatible = false;
    }
    if (!compatible) {
        reportIncompatible();
        return -1;
    }
    if (blend_in_place_(box.x, box.y, box.nx, box.ny, src, sx, sy, writeMask, tx, ty) != ilOKAY)
        return -1;
    tile_was_modified(box);
    return 0;
}

int SoftPaintOps::image_proxy(ilImage*, int, int, float, ProxyQualityHint)
{
    // Draws nothing and reports success.
    return 0;
}

int SoftPaintOps::grid_warp_image_proxy(ilImage* image, int x, int y, float, ProxyQualityHint)
{
    if (!image)
        return -1;
    // The offsets are negated: at draw scale 1, x = 10 and y = 5 bring image pixel (10, 5) to
    // target (0, 0).
    return rect_copy(-x, -y, image->getWidth(), image->getHeight(), image, 0, 0, nullptr, 1, 1);
}

int SoftPaintOps::keep_read_valid(int keep)
{
    // Giving up valid reads always succeeds; keeping them succeeds only while the draw scale is 1
    // on both axes.
    if (!keep)
        return 1;
    return is_read_valid() ? 1 : 0;
}

bool SoftPaintOps::is_read_valid() const
{
    return m_drawScaleX == 1.0f && m_drawScaleY == 1.0f;
}

void SoftPaintOps::BeginOperation()
{
    PaintOps::BeginOperation();
    // Checked at each start, so a changed brush precision takes effect with the next operation.
    AllocateLowOrderBits();
}

void SoftPaintOps::EndOperation()
{
    PaintOps::EndOperation();
}

void SoftPaintOps::AllocateLowOrderBits()
{
    matchLowOrderBits(PaintCore.Use16BitBrush());
}

void SoftPaintOps::matchLowOrderBits(bool wanted)
{
    if (!wanted) {
        m_lowOrderBits = nullptr;
        return;
    }
    // An existing image is kept with its contents, so the low-order bytes carry over from one
    // operation to the next.
    if (m_lowOrderBits || !m_target)
        return;
    m_lowOrderBits = new ilSmartImage(ilPixel(ilUChar, m_target->getNumChans(), nullptr));
}

void SoftPaintOps::dst_copy_img(ilImage* image)
{
    // An image that is not paged clears the copy held before.
    m_dstCopy = isSmartImage(image);
}

ilImage* SoftPaintOps::dst_copy_img() const
{
    return m_dstCopy.get();
}

void SoftPaintOps::SetMaskBlend(bool on)
{
    m_maskBlend = on;
}

bool SoftPaintOps::IsMaskBlend()
{
    return m_maskBlend;
}

void SoftPaintOps::src_alpha_img(ilImage* image)
{
    m_srcAlpha = image;
}

ilImage* SoftPaintOps::src_alpha_img() const
{
    return m_srcAlpha.get();
}

bool SoftPaintOps::IsMarkerBlend()
{
    return m_stampBlendStyle == StrokeParameters::eStampBlendMarker;
}

void SoftPaintOps::SetMarkerBlend(bool on)
{
    // Switching off returns to the normal style whatever style was set, so it also ends a smudge
    // or pastel blend.
    m_stampBlendStyle = on ? StrokeParameters::eStampBlendMarker : StrokeParameters::eStampBlendNormal;
}

float SoftPaintOps::MarkerWetness()
{
    return m_markerWetness;
}

void SoftPaintOps::SetMarkerWetness(float wetness)
{
    m_markerWetness = wetness;
}

float SoftPaintOps::SmudgeStrength()
{
    return m_smudgeStrength;
}

void SoftPaintOps::SetSmudgeStrength(float strength)
{
    m_smudgeStrength = strength;
}

float SoftPaintOps::SmudgeBlending()
{
    return m_smudgeBlending;
}

void SoftPaintOps::SetSmudgeBlending(float blending)
{
    m_smudgeBlending = blending;
}

bool SoftPaintOps::IsGlowBrushBlend()
{
    return m_stampBlendStyle == StrokeParameters::eStampBlendGlowBrush;
}

bool SoftPaintOps::IsSmudgeBlend()
{
    return m_stampBlendStyle == StrokeParameters::eStampBlendSmudge;
}

bool SoftPaintOps::IsAcrylicBlend()
{
    return m_stampBlendStyle == StrokeParameters::eStampBlendAcrylic;
}

bool SoftPaintOps::IsPastelBlend()
{
    return m_stampBlendStyle == StrokeParameters::eStampBlendPastel;
}

bool SoftPaintOps::IsMarkerColorlessBlend()
{
    return m_stampBlendStyle == StrokeParameters::eStampBlendMarkerColorless;
}

StrokeParameters::EStampBlendStyle SoftPaintOps::GetStampBlendStyle()
{
    return m_stampBlendStyle;
}

void SoftPaintOps::SetStampBlendStyle(StrokeParameters::EStampBlendStyle style)
{
    m_stampBlendStyle = style;
}

ilSmartImage* SoftPaintOps::GetLowOrderBitImage()
{
    return m_lowOrderBits.get();
}

void SoftPaintOps::SetLowOrderBitImage(ilSmartImage* image)
{
    if (image == m_lowOrderBits.get())
        return;
    // Null or an image with another channel count drops the current one rather than leaving it in
    // place.
    const bool fits = image && m_target && image->getNumChans() == m_target->getNumChans();
    m_lowOrderBits = fits ? image : nullptr;
}

void SoftPaintOps::SetChannelLock(unsigned int lock)
{
    // Separate from the write mask: set_writable does not alter the lock, nor the lock the mask.
    m_channelLock = lock;
}

unsigned int SoftPaintOps::GetChannelLock()
{
    return m_channelLock;
}

void SoftPaintOps::MarkerInfoCopy(PaintOps* other)
{
    // Goes through the virtual setters, so other may be an envelope. It must not be null, and the
    // smudge settings are not passed on.
    other->SetMarkerWetness(m_markerWetness);
    other->SetStampBlendStyle(m_stampBlendStyle);
}
