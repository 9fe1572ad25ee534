// The pictures the layer rows are made of: the resource pictures cached at
// the pane's scale, the lock marks and blend-mode names, the drawn default
// name of a layer, the rows' name text and the strips behind dragged rows.

#include "TpLayerPaneController.h"

#include <algorithm>
#include <cmath>
#include <cwctype>
#include <string>

#include "HDImageUtil.h"
#include "LayerTypes.h"
#include "PaintManager.h"
#include "TpAnimDocument.h"
#include "TpDocumentManager.h"
#include "TpDrawImage.h"
#include "TpLayerPaneImageOps.h"
#include "TpLayerPaneView.h"
#include "TpPaneResources.h"
#include "ThreeGrid.h"
#include "qoResourceManager.h"

namespace {

// In the order a new scale reloads them.
const char* const kCachedNames[] = {
    "3DOverlayImage.png",  "TextOverlayImage.png", "LockOverlayImage.png",         "LockTransparencyOverlayImage.png",
    "LockAndTransparencyOverlayImage.png",         "layer_bg.png",                 "layer_leftShadow.png",
    "layer_groupMark.png", "LockOverlayImage_disable.png",                         "layer_reorder_bg.png",
    "PrimeMMBlue.png",
};

// A name longer than any row shows is cut to this before it is fitted.
constexpr size_t kLongestShownName = 256;

qoString::IString localized(const wchar_t* key)
{
    return qoResourceManager::makeMeTheOne()->localizedString(qoString::IString(key));
}

// The number a name ends in, -1 for none.
int trailingNumber(const qoString::IString& name)
{
    const std::wstring text = name.asWChar();
    size_t first = text.size();
    // Stops after nine digits so that std::stoi cannot overflow an int: "Layer 12" gives 12, while
    // a name ending in 1234567890 gives 234567890.
    while (first > 0 && std::iswdigit(text[first - 1]) && text.size() - first < 9)
        --first;
    return first == text.size() ? -1 : std::stoi(text.substr(first));
}

} // namespace

// ---- cached pictures ---------------------------------------------------------------

TpLayerPaneController::Image TpLayerPaneController::loadImg(const char* name) const
{
    const qoString::IString plain(name, qoString::UTF8);
    if (m_scale == 1)
        return TpPaneResources::loadMemImage(plain);
    // Any scale above 1 asks for the 2x picture first. When there is none the plain one is
    // returned at its own size, so callers cannot count on the pixel size following m_scale.
    Image high = TpPaneResources::loadMemImage(HDImageUtil::name2x(plain));
    return high ? high : TpPaneResources::loadMemImage(plain);
}

void TpLayerPaneController::updateViewScale()
{
    // The factor is truncated, so 1.5 counts as 1, and without a pane the scale is 1.
    const int scale = m_pane ? std::max(1, int(m_pane->scaleFactor())) : 1;
    if (scale == m_scale)
        return;
    // Must be set before the loop, because loadImg picks the plain or the 2x file by m_scale.
    // Every entry is replaced, so pictures of the old scale do not linger in the cache.
    m_scale = scale;
    for (int i = 0; i < kCachedImageCount; ++i)
        m_images[size_t(i)] = loadImg(kCachedNames[i]);
}

TpLayerPaneController::Image TpLayerPaneController::cached(CachedImage which)
{
    // A reference, so the picture loaded below stays in the cache. A failed load leaves the entry
    // null and is tried again at the next call. CachedImage indexes both m_images and
    // kCachedNames, so the enum and the name list must keep the same order.
    Image& entry = m_images[size_t(which)];
    if (!entry)
        entry = loadImg(kCachedNames[which]);
    return entry;
}

TpLayerPaneController::Image TpLayerPaneController::getLayerTileBkg() { return cached(kLayerBg); }
TpLayerPaneController::Image TpLayerPaneController::getLeftShadow() { return cached(kLeftShadow); }
TpLayerPaneController::Image TpLayerPaneController::getGroupMark() { return cached(kGroupMark); }
TpLayerPaneController::Image TpLayerPaneController::getLayerReorderBk() { return cached(kReorderBg); }
TpLayerPaneController::Image TpLayerPaneController::getLayerMarkingMenuImg() { return cached(kCurrentRowMark); }

TpLayerPaneController::Image TpLayerPaneController::getLockImg(bool locked, bool transparencyLocked, bool parentLocked)
{
    // parentLocked changes the picture only for a layer that is locked without its transparency
    // lock; with the transparency lock set it is ignored.
    if (locked && !transparencyLocked)
        return cached(parentLocked ? kLockOverlayDisabled : kLockOverlay);
    if (transparencyLocked)
        return cached(locked ? kLockAndTransparencyOverlay : kLockTransparencyOverlay);
    return nullptr;
}

qoString::IString TpLayerPaneController::getBlendText(int mode)
{
    struct Name { int mode; const wchar_t* text; };
    // The texts are keys for localized, not the final wording. A mode that is not listed, such as
    // 0 or 7, is shown as Normal.
    static const Name kNames[] = {
        {1, L"Multiply"},    {2, L"Linear Dodge (Add)"}, {3, L"Screen"},      {4, L"Overlay"},
        {5, L"Lighten"},     {6, L"Darken"},             {8, L"Color"},       {9, L"Hue"},
        {10, L"Saturation"}, {11, L"Luminosity"},        {13, L"Color Burn"}, {14, L"Linear Burn"},
        {15, L"Hard Light"}, {16, L"Soft Light"},        {21, L"Color Dodge"}, {22, L"Glow"},
        {23, L"Soft Glow"},  {0xffff, L"Pass Through"},
    };
    for (const Name& name : kNames)
        if (name.mode == mode)
            return localized(name.text);
    return localized(L"Normal");
}

TpLayerPaneController::Image TpLayerPaneController::scaleThumbnail(ilVQMemoryImg* image, float scale, int filter)
{
    // Written as a negation so that a NaN scale is refused along with zero and negative ones.
    if (!image || !(scale > 0))
        return nullptr;
    // These settings are made on the caller's image and are not put back afterwards. They must
    // come before getTargetSizeAndOffset, which works out the size of the result from them.
    image->SetFilterModes(filter, filter);
    image->SetScaleAndRotation(scale, scale, 0, 0, 0);
    image->SetDestOrigin(0, 0);
    const int width = image->getWidth(), height = image->getHeight();
    int targetWidth = 0, targetHeight = 0, x = 0, y = 0;
    image->getTargetSizeAndOffset(0, 0, width, height, targetWidth, targetHeight, x, y);
    if (targetWidth <= 0 || targetHeight <= 0)
        return nullptr;
    Image scaled(new ilVQMemoryImg(ilSize(targetWidth, targetHeight, 1, image->getNumChans()), ilUChar,
                                   ilInterleaved));
    // The result takes over the source's fill and is covered with it first, so pixels that the
    // scaled tile does not write still have a defined value.
    scaled->setFill(image->getFill());
    scaled->fillTile3D(0, 0, 0, targetWidth, targetHeight, 1, nullptr, nullptr, nullptr);
    image->getScaleTile(0, 0, float(width), float(height), scaled->getData(), 0, 0, targetWidth, targetHeight);
    return scaled;
}

// ---- a layer's drawn default name ----------------------------------------------------

void TpLayerPaneController::createDefaultAuxImage(int layer)
{
    const int stack = PaintCore.GetCurrentLayerStack();
    // Layer indices start at 1 and count the children of groups, so 0 or an index past the count
    // has no layer to draw for.
    if (shownStack() < 0 || layer < 1 || layer > PaintCore.GetLayerCount(stack, true))
        return;
    void* handle = PaintCore.GetLayerHandle(layer, stack, true);
    if (!handle || handle == kNoLayerHandle || PaintCore.IsLayerGroup(handle, stack))
        return;

    // The same pixels at every pane scale: the file keeps them.
    Image image = TpLayerPaneImageOps::blank(172, 66);
    const std::uint32_t flags = PaintCore.GetLayerFlags(handle, stack);
    const bool special = (flags & LayerFlag::kMarker) != 0;
    // The marker flag wins over the text flag when a layer carries both.
    const char* word = special ? "Text3DLayerImage.png"
                               : (flags & LayerFlag::kText) ? "TextTextImage.png" : "TextLayerImage.png";
    // Goes straight to TpPaneResources rather than through loadImg, which would pick 2x files on a
    // high-density pane and break the fixed layout of the 172 by 66 picture.
    const auto load = [](const char* name) {
        return TpPaneResources::loadMemImage(qoString::IString(name, qoString::UTF8));
    };

    qoString::IString name = PaintCore.GetLayerName(layer, stack);
    // The prefix is 11 characters long, so at least one more must follow: "PaintLayer-7" counts as
    // an engine name, a bare "PaintLayer-" does not.
    const bool engineDefault = name.length() > 11 && name.substr(0, 11) == qoString::IString(L"PaintLayer-");
    if (special) {
        TpLayerPaneImageOps::drawInto(image.get(), load(word).get(), 8, 25, 120, 54);
        if (engineDefault)
            name = localized(L"3D Layer");
    } else {
        // Replaced before trailingNumber reads it, so the number drawn is the one in the name
        // stored at the end.
        if (engineDefault)
            name = getNewUniqueName(true);
        TpLayerPaneImageOps::drawInto(image.get(), load(word).get(), 8, 22, 78, 20);
        // The number the layer's own name ends in; a name without one shows
        // the word alone.
        const int number = trailingNumber(name);
        const auto digit = [&](int value, int x) {
            const std::string file = "Number" + std::to_string(value) + "Image.png";
            TpLayerPaneImageOps::drawInto(image.get(), load(file.c_str()).get(), x, 0, 32, 64);
        };
        // Only the last two digits are drawn: 123 shows 2 at x = 78 and 3 at x = 94, and 7 shows a
        // single digit at 78. The digit boxes are 32 wide but 16 apart, so they overlap and are
        // blended over each other.
        if (number >= 10) {
            digit((number % 100) / 10, 78);
            digit(number % 10, 94);
        } else if (number >= 0) {
            digit(number, 78);
        }
    }
    PaintCore.ReplaceLayerAuxImage(image.get(), handle, stack);
    // A name the user chose is left as it is; only an engine default is replaced by the localized
    // one.
    if (engineDefault)
        PaintCore.SetLayerName(name, handle, stack);
}

// ---- text ---------------------------------------------------------------------------

TpLayerPaneController::Image TpLayerPaneController::renderFittedText(int width, const qoString::IString& text) const
{
    const float size = float(9 * m_scale);
    const float at = float(6 * m_scale);
    qo::Reference<TpDrawImage> image = TpDrawImage::Create(width, 24 * m_scale);
    if (!image)
        return nullptr;
    const qoString::IString font(L"Microsoft Sans Serif");
    std::wstring shown = text.asWChar();
    if (shown.size() > kLongestShownName)
        shown.resize(kLongestShownName);
    const auto measure = [&](const std::wstring& candidate) {
        return image->MeasureText(qoString::IString(candidate.c_str()), size, &font).width;
    };
    image->BeginDrawing();
    float measured = measure(shown);
    if (measured > float(width)) {
        // A first guess by proportion, which saves measuring the text once per character: 40
        // characters measuring 200 in a width of 100 keep 40 * 100 / 200 - 1 = 19, then get the
        // dots. The max keeps a very narrow width from giving a negative length.
        const long keep = long(std::floor(double(shown.size()) * width / measured)) - 1;
        shown = shown.substr(0, size_t(std::max(0L, keep))) + L"...";
        measured = measure(shown);
    }
    // Each pass takes off the three dots and one more character, then puts the dots back, so the
    // text gets one character shorter: "abcdef..." becomes "abcde...". At a length of four or less
    // only the dots remain, and the break ends the loop even if they are still too wide.
    while (measured > float(width)) {
        const size_t length = shown.size();
        shown = (length < 4 ? std::wstring() : shown.substr(0, length - 4)) + L"...";
        measured = measure(shown);
        if (length <= 4)
            break;
    }
    image->Text(qoString::IString(shown.c_str()), at, at, size, nullptr, TpDrawImage::kAlignLeft, &font, nullptr);
    image->EndDrawing();
    return Image(image.get());
}

TpLayerPaneController::Image TpLayerPaneController::getTextNameImage(int stack, int layer,
                                                                     const qoString::IString& name)
{
    const int temp = PaintCore.GetTempLayerIndex(stack);
    // When the temporary layer sits directly above this one, the engine's current index may be the
    // temporary layer's. With layer 3, temporary layer 4 and current layer 4, row 3 still counts
    // as current.
    const bool current = layer + (temp > 0 && temp == layer + 1 ? 1 : 0) == PaintCore.GetCurrentLayer(stack);
    const int depth = layer > 0 ? std::max(0, PaintCore.GetLayerDepth(layer, stack, true)) : 0;
    const int indent = depth * 30 + 28;
    // Counted in unscaled units and multiplied by m_scale only when rendering. At depth 2 the
    // indent is 88, so a row 300 wide leaves 300 - 88 - 12 = 200, and the current row 300 - 32 -
    // 88 - 12 + 8 = 176. Deep nesting can use up the room, and then there is no picture.
    const int room = current ? (m_rowWidth > 0 ? m_rowWidth - 32 : 140) - indent - 12 + 8
                             : rowWidthOrDefault() - indent - 12;
    if (room <= 0)
        return nullptr;
    qoString::IString text = name;
    // With m_animation set the given name is ignored: the background stack gets its own label, and
    // elsewhere layer 1 is the midground and higher ones the foreground.
    if (m_animation)
        text = stack == getBackgroundLayerStack() ? localized(L"Background")
                                                  : localized(layer < 2 ? L"Midground" : L"Foreground");
    return renderFittedText(m_scale * room, text);
}

TpLayerPaneController::Image TpLayerPaneController::getTextImage(int width, const qoString::IString& text)
{
    return width < 1 ? nullptr : renderFittedText(width, text);
}

// ---- dragged rows ---------------------------------------------------------------------

TpLayerPaneController::Image TpLayerPaneController::getReorderPreviewBackground()
{
    const qo::vector<int> selected = getMultiSelectedLayer();
    if (selected.empty())
        return nullptr;
    const int rowWidth = m_scale * rowWidthOrDefault();
    unsigned caps[2] = {unsigned(6 * m_scale), unsigned(6 * m_scale)};
    Image strip = ThreeGrid::sliceHorizontal(cached(kReorderBg).get(), caps, unsigned(rowWidth));
    if (!strip)
        return nullptr;
    const int height = strip->getHeight();
    // One strip fewer than the selected rows, and at most three: five rows give 3, while a single
    // row gives 0 and so a blank picture of one strip's size.
    const int copies = std::min(int(selected.size()) - 1, 3);
    const int step = 8 * m_scale;
    Image background = TpLayerPaneImageOps::blank(rowWidth + copies * step, height + copies * step);
    // Goes from the lower right towards the upper left. At scale 1 with a row 200 wide and three
    // copies, the picture is 224 wide and the strips start at (24, 0), (16, 8) and (8, 16). The
    // place at (0, 24) stays transparent.
    for (int i = 0; i < copies; ++i)
        TpLayerPaneImageOps::drawOver(background.get(), strip.get(), background->getWidth() - rowWidth - i * step,
                                      i * step);
    return background;
}

// ---- small questions ----------------------------------------------------------------------

int TpLayerPaneController::getBackgroundLayerStack() const
{
    auto* flipbook = dynamic_cast<TpAnimDocument*>(TpDocumentManager::theOne()->currentDevuroDocument());
    // The cast also yields null when there is no current document, so that case answers -1 just
    // like a document that is not a TpAnimDocument.
    return flipbook ? flipbook->GetBackgroundLayerStackHandle() : -1;
}

bool TpLayerPaneController::showBusyCursor() const
{
    // A single layer still waiting for its thumbnail does not count; it takes at least two.
    return PaintCore.GetThumbnailNotReadyLayerCount(shownStack()) > 1;
}
