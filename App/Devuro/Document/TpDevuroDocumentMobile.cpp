// The native single-file format at the mobile sizes: four portrait canvases
// with a limited number of layers.

#include "TpDevuroDocument.h"

#include <algorithm>

#include <strings.h>

#include "LayerImages.h"
#include "PSDBlendMode.h"
#include "PaintManager.h"
#include "ViewerParms.h"
#include "ilSmartImage.h"
#include "qoFileIOContext.h"
#include "qoImageFileManager.h"

namespace {

// The width and height are matched against a canvas to recognise a mobile size, while the short
// and long sides are what a picture is fitted into. keptLayers is the largest number of layers
// written, counting the merged one. A row's position in the table is its option number.
struct MobileSize
{
    int width, height;
    int shortSide, longSide;
    int keptLayers;
};

// Option 0 to 3; option 4 saves at the canvas's own size.
const MobileSize kMobileSizes[] = {
    {400, 600, 400, 600, 6},
    {682, 1024, 682, 1024, 6},
    {768, 1024, 768, 1024, 6},
    {1536, 2048, 1536, 2048, 4},
};

bool isNativeSingleFile(const qoString::IString& path)
{
    const qoString::CString tag = qoImageFileManager::theOne()->guessImageFileType(qoOS::Filename(path));
    return strcasecmp(tag.asChar(), "IKZ") == 0;
}

qo::Reference<ilVQMemoryImg> blank(int width, int height)
{
    // Zero in all four channels is transparent, which leaves uncovered margins empty. The sides
    // are widened to size_t before multiplying, so a large canvas can't overflow int.
    qo::Reference<ilVQMemoryImg> image(new ilVQMemoryImg(ilSize(width, height, 1, 4), ilUChar, ilInterleaved));
    std::fill_n(image->getData(), size_t(width) * size_t(height) * 4, 0);
    return image;
}

// The picture at the mobile size: turned a quarter left when landscape, then
// read scaled into the fitted size.
qo::Reference<ilVQMemoryImg> fitted(ilVQMemoryImg& canvas, bool landscape, float scale, int width, int height)
{
    // The canvas is turned in place, so callers pass a copy they can spare. A 2048 by 1536 picture
    // is 1536 by 2048 from here on, and the width and height read below are the turned ones.
    if (landscape)
        canvas.SimpleRotateLeft();
    canvas.SetFilterModes(ilVQMemoryImg::kBilinear, ilVQMemoryImg::kBilinear);
    canvas.SetScale(scale, scale);
    qo::Reference<ilVQMemoryImg> out = blank(width, height);
    canvas.getScaleTile(0, 0, float(canvas.getWidth()), float(canvas.getHeight()), out->getData(), width, height);
    return out;
}

// The layer's pixels where they lie on the canvas.
qo::Reference<ilVQMemoryImg> placed(void* handle, int stack, int width, int height)
{
    qo::Reference<ilVQMemoryImg> canvas = blank(width, height);
    int offsetX = 0, offsetY = 0, stackX = 0, stackY = 0;
    ilSmartImage* image = PaintCore.GetRawLayerImage(offsetX, offsetY, handle, stack);
    // A layer without pixels still gives a full transparent canvas, so callers need no null test.
    if (!image)
        return canvas;
    PaintCore.GetLayerStackOffset(stackX, stackY, stack);
    const ilTile box = LayerImages::bounds(image);
    const long long dx = (long long)offsetX + stackX, dy = (long long)offsetY + stackY;
    // The layer's box is moved to canvas coordinates and clipped to the canvas. A box from 0 to
    // 100 shifted by -30 on a canvas 50 wide gives x0 = 0 and x1 = 50, and copying starts at
    // source column 30. The sums use long long so extreme offsets can't overflow.
    const long long x0 = std::max<long long>(box.x + dx, 0), y0 = std::max<long long>(box.y + dy, 0);
    const long long x1 = std::min<long long>((long long)box.x + box.nx + dx, width);
    const long long y1 = std::min<long long>((long long)box.y + box.ny + dy, height);
    if (x1 > x0 && y1 > y0)
        canvas->copyTile3D(int(x0), int(y0), 0, int(x1 - x0), int(y1 - y0), 1, image, int(x0 - dx), int(y0 - dy), 0,
                           nullptr, 1);
    return canvas;
}

// A temporary canvas of the size for the save's layers; -1 when the engine
// makes none.
int temporaryStack(int width, int height)
{
    ViewerParms parms;
    parms.m_canvasImage = blank(width, height);
    parms.m_viewWidth = width;
    parms.m_viewHeight = height;
    const int stack = PaintCore.AddLayerStack(parms);
    // Layers the new stack starts with are removed, so it holds only what addLayer() puts there.
    // The caller must delete the stack.
    if (stack >= 0)
        PaintCore.DeleteAllLayers(stack);
    return stack;
}

// A layer with its pixels and properties added to a stack at (x, y).
void addLayer(ilVQMemoryImg* pixels, int stack, int x, int y, const qoString::IString& name, float opacity,
              bool visible, bool locked, PSDBlendMode mode)
{
    qo::Reference<ilSmartImage> image(new ilSmartImage(ilPixel(ilUChar, 4)));
    image->copyTile3D(0, 0, 0, pixels->getWidth(), pixels->getHeight(), 1, pixels, 0, 0, 0, nullptr, 1);
    void* handle = PaintCore.AddLayer(image.get(), nullptr, false, false, false, stack, false, x, y, -2, true, false,
                                      false, nullptr, true);
    // Most properties are set by layer number, but the blend mode by handle. The number is that of
    // the current layer, so it must be read right after the layer is added.
    const int layer = PaintCore.GetCurrentLayer(stack);
    PaintCore.SetLayerName(name, layer, stack);
    PaintCore.SetLayerOpacity(opacity, layer, stack);
    PaintCore.SetLayerActive(visible, layer, stack, kLayerActiveUser);
    PaintCore.SetLayerLocked(locked, layer, stack);
    PaintCore.SetLayerBlendMode(mode, handle, stack);
}

} // namespace

void TpDevuroDocument::setSizeOptionForiOSCompatibleFile(int width, int height)
{
    // For a name of another type the option keeps its value. Otherwise the match must be exact and
    // portrait: 768 by 1024 gives option 2, while 1024 by 768 gives 4.
    if (!isNativeSingleFile(m_fileName))
        return;
    m_saveForiOSType = 4;
    for (int option = 0; option < 4; ++option)
        if (kMobileSizes[option].width == width && kMobileSizes[option].height == height)
            m_saveForiOSType = option;
}

bool TpDevuroDocument::saveiOSCompatibleFile(ilVQMemoryImg& flattened, int& stack, int width, int height,
                                             SaveType type, bool showProgress)
{
    const int option = m_saveForiOSType;
    const MobileSize target = option >= 0 && option < 4 ? kMobileSizes[option] : MobileSize{0, 0, 0, 0, 6};
    const int shortSide = std::min(width, height), longSide = std::max(width, height);
    // The smaller ratio lets the whole picture fit. A 3000 by 2000 canvas with option 3 has s1 =
    // 0.768 and s2 = 0.683, so the long side becomes 2048, the short side 1365, and offsetX is 85.
    // The side that limits the fit takes the target value directly, since truncating a float
    // product could lose a pixel.
    const float s1 = float(target.shortSide) / float(shortSide), s2 = float(target.longSide) / float(longSide);
    const float scale = std::min(s1, s2);
    const int fittedShort = s2 > s1 ? target.shortSide : int(float(shortSide) * scale);
    const int fittedLong = s1 > s2 ? target.longSide : int(float(longSide) * scale);
    const bool landscape = height < width;
    const int offsetX = (target.shortSide - fittedShort) / 2, offsetY = (target.longSide - fittedLong) / 2;

    const int output = temporaryStack(target.shortSide, target.longSide);
    if (output < 0)
        return false;
    // The earlier undo state is kept and put back at the end, so the temporary layers leave
    // nothing in the undo history.
    const bool undoSuspended = PaintCore.SuspendUndo(true);

    // Paint layers bottom up; the first k - 1 are kept, the rest composited
    // with their own modes and opacities into one visible Normal layer.
    std::vector<void*> layers;
    const int count = PaintCore.GetLayerCount(stack, true);
    for (int index = 1; index <= count; ++index) {
        void* handle = PaintCore.GetLayerHandle(index, stack, true);
        if (handle && !PaintCore.IsLayerGroup(handle, stack))
            layers.push_back(handle);
    }
    const int k = target.keptLayers;
    int merge = -1;
    // i counts from 1. With ten layers and k = 6, layers 1 to 5 are added as they are, and 6 to 10
    // are gathered in the merge stack and become the sixth.
    for (int i = 1; i <= int(layers.size()); ++i) {
        void* handle = layers[size_t(i - 1)];
        int layer = -1, owner = -1;
        PaintCore.GetLayerFromHandle(handle, layer, owner);
        qo::Reference<ilVQMemoryImg> canvas = placed(handle, stack, width, height);
        qo::Reference<ilVQMemoryImg> picture = fitted(*canvas, landscape, scale, fittedShort, fittedLong);
        bool ancestorsVisible = true;
        // Groups are not written, so a layer inside a hidden group has to be marked hidden itself.
        const bool visible = PaintCore.isLayerActive(layer, stack, &ancestorsVisible) && ancestorsVisible;
        const float opacity = PaintCore.GetLayerOpacity(layer, stack);
        const PSDBlendMode mode = PaintCore.GetLayerBlendMode(handle, stack);
        if (i < k) {
            addLayer(picture.get(), output, offsetX, offsetY, PaintCore.GetLayerName(layer, stack), opacity, visible,
                     PaintCore.isLayerLocked(layer, stack), mode);
            continue;
        }
        if (merge < 0)
            merge = temporaryStack(target.shortSide, target.longSide);
        if (merge >= 0 && visible)
            addLayer(picture.get(), merge, offsetX, offsetY, qoString::IString(), opacity, true, false, mode);
        // The merged layer is added once the last layer has been seen, even if that one is hidden,
        // and takes its name and lock. Its position is (0, 0) because the centring offsets were
        // applied inside the merge stack.
        if (i == int(layers.size()) && merge >= 0) {
            qo::Reference<ilSmartImage> merged = PaintCore.CompositeAllLayers(merge, ~0x8000u);
            qo::Reference<ilVQMemoryImg> pixels = blank(target.shortSide, target.longSide);
            if (merged)
                pixels->copyTile3D(0, 0, 0, target.shortSide, target.longSide, 1, merged.get(), 0, 0, 0, nullptr, 1);
            addLayer(pixels.get(), output, 0, 0, PaintCore.GetLayerName(layer, stack), 1.0f, true,
                     PaintCore.isLayerLocked(layer, stack), kPSDBlendNormal);
        }
    }
    if (merge >= 0)
        PaintCore.DeleteLayerStack(merge);

    // fitted() turns its input in place, so it gets a copy and the caller's flattened picture
    // stays as it was.
    qo::Reference<ilVQMemoryImg> flat = blank(width, height);
    flat->copyTile3D(0, 0, 0, width, height, 1, &flattened, 0, 0, 0, nullptr, 1);
    qo::Reference<ilVQMemoryImg> picture = fitted(*flat, landscape, scale, fittedShort, fittedLong);
    qo::Reference<ilVQMemoryImg> composite = blank(target.shortSide, target.longSide);
    // The picture is centred on the target, and the margins stay transparent.
    composite->copyTile3D(offsetX, offsetY, 0, fittedShort, fittedLong, 1, picture.get(), 0, 0, 0, nullptr, 1);
    m_mobileCompositeImage = composite;

    qoFileIOContext context;
    context.m_image = composite;
    context.m_size = ilSize(target.shortSide, target.longSide, 1, 4);
    // The writer gets the temporary stack and the target size, not the document's own stack and
    // canvas.
    context.m_layerStack = output;
    context.m_metadata = m_metadata.get();
    context.m_fileType = m_fileType;
    const bool saved = saveLayeredImageToFile(*this, context, qoOS::Filename(m_fileName), type, showProgress);

    // The document's stack is made current again before the temporary one is deleted, and undo
    // resumes only after that deletion. These steps run whether or not the write succeeded.
    PaintCore.SetCurrentLayerStack(stack);
    PaintCore.DeleteLayerStack(output);
    PaintCore.SuspendUndo(undoSuspended);
    return saved;
}
