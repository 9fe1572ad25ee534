#pragma once

#include <cstdint>
#include <memory>

#include "PaintList.h"
#include "PaintOps.h"
#include "ilStatus.h"
#include "qoReference.h"

class ilBuffer;
class ilConstImg;
class ilPage;
class ilVQMemoryImg;

// The painter that does the work, the letter of every envelope PaintOps.  It
// keeps the blend state, turns the rectangle operations into work on pages of
// the target, and hands each piece of pixel work to the blend dispatch, which
// picks a kernel by pixel formats and factor pair.
//
// The blend path handles 8-bit images of 1 or 4 channels: a page's pixels are
// 32-bit words (byte 3 alpha, colour premultiplied) or bytes.
class SoftPaintOps : public PaintOps
{
public:
    explicit SoftPaintOps(ilImage* target);
    ~SoftPaintOps() override;

    int set_writable(const int* flags) override;
    int set_writable(int c0, int c1, int c2, int c3) override;
    void forceSepIl(bool force) override;
    bool getForceSepIl() override;
    int blend_func(BlendFactor src, BlendFactor dst) override;
    int get_blend_func(BlendFactor& src, BlendFactor& dst) override;
    int rect_read(int x, int y, int nx, int ny, void* data, const ilConfig* config) override;
    int rect_write(int x, int y, int nx, int ny, void* data, const ilConfig* config) override;
    int rect_copy(int x, int y, int nx, int ny, ilImage* src, int sx, int sy, const ilConfig* config, float fx,
                  float fy) override;
    int rect_fill(int x, int y, int nx, int ny, void* pixel, const ilConfig* config) override;
    int image_proxy(ilImage* image, int x, int y, float quality, ProxyQualityHint hint) override;
    int grid_warp_image_proxy(ilImage* image, int x, int y, float quality, ProxyQualityHint hint) override;
    int keep_read_valid(int keep) override;
    bool is_read_valid() const override;
    void BeginOperation() override;
    void EndOperation() override;
    // Keeps the image only when it is a paged (smart) image.
    void dst_copy_img(ilImage* image) override;
    ilImage* dst_copy_img() const override;
    void SetMaskBlend(bool on) override;
    bool IsMaskBlend() override;
    void src_alpha_img(ilImage* image) override;
    ilImage* src_alpha_img() const override;
    bool IsMarkerBlend() override;
    void SetMarkerBlend(bool on) override;
    float MarkerWetness() override;
    void SetMarkerWetness(float wetness) override;
    float SmudgeStrength() override;
    void SetSmudgeStrength(float strength) override;
    float SmudgeBlending() override;
    void SetSmudgeBlending(float blending) override;
    bool IsGlowBrushBlend() override;
    bool IsSmudgeBlend() override;
    bool IsAcrylicBlend() override;
    bool IsPastelBlend() override;
    bool IsMarkerColorlessBlend() override;
    StrokeParameters::EStampBlendStyle GetStampBlendStyle() override;
    void SetStampBlendStyle(StrokeParameters::EStampBlendStyle style) override;
    ilSmartImage* GetLowOrderBitImage() override;
    // Keeps image only when the painter has a target of the same channel count.
    void SetLowOrderBitImage(ilSmartImage* image) override;
    void SetChannelLock(unsigned int lock) override;
    unsigned int GetChannelLock() override;
    void MarkerInfoCopy(PaintOps* other) override;

    // Makes or drops the low-order-bit image as the current brush asks.
    virtual void AllocateLowOrderBits();
    // Channel lock: the pre-pass saves the rectangle of the target (and of its
    // low-order bytes), the post-pass gives every pixel its saved alpha back
    // and rescales its colour to match.
    virtual void ChannelLockPrePass(int x, int y, int w, int h, void* dst, void* lowBits, int dstStride,
                                    int dstChannels);
    virtual void ChannelLockPostPass(int x, int y, int w, int h, void* dst, void* lowBits, int dstStride,
                                     int dstChannels);

    // The channel write mask: 0xff in the byte of each channel that may change
    // (channel i in bits 8i .. 8i + 7 of a 4-channel target, the top byte for
    // the one channel of an 8-bit target).
    unsigned int writeMask() const { return m_writeMask; }

    // The blend dispatch: one piece of a page walk.  Rectangle form: pixel
    // (i, j) of the w x h rectangle at (x, y) of dst blends the source element
    // (srcX + i, srcY + j) of src (srcStride 0: the one element at src), the
    // alpha byte (alphaX + i, alphaY + j) of alpha (may be null), and has its
    // low-order word and destination copy element at the target's index.
    // Strides count elements; channel counts are 4 (words) or 1 (bytes).
    void blend_it_switch_(int x, int y, int w, int h, void* dst, int dstStride, int dstChannels,
                          unsigned int channelMask, const void* src, int srcStride, int srcChannels, int srcX,
                          int srcY, const unsigned char* alpha, int alphaStride, int alphaX, int alphaY,
                          void* lowBits, void* dstCopy);
    // Span form, for a scaled source: target (c, r) for c from col to lastCol
    // and r from row to lastRow reads source element (colMap[c], rowMap[r]) of a
    // source srcStride wide and srcRows high, and the walk stops where the map
    // leaves it.  On return row is the first row not blended and col one past
    // the last column blended.
    void blend_it_switch_(int& col, int& row, int lastCol, int lastRow, void* dst, int dstStride,
                          int dstChannels, unsigned int channelMask, const void* src, int srcStride, int srcRows,
                          int srcChannels, const int* colMap, const int* rowMap, const unsigned char* alpha,
                          int alphaStride, int alphaX, int alphaY, void* lowBits, void* dstCopy);

    // Reveals the destination copy through an 8-bit mask (the source); false
    // for a missing copy, a source that is not 8-bit or a target that is
    // neither 8-bit nor 32-bit.
    bool maskBlend_blend_it(int x, int y, int w, int h, void* dst, int dstStride, int dstChannels,
                            unsigned int channelMask, const void* src, int srcStride, int srcChannels, int srcX,
                            int srcY, const unsigned char* alpha, int alphaStride, int alphaX, int alphaY,
                            void* lowBits, void* dstCopy);
    // The factor pair (1, 7) through the painter's layer blend mode; false for
    // a mode it does not handle (nothing is touched then).
    bool one_1MinusSrcA_blend_it(int x, int y, int w, int h, void* dst, int dstStride, int dstChannels,
                                 unsigned int channelMask, const void* src, int srcStride, int srcChannels,
                                 int srcX, int srcY, const unsigned char* alpha, int alphaStride, int alphaX,
                                 int alphaY, void* lowBits, void* dstCopy);

protected:
    // Makes an unbounded low-order-bit image of zeros when wanted and there is
    // none (and a target gives its channel count); drops it when not wanted.
    void matchLowOrderBits(bool wanted);

private:
    // Fast paths of the dispatch, each for one factor pair and pair of formats.
    void oneMinusDstA_one_blend_it(int x, int y, int w, int h, unsigned int* dst, int dstStride,
                                   const unsigned int* src, int srcStride, int srcX, int srcY);
    void dstA_zero_one_blend_it(int x, int y, int w, int h, unsigned int* dst, int dstStride, unsigned int colour);
    bool zero_srcA_blend_it(int x, int y, int w, int h, unsigned int* dst, int dstStride, const unsigned int* src,
                            int srcStride, int srcX, int srcY);
    void zero_1MinusSrcA_blend_it(int x, int y, int w, int h, unsigned int* dst, int dstStride,
                                  const unsigned char* src, int srcStride, int srcX, int srcY);
    void zero_1c_srcA_4c_blend_it(int x, int y, int w, int h, unsigned int* dst, int dstStride,
                                  const unsigned char* src, int srcStride, int srcX, int srcY);
    void one_1c_oneMinusSrcA_1c_blent_it(int x, int y, int w, int h, unsigned char* dst, int dstStride,
                                         const unsigned char* src, int srcStride, int srcX, int srcY);
    // The (1, 0) pair on words without an alpha plane: the rows are copied and
    // then take the painter's scale and offset.
    void one_zero_blend_it(int x, int y, int w, int h, unsigned int* dst, int dstStride, const unsigned int* src,
                           int srcStride, int srcX, int srcY);
    // The weighted lerp by the alpha plane, with the dither.
    void weighted_blend_it(int x, int y, int w, int h, unsigned int* dst, int dstStride, const unsigned int* src,
                           int srcStride, int srcX, int srcY, const unsigned char* alpha, int alphaStride,
                           int alphaX, int alphaY);
    // Both formats 8-bit; true when the pair was handled here.
    bool blendBytes(int x, int y, int w, int h, unsigned char* dst, int dstStride, const unsigned char* src,
                    int srcStride, int srcX, int srcY);
    // Rows of the painter's scale and offset over w pixels from (x, y).
    void scaleAndOffsetRows(int x, int y, int w, int h, unsigned int* dst, int dstStride) const;

    // The general kernels, by target and source format.
    void kernel(int x, int y, int w, int h, void* dst, int dstStride, int dstChannels, unsigned int channelMask,
                const void* src, int srcStride, int srcChannels, int srcX, int srcY, const unsigned char* alpha,
                int alphaStride, int alphaX, int alphaY);
    // Colour source (Source unsigned int) and coverage source (unsigned char)
    // into colour target, rectangle and span forms.
    template <class Source>
    void blendIntoWords(int x, int y, int w, int h, unsigned int* dst, int dstStride, unsigned int channelMask,
                        const Source* src, int srcStride, int srcX, int srcY, const unsigned char* alpha,
                        int alphaStride, int alphaX, int alphaY);
    template <class Source>
    void spanIntoWords(int& col, int& row, int lastCol, int lastRow, unsigned int* dst, int dstStride,
                       unsigned int channelMask, const Source* src, int srcStride, int srcRows, const int* colMap,
                       const int* rowMap, const unsigned char* alpha, int alphaStride, int alphaX, int alphaY);
    // Colour source (its alpha bytes) and coverage source into an 8-bit target.
    void blend_it_(int x, int y, int w, int h, unsigned char* dst, int dstStride, unsigned int channelMask,
                   const unsigned int* src, int srcStride, int srcX, int srcY, const unsigned char* alpha,
                   int alphaStride, int alphaX, int alphaY);
    void blend_it_(int x, int y, int w, int h, unsigned char* dst, int dstStride, unsigned int channelMask,
                   const unsigned char* src, int srcStride, int srcX, int srcY, const unsigned char* alpha,
                   int alphaStride, int alphaX, int alphaY);
    void blend_it_(int& col, int& row, int lastCol, int lastRow, unsigned char* dst, int dstStride,
                   unsigned int channelMask, const unsigned int* src, int srcStride, int srcRows,
                   const int* colMap, const int* rowMap, const unsigned char* alpha, int alphaStride, int alphaX,
                   int alphaY);
    void blend_it_(int& col, int& row, int lastCol, int lastRow, unsigned char* dst, int dstStride,
                   unsigned int channelMask, const unsigned char* src, int srcStride, int srcRows,
                   const int* colMap, const int* rowMap, const unsigned char* alpha, int alphaStride, int alphaX,
                   int alphaY);
    // The 8-bit-target forms over source values valueStep bytes apart (1 for
    // bytes, 4 for the alpha bytes of colour pixels), rows rowBytes apart
    // (below 1: one constant value).
    void blendIntoBytes(int x, int y, int w, int h, unsigned char* dst, int dstStride, unsigned int channelMask,
                        const unsigned char* values, int valueStep, int rowBytes, int srcY,
                        const unsigned char* alpha, int alphaStride, int alphaX, int alphaY);
    void spanIntoBytes(int& col, int& row, int lastCol, int lastRow, unsigned char* dst, int dstStride,
                       unsigned int channelMask, const unsigned char* values, int valueStep, int srcStride,
                       int srcRows, const int* colMap, const int* rowMap, const unsigned char* alpha,
                       int alphaStride, int alphaX, int alphaY);

    // The layer-mode loop of Normal.
    void PSD_normal_blent_it(int x, int y, int w, int h, unsigned int* dst, int dstStride,
                             const unsigned int* src, int srcStride, int srcX, int srcY);
    // The layer modes blended in single precision; a source stride of 0 or
    // less is one colour.  They keep every locked channel and read nothing of
    // the painter.
    static void PSD_exclusion_blent_it(int x, int y, int w, int h, unsigned int* dst, int dstStride,
                                       unsigned int channelMask, const unsigned int* src, int srcStride, int srcX,
                                       int srcY);
    static void PSD_difference_blent_it(int x, int y, int w, int h, unsigned int* dst, int dstStride,
                                        unsigned int channelMask, const unsigned int* src, int srcStride, int srcX,
                                        int srcY);
    static void PSD_vividLight_blent_it(int x, int y, int w, int h, unsigned int* dst, int dstStride,
                                        unsigned int channelMask, const unsigned int* src, int srcStride, int srcX,
                                        int srcY);
    static void PSD_linearLight_blent_it(int x, int y, int w, int h, unsigned int* dst, int dstStride,
                                         unsigned int channelMask, const unsigned int* src, int srcStride, int srcX,
                                         int srcY);
    static void PSD_pinLight_blent_it(int x, int y, int w, int h, unsigned int* dst, int dstStride,
                                      unsigned int channelMask, const unsigned int* src, int srcStride, int srcX,
                                      int srcY);
    static void PSD_hardMix_blent_it(int x, int y, int w, int h, unsigned int* dst, int dstStride,
                                     unsigned int channelMask, const unsigned int* src, int srcStride, int srcX,
                                     int srcY);

    // One page walk over the clipped destination box.
    ilStatus blend_in_place_(int x, int y, int nx, int ny, ilImage* src, int sx, int sy, unsigned int writeMask,
                             float fx, float fy);
    class PageWalk;
    friend class PageWalk;

    void recomputeWriteMask();

    BlendFactor m_srcFactor = kBlendOne;
    BlendFactor m_dstFactor = kBlendZero;
    unsigned int m_writeMask = 0xFFFFFFFFu;
    qo::Reference<ilImage> m_srcAlpha;
    qo::Reference<ilConstImg> m_fillSource;
    float m_markerWetness = 0.5f;
    float m_smudgeStrength = 0.5f;
    float m_smudgeBlending = 0.5f;
    StrokeParameters::EStampBlendStyle m_stampBlendStyle = StrokeParameters::eStampBlendNormal;
    qo::Reference<ilSmartImage> m_lowOrderBits;
    // Only a smart image, which shares the target's page grid.
    qo::Reference<ilSmartImage> m_dstCopy;
    bool m_maskBlend = false;
    unsigned int m_channelLock = 0;
    // The channel-lock pass's copies of the rectangle's rows (full page width).
    qo::Reference<ilVQMemoryImg> m_savedTarget;
    qo::Reference<ilVQMemoryImg> m_savedLowBits;
    bool m_forceSepIl = false;
    // Source pages kept locked during one walk.
    std::unique_ptr<PaintList<ilPage*>> m_pageList;
};
