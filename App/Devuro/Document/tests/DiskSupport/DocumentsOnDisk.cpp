/*
 * Gives document tests a private folder tree and a running paint engine, then takes documents
 * through the steps a canvas view would. The constructor redirects the environment before it
 * creates the managers, and the destructor releases the document and engine before it restores the
 * environment. A document goes from newDocument() through naming or sizing to attach(), which
 * makes a layer stack, populates it, fits the canvas image to the result and composites. The free
 * functions work on that stack's handle, adding layers or turning its contents into text that two
 * stacks can be compared by.
 */
#include "DocumentsOnDisk.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ftw.h>
#include <unistd.h>
#include <utility>

#include "LayerImages.h"
#include "LayerTypes.h"
#include "PaintManager.h"
#include "TpAnimDocument.h"
#include "TpDevuroDocument.h"
#include "TpDocumentManager.h"
#include "TpFeatureManager.h"
#include "TpFullFeatureKey.h"
#include "TpHostCallBacks.h"
#include "TpLSVBase.h"
#include "ViewerParms.h"
#include "agGeometry.h"
#include "ilSmartImage.h"
#include "qoAnimationFileManager.h"
#include "qoIkzFileIO.h"
#include "qoImageFileManager.h"
#include "qoLayeredTiffIO.h"
#include "qoMacResourceManager.h"
#include "qoPathText.h"

namespace {

// $TMPDIR, else /tmp: a test that kills its drivers gives them a folder it
// clears itself.
std::string temporaryBase()
{
    const char* folder = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset; otherwise the test folder would be created directly under
    // the file system's root.
    return folder && *folder ? folder : "/tmp";
}

// Sets an environment variable until destroyed.
class ScopedVariable
{
public:
    ScopedVariable(const char* name, const std::string& value) : m_name(name)
    {
        // The old value is copied before setenv(), which may invalidate the pointer getenv()
        // returned. m_had tells a variable that was set but empty from one that was not set, since
        // m_old is empty in both cases.
        const char* old = std::getenv(name);
        m_had = old != nullptr;
        if (old)
            m_old = old;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedVariable()
    {
        if (m_had)
            setenv(m_name.c_str(), m_old.c_str(), 1);
        else
            unsetenv(m_name.c_str());
    }

private:
    std::string m_name, m_old;
    bool m_had = false;
};

// Callback for nftw(). A nonzero result, here a failed removal, ends the walk.
int removeEntry(const char* path, const struct stat*, int, struct FTW*) { return ::remove(path); }

// Declared apart from its definition because GCC does not accept the attribute on a definition. It
// makes the compiler check the arguments against the pattern.
std::string format(const char* pattern, ...) __attribute__((format(printf, 1, 2)));
std::string format(const char* pattern, ...)
{
    // Longer results are cut to 511 characters and the terminating zero.
    char text[512];
    va_list args;
    va_start(args, pattern);
    std::vsnprintf(text, sizeof text, pattern, args);
    va_end(args);
    return text;
}

// A zeroed image of four interleaved bytes per pixel: 64 x 48 clears 12288 bytes. The size is
// multiplied as size_t so that a large canvas does not overflow int.
qo::Reference<ilVQMemoryImg> flatImage(int width, int height)
{
    qo::Reference<ilVQMemoryImg> image(new ilVQMemoryImg(ilSize(width, height, 1, 4), ilUChar, ilInterleaved));
    std::memset(image->getData(), 0, size_t(width) * size_t(height) * 4);
    return image;
}

} // namespace

// Owns the changed variables; destroying it puts the old values back.
struct DocumentsOnDisk::Environment
{
    std::vector<std::unique_ptr<ScopedVariable>> variables;
};

DocumentsOnDisk::DocumentsOnDisk() : m_environment(std::make_unique<Environment>())
{
    std::string pattern = temporaryBase() + "/devuro-documents-XXXXXX";
    // mkdtemp() writes the final name into the pattern itself, hence the writable buffer. If it
    // fails, the root becomes the base folder, which the destructor's name check then keeps from
    // being deleted.
    const char* made = mkdtemp(pattern.data());
    m_root = made ? made : temporaryBase();
    for (const char* name : {"home", "config", "data", "cache", "state", "Resources"})
        mkdir((m_root + "/" + name).c_str(), 0755);
    auto& v = m_environment->variables;
    v.push_back(std::make_unique<ScopedVariable>("HOME", m_root + "/home"));
    v.push_back(std::make_unique<ScopedVariable>("XDG_CONFIG_HOME", m_root + "/config"));
    v.push_back(std::make_unique<ScopedVariable>("XDG_DATA_HOME", m_root + "/data"));
    v.push_back(std::make_unique<ScopedVariable>("XDG_CACHE_HOME", m_root + "/cache"));
    v.push_back(std::make_unique<ScopedVariable>("XDG_STATE_HOME", m_root + "/state"));
    static_cast<qoMacResourceManager*>(qoResourceManager::makeMeTheOne())
        ->setResourceFolder(qoOS::fromUTF8((m_root + "/Resources").c_str()));
    // Comes after the variables are set, so that the folders of the product configuration fall
    // inside the temporary root.
    TpFeatureManager::create(new TpFullFeatureKey());

    ag_init();
    PntCallBackInitialize();
    PaintCore.InitPaintManager();
    PaintCore.SetCanvasLimits(30000, 67108864);
    qoImageFileManager::makeMeTheOne();
    qoAnimationFileManager::makeMeTheOne();
    qoLayeredTiffIO::initTiffLib();
}

DocumentsOnDisk::~DocumentsOnDisk()
{
    // Released first, while the engine and the managers the document works with still exist.
    closeDocument();
    PaintCore.ResetForTests();
    delete TpFeatureManager::theOne();
    m_environment.reset();
    // rfind() at position 0 tests for a prefix, so a root that fell back to "/tmp" is left alone.
    // FTW_DEPTH visits a folder's contents before the folder, which must be empty to be removed,
    // and FTW_PHYS keeps the walk from following symbolic links out of the tree.
    if (m_root.rfind(temporaryBase() + "/devuro-documents-", 0) == 0)
        nftw(m_root.c_str(), &removeEntry, 16, FTW_DEPTH | FTW_PHYS);
}

std::string DocumentsOnDisk::sharedFolder() const
{
    return qoOS::toUTF8(TpFeatureManager::theOne()->getSharedPath());
}

TpDevuroDocument& DocumentsOnDisk::newDocument()
{
    closeDocument();
    return *TpDocumentManager::theOne()->createNewDevuroDocument();
}

TpDevuroDocument& newCanvas(DocumentsOnDisk& world, int width, int height)
{
    bool opened = true;
    TpDevuroDocument& document = world.newDocument();
    // The size is set before attaching, because attach() populates the stack from the document.
    document.setNewCanvasSize(width, height);
    world.attach(document, width, height, opened);
    return document;
}

TpAnimDocument& attachedFlipbook(DocumentsOnDisk& world, int width, int height, unsigned count, int fps)
{
    world.closeDocument();
    TpAnimDocument& flipbook = *TpDocumentManager::theOne()->createNewAnimDocument();
    flipbook.initialize(width, height, fps, count);
    ViewerParms parms;
    parms.m_canvasImage = new ilVQMemoryImg(ilSize(width, height, 1, 4), ilUChar, ilInterleaved);
    parms.m_viewWidth = width;
    parms.m_viewHeight = height;
    const int stack = PaintCore.AddLayerStack(parms);
    PaintCore.SetDisplayUpdate(stack, true, true);
    bool opened = true;
    flipbook.populateLayerStack(stack, opened);
    return flipbook;
}

TpDevuroDocument* DocumentsOnDisk::current() const { return TpDocumentManager::theOne()->currentDevuroDocument(); }

void DocumentsOnDisk::closeDocument()
{
    // Does nothing without a current document, so it can be called again at any time, as
    // newDocument() and the destructor do.
    if (TpDevuroDocument* document = current())
        TpDocumentManager::theOne()->releaseDevuroDocument(document);
}

// The width and height are only the view's first size. If populating returns a canvas of another
// size, say 100 x 80 for a view of 64 x 48, the view is changed to 100 x 80 and that is returned.
// With no canvas returned, the requested size stands.
ilSize DocumentsOnDisk::attach(TpDevuroDocument& document, int width, int height, bool& opened)
{
    ViewerParms parms;
    parms.m_canvasImage = flatImage(width, height);
    parms.m_viewWidth = width;
    parms.m_viewHeight = height;
    const int stack = PaintCore.AddLayerStack(parms);
    PaintCore.SetDisplayUpdate(stack, true, true);
    qo::Reference<ilVQMemoryImg> canvas = document.populateLayerStack(stack, opened);
    ilSize size(width, height, 1, 4);
    if (canvas) {
        size = canvas->getSize();
        // Works on a copy of the stack's present parameters, so that only the image and the view
        // size change.
        ViewerParms resized = *PaintCore.GetViewerParms(stack);
        resized.m_canvasImage = flatImage(size.x, size.y);
        resized.m_viewWidth = size.x;
        resized.m_viewHeight = size.y;
        PaintCore.SetViewerParms(resized, stack);
        PaintCore.NotifyImagePlaneResize(stack, false);
        document.setSizeOptionForiOSCompatibleFile(size.x, size.y);
    }
    composite();
    return size;
}

TpDevuroDocument& DocumentsOnDisk::openDocument(const std::string& path, bool& opened, int width, int height)
{
    TpDevuroDocument& document = newDocument();
    document.open(qoOS::fromUTF8(path.c_str()));
    attach(document, width, height, opened);
    return document;
}

void DocumentsOnDisk::composite()
{
    TpDevuroDocument* document = current();
    if (!document)
        return;
    const int stack = document->GetLayerStackHandle();
    int x = 0, y = 0, width = 0, height = 0;
    PaintCore.GetCanvasBounds(x, y, width, height, stack);
    // Marks the whole canvas as damaged, so that the update that follows recomputes all of it.
    PaintCore.DamageRegion(ilTile(x, y, 0, width, height, 1), stack);
    PaintCore.UpdateImagePlaneBits(true, true, stack, false);
}

// Null when the engine has no parameters for the stack.
ilVQMemoryImg* canvasImageOf(int stack)
{
    ViewerParms* parms = PaintCore.GetViewerParms(stack);
    return parms ? parms->m_canvasImage.get() : nullptr;
}

StackFingerprint documentFingerprint(int stack)
{
    StackFingerprint out;
    int x = 0, y = 0, width = 0, height = 0, stackX = 0, stackY = 0;
    PaintCore.GetCanvasBounds(x, y, width, height, stack);
    PaintCore.GetLayerStackOffset(stackX, stackY, stack);
    out.text += format("canvas %d x %d\n", width, height);
    const int count = PaintCore.GetLayerCount(stack, true);
    // Layer indices start at 1 and include count.
    for (int index = 1; index <= count; ++index) {
        void* handle = PaintCore.GetLayerHandle(index, stack, true);
        const bool group = PaintCore.IsLayerGroup(handle, stack);
        // A group is not hashed; this word stands in its line instead.
        std::string pixels = "composite";
        if (!group) {
            // Pixels are laid into a zeroed buffer of the canvas size. Two layers whose boxes
            // differ only by empty margins therefore hash alike, and whatever lies off the canvas
            // does not count.
            std::vector<unsigned char> canvas(size_t(width) * size_t(height) * 4, 0);
            int offsetX = 0, offsetY = 0;
            if (ilSmartImage* image = PaintCore.GetRawLayerImage(offsetX, offsetY, handle, stack)) {
                const ilTile box = LayerImages::bounds(image);
                // Row by row, the part of the row the layer's box covers.
                const int shiftX = offsetX + stackX, shiftY = offsetY + stackY;
                // Clips the layer's box to the canvas columns. With a canvas 64 wide, a box at -10
                // that is 30 wide and a shift of 5, first is 0 and end is 25, so 25 pixels are
                // read from layer column -5. A box wholly outside gives first >= end and the loop
                // is skipped.
                const int first = std::max(0, box.x + shiftX), end = std::min(width, box.x + box.nx + shiftX);
                for (int row = 0; row < height && first < end; ++row) {
                    const int iy = row - shiftY;
                    if (iy < box.y || iy >= box.y + box.ny)
                        continue;
                    const int ix = first - shiftX, count = end - first;
                    image->getSubTile3D(ix, iy, 0, count, 1, 1, &canvas[(size_t(row) * size_t(width) + size_t(first)) * 4],
                                        ix, iy, 0, count, 1, 1, nullptr);
                }
            }
            // The 64-bit FNV-1a hash. The unsigned multiplication wraps by definition, and the
            // result depends on the order of the bytes.
            std::uint64_t hash = 14695981039346656037ull;
            for (unsigned char byte : canvas)
                hash = (hash ^ byte) * 1099511628211ull;
            pixels = format("%016" PRIx64, hash);
        }
        // Two spaces per level of depth make the nesting part of the compared text.
        out.text += std::string(size_t(PaintCore.GetLayerDepth(index, stack, true)) * 2, ' ') +
                    format("%s '%s' opacity %.3f blend %d %s %s label %d pixels %s\n", group ? "group" : "paint",
                           PaintCore.GetLayerName(index, stack).asUTF8(), double(PaintCore.GetLayerOpacity(index, stack)),
                           int(PaintCore.GetLayerBlendMode(handle, stack)),
                           PaintCore.isLayerActive(index, stack, nullptr) ? "shown" : "hidden",
                           PaintCore.isLayerLocked(index, stack) ? "locked" : "open",
                           int(PaintCore.GetLayerColorLabel(index, stack)), pixels.c_str());
    }
    const PaintColor* background = PaintCore.GetBackgroundColor(stack);
    out.text += format("background %s %.3f %.3f %.3f %.3f\n", PaintCore.IsBackgroundColorOn(stack) ? "on" : "off",
                       background ? double(background->r) : 0.0, background ? double(background->g) : 0.0,
                       background ? double(background->b) : 0.0, background ? double(background->a) : 0.0);
    return out;
}

void* addPaintedLayer(int stack, const char* name, unsigned (*pixel)(int x, int y), void* group)
{
    int x = 0, y = 0, width = 0, height = 0;
    PaintCore.GetCanvasBounds(x, y, width, height, stack);
    qo::Reference<ilSmartImage> image(new ilSmartImage(ilPixel(ilUChar, 4)));
    std::vector<std::uint32_t> row(static_cast<size_t>(width));
    for (int r = 0; r < height; ++r) {
        // The function is given columns and rows counted from 0, whatever origin the canvas bounds
        // report.
        for (int c = 0; c < width; ++c)
            row[size_t(c)] = pixel(c, r);
        image->setSubTile3D(0, r, 0, width, 1, 1, row.data(), 0, r, 0, width, 1, 1, nullptr);
    }
    // With a group the layer is added inside it; without one, the overload that takes no group is
    // used.
    void* handle = group ? PaintCore.AddLayer(group, image.get(), nullptr, false, false, false, stack, false, 0, 0, -2,
                                              true, false, false, true)
                         : PaintCore.AddLayer(image.get(), nullptr, false, false, false, stack, false, 0, 0, -2, true,
                                              false, false, nullptr, true);
    PaintCore.SetLayerName(qoString::IString(name, qoString::UTF8), handle, stack);
    return handle;
}

void* addGroup(int stack, const char* name)
{
    return PaintCore.AddLayerGroup(qoString::IString(name, qoString::UTF8), false, stack, nullptr, -2, true);
}

// Finds the writer by its type among the registered formats, and returns null if it is not there.
// The pointer carries no reference of its own.
qoImageFileIO* nativeVariantWriter()
{
    for (const qo::Reference<qoImageFileIO>& io : qoImageFileManager::theOne()->getFileIOs())
        if (dynamic_cast<qoIkzFileIO*>(io.get()))
            return io.get();
    return nullptr;
}

void chooseWriterFor(TpDevuroDocument& document, const std::string& path)
{
    // The test is case-sensitive and needs a name before the extension: "a.ikz" matches, ".ikz"
    // alone does not. Other paths leave the document's preferred writer as it was.
    if (path.size() > 4 && path.compare(path.size() - 4, 4, ".ikz") == 0)
        document.setPreferredSaveFileIO(nativeVariantWriter());
}
