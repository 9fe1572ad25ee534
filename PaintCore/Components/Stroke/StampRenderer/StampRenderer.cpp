/*
 * Paints brush stamps onto a target image. Between begin and end, each draw clamps and quantises
 * its parameters, finds or computes a coverage mask and an optional grain colour image, and hands
 * both to the blender of the current mode. Quantising makes nearby stamps identical, which lets
 * the cache reuse their images. Masks and colours are computed in bands on the thread pool, and
 * all bands finish before blending starts. A flat-coloured stamp on a paged target may be blended
 * straight into locked pages, which can stay locked from one stamp to the next; everything else
 * goes through the blender's own walk.
 */
#include "StampRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "BlenderFactory.h"
#include "BrushModeBlenders.h"
#include "StampKernels.h"
#include "ThreadPool.h"
#include "ilPage.h"
#include "ilSmartImage.h"
#include "ilTypes.h"
#include "ilVQMemoryImg.h"

namespace npc {

namespace {

constexpr float kPi = 3.14159265358979f;

// Expects a v that is not negative: 21 with a multiple of 16 gives 32, and 32 stays 32.
int roundUp(int v, int multiple)
{
    return (v + multiple - 1) / multiple * multiple;
}

// Relies on the order of the BlendMode enumerators: each mode from the first to the last named
// here counts. In these modes the blender gets the colour image as writable, so that image is
// neither taken from the cache nor stored in it.
bool picksUp(BlendMode mode)
{
    return mode >= eBlendMarkerColorless && mode <= eBlendPastel;
}

// Row i, column d: the points of a 16 x 16 grid over a one-pixel square at
// vertical offset i/16 whose distance from the centre truncates to d
// sixteenths.  Every row sums to 256.
const std::array<std::array<uint8_t, 64>, 32>& coverageWeightMap()
{
    // Built once, on the first call. generateRerangedProfile reads these weights only for profiles
    // of up to 16 entries, which need at most 24 of the 32 rows.
    static const auto map = [] {
        std::array<std::array<uint8_t, 64>, 32> m{};
        for (int i = 0; i < 32; ++i)
            for (int k = -8; k < 8; ++k)
                for (int j = -8; j < 8; ++j) {
                    // Coordinates are in sixteenths, taken at the middle of each grid cell: for i,
                    // k and j all 0 the point is (0.5, 0.5), at distance 0.707, which counts
                    // towards column 0.
                    const float x = float(k) + 0.5f, y = float(i + j) + 0.5f;
                    const int d = int(std::sqrt(x * x + y * y));
                    ++m[size_t(i)][size_t(std::min(d, 63))];
                }
        return m;
    }();
    return map;
}

qo::Reference<ilImage> newFlatImage(int width, int height, int channels)
{
    return qo::Reference<ilImage>(new ilVQMemoryImg(ilSize(width, height, 1, channels), ilUChar, ilInterleaved));
}

// The cast is unchecked, so pass only images made by newFlatImage or accepted by brushImage, which
// tests the type.
uint8_t* dataOf(ilImage* image)
{
    return static_cast<ilVQMemoryImg*>(image)->getData();
}

// Plain integer division rounds towards zero and would put coordinates just left of the origin
// into page 0. Here, with d = 256, -1 and -256 give -1, and -257 gives -2.
int floorDiv(int v, int d)
{
    return v >= 0 ? v / d : -((-v + d - 1) / d);
}

// Whether box, offset by (-x, -y), lies in page p of w x h pixels: in the
// page the walk would meet it in.
bool holds(const ilPage* p, const ilTile& box, int x, int y, int w, int h)
{
    return p && box.x - x >= p->x && box.y - y >= p->y && box.x - x + box.nx <= p->x + w &&
           box.y - y + box.ny <= p->y + h;
}

float hypotOfRow(const qoLinear::AffineMatrix2Flt& m, int row)
{
    // hypot(a, 0) is |a| exactly: an unturned stamp skips the call.
    const double a = m.m[row][0], b = m.m[row][1];
    return float(b == 0 ? std::fabs(a) : a == 0 ? std::fabs(b) : std::hypot(a, b));
}

// The box as the blender clips it: to the mask, the one image with edges.
ilTile clippedToMask(const ilTile& box, ilImage* mask, int maskX, int maskY)
{
    const ilSize maskSize = mask->getSize();
    return ilTile(ilTile(box.x, box.y, 0, box.nx, box.ny, 1), ilTile(maskX, maskY, 0, maskSize.x, maskSize.y, 1));
}

} // namespace

// The cache must be constructed before setParameters runs, since that may clear it. The two table
// calls below discard their results; they build the shared tables now instead of during the first
// stamp.
StampRenderer::StampRenderer(qo::Reference<ilImage> target, qo::Reference<ilImage> targetLowerBits)
    : m_stamp(new Stamp()), m_target(std::move(target)), m_targetLowerBits(std::move(targetLowerBits)),
      m_cache(std::make_shared<StampImageCache>(kCacheBudget))
{
    setParameters(nullptr);
    normalDistribution();
    coverageWeightMap();
}

// Held pages are locks on the target images, so they are given back while the members still refer
// to those images.
StampRenderer::~StampRenderer()
{
    releaseHeldPages();
}

// Samples exp(-x * x / 2), scaled to 65535, for x from 0 to just under 3.5. The last three entries
// are left at 0, so a look-up at the far end gives no coverage.
const std::array<uint16_t, StampRenderer::kProfileEntries>& StampRenderer::normalDistribution()
{
    static const auto table = [] {
        std::array<uint16_t, kProfileEntries> t{};
        const float q = 1.0f / float(kProfileEntries);
        for (int i = 0; i < kProfileEntries - 3; ++i) {
            const float x = float(i) * q * 3.5f;
            t[size_t(i)] = uint16_t(std::exp(-0.5f * x * x) * 65535.0f);
        }
        return t;
    }();
    return table;
}

// A running stroke is ended and begun again in the same mode, because begin is where the packed
// colour, the blender settings and the brush images are derived from the parameters. Passing null
// installs a sharp, opaque black brush with a maximum radius of 10.
void StampRenderer::setParameters(const BrushParameters* params)
{
    const bool wasBegun = m_begun;
    const BlendMode mode = m_blendMode;
    if (wasBegun)
        end();
    // The old parameters are kept for the comparison below, which decides whether the cached masks
    // still fit the brush.
    const BrushParameters before = m_params;
    if (params) {
        m_params = *params;
    } else {
        m_params = BrushParameters();
        m_params.color = PaintColor(0, 0, 0, 1);
        m_params.profile.type = BrushProfile::eSharp;
        m_params.maxRadius = 10;
        m_params.maxOpacity = 1;
    }
    // The cache key tells stamps of one brush apart, not brushes: masks of
    // another hardness, tip or grain must not be reused.
    if (compatibleHardness(before) != compatibleHardness(m_params) || before.shape != m_params.shape ||
        before.texture != m_params.texture)
        m_cache->clear();
    doSetParameters();
    if (wasBegun)
        begin(mode);
}

void StampRenderer::setTargetImage(qo::Reference<ilImage> target, qo::Reference<ilImage> targetLowerBits)
{
    // Must come before the images are replaced: unlockPages unlocks through m_target and
    // m_targetLowerBits, which have to be the images the pages were locked on.
    releaseHeldPages();
    m_target = std::move(target);
    m_targetLowerBits = std::move(targetLowerBits);
    // Outside a stroke this can wait, since begin examines the target again.
    if (m_begun)
        findTargetPaging();
    if (m_blender) {
        m_blender->setOutputImage(m_target, 0, 0);
        m_blender->setOutputLowerBitImage(m_targetLowerBits, 0, 0);
    }
}

void StampRenderer::setThreadPool(ThreadPool* pool)
{
    m_pool = pool;
    if (m_blender)
        m_blender->setThreadPool(pool);
}

void StampRenderer::setCustomColorImage(qo::Reference<ilImage> image, qo::Reference<ilImage> lowerBits,
                                        bool fixedPosition, int x, int y)
{
    // Assigned before the image itself, because the next line moves from image and the test would
    // then no longer see it. Without an image the low-order bits are dropped too.
    m_customColorLowerBits = image ? std::move(lowerBits) : qo::Reference<ilImage>();
    m_customColor = std::move(image);
    // A fixed image lies at (x, y) in target coordinates; otherwise x and y are an offset from
    // each stamp's top left corner, added in doDraw.
    m_customFixed = fixedPosition;
    m_customX = x;
    m_customY = y;
}

// The hardness field counts only for a custom profile; for the other types the value comes from
// the type alone.
float StampRenderer::compatibleHardness(const BrushParameters& params)
{
    return params.profile.type == BrushProfile::eCustom ? params.hardness
                                                        : BrushParameters::HardnessConverter(params.profile.type);
}

// Does nothing when a stroke is already running, so changing the mode takes an end first.
void StampRenderer::begin(BlendMode mode)
{
    if (m_begun)
        return;
    m_begun = true;
    m_blendMode = mode;
    if (!m_blender || m_blender->getBlendMode() != mode) {
        m_blender = createGenericBlender(mode);
        if (!m_blender) // not a mode of the factory: paint normally
            m_blender = createGenericBlender(eBlendNormal);
    }
    m_blender->setOutputImage(m_target, 0, 0);
    m_blender->setOutputLowerBitImage(m_targetLowerBits, 0, 0);
    m_blender->setThreadPool(m_pool);
    findTargetPaging();
    // The brush colour is straight; every blender takes premultiplied pixels.
    const PaintColor& c = m_params.color;
    m_packedColor = PaintColor(c.r * c.a, c.g * c.a, c.b * c.a, c.a).GetABGR();
    // Needs m_packedColor from the line above, which the pastel blender takes as its current
    // colour.
    setModeParameters();
    m_stamp->set_stamp_mask(m_params.shape.get());
    m_stamp->set_source(m_params.texture.get());
    // A zero size fails the match in prePackTip, so the first stamp of a stroke that has a tip
    // packs it again.
    m_tip.width = m_tip.height = 0;
    doBegin();
}

// Switches on the mode of the blender itself, not on m_blendMode: after begin has fallen back to
// the normal blender the two differ, and the casts below must match the object that exists.
void StampRenderer::setModeParameters()
{
    const float w = m_params.wetness, s = m_params.strength, b = m_params.blending, d = m_params.dilution;
    // A higher strength gives a smaller result: s = 0 gives about 0.129 and s = 1 about 0.013. The
    // added 0.01 keeps the base above zero, where the result would jump to 1.
    const auto smudgeStrength = [s] { return float(1.0 - std::pow(double(s * 0.64f + 0.01f), double(0.03f))); };
    switch (m_blender->getBlendMode()) {
    case eBlendMarker: static_cast<MarkerBlender&>(*m_blender).setWetness(w); break;
    case eBlendMarkerColorless: {
        auto& marker = static_cast<MarkerColorlessBlender&>(*m_blender);
        marker.setWetness(0.25f);
        marker.setStrength(std::max(1.0f - s, 0.05f));
        break;
    }
    case eBlendSmudge: static_cast<SmudgeBlender&>(*m_blender).setStrength(smudgeStrength()); break;
    case eBlendGlowBrush: static_cast<GlowBrushBlender&>(*m_blender).setStrength(smudgeStrength()); break;
    case eBlendPastel: {
        auto& pastel = static_cast<PastelBlender&>(*m_blender);
        // The three pastel settings are whole numbers on a scale of 0 to 65535. Blending rises
        // with its parameter, while the other two fall: a dilution of 0 gives 65535 and of 1 gives
        // 0.
        pastel.setBlending(std::trunc(float(std::pow(double(b), double(0.1f))) * 65535.0f));
        pastel.setStrength(std::trunc(float(1.0 - std::pow(double(s * 0.85f), double(0.03f))) * 65535.0f));
        pastel.setDilution(std::trunc(float(1.0 - std::pow(double(d), double(0.1f))) * 65535.0f));
        pastel.setCurrentColor(m_packedColor);
        break;
    }
    default: break;
    }
}

// Unlocks the held pages first, then lets doEnd run while the blender and the packed images still
// exist. Dropping the blender means that the next begin creates a new one.
void StampRenderer::end()
{
    if (!m_begun)
        return;
    releaseHeldPages();
    doEnd();
    m_tip = PrePacked();
    m_grain = PrePacked();
    m_blender.reset();
    m_begun = false;
}

// Returns the box that was handed to blending, or an empty tile when nothing was drawn. The limit
// on the coordinates also keeps their later conversion to int within range.
ilTile StampRenderer::draw(const DrawStampParams& p)
{
    // A stamp nowhere (a sample of a damaged recording) draws nothing.
    if (!m_begun || !std::isfinite(p.x) || !std::isfinite(p.y) || std::fabs(p.x) > 1e8f || std::fabs(p.y) > 1e8f)
        return ilTile();
    // Beyond 511 pixels a stamp would index past the profile table.
    DrawStampParams clamped = p;
    // The smallest radius is one sixteenth of a pixel, which is also the finest step of the
    // quantisation; a NaN radius becomes that minimum.
    clamped.radius = std::isnan(p.radius) ? 0.0625f : std::min(std::max(p.radius, 0.0625f), 511.0f);
    // The stamp object gets the radius before hardness scaling and rounding. doDraw reads it back
    // to choose the size it asks of the tip and grain images, so it has to be set first.
    m_stamp->set_radius(clamped.radius);
    m_stamp->set_squish(p.squish);
    m_stamp->set_opacity(p.flow);
    const float h = compatibleHardness();
    return doDraw(quantizeParameters(clamped, h, !m_params.smear));
}

// Rounds a stamp onto a coarse grid so that nearly equal stamps share one cache entry, and forces
// stretch and squish into ranges the matrices and the mask size can take.
DrawStampParams StampRenderer::quantizeParameters(const DrawStampParams& p, float hardness,
                                                  bool scaleByHardness) const
{
    DrawStampParams q = p;
    if (scaleByHardness)
        q.radius *= getStampScaleValueRegardtoHardness(hardness);
    const float r = q.radius;
    // The grid gets coarser as stamps grow. A radius of 20.1 uses quarters and becomes 20.25, and
    // an x of 100.3 becomes 100.25. The radius rounds up and the position down.
    const float step = r < 16 ? 16.0f : r < 64 ? 4.0f : 1.0f;
    q.radius = std::ceil(r * step) / step;
    q.x = std::floor(p.x * step) / step;
    q.y = std::floor(p.y * step) / step;
    // fmod leaves a turn within 0 .. 360 as it is: the common case skips it.
    float rotation = !std::isfinite(q.rotation)                      ? 0.0f
                     : q.rotation >= 0.0f && q.rotation < 360.0f ? q.rotation
                                                                 : std::fmod(q.rotation, 360.0f);
    if (rotation < 0)
        rotation += 360.0f;
    q.rotation = std::floor(rotation);
    // Adding 360 to a tiny negative turn can round to exactly 360, which cacheKey would reject; it
    // is the same turn as 0.
    if (q.rotation >= 360.0f)
        q.rotation = 0.0f;
    // Keeps a flattened stamp about one pixel thick from its centre: with a radius of 10, a squish
    // of 0.05 is raised to 0.1. The rounding to 32nds below then makes it 3/32.
    if (q.radius > 1 && q.squish < 1 && p.squish < 1 / p.radius)
        q.squish = 1 / p.radius;
    // Stretch and squish come from the pen tilt and the brush: a stamp never
    // reaches further than kMaxReach pixels from its centre, so its mask stays
    // a size memory can hold.
    if (std::isnan(q.stretch))
        q.stretch = 1;
    if (std::isnan(q.squish))
        q.squish = 1;
    const float reach = kMaxReach / q.radius;
    // Written as a negated comparison so that anything not known to be within reach is limited.
    // Stretch keeps its sign, which may be negative.
    if (!(std::fabs(q.stretch) <= reach))
        q.stretch = q.stretch < 0 ? -reach : reach;
    if (!(q.squish <= reach))
        q.squish = reach;
    q.stretch = std::floor(32 * q.stretch) / 32;
    // A stretch of 0 would divide by zero when the stamp is turned back.
    if (std::fabs(q.stretch) < 1.0f / 32)
        q.stretch = q.stretch < 0 ? -1.0f / 32 : 1.0f / 32;
    // Squish, unlike stretch, must end up positive: zero, negative and tiny values all become
    // 1/32, so dividing by it is defined.
    q.squish = std::max(1.0f / 32, std::floor(32 * q.squish) / 32);
    return q;
}

// Gives the factor by which a softer brush is widened, interpolated linearly between the points of
// H and F. A hardness of 0.815 lies halfway between 0.88 and 0.75 and gives 1.11.
float StampRenderer::getStampScaleValueRegardtoHardness(float h)
{
    static const float H[] = {1.0f, 0.88f, 0.75f, 0.28f, 0.0f};
    static const float F[] = {1.0f, 1.07f, 1.15f, 1.25f, 1.3f};
    // The negated test also sends NaN here, leaving the radius unscaled.
    if (!(h < 1.0f))
        return 1.0f;
    for (int i = 1; i < 5; ++i) {
        if (h >= H[i]) {
            const float t = (H[i - 1] - h) / (H[i - 1] - H[i]);
            return (1 - t) * F[i - 1] + t * F[i];
        }
    }
    return F[4];
}

// A band has at least about 32768 pixels, so small stamps are not split. With four workers, a side
// of 100 gives 328 rows, thus one band, while a side of 1000 gives 251 rows and four bands.
int StampRenderer::bandRows(int side, int workers)
{
    const int a = workers < 1 ? side : side / workers + 1;
    const int b = 32768 / std::max(side, 1) + 1;
    return std::max(a, b);
}

// Returns false when a value does not fit its bits, and the stamp is then computed without the
// cache. Flow is not part of the key, because it goes to the blender as opacity and leaves the
// mask unchanged.
bool StampRenderer::cacheKey(const DrawStampParams& q, unsigned long long& key)
{
    // Every field is exact after quantisation: phases in sixteenths, whole
    // degrees, stretch and squish in 32nds, the radius in sixteenths.  Each
    // has bits of its own; stretch and squish keep their sign.
    const double fx = double(q.x) - std::floor(double(q.x)), fy = double(q.y) - std::floor(double(q.y));
    const double stretch = std::round(double(q.stretch) * 32), squish = std::round(double(q.squish) * 32);
    const double radius = std::round(double(q.radius) * 16);
    if (!(std::fabs(stretch) < 32768 && std::fabs(squish) < 32768 && radius >= 0 && radius < 32768 &&
          q.rotation >= 0 && q.rotation < 360))
        return false;
    // From the lowest bit up: 4 bits each for the y and x phase, 9 for the turn, 15 for the
    // radius, and 16 each for squish and stretch. Adding 32768 makes the last two non-negative, so
    // a squish of 1 is stored as 32800.
    key = (unsigned long long)(fy * 16) | (unsigned long long)(fx * 16) << 4 |
          (unsigned long long)(q.rotation) << 8 | (unsigned long long)(radius) << 17 |
          (unsigned long long)(squish + 32768) << 32 | (unsigned long long)(stretch + 32768) << 48;
    return true;
}

// Fills the profile with a core of 255 followed by a bell-shaped fall-off, one entry per sixteenth
// of a pixel. A radius of 10 at hardness 0.5 gives 160 entries, of which the first 56 are the
// core.
void StampRenderer::generateCurrentProfile(float r)
{
    const float h = compatibleHardness();
    // Strokes repeat their radius: the same stamp size keeps its table.
    if (m_profileVersion != 0 && r == m_profileRadius && h == m_profileHardness)
        return;
    m_profileRadius = r;
    m_profileHardness = h;
    // The version tells generateRerangedProfile that its averaged table was made from an older
    // profile.
    ++m_profileVersion;
    const float c = r > 6 ? r - 3 : r > 4 ? 0.5f * r : r > 3 ? 0.375f * r : r > 2 ? 0.25f * r : 0.125f * r;
    // Entry e itself stays 0. It is the one the plain generator reads for each pixel at or beyond
    // the radius, so coverage outside the stamp is zero.
    const int e = std::min(std::max(int(16 * r), 0), kProfileEntries - 1);
    // Past the entries written below the table is zero: only what the last
    // profile wrote beyond them needs clearing.
    std::fill(m_profile.begin() + e, m_profile.begin() + std::max(e, m_profileEnd), uint8_t(0));
    m_profileEnd = e;
    const int d = std::min(std::max(int(h * c * 16), 0), e);
    for (int k = 0; k < d; ++k)
        m_profile[size_t(k)] = 255;
    const int n = e - d;
    // Spreads the fall-off over the n remaining entries, each sampled at its middle. With a single
    // entry left the factor is 0, which reads the top of the curve and makes that entry full.
    const float f = n >= 2 ? 11058.0f / float(2 * n) : 0.0f;
    const auto& normal = normalDistribution();
    for (int k = 0; k < n; ++k) {
        const uint32_t m = normal[size_t(std::min(int(float(2 * k + 1) * f), kProfileEntries - 1))];
        // From 65408 on, rounding would give 256 and wrap to 0 in a byte, hence the separate case.
        m_profile[size_t(d + k)] = uint8_t(m > 65407 ? 255 : (m + 128) >> 8);
    }
}

// Averages the current profile over a one-pixel area for small stamps. It reads m_profile and its
// version, so generateCurrentProfile must have run first for the same radius.
void StampRenderer::generateRerangedProfile(float r)
{
    if (m_rerangedVersion == m_profileVersion && r == m_rerangedRadius)
        return;
    m_rerangedVersion = m_profileVersion;
    m_rerangedRadius = r;
    m_reranged.fill(0);
    const int l = int(16 * r);
    // The average reaches half a pixel, eight entries, past the profile's end; everything after
    // that stays 0. doDraw comes here only with radii below 8, so at most 135 entries are written
    // and the last, which distant pixels read, is 0.
    const int count = std::min(l + 8, int(m_reranged.size()));
    const auto& weights = coverageWeightMap();
    uint32_t window = 0;
    for (int i = 0; i < count; ++i) {
        uint32_t sum = 0;
        if (l <= 16) {
            // The weights of a row sum to 256, so a fully covered row gives (65280 + 255) >> 8 =
            // 255. Adding 255 rounds up, which keeps faint coverage from vanishing.
            for (int d = 0; d < 64; ++d)
                sum += uint32_t(weights[size_t(i)][size_t(d)]) * m_profile[size_t(d)];
            m_reranged[size_t(i)] = uint8_t(std::min<uint32_t>((sum + 255) >> 8, 255));
        } else {
            // The sixteen entries from i - 8, mirrored at 0, as a running sum.
            if (i == 0) {
                // Index -1 mirrors to 0 and -8 to 7, so the first window holds the first eight
                // entries twice.
                for (int o = -8; o < 8; ++o)
                    window += m_profile[size_t(o >= 0 ? o : -o - 1)];
            } else {
                // Moves the window one entry: i + 7 comes in and i - 9 goes out. While i - 9 is
                // negative its mirror image is 8 - i; for i = 1 that is entry 7, the mirror of -8.
                window += uint32_t(m_profile[size_t(i + 7)]) - m_profile[size_t(i > 8 ? i - 9 : 8 - i)];
            }
            m_reranged[size_t(i)] = uint8_t((window + 15) >> 4);
        }
    }
}

// Scratch images only grow, so an image may be larger than the stamp. Callers must take the stride
// from the image and not from side.
void StampRenderer::ensureImage(qo::Reference<ilImage>& image, int side, int channels)
{
    if (image) {
        const ilSize s = image->getSize();
        if (s.x >= side && s.y >= side)
            return;
    }
    // The rounded width leaves room for the SSE2 generators, which write in groups of four past
    // the requested width.
    image = newFlatImage(roundUp(side, channels == 1 ? 16 : 4), side, channels);
}

// Returns null unless the image is a flat memory image with the expected number of channels, which
// is what makes the cast in dataOf valid. A stamp without a usable tip keeps its plain profile,
// and one without a usable grain takes the flat colour.
qo::Reference<ilImage> StampRenderer::brushImage(ImagePaintObj* object, int w, int h, int channels)
{
    if (!object)
        return nullptr;
    qo::Reference<ilImage> image = object->image(w, h);
    if (!image || !dynamic_cast<ilVQMemoryImg*>(image.get()) || image->getNumChans() != channels)
        return nullptr;
    return image;
}

// Stores each pixel with its right, lower and diagonal neighbours, so that the kernel gets all
// four samples in one fetch. A tip is recognised by its pointer and size alone, so a change of its
// pixels in place goes unnoticed until the sizes are reset.
void StampRenderer::prePackTip(PrePacked& packed, ilImage* tip)
{
    const ilSize s = tip->getSize();
    if (packed.source.get() == tip && packed.width == s.x && packed.height == s.y && !packed.words.empty())
        return;
    packed.source = tip;
    packed.width = s.x;
    packed.height = s.y;
    packed.words.assign(size_t(s.x) * size_t(s.y), 0);
    const uint8_t* v = dataOf(tip);
    // Neighbours past the right or lower edge read as 0. They carry no weight, because the kernels
    // clamp positions to the last pixel, where the fraction is 0.
    const auto at = [&](int x, int y) -> uint32_t { return x < s.x && y < s.y ? v[size_t(y) * s.x + x] : 0; };
    for (int y = 0; y < s.y; ++y)
        for (int x = 0; x < s.x; ++x)
            packed.words[size_t(y) * s.x + x] = at(x, y) | at(x + 1, y) << 8 | at(x, y + 1) << 16 | at(x + 1, y + 1) << 24;
}

// Works like prePackTip, but with four colour words per pixel, so the packed copy takes four times
// the memory of the grain.
void StampRenderer::prePackGrain(PrePacked& packed, ilImage* grain)
{
    const ilSize s = grain->getSize();
    if (packed.source.get() == grain && packed.width == s.x && packed.height == s.y && !packed.words.empty())
        return;
    packed.source = grain;
    packed.width = s.x;
    packed.height = s.y;
    packed.words.assign(size_t(s.x) * size_t(s.y) * 4, 0);
    const uint8_t* data = dataOf(grain);
    const auto at = [&](int x, int y) -> uint32_t {
        uint32_t w = 0;
        if (x < s.x && y < s.y)
            std::memcpy(&w, data + 4 * (size_t(y) * s.x + x), 4);
        return w;
    };
    for (int y = 0; y < s.y; ++y)
        for (int x = 0; x < s.x; ++x) {
            uint32_t* q = &packed.words[4 * (size_t(y) * s.x + x)];
            q[0] = at(x, y);
            q[1] = at(x + 1, y);
            q[2] = at(x, y + 1);
            q[3] = at(x + 1, y + 1);
        }
}

bool StampRenderer::writesInput() const
{
    return picksUp(m_blendMode);
}

// Expects parameters that quantizeParameters has already rounded. Works in three stages: find or
// compute the images, set the blender's inputs, then blend the box through locked pages or the
// general walk.
ilTile StampRenderer::doDraw(const DrawStampParams& q)
{
    using qoLinear::AffineMatrix2Flt;
    const float r = q.radius, stretch = q.stretch, squish = q.squish;
    // The mask is a square that holds the stamp before turning, with two pixels to spare: a radius
    // of 10 at stretch 1 gives a side of 22 and a half of 10.
    const int side = std::max(int(std::ceil(std::fabs(stretch) * 2 * r)), int(std::ceil(std::fabs(squish) * 2 * r))) + 2;
    const int half = (side - 1) >> 1;
    const float fx = q.x - std::floor(q.x), fy = q.y - std::floor(q.y);
    // The whole part of the position moves the mask on the target, while the fraction goes into
    // the matrices. At x = 100.25 with a half of 10, the mask starts at 90 and the stamp's centre
    // lies at 10.25 in it.
    const int ox = int(std::floor(q.x)) - half, oy = int(std::floor(q.y)) - half;
    const float turn = q.rotation / 180.0f * -kPi;

    // The mask and colour of this stamp: from the cache, or computed.
    unsigned long long key = 0;
    const bool cached = m_useCache && cacheKey(q, key);
    std::shared_ptr<StampImageCacheItem> item = cached ? m_cache->findCacheItem(key) : nullptr;
    const bool hit = bool(item);
    const bool wantsGrain = m_params.texture && !m_customColor;
    qo::Reference<ilImage> mask, color;
    if (hit) {
        mask = item->mask;
        // An entry can lack a colour, for instance when the grain gave no usable image. The colour
        // then stays null and the grain step below tries again, into the scratch image.
        if (wantsGrain && !picksUp(m_blendMode) && item->color)
            color = item->color;
    } else if (cached) {
        // A cached stamp gets images of its own, since the scratch images are overwritten by later
        // stamps.
        item = std::make_shared<StampImageCacheItem>();
        item->mask = newFlatImage(roundUp(side, 16), side, 1);
        mask = item->mask;
    } else {
        ensureImage(m_mask, side, 1);
        mask = m_mask;
    }

    const int tw = int(std::ceil(2 * m_stamp->radius())), th = int(std::ceil(2 * m_stamp->radius() * m_stamp->squish()));
    // Maps mask pixels to positions in a tip or grain of w x h pixels, so that the image spans the
    // stamp's diameter. At a radius of 16 and stretch 1, a tip 64 pixels wide advances two of its
    // pixels per mask pixel.
    const auto brushMatrix = [&](int w, int h) {
        AffineMatrix2Flt t;
        t.translate(float(w) * 0.5f, float(h) * 0.5f);
        t.scale(float(double(w) / (2 * double(r)) / double(stretch)), float(double(h) / (2 * double(r)) / double(squish)));
        t.rotate(turn);
        t.translate(-(fx + float(half)), -(fy + float(half)));
        return t;
    };

    ThreadPool& pool = m_pool ? *m_pool : ThreadPool::inst();
    const int rows = bandRows(side, int(pool.getNumberOfThreads()));
    const StampKernels& kernels = stampKernels();
    std::vector<TaskFuture> futures;

    if (!hit) {
        ++m_computedStamps;
        AffineMatrix2Flt m;
        m.scale(1 / stretch, 1 / squish);
        m.rotate(turn);
        // The added 0.5 measures distances from pixel centres; brushMatrix has no such shift.
        m.translate(0.5f - (fx + float(half)), 0.5f - (fy + float(half)));
        qo::Reference<ilImage> tip = brushImage(m_stamp->stampMask(), tw, th, 1);
        AffineMatrix2Flt tm;
        if (tip) {
            prePackTip(m_tip, tip.get());
            tm = brushMatrix(m_tip.width, m_tip.height);
        }
        // Has to precede generateRerangedProfile, which averages the table made here.
        generateCurrentProfile(r);
        // The area-averaged table reaches 9 pixels: only stamps whose radius
        // it covers take it.
        const bool fine = std::max(std::fabs(r * stretch), std::fabs(r * squish)) < 8 && r < 8;
        if (fine)
            generateRerangedProfile(r);
        uint8_t* maskData = dataOf(mask.get());
        const int stride = mask->getSize().x;
        const uint8_t* table = fine ? m_reranged.data() : m_profile.data();
        const auto generate = fine ? kernels.generateFine : kernels.generate;
        const PrePacked* packedTip = tip ? &m_tip : nullptr;
        // Copies the pointers and matrices it uses and refers to kernels, a table that outlives
        // the call. Bands write separate rows and need no lock. The tip is multiplied in after the
        // same band's coverage is made, because it scales the bytes already there.
        const auto band = [=, &kernels](int first, int count) {
            generate(maskData, side, count, stride, 0, first, r, m, table);
            if (packedTip)
                kernels.multiplyPrePackedMask(maskData, side, count, stride, 0, first, packedTip->words.data(),
                                              packedTip->width, packedTip->height, tm);
        };
        int first = 0;
        // All bands but the last go to the pool, and the calling thread does the last. With a side
        // of 1000 and 251 rows, tasks start at 0, 251 and 502, and 247 rows remain for the caller.
        for (; side - first > rows; first += rows)
            futures.push_back(pool.addTask([=] { band(first, rows); }, kPriorityNormal));
        band(first, side - first);
    }

    if (wantsGrain && !color) {
        qo::Reference<ilImage> grain = brushImage(m_stamp->source(), tw, th, 4);
        if (grain) {
            // Only a new entry in a mode that leaves its input alone stores the colour. In the
            // other modes the blender may write to the image, which would spoil it for the next
            // stamp with the same key.
            if (cached && !hit && !picksUp(m_blendMode)) {
                item->color = newFlatImage(roundUp(side, 4), side, 4);
                color = item->color;
            } else {
                ensureImage(m_color, side, 4);
                color = m_color;
            }
            // Packed on this thread before any colour task is queued, since the tasks read the
            // words while they run.
            prePackGrain(m_grain, grain.get());
            const AffineMatrix2Flt gm = brushMatrix(m_grain.width, m_grain.height);
            uint32_t* colorData = reinterpret_cast<uint32_t*>(dataOf(color.get()));
            const int stride = color->getSize().x;
            const PrePacked* packedGrain = &m_grain;
            // These bands may run alongside those of the mask, as they write to a different image;
            // the wait below covers both.
            for (int first = 0; first < side; first += rows) {
                const int count = std::min(rows, side - first);
                futures.push_back(pool.addTask(
                    [=, &kernels] {
                        kernels.transformPrePackedColor(colorData, side, count, stride, 0, first,
                                                        packedGrain->words.data(), packedGrain->width,
                                                        packedGrain->height, gm);
                    },
                    kPriorityNormal));
            }
        }
    }
    // Everything after this reads the finished images, and the tasks hold raw pointers into them
    // and into the packed tip and grain, which the next stamp may replace.
    for (TaskFuture& f : futures)
        f.wait();
    // Added only now, so that the cache receives fully computed images.
    if (cached && !hit)
        m_cache->addCacheItem(item, key);

    // The blender's inputs.
    GenericBlender& blender = *m_blender;
    const bool written = writesInput();
    if (m_customColor) {
        const int cx = m_customFixed ? m_customX : m_customX + ox, cy = m_customFixed ? m_customY : m_customY + oy;
        blender.setInputImage(m_customColor, cx, cy, written);
        blender.setInputLowerBitImage(m_customColorLowerBits, cx, cy, written);
    } else if (color) {
        blender.setInputImage(color, ox, oy, written);
        // Clears the low-order bits an earlier stamp with a custom colour image may have set.
        blender.setInputLowerBitImage(nullptr, 0, 0, false);
    } else {
        blender.setInputImage(nullptr, 0, 0, false);
        blender.setInputLowerBitImage(nullptr, 0, 0, false);
        blender.setDefaultInputColor(m_packedColor);
    }
    blender.setMaskImage(mask, ox, oy, false);
    blender.setOpacity(q.flow);
    blender.useAlphaLock(m_alphaLocked);
    if (blender.getBlendMode() == eBlendSolidColorPaint)
        static_cast<SolidColorPaintBlender&>(blender).setOpacityThreshold(q.strokeOpacity);
    else if (blender.getBlendMode() == eBlendPaint)
        static_cast<PaintBlender&>(blender).setOpacityThreshold(q.strokeOpacity);

    // The box of the turned ellipse.
    AffineMatrix2Flt extent;
    extent.scale(stretch, squish);
    extent.rotate(-turn);
    // The size of the upright box around the turned stamp. Unturned, a radius of 10 with stretch 1
    // and squish 0.5 gives U = 20 and W = 10, so the box measures 22 x 12 and starts 10 columns
    // and 5 rows before the centre's pixel.
    const int U = int(std::ceil(2 * r * hypotOfRow(extent, 0))), W = int(std::ceil(2 * r * hypotOfRow(extent, 1)));
    const ilTile box(int(std::floor(q.x)) - ((U + 1) >> 1), int(std::floor(q.y)) - ((W + 1) >> 1), 0, U + 2, W + 2, 1);
    // The page path handles flat colour only, so a custom image or grain goes straight to the
    // general walk. A true result from blendInPages means that nothing is left to blend.
    if (m_customColor || color || !blendInPages(box, mask.get(), ox, oy)) {
        // The walk locks the pages it needs itself.
        releaseHeldPages();
        blender.blend(box);
    }
    return box;
}

// While holding is on, the pages of the last stamp can stay locked between draws, which saves
// locking them again for the next. Turning it off unlocks them at once.
void StampRenderer::holdPages(bool hold)
{
    m_holdPages = hold;
    if (!hold)
        releaseHeldPages();
}

void StampRenderer::releaseHeldPages()
{
    for (int k = 0; k < m_heldCount; ++k)
        unlockPages(m_held[size_t(k)]);
    m_heldCount = 0;
}

// Clearing the pair afterwards makes a second call on it do nothing. The low page is set only when
// there is a low-order image, so the pointer used for it is valid.
void StampRenderer::unlockPages(PagePair& pages)
{
    if (pages.target.page)
        m_target->unlockPageSet(&pages.target, 1);
    if (pages.low.page)
        m_targetLowerBits->unlockPageSet(&pages.low, 1);
    pages = PagePair();
}

// Finds a held pair whose pages contain the whole part, in the low-order image too when there is
// one. Returns -1 when none does.
int StampRenderer::heldPagesOf(const ilTile& part) const
{
    const int pw = m_targetPageWidth, ph = m_targetPageHeight;
    const bool low = bool(m_targetLowerBits);
    for (int k = 0; k < m_heldCount; ++k) {
        const PagePair& held = m_held[size_t(k)];
        if (holds(held.target.page, part, 0, 0, pw, ph) && (!low || holds(held.low.page, part, 0, 0, pw, ph)))
            return k;
    }
    return -1;
}

void StampRenderer::findTargetPaging()
{
    // blendPiece addresses target pixels as four bytes each, so other pixel sizes are left to the
    // general walk.
    const auto paged = [](ilImage* image) {
        return isSmartImage(image) && ilDataSize(image->getType(), image->getNumChans()) == 4;
    };
    ilImage* target = m_target.get();
    ilImage* low = m_targetLowerBits.get();
    // The low-order bits take the one-page path only on the target's page
    // grid, where a stamp inside one page of the target is inside one of
    // theirs.
    m_targetPaged = paged(target) && (!low || (paged(low) && low->getPageSizeX() == target->getPageSizeX() &&
                                                low->getPageSizeY() == target->getPageSizeY()));
    // At least 1, because floorDiv divides by these sizes.
    m_targetPageWidth = m_targetPaged ? std::max(1, target->getPageSizeX()) : 1;
    m_targetPageHeight = m_targetPaged ? std::max(1, target->getPageSizeY()) : 1;
}

// Returns true when the stamp is dealt with, including when nothing of it lies on the mask.
// Returns false before any pixel has changed, so that the caller can blend the whole box itself.
bool StampRenderer::blendInPages(const ilTile& box, ilImage* mask, int maskX, int maskY)
{
    if (!m_targetPaged)
        return false;
    const ilTile part = clippedToMask(box, mask, maskX, maskY);
    if (part.isEmpty())
        return true;
    const int pw = m_targetPageWidth, ph = m_targetPageHeight;
    const int mw = std::max(1, mask->getPageSizeX()), mh = std::max(1, mask->getPageSizeY());
    const int left = floorDiv(part.x, pw), right = floorDiv(part.x + part.nx - 1, pw);
    const int top = floorDiv(part.y, ph), bottom = floorDiv(part.y + part.ny - 1, ph);
    // Accepts a part that touches at most two page columns and two page rows of the target and
    // lies in one page of the mask. With pages 256 wide, a part from 250 to 271 touches columns 0
    // and 1. This bound is why four pieces are enough.
    if (right - left > 1 || bottom - top > 1 ||
        floorDiv(part.x - maskX, mw) != floorDiv(part.x - maskX + part.nx - 1, mw) ||
        floorDiv(part.y - maskY, mh) != floorDiv(part.y - maskY + part.ny - 1, mh))
        return false;
    // The walk's pieces: the part cut at the target's page edges, which the
    // low-order bits share.  A piece takes the pages held for it, or locks
    // them as the walk does, the mask's first; the walk skips a piece whose
    // page it does not get.  All stay locked until every piece is known to
    // lie in its pages.
    struct Piece
    {
        ilTile part;
        ilLockRequest mask;
        PagePair pages;
    };
    Piece pieces[4];
    bool taken[4] = {}; // of the held pages, by a piece of this stamp
    int count = 0;
    bool inside = true, locked = true;
    ilImage* low = m_targetLowerBits.get();
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x) {
            Piece& piece = pieces[count++];
            piece.part = ilTile(part, ilTile(x * pw, y * ph, 0, pw, ph, 1));
            piece.mask.x = piece.part.x - maskX;
            piece.mask.y = piece.part.y - maskY;
            mask->lockPageSet(&piece.mask, Blender::kLockRead, 1);
            if (!piece.mask.page) {
                // The target page stays null here, so the second loop skips this piece, while the
                // other pieces are still blended.
                locked = false;
                continue;
            }
            const int held = heldPagesOf(piece.part);
            if (held >= 0) {
                piece.pages = m_held[size_t(held)];
                taken[held] = true;
            } else {
                PagePair& pages = piece.pages;
                pages.low.x = pages.target.x = piece.part.x;
                pages.low.y = pages.target.y = piece.part.y;
                // The low-order page is locked first and the target only if that succeeded, so a
                // target page implies its low-order partner. If the target lock then fails,
                // unlockPages still gives back the low page.
                if (low)
                    low->lockPageSet(&pages.low, Blender::kLockReadWrite, 1);
                if (!low || pages.low.page)
                    m_target->lockPageSet(&pages.target, Blender::kLockReadWrite, 1);
            }
            if (!piece.pages.target.page) {
                locked = false;
                continue;
            }
            inside = inside && holds(piece.pages.target.page, piece.part, 0, 0, pw, ph) &&
                     holds(piece.mask.page, piece.part, maskX, maskY, mw, mh) &&
                     (!low || holds(piece.pages.low.page, piece.part, 0, 0, pw, ph));
        }
    // Blending waits until all pieces have been checked. If one failed the test after another had
    // been blended, the general walk would blend that other piece a second time.
    for (int k = 0; k < count; ++k) {
        Piece& piece = pieces[k];
        if (inside && piece.pages.target.page)
            blendPiece(piece.part, piece.pages.target.page, piece.pages.low.page, piece.mask.page, maskX, maskY, mw);
        if (piece.mask.page)
            mask->unlockPageSet(&piece.mask, 1);
    }
    // A run keeps this stamp's pages for the next stamps, and lets go of
    // the ones before that it did not meet.
    for (int k = 0; k < m_heldCount; ++k)
        if (!taken[k])
            unlockPages(m_held[size_t(k)]);
    // Taken pages are still locked at this point, and their pairs live on in pieces. The loop
    // below either holds them again or unlocks them, so each lock is released once.
    m_heldCount = 0;
    // Pages are kept only if each piece got its pages and lay inside them; otherwise all are
    // unlocked, and the general walk can lock what it needs.
    const bool keep = m_holdPages && inside && locked;
    for (int k = 0; k < count; ++k) {
        if (keep)
            m_held[size_t(m_heldCount++)] = pieces[k].pages;
        else
            unlockPages(pieces[k].pages);
    }
    return inside;
}

// Blends one piece directly from page memory. The input slots are not set, because only
// flat-coloured stamps come here and their colour was given to the blender as its default input.
void StampRenderer::blendPiece(const ilTile& part, const ilPage* page, const ilPage* lowPage, const ilPage* maskPage,
                               int maskX, int maskY, int maskWidth)
{
    // A page without valid data gives the walk's piece no buffer there.
    const auto at = [&](const ilPage* p, int x, int y, int w, int bytes) -> uint8_t* {
        // Turns the part's corner into an offset within the page: for a page starting at x = 256
        // and a part at x = 260 in the page's first row, that is 4 pixels, or 16 bytes in the
        // target. The row product is formed in 64 bits.
        return p && p->isValid() && p->m_data
                   ? p->m_data + ((int64_t(part.y) - y - p->y) * w + (int64_t(part.x) - x - p->x)) * bytes
                   : nullptr;
    };
    const int pw = m_targetPageWidth;
    GenericBlender::Buffers buffers;
    buffers.data[GenericBlender::kOutput] = at(page, 0, 0, pw, 4);
    buffers.data[GenericBlender::kOutputLow] = at(lowPage, 0, 0, pw, 4);
    buffers.data[GenericBlender::kMask] = at(maskPage, maskX, maskY, maskWidth, 1);
    // Strides count pixels, not bytes, and are set only for slots that have a buffer.
    for (const int slot : {GenericBlender::kOutput, GenericBlender::kOutputLow, GenericBlender::kMask})
        if (buffers.data[size_t(slot)])
            buffers.stride[size_t(slot)] = uint64_t(slot == GenericBlender::kMask ? maskWidth : pw);
    m_blender->blendBuffers(buffers, unsigned(part.nx), unsigned(part.ny));
}

} // namespace npc
