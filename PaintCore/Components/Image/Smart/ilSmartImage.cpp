/*
 * Keeps an image as a table of 128 x 128 copy-on-write pages, optionally laid over a seed image
 * that supplies pixels. A seed that is itself such an image lists this one as a dependent, and
 * when destroyed it hands its dependents on to its own seed. Bounds live in three places: m_bounds
 * is the working value, the page table has its own, and m_publishedBounds is what reset compares
 * against. Changes travel back through merge_into_seed, as shared pages or as copied pixels.
 * Methods holding SmartImageLock call others that take it again.
 */
#include "ilSmartImage.h"

#include <algorithm>
#include <cassert>
#include <cstring>

#include "PageIterator.h"
#include "PageWrapper.h"
#include "SmartImageCache.h"
#include "SmartImageLock.h"
#include "ilPageGeometry.h"
#include "ilPixelRuns.h"
#include "ilSmartImageCheck.h"

int32_t ilSmartImage::SerialCount_ = 0;
int32_t ilSmartImage::SmartImageParanoidChecking_ = -1;

namespace {

constexpr int kPage = 128;
// Empty in x and y but one plane deep; computeSize turns it into a size of 1 x 1 x 1.
const ilTile kEmptyBounds(0, 0, 0, 0, 0, 1);

// Whether test(page data, page x, page y) holds for every page over box, each
// read in first; a page that cannot be read fails.
template <class Test>
bool everyPage(SmartImage* table, const ilTile& box, Test test)
{
    PageIterator pages(table, box.x, box.y, box.nx, box.ny, 0, 0);
    int px = 0, py = 0;
    while (SmartImgPage* page = pages.GetNext(px, py))
        if (page->Realize(SmartImgPage::kRead) != ilOKAY || !test(*page->data(), px, py))
            return false;
    // A box that yields no page passes, so callers decide the empty box themselves: isSolidLine
    // says true, isSolidBand false.
    return true;
}

} // namespace

ilSmartImage* isSmartImage(ilImage* image)
{
    if (!image)
        return nullptr;
    if (ilSmartImageFlags::UseNewImageID)
        return image->getClassTag() == ilSmartImage::kClassTag ? static_cast<ilSmartImage*>(image) : nullptr;
    // The static_cast checks nothing by itself; the exact match of tag or name is what makes it
    // valid.
    const char* name = image->getClassName();
    return name && std::strcmp(name, "ilSmartImage") == 0 ? static_cast<ilSmartImage*>(image) : nullptr;
}

// ---- construction ----------------------------------------------------------

ilSmartImage::ilSmartImage(ilImage* seed, int first, int second, int, int)
{
    CommonInit(seed, seed ? ilPixel(seed->getFill()) : NullPixel);
    // The third and fourth arguments must be 0; the last two are ignored.
    ilSmartImageCheck::verify(first == 0 && second == 0);
}

ilSmartImage::ilSmartImage(const ilPixel& fill)
{
    CommonInit(nullptr, fill);
}

void ilSmartImage::CommonInit(ilImage* seed, const ilPixel& fill)
{
    SmartImageLock lock;
    SmartImageCache::GetInstance()->IncrementImageCount();
    m_smartSignature = kAlive;
    m_smartSerial = ++SerialCount_;
    m_status = ilOKAY;
    m_classTag = kClassTag;
    m_inputLimit = 1;
    m_order = ilInterleaved;
    m_coordSpace = ilLowerLeft;

    ilPixel fillPixel = fill;
    ilSmartImage* smartSeed = isSmartImage(seed);
    if (seed) {
        setInput(seed, 0);
        // A bit image is refused as a seed, but construction runs on to leave a complete object;
        // the status is what tells the caller.
        if (seed->getType() == ilBit)
            m_status = ilBAD_INPUT;
        seed->getSize(m_size, ilSpaceOfImage);
        m_type = seed->getType();
        m_colorModel = seed->getColorModel();
        m_pageTable.CommonInit(m_size.c, this);
        m_pageTable.SetSeed(seed);
        // The seed's own fill wins over the one passed in.
        fillPixel = seed->getFill();
        if (smartSeed) {
            smartSeed->AddDependency(this);
            m_bounds = smartSeed->getBounds();
        } else {
            m_bounds = ilTile(0, 0, 0, m_size.x, m_size.y, m_size.z);
        }
        // One plane only, whatever depth the seed has.
        m_bounds.z = 0;
        m_bounds.nz = 1;
        m_seedRegion = m_bounds;
    } else {
        m_type = fill.getType();
        m_size.c = fill.getNumChans();
        initColorModel(0);
        m_pageTable.CommonInit(m_size.c, this);
    }
    initMinMax(0);
    initPageSize(kPage, kPage, 1, m_size.c);

    // Adjusts the bounds in place, so it has to run before they are published and given to the
    // page table.
    ConformTile(m_bounds.x, m_bounds.y, m_bounds.nx, m_bounds.ny);
    m_publishedBounds = m_bounds;
    m_pageTable.SetBounds(m_bounds.x, m_bounds.y, m_bounds.nx, m_bounds.ny, 1);
    computeSize();
    // Saved because the calls below may change m_status (reset sets it to ilOKAY), which would
    // lose the ilBAD_INPUT from above.
    const ilStatus status = m_status;
    // The base version, since this class's setFill would also refill page margins and set the
    // bounds again.
    ilImage::setFill(fillPixel);
    storeFill();
    m_shrinkPending = 0;
    resetCheck();
    if (status != ilOKAY)
        m_status = status;

    // The pixels of a seed that is not a smart image belong to this image from
    // the start.
    if (seed && !smartSeed && m_status == ilOKAY)
        copyTile3D(0, 0, 0, m_bounds.nx, m_bounds.ny, 1, seed, 0, 0, 0, nullptr, 1);
}

ilSmartImage::~ilSmartImage()
{
    checkSignatures();
    // Dependents release their counts on this image while they move to its seed:
    // none of those releases may start a second destruction.
    ref();
    {
        SmartImageLock lock;
        SmartImageCache::GetInstance()->DecrementImageCount();
        // RemoveDependency leaves a null instead of erasing, so the indices stay valid while
        // dependents drop out during the loop.
        for (size_t k = m_dependents.size(); k-- > 0;)
            if (ilSmartImage* dependent = m_dependents[k])
                BreakDependency(dependent);
        m_dependents.clear();
        // Only after the dependents have moved: BreakDependency still needs this image's seed to
        // pass on to them.
        if (ilSmartImage* seed = isSmartImage(GetSeed()))
            seed->RemoveDependency(this);
        m_smartSignature = kDead;
    }
}

const char* ilSmartImage::getDefaultDescription() const
{
    return "ilSmartImage";
}

const ilClassList* ilSmartImage::getClassId() const
{
    return &classList;
}

bool ilSmartImage::checkSignatures()
{
    if (m_smartSignature == kAlive && m_pageTable.signaturesValid())
        return true;
    // The report depends on checking being active; the false result does not.
    if (ilSmartImageCheck::active()) {
        ilSmartImageCheck::report("ZUZ: ERROR: Invalid ilSmartImage\n");
        ilSmartImageCheck::fail();
    }
    return false;
}

uint32_t ilSmartImage::fillWord()
{
    ilPixel bytes;
    // One-channel images use a single byte, others four. On a little-endian machine a one-channel
    // fill of 200 gives the word 0x000000C8, the upper bytes staying 0.
    bytes.convert(m_fill, ilUChar, m_size.c == 1 ? 1 : 4);
    uint32_t word = 0;
    std::memcpy(&word, bytes.getData(), m_size.c == 1 ? 1 : 4);
    return word;
}

void ilSmartImage::storeFill()
{
    // The table keeps its own copy of the fill, so this must follow whatever changes m_fill.
    m_pageTable.SetFill(fillWord());
}

void ilSmartImage::computeSize()
{
    // The size is the far edge of the bounds, not their width: x = 100 with nx = 50 gives 150, and
    // bounds wholly at negative x give 1.
    m_size.x = std::max(1, m_bounds.x + m_bounds.nx);
    m_size.y = std::max(1, m_bounds.y + m_bounds.ny);
    m_size.z = std::max(1, m_bounds.z + m_bounds.nz);
}

void ilSmartImage::reset()
{
    SmartImageLock lock;
    ilImage::reset();
    storeFill();
    if (m_shrinkPending) {
        // Cleared before the call, so that a reset entered from inside it does not shrink again.
        m_shrinkPending = 0;
        ShrinkBounds_();
    }
    if (m_bounds != m_publishedBounds) {
        m_bounds.nz = 1;
        m_publishedBounds = m_bounds;
    }
    m_pageTable.SetBounds(m_bounds.x, m_bounds.y, m_bounds.nx, m_bounds.ny, 1);
    computeSize();
    m_status = ilOKAY;
}

ilStatus ilSmartImage::setFill(const ilPixel& fill)
{
    SmartImageLock lock;
    ilPixel converted;
    converted.convert(fill, m_type, m_size.c);
    const ilStatus status = ilImage::setFill(converted);
    if (status != ilOKAY)
        return status;
    storeFill();
    // Goes through getBounds so that a pending reset runs before the bounds are used.
    const ilTile b = getBounds();
    if (b.isEmpty())
        return ilOKAY;
    // With x = 0 and nx = 200 the page columns reach to 256, so columns 200 to 255 are filled as
    // well; b is passed as the part to leave alone. Bounds on page edges have no such margin.
    if (b.x % kPage || b.y % kPage || b.nx % kPage || b.ny % kPage) {
        // The margins of the pages around the bounds take the new fill too.
        ilTile snapped = b;
        SnapOutTile(snapped);
        fillTile3D(snapped.x, snapped.y, 0, snapped.nx, snapped.ny, 1, converted.getData(), nullptr, &b);
    }
    // Puts back the bounds from before the margin fill and keeps the pages.
    SetBounds_(b, 1);
    return ilOKAY;
}

// ---- seeds and dependents --------------------------------------------------

ilImage* ilSmartImage::GetSeed()
{
    // An image with no input, or with more than one, counts as having no seed.
    return getNumInputs() == 1 ? static_cast<ilImage*>(getParent(0)) : nullptr;
}

ilImage* ilSmartImage::GetSeedImage()
{
    return GetSeed();
}

void ilSmartImage::SetSeedImage(ilImage* seed)
{
    SmartImageLock lock;
    ilImage* current = GetSeed();
    // Unregistering before registering means that setting the same seed again leaves one entry,
    // not two.
    if (ilSmartImage* smart = isSmartImage(current))
        smart->RemoveDependency(this);
    if (seed) {
        setInput(seed, 0);
        if (ilSmartImage* smart = isSmartImage(seed))
            smart->AddDependency(this);
    } else if (current) {
        removeParent(current);
    }
}

void ilSmartImage::AddDependency(ilSmartImage* dependent)
{
    // Takes over a slot emptied by RemoveDependency before growing the list.
    auto hole = std::find(m_dependents.begin(), m_dependents.end(), nullptr);
    if (hole != m_dependents.end())
        *hole = dependent;
    else
        m_dependents.push_back(dependent);
}

void ilSmartImage::RemoveDependency(ilSmartImage* dependent)
{
    std::replace(m_dependents.begin(), m_dependents.end(), dependent, static_cast<ilSmartImage*>(nullptr));
}

void ilSmartImage::BreakDependency(ilSmartImage* dependent)
{
    SmartImageLock lock;
    // Must come first: the pages can be taken from this image only while it is still the
    // dependent's seed.
    dependent->GetSeedImagePages();
    dependent->SetSeedImage(GetSeedImage());
    // SetSeedImage has already done this if this image was still the input; a second removal finds
    // nothing and does no harm.
    RemoveDependency(dependent);
}

void ilSmartImage::GetSeedImagePages()
{
    SmartImageLock lock;
    const ilTile b = m_bounds;
    // The loop body is empty because only the walk's effect on the page table is wanted.
    PageIterator pages(&m_pageTable, b.x, b.y, b.nx, b.ny, 1, 0);
    int x = 0, y = 0;
    while (pages.GetNext(x, y)) {
    }
}

void ilSmartImage::ReferenceSeedPages(ilTile* box, bool realize)
{
    SmartImageLock lock;
    // A null box means the whole bounds; otherwise only the part of the box inside them has pages
    // to visit.
    const ilTile region = box ? ilTile(m_bounds, *box) : m_bounds;
    {
        PageIterator pages(&m_pageTable, region.x, region.y, region.nx, region.ny, 0, 0);
        int x = 0, y = 0;
        while (SmartImgPage* page = pages.GetNext(x, y))
            if (realize)
                page->Realize(SmartImgPage::kRead);
    }
    const ilTile whole = box ? *box : m_bounds;
    const uint32_t fill = fillWord();
    // The part of the box outside the bounds becomes fill. With bounds 0 to 256 and a box from 128
    // to 384, the pages at 128 are visited and 256 to 383 are filled. Without a box nothing is
    // left over.
    fillTile3D(whole.x, whole.y, 0, whole.nx, whole.ny, 1, &fill, nullptr, &region);
}

ilStatus ilSmartImage::MergeChangesIntoSeed()
{
    return merge_into_seed();
}

ilStatus ilSmartImage::merge_into_seed()
{
    SmartImageLock lock;
    ilImage* seed = GetSeed();
    if (!seed) {
        m_status = ilNO_SEED;
        return ilNO_SEED;
    }
    // Lets a pending reset run before the changed region and the bounds are read.
    resetCheck();
    const ilTile changed = m_changedRegion;
    PageIterator pages(&m_pageTable, changed.x, changed.y, changed.nx, changed.ny, 0, 0);
    int x = 0, y = 0;
    if (ilSmartImage* smart = isSmartImage(seed)) {
        // The seed takes this fill first, so that what lies outside the merged pages matches on
        // both sides.
        smart->setFill(m_fill);
        const ilTile mine = m_bounds;
        const ilTile theirs = smart->getBounds();
        if (mine != theirs) {
            const uint32_t fill = fillWord();
            // The part of the seed outside these bounds is overwritten with fill, then cut off
            // without keeping its pages.
            smart->fillTile3D(theirs.x, theirs.y, 0, theirs.nx, theirs.ny, 1, &fill, nullptr, &mine);
            smart->SetBounds_(mine, 0);
        }
        SmartImage& table = smart->pageTable();
        while (SmartImgPage* page = pages.GetNext(x, y)) {
            // Empty slots and pristine pages hold no change, so the seed keeps its own page there.
            PageData* data = page->data();
            if (!data || data->m_pristine)
                continue;
            // The seed's page takes this page's data: shared, not copied.
            table.ExpandBounds(x, y, kPage, kPage);
            table.FindPageFromOrigin(x, y, 1)->Reference(data);
        }
        smart->setAltered(ilAttrContents);
    } else {
        // Describes this image's pixels, from which CopyToSeed writes into a seed that may have
        // another layout.
        const ilConfig layout(m_type, m_order, m_size.c, nullptr, 0, m_coordSpace);
        while (SmartImgPage* page = pages.GetNext(x, y)) {
            const PageData* data = page->data();
            if (data && !data->m_pristine)
                page->CopyToSeed(seed, x, y, &layout);
        }
    }
    return ilOKAY;
}

qo::Reference<ilSmartImage> ilSmartImage::Replicate()
{
    SmartImageLock lock;
    const ilTile b = getBounds();
    // Built from the fill alone, so the copy has no seed and is not a dependent; its pixels come
    // from the copy below.
    qo::Reference<ilSmartImage> copy(new ilSmartImage(getFill()));
    copy->copyTile3D(b.x, b.y, 0, b.nx, b.ny, 1, this, b.x, b.y, 0, nullptr, 1);
    return copy;
}

// ---- bounds ----------------------------------------------------------------

ilTile ilSmartImage::getBounds()
{
    SmartImageLock lock;
    // First, because a reset may still change the page table's bounds, which are read next and win
    // over m_bounds in x and y.
    resetCheck();
    const ilTile table = m_pageTable.bounds();
    m_bounds = ilTile(table.x, table.y, m_bounds.z, table.nx, table.ny, m_bounds.nz);
    m_publishedBounds = m_bounds;
    return m_bounds;
}

void ilSmartImage::SetBounds_(const ilTile& box, int keepPages)
{
    SmartImageLock lock;
    ilTile clamped = box;
    ConformTile(clamped.x, clamped.y, clamped.nx, clamped.ny);
    if (clamped != m_bounds) {
        m_bounds = clamped;
        setAltered(ilAttrContents);
    }
    // Done even when m_bounds did not change, since the table's bounds may differ from them.
    m_pageTable.SetBounds(clamped.x, clamped.y, clamped.nx, clamped.ny, keepPages);
    // What was cut away is fill for good, not the seed again when the bounds grow.
    if (!keepPages) {
        const ilTile kept(m_seedRegion, clamped);
        m_seedRegion = kept.isEmpty() ? kEmptyBounds : kept;
    }
}

// True exactly when AddToBounds_ would have nothing to do for this box: it lies inside, and the
// page table agrees in x and y. The sums are 64-bit so that a far edge cannot overflow.
bool ilSmartImage::boundsHold(const ilTile& box) const
{
    // Spelled out: this runs for every page locked.
    const ilTile& b = m_bounds;
    const ilTile table = m_pageTable.bounds();
    const bool inside = box.nx > 0 && box.ny > 0 && box.nz > 0 && box.x >= b.x && box.y >= b.y && box.z >= b.z &&
                        int64_t(box.x) + box.nx <= int64_t(b.x) + b.nx &&
                        int64_t(box.y) + box.ny <= int64_t(b.y) + b.ny &&
                        int64_t(box.z) + box.nz <= int64_t(b.z) + b.nz;
    // Bounds that hold a box are not empty: ConformTile leaves them as they are
    // when they lie within the limits.
    const bool withinLimits = b.x >= -kCoordinateLimit && b.y >= -kCoordinateLimit &&
                              int64_t(b.x) + b.nx <= kCoordinateLimit && int64_t(b.y) + b.ny <= kCoordinateLimit;
    return inside && withinLimits && table.x == b.x && table.y == b.y && table.nx == b.nx && table.ny == b.ny;
}

void ilSmartImage::AddToBounds_(const ilTile& box)
{
    SmartImageLock lock;
    // Works on a copy, so that SetBounds_ can still see the difference from m_bounds and mark the
    // image altered.
    ilTile b = m_bounds;
    MergeSpan(b.x, b.nx, box.x, box.nx);
    MergeSpan(b.y, b.ny, box.y, box.ny);
    MergeSpan(b.z, b.nz, box.z, box.nz);
    // A box inside bounds that stand as the page table holds them changes
    // nothing: the common case of a page locked for writing again.
    if (b == m_bounds) {
        ilTile clamped = b;
        ConformTile(clamped.x, clamped.y, clamped.nx, clamped.ny);
        const ilTile table = m_pageTable.bounds();
        if (clamped == b && table.x == b.x && table.y == b.y && table.nx == b.nx && table.ny == b.ny)
            return;
    }
    SetBounds_(b, 1);
}

void ilSmartImage::ExpandBounds(int margin)
{
    SmartImageLock lock;
    const ilTile& b = m_bounds;
    const int x0 = PageBase(b.x - margin), y0 = PageBase(b.y - margin);
    // Adding 127 before rounding down rounds the far edge up. With x = 0, nx = 100 and margin 10
    // the edges become -128 and 128.
    const int x1 = PageBase(b.x + b.nx + margin + 127), y1 = PageBase(b.y + b.ny + margin + 127);
    SetBounds_(ilTile(x0, y0, 0, x1 - x0, y1 - y0, 1), 1);
    m_publishedBounds = m_bounds;
}

void ilSmartImage::ShrinkBounds_()
{
    SmartImageLock lock;
    // A one-channel image with a non-zero fill is never shrunk here.
    if ((m_size.c == 1 && fillWord() != 0) || m_bounds.isEmpty())
        return;
    const uint32_t fill = fillWord();
    ilTile used(0, 0, 0, 0, 0, 0);
    {
        PageIterator pages(&m_pageTable, m_bounds.x, m_bounds.y, m_bounds.nx, m_bounds.ny, 0, 0);
        int x = 0, y = 0;
        while (SmartImgPage* page = pages.GetNext(x, y)) {
            // Lets a page of one colour become solid, which the test below relies on. Empty slots
            // and retained pages do not pass that test and count as used.
            page->WalkPage(nullptr);
            const PageData* data = page->data();
            if (data && data->m_state == PageData::Solid && data->solidPixel() == fill)
                continue;
            MergeSpan(used.x, used.nx, x, kPage);
            MergeSpan(used.y, used.ny, y, kPage);
            MergeSpan(used.z, used.nz, 0, 1);
        }
    }
    // Whole pages were merged, so they are cut back to the bounds: bounds 0 to 200 with only the
    // page at 128 used leave 128 to 200.
    const ilTile kept = used.isEmpty() ? kEmptyBounds : ilTile(m_bounds, used);
    SetBounds_(kept.isEmpty() ? kEmptyBounds : ilTile(kept.x, kept.y, 0, kept.nx, kept.ny, 1), 1);
}

bool ilSmartImage::isSolidLine(const ilTile& line, bool row)
{
    if (line.isEmpty())
        return true;
    const uint32_t fill = fillWord();
    return everyPage(&m_pageTable, line, [&](const PageData& data, int px, int py) {
        if (data.m_state == PageData::Solid)
            return data.solidPixel() == fill;
        if (data.m_state != PageData::ValidInMem || !data.m_pixels)
            return false;
        // The whole row (column) of the page: outside the bounds it holds the fill.
        const int first = row ? (line.y - py) * kPage : line.x - px;
        const int step = row ? 1 : kPage;
        for (int k = 0; k < kPage; ++k) {
            const int index = first + k * step;
            const uint32_t value = data.isBig() ? data.bigPixels()[index] : data.smallPixels()[index];
            if (value != fill)
                return false;
        }
        return true;
    });
}

bool ilSmartImage::isSolidBand(const ilTile& box)
{
    if (box.isEmpty())
        return false;
    const uint32_t fill = fillWord();
    // Looks at page states only. A page in memory whose pixels all equal the fill answers false
    // here and is left to the line test.
    return everyPage(&m_pageTable, box, [fill](const PageData& data, int, int) {
        return data.m_state == PageData::Solid && data.solidPixel() == fill;
    });
}

int ilSmartImage::IsPixelRowSolid_(int y)
{
    SmartImageLock lock;
    // The whole width the bounds may take.
    const ilTile line(-kCoordinateLimit, y, 0, 2 * kCoordinateLimit, 1, 1);
    // A row wholly outside the bounds leaves an empty tile, which counts as solid.
    return isSolidLine(ilTile(line, m_bounds), true) ? 1 : 0;
}

int ilSmartImage::IsPixelColumnSolid_(int x)
{
    SmartImageLock lock;
    const ilTile line(x, -kCoordinateLimit, 0, 1, 2 * kCoordinateLimit, 1);
    return isSolidLine(ilTile(line, m_bounds), false) ? 1 : 0;
}

void ilSmartImage::ForceShrinkAttempt(bool force)
{
    SmartImageLock lock;
    checkSignatures();
    // Force gets past this test, but ShrinkBounds_ still returns early in that case, so only the
    // line trimming below does the work.
    if (!force && m_size.c == 1 && fillWord() != 0)
        return;
    for (;;) {
        const ilTile before = m_bounds;
        ShrinkBounds_();
        // The lambdas hold b by reference, so each line test sees the sides already trimmed.
        ilTile b = m_bounds;
        auto rowSolid = [this, &b](int y) {
            return isSolidLine(ilTile(b.x, y, 0, b.nx, 1, 1), true);
        };
        auto columnSolid = [this, &b](int x) {
            return isSolidLine(ilTile(x, b.y, 0, 1, b.ny, 1), false);
        };
        // Line by line from one side (rows or columns, from the far end or
        // the near one); where the lines' stretch of pages is all solid fill,
        // the lines up to the page's edge go at once.
        const auto trim = [&](bool rows, bool farEnd) {
            int& start = rows ? b.y : b.x;
            int& size = rows ? b.ny : b.nx;
            while (!b.isEmpty()) {
                const int line = farEnd ? start + size - 1 : start;
                const int from = farEnd ? std::max(start, PageBase(line)) : line;
                const int to = farEnd ? line + 1 : std::min(start + size, PageBase(line) + kPage);
                const ilTile band =
                    rows ? ilTile(b.x, from, 0, b.nx, to - from, 1) : ilTile(from, b.y, 0, to - from, b.ny, 1);
                int gone = 0;
                if (isSolidBand(band))
                    gone = to - from;
                else if (rows ? rowSolid(line) : columnSolid(line))
                    gone = 1;
                else
                    break;
                size -= gone;
                if (!farEnd)
                    start += gone;
            }
        };
        trim(true, true);
        trim(false, true);
        trim(true, false);
        trim(false, false);
        // One fixed form of empty, so that the next pass compares equal and the loop ends.
        if (b.isEmpty())
            b = kEmptyBounds;
        // Sets the table and both copies of the bounds directly, so that they agree before
        // setAltered is called and reset sees no change.
        m_pageTable.SetBounds(b.x, b.y, b.nx, b.ny, 1);
        m_bounds = b;
        m_publishedBounds = b;
        computeSize();
        setAltered(ilAttrContents);
        // Trimming one side can leave others free to shrink, so passes repeat until one changes
        // nothing; bounds only get smaller, so this ends.
        if (b == before)
            break;
    }
}

bool ilSmartImage::IsTileSolid(const ilTile& box, bool noWalk)
{
    SmartImageLock lock;
    PageIterator pages(&m_pageTable, box.x, box.y, box.nx, box.ny, 0, 0);
    int x = 0, y = 0;
    bool solid = true;
    while (SmartImgPage* page = pages.GetNext(x, y)) {
        if (!noWalk)
            page->WalkPage(nullptr);
        const PageData* data = page->data();
        // Solid pages may differ in colour from each other. The walk goes on after a failure, so
        // the remaining pages still get their one-colour test.
        solid = solid && data && data->m_state == PageData::Solid;
    }
    return solid;
}

bool ilSmartImage::SolidPageValue(int x, int y, uint32_t& value)
{
    SmartImageLock lock;
    int ox = 0, oy = 0;
    // Rounds down for negative coordinates too: (130, -5) belongs to the page at (128, -128).
    SmartImgPage::FindOrigin(x, y, ox, oy);
    SmartImgPage* page = m_pageTable.FindPageFromOrigin(ox, oy, 0);
    const PageData* data = page ? page->data() : nullptr;
    // The page is neither read in nor tested for one colour, and value stays untouched on false.
    if (!data || data->m_state != PageData::Solid)
        return false;
    value = data->solidPixel();
    return true;
}

// ---- alpha repair ----------------------------------------------------------

void ilSmartImage::ForceAlphaValid()
{
    SmartImageLock lock;
    // Only four-channel images are repaired.
    if (m_size.c != 4)
        return;
    ShrinkBounds_();
    const ilTile b = m_bounds;
    if (b.isEmpty())
        return;
    int classes[4] = {0, 0, 0, 0};
    {
        PageIterator pages(&m_pageTable, b.x, b.y, b.nx, b.ny, 0, 0);
        int x = 0, y = 0;
        while (SmartImgPage* page = pages.GetNext(x, y)) {
            if (page->Realize(SmartImgPage::kRead) != ilOKAY)
                continue;
            page->WalkPage(nullptr);
            const int alphaClass = page->CheckAlpha();
            if (alphaClass >= 0 && alphaClass < 4)
                ++classes[alphaClass];
        }
    }
    // With nothing but class 0, or no readable page, there is nothing to repair and no page is
    // opened for writing.
    if (classes[1] + classes[2] + classes[3] == 0)
        return;
    // One mode serves the whole image. Counts by class of {5, 0, 3, 0} give mode 3, {0, 0, 3, 2}
    // mode 1, and {0, 1, 3, 0} or {0, 0, 0, 4} stay at 2.
    int mode = 2;
    if (classes[2] > 0 && classes[1] == 0 && classes[3] == 0)
        mode = 3;
    else if (classes[2] > 0 && classes[3] > 0 && classes[1] == 0)
        mode = 1;

    // A second pass, since the mode is known only after all pages are counted. It also covers
    // pages of class 0, and kModify gives shared pages a private copy before the repair.
    PageIterator pages(&m_pageTable, b.x, b.y, b.nx, b.ny, 1, 0);
    int x = 0, y = 0;
    while (SmartImgPage* page = pages.GetNext(x, y))
        if (page->Realize(SmartImgPage::kModify) == ilOKAY)
            page->ForceAlphaValid(mode);
}
