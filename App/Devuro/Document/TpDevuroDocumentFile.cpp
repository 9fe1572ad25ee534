// How a devuro document gets its content and how it is written back.

#include "TpDevuroDocument.h"

#include <cwctype>
#include <memory>

#include <strings.h>

#include "CanvasViewPort.h"
#include "TpDocumentManager.h"
#include "LayerTypes.h"
#include "PaintManager.h"
#include "TpBrushPresetLink.h"
#include "TpCaptureLink.h"
#include "TpLSVBase.h"
#include "TpMacThreadedTasks.h"
#include "TpOpenedFile.h"
#include "TpPopulateScope.h"
#include "TpPrivateWorkingFolder.h"
#include "TpSharedDataFolder.h"
#include "TpThreadedTaskRestoreFile.h"
#include "ilPageTileManager.h"
#include "ilSmartImage.h"
#include "ilTile.h"
#include "qoBusyCursor.h"
#include "qoFileIOContext.h"
#include "qoFileMetadata.h"
#include "qoImageFileManager.h"
#include "qoTiffFileExtraData.h"
#include "qoUndoManager.h"
#include "qoUserPreferenceTypes.h"

namespace {

// Lengths are compared first, so the loop can index both strings with one counter. Characters are
// folded one at a time with towlower, which follows the C locale in force, so letters outside
// ASCII match only where that locale maps them.
bool equalIgnoringCase(const qoString::IString& a, const qoString::IString& b)
{
    if (a.length() != b.length())
        return false;
    for (size_t i = 0; i < a.length(); ++i)
        if (std::towlower(wint_t(a[i])) != std::towlower(wint_t(b[i])))
            return false;
    return true;
}

qoString::CString guessType(const qoString::IString& path)
{
    return qoImageFileManager::theOne()->guessImageFileType(qoOS::Filename(path));
}

bool isTag(const qoString::CString& tag, const char* name)
{
    return tag == qoString::CString(name);
}

// The viewer the program's host made for the stack.
TpLSVBase* viewerOf(int stack)
{
    // The cast is unchecked: the viewer of a stack must be a TpLSVBase. A null viewer stays null
    // through the cast, and save() tests for that.
    return static_cast<TpLSVBase*>(PaintCore.GetViewer(stack));
}

// An empty flat image of the size.
qo::Reference<ilVQMemoryImg> canvasOf(int width, int height)
{
    // Four interleaved channels of eight bits each. No pixel is set here, so a caller has to fill
    // the image before its content counts.
    return qo::Reference<ilVQMemoryImg>(new ilVQMemoryImg(ilSize(width, height, 1, 4), ilUChar, ilInterleaved));
}

// Premultiplied pixels laid over opaque white.
void overWhite(ilVQMemoryImg& image)
{
    // Colours are already multiplied by alpha, so white adds just the part that alpha leaves open.
    // A pixel of (100, 50, 0) with alpha 128 lacks 127 and becomes (227, 177, 127) with alpha 255.
    // No colour may exceed its alpha, or the sum would wrap past 255. The walk also relies on rows
    // that follow each other without padding.
    unsigned char* p = image.getData();
    const size_t pixels = size_t(image.getWidth()) * size_t(image.getHeight());
    for (size_t i = 0; i < pixels; ++i, p += 4) {
        const unsigned char lacking = 255 - p[3];
        p[0] = (unsigned char)(p[0] + lacking);
        p[1] = (unsigned char)(p[1] + lacking);
        p[2] = (unsigned char)(p[2] + lacking);
        p[3] = 255;
    }
}

} // namespace

// ---- naming ------------------------------------------------------------------------

bool TpDevuroDocument::open(const qoString::IString& path)
{
    // Nothing is read yet: the path is only noted, and populateLayerStack() loads the content once
    // a layer stack exists. The type is emptied so that populateFromFile() guesses it from this
    // path.
    m_saveCancelled = false;
    m_toNewFile = false;
    m_fileName = path;
    m_fileType = qoString::CString();
    return true;
}

bool TpDevuroDocument::openTemplate(const qoString::IString& path)
{
    // The document itself stays nameless and the source is kept in m_templatePath. With no name
    // save() returns false, so the template can't be overwritten until saveAs() supplies a path.
    m_fileName = qoString::IString();
    m_fileType = qoString::CString();
    m_saveCancelled = false;
    m_toNewFile = false;
    m_openAsTemplate = true;
    m_templatePath = path;
    return true;
}

bool TpDevuroDocument::openKestrixFile(const qoString::IString& path)
{
    // A pen file goes the template way, which leaves the document without a name to save to. The
    // extra flag makes populateLayerStack() choose the pen reader over the ordinary one.
    openTemplate(path);
    m_openAsKestrix = true;
    return true;
}

bool TpDevuroDocument::openCapture(qo::Reference<ilVQMemoryImg> capture)
{
    m_fileName = qoString::IString();
    m_fileType = qoString::CString();
    m_saveCancelled = false;
    m_toNewFile = false;
    // Without an image nothing new is taken, and the result tells whether an earlier call had
    // already supplied a capture.
    if (!capture)
        return m_fromCapture;
    // The image is used up by populateFromCapture(), while m_fromCapture stays set and decides
    // there whether the annotation layer is made.
    m_captureImage = capture;
    m_fromCapture = true;
    return true;
}

// Ownership passes to the document. The next populateFromKestrixFile() or populateFromFile() moves
// the file out again, so it serves one population at most.
void TpDevuroDocument::takeOpenedFile(std::unique_ptr<TpOpenedFile> file) { m_openedFile = std::move(file); }

bool TpDevuroDocument::isKestrixFile(const qoString::IString& path)
{
    const qoString::CString tag = guessType(path);
    return isTag(tag, "WAC") || isTag(tag, "WPI");
}

qoString::IString TpDevuroDocument::pathToOpen()
{
    // A file name wins over a template path, which counts only while the document is nameless.
    const qoString::IString path = m_fileName.isEmpty() && m_openAsTemplate ? m_templatePath : m_fileName;
    // Besides giving the path, the call records whether a save would make a new file: true for a
    // template, false for a document with its own name.
    m_toNewFile = m_fileName.isEmpty();
    return path;
}

void TpDevuroDocument::forgetFile()
{
    // Called when a read failed and a blank canvas is about to take the content's place. If the
    // name stayed, a plain save would write that blank canvas over the file that could not be
    // read.
    m_fileName = qoString::IString();
    m_templatePath = qoString::IString();
    m_fileType = qoString::CString();
    m_readOnly = false;
    m_openAsTemplate = false;
}

// ---- content ------------------------------------------------------------------------

qo::Reference<ilVQMemoryImg> TpDevuroDocument::populateLayerStack(int handle, bool& opened)
{
    // The handle is stored before anything else because the populate methods below take their
    // stack from the member. Sources are tried in a fixed order: autosave copy, capture, pen file,
    // then ordinary file, with a new canvas as the last resort.
    m_layerStackHandle = handle;
    m_saveCancelled = false;
    opened = false;
    qo::Reference<ilVQMemoryImg> result;
    bool restoredCopy = false;
    {
        TpPopulateScope scope;
        PaintCore.ClearSelectionMask(handle);
        ilSize restored(0, 0, 1, 4);
        // A restore that fails does not end the search: the chain goes on to the other sources, as
        // if no restore had been asked for.
        if (m_restoreFromAutoSave && autoRecover(restored)) {
            opened = restoredCopy = true;
            result = canvasOf(restored.x, restored.y);
        } else if (m_captureImage) {
            result = populateFromCapture(opened);
        } else if (m_openAsKestrix) {
            result = populateFromKestrixFile();
        } else {
            result = populateFromFile(opened);
        }
        // Both tests are needed. An ordinary file may be opened yet give no canvas image, and its
        // layers must not be replaced by a blank canvas, while a pen file reports success only
        // through its result.
        if (!result && !opened)
            result = populateNewCanvas();
    }
    // Undo history is emptied after the content is in place, so the first undo can't take back the
    // loading itself.
    if (m_undoManager)
        m_undoManager->clearAllGroups();
    FlushUndoQueue();
    // A restored copy is work the user never saved.
    if (restoredCopy)
        setDirty(true);
    // The mobile size option follows the canvas of the document's own file.
    if (result)
        setSizeOptionForiOSCompatibleFile(result->getWidth(), result->getHeight());
    if (TpDocumentManager::theOne()->currentDevuroDocument() == this)
        TpDocumentManager::theOne()->sigDocumentShown.send(this);
    return result;
}

bool TpDevuroDocument::autoRecover(ilSize& size)
{
    std::unique_ptr<TpThreadedTaskRestoreFile> task(TpThreadedTaskRestoreFile::createInstance(this));
    const TpThreadedTaskWithProgress::Status status = task->start();
    // The size is handed out even when the restore fails, so it means something only with a true
    // result. A zero width or height counts as failure whatever the status says.
    size = task->restoredSize();
    return status == qoUtil::AsyncTaskProgress::Succeeded && size.x != 0 && size.y != 0;
}

qo::Reference<ilVQMemoryImg> TpDevuroDocument::populateFromCapture(bool& opened)
{
    const int stack = m_layerStackHandle;
    PaintCore.DeleteAllLayers(stack);
    PaintCore.AddLayer(m_captureImage.get(), nullptr, false, false, false, stack, false, 0, 0, -2, true, false, false,
                       nullptr, true);
    if (m_fromCapture) {
        // The layer just added is found as the current one, so its name and lock must be set
        // before the next AddLayer call makes another layer current.
        const int capture = PaintCore.GetCurrentLayer(stack);
        PaintCore.SetLayerName(TpCaptureLink::theOne().captureLayerName(), capture, stack);
        PaintCore.SetLayerLocked(true, capture, stack);
        PaintCore.AddLayer(nullptr, nullptr, false, false, false, stack, false, 0, 0, -2, true, false, false, nullptr,
                           true);
        PaintCore.SetLayerName(TpCaptureLink::theOne().annotationLayerName(), PaintCore.GetCurrentLayer(stack), stack);
        setDirty(true);
    }
    // The size is read before the reference is dropped. Dropping it keeps a later population from
    // taking the same capture again.
    const ilSize size = m_captureImage->getSize();
    m_captureImage = nullptr;
    opened = true;
    return canvasOf(size.x, size.y);
}

qo::Reference<ilVQMemoryImg> TpDevuroDocument::populateFromKestrixFile()
{
    std::unique_ptr<TpOpenedFile> file = std::move(m_openedFile);
    const qoString::IString path = pathToOpen();
    qo::Reference<ilVQMemoryImg> result;
    if (!path.isEmpty()) {
        // Read now unless the window read it before this document was made;
        // only a pen file read whole is drawn.
        if (!file) {
            TpOpenedFile::Result result;
            file = TpOpenedFile::readPenFile(path, result);
        }
        const int stack = m_layerStackHandle;
        PaintCore.DeleteAllLayers(stack);
        PaintCore.AddLayer(nullptr, nullptr, false, false, false, stack, false, 0, 0, -2, true, false, false, nullptr,
                           true);
        float squish = 0, angle = 0;
        // Drawing needs the squish and angle of the current brush preset as well as a pen
        // document. If either is lacking the result stays null and the caller falls back to a new
        // canvas.
        if (file && file->penDocument() && TpBrushPresetLink::theOne().currentPreset(squish, angle))
            result =
                qoImageFileManager::theOne()->openKestrixIntoLayerStack(*file->penDocument(), stack, squish, angle);
        if (result && m_openAsTemplate) {
            m_fileType = qoString::CString();
            m_readOnly = false;
        } else if (!result) {
            forgetFile();
        }
        setDirty(true);
    }
    return result;
}

qo::Reference<ilVQMemoryImg> TpDevuroDocument::populateFromFile(bool& opened)
{
    std::unique_ptr<TpOpenedFile> file = std::move(m_openedFile);
    const qoString::IString path = pathToOpen();
    if (path.isEmpty())
        return nullptr;
    // A type that is already set is trusted over the guess; the open methods empty it so that the
    // guess is made.
    if (m_fileType.isEmpty())
        m_fileType = guessType(path);
    if (!isTag(m_fileType, "WAC") && !isTag(m_fileType, "WPI"))
        viewerOf(m_layerStackHandle)->ShrinkCanvasImage();

    if (file) {
        // A file read ahead only has its layers moved into the stack. Otherwise it is read
        // straight into the stack here, and a cancel by the user is kept in m_saveCancelled so it
        // can be told from a failed read.
        file->moveInto(m_layerStackHandle);
    } else {
        TpOpenedFile::Result result;
        file = TpOpenedFile::read(path, m_layerStackHandle, result);
        m_saveCancelled = result.outcome == TpOpenedFile::kCancelled;
    }
    if (!file) {
        forgetFile();
        return nullptr;
    }
    takeWhatWasRead(*file);
    opened = true;
    // This has to follow takeWhatWasRead(), which sets m_readOnly from the template file. A
    // write-protected template must not make the new document read-only.
    if (m_openAsTemplate) {
        m_fileType = qoString::CString();
        m_readOnly = false;
    }
    return file->canvasImage();
}

void TpDevuroDocument::takeWhatWasRead(TpOpenedFile& file)
{
    qoFileIOContext& context = file.context();
    m_metadata = file.takeMetadata();
    m_readOnly = !file.writable();
    // The file's way of input and output is remembered because a save in place writes with the
    // same one. Extra data of a kind other than TIFF casts to null, which also drops what an
    // earlier file left.
    m_lastFileIO = context.m_fileIO;
    m_fileExtraData = dynamic_cast<qoTiffFileExtraData*>(context.m_extraData.get());
    int offsetX = 0, offsetY = 0;
    // Guides are stored relative to the canvas, so the stack offset is passed when reading them,
    // just as save() passes it when writing.
    PaintCore.GetLayerStackOffset(offsetX, offsetY, m_layerStackHandle);
    m_perspectiveGuides.deserialize(context.GetPerspectiveData(), offsetX, offsetY);
    postOpenFile(context);
}

qo::Reference<ilVQMemoryImg> TpDevuroDocument::populateNewCanvas()
{
    // The resolution asked for the new canvas is tried first, and the user's preference steps in
    // when setResolution() refuses it.
    if (!setResolution(m_newCanvasResolution, m_newCanvasResolutionUnit)) {
        const Preferences& p = m_preferences;
        setResolution(*p.resolution, TpUnits::ResolutionUnit(TpUnits::resolutionUnitFromString(*p.resolutionUnit)));
    }
    qo::Reference<ilVQMemoryImg> result = getCanvasImage();
    const int stack = m_layerStackHandle;
    PaintCore.DeleteAllLayers(stack);
    PaintCore.AddLayer(nullptr, nullptr, false, false, false, stack, false, 0, 0, -2, true, false, false, nullptr,
                       true);
    PaintCore.ReplaceLayerAuxImage(nullptr, kCurrentLayerHandle, stack);
    // Extra data from an earlier file must not be written into a document that starts blank.
    m_fileExtraData = nullptr;
    return result;
}

// ---- saving ------------------------------------------------------------------------

bool TpDevuroDocument::save(SaveType type, bool showProgress)
{
    // The save brings the flat picture up to date, copies it, fills a context, hands it to one of
    // three writing paths and changes the document's state only on success. saveAs() and
    // saveCopyTo() come through here after swapping the name.
    m_saveNameProblem = TpThreadedTaskSaveFile::NameProblem::None;
    const int stack = GetLayerStackHandle();
    // Nothing to write before the canvas view attached the document.
    TpLSVBase* viewer = stack < 0 ? nullptr : viewerOf(stack);
    if (m_fileName.isEmpty() || !viewer)
        return false;
    PaintCore.ClearBrushPreview(true, true);
    // An edit the view has not drawn yet (a command and the save taken before
    // the next frame) is still only damage: the flattened picture is brought
    // up to date before it is taken.
    const ilTile pending = PaintCore.GetUpdateRegion(stack);
    const ilPageTileManager* damage = PaintCore.GetUpdateRegions(stack);
    if ((pending.nx > 0 && pending.ny > 0 && pending.nz > 0) || (damage && !damage->isEmpty()))
        PaintCore.UpdateImagePlaneBits(true, true, stack, false);

    qo::Reference<ilSmartImage> cached = viewer->CacheCanvasImage();
    const ilSize size = cached ? cached->getSize() : ilSize(0, 0, 1, 4);
    qo::Reference<ilVQMemoryImg> flattened = canvasOf(size.x, size.y);
    // The picture is copied out of the viewer's cache, so the writer works on memory that belongs
    // to this save.
    if (cached)
        flattened->copyTile3D(0, 0, 0, size.x, size.y, 1, cached.get(), 0, 0, 0, nullptr, 1);
    bool associate = false;
    // The type is empty after saveAs(), saveCopyTo() or a template. It is then guessed from the
    // name, and a name that gives no type is written as TIFF with the name left as it is.
    if (m_fileType.isEmpty()) {
        m_fileType = guessType(m_fileName);
        if (m_fileType.isEmpty())
            m_fileType = qoString::CString("TIFF");
        associate = !isTag(m_fileType, "PSD") && !isTag(m_fileType, "IKZ");
    }

    qoFileIOContext context;
    context.m_image = flattened;
    context.m_size = ilSize(size.x, size.y, 1, 4);
    context.m_layerStack = stack;
    context.m_metadata = m_metadata.get();
    context.m_fileType = m_fileType;
    context.m_extraData = m_fileExtraData.get();
    char perspective[TpPerspectiveGuidesData::kTextSize] = {};
    int offsetX = 0, offsetY = 0;
    PaintCore.GetLayerStackOffset(offsetX, offsetY, stack);
    m_perspectiveGuides.serialize(perspective, offsetX, offsetY);
    context.SetPerspectiveData(perspective);

    bool saved = false;
    const bool layeredFormat = isTag(m_fileType, "TIFF") || isTag(m_fileType, "PNG") || isTag(m_fileType, "PSD") ||
                               isTag(m_fileType, "IKZ") || isTag(m_fileType, "QVM");
    // With the background colour off the picture may be transparent, and formats outside the list
    // above get it laid over white. The matte is a separate copy, so the flattened picture keeps
    // its alpha.
    if (!IsBackgroundColorOn() && !layeredFormat) {
        qo::Reference<ilVQMemoryImg> matte = canvasOf(size.x, size.y);
        matte->copyTile3D(0, 0, 0, size.x, size.y, 1, flattened.get(), 0, 0, 0, nullptr, 1);
        overWhite(*matte);
        context.m_image = matte;
        saved = saveLayeredImageToFile(*this, context, qoOS::Filename(m_fileName), type, showProgress);
    } else if (strcasecmp(m_fileType.asChar(), "IKZ") != 0 || readSaveForiOSType() == 4) {
        saved = saveLayeredImageToFile(*this, context, qoOS::Filename(m_fileName), type, showProgress);
    } else {
        int layerStack = stack;
        saved = saveiOSCompatibleFile(*flattened, layerStack, size.x, size.y, type, showProgress);
    }

    if (saved) {
        if (associate || isTag(m_fileType, "TIFF")) {
            qoImageFileManager::theOne()->associateFileWithApplicationIfApplicable(m_fileName);
            qoImageFileManager::theOne()->setFileTypeIfApplicable(m_fileName, m_fileType);
        }
        // A copy leaves the document's unsaved changes as they were.
        if (type != kSaveCopy)
            setDirty(false);
        // The file just written is evidently writable. After a copy this flag would describe the
        // wrong file, so saveCopyTo() puts the old value back.
        m_readOnly = false;
        if (type == kSaveAs)
            m_fileExtraData = dynamic_cast<qoTiffFileExtraData*>(context.m_extraData.get());
    }
    flattened = nullptr;
    qoBusyCursor busy;
    // This ends what CacheCanvasImage() began and must run after a failed write too. A return
    // added between the two calls would leave the viewer in its cached state.
    viewer->RestoreCanvasImage();
    return saved;
}

bool TpDevuroDocument::saveLayeredImageToFile(TpDevuroDocument& document, qoFileIOContext& context,
                                              const qoOS::Filename& destination, SaveType type, bool showProgress)
{
    document.m_saveCancelled = false;
    qoImageFileManager::makeMeTheOne();
    // A flipbook's frame files are written under fixed names first.
    std::unique_ptr<TpPrivateWorkingFolder> working;
    // The folder object is held outside this block because the task writes into it. It must live
    // until the task has finished, which it does by lasting to the end of the function.
    if (document.isAnimDocument()) {
        working = std::make_unique<TpPrivateWorkingFolder>();
        context.m_workingPath = working->path();
    }
    // Every writer replaces its file atomically, so it writes the
    // destination itself: a failure or a cancel leaves the previous file.
    context.m_filename = destination;
    // Saving in place keeps the method the file was last read or written with; a new name or a
    // copy uses the preferred one. Below, only kSaveAs makes that choice the document's own.
    context.m_fileIO = type == kSaveInPlace ? document.m_lastFileIO : document.m_preferredSaveFileIO;
    document.preSaveFile(context);
    TpMacThreadedTaskSaveFile task(context, destination, showProgress);
    const TpThreadedTaskWithProgress::Status status = task.start();
    document.m_saveNameProblem = task.nameProblem();
    // A cancel returns false like an error, and the flag is what lets a caller tell them apart.
    if (status == qoUtil::AsyncTaskProgress::Cancelled) {
        document.m_saveCancelled = true;
        return false;
    }
    // The task may run to its end while the writer inside it reports a failure, so both results
    // have to be good.
    if (status != qoUtil::AsyncTaskProgress::Succeeded || !task.isSucceeded())
        return false;
    if (type == kSaveAs)
        document.m_lastFileIO = context.m_fileIO;
    return true;
}

bool TpDevuroDocument::saveAs(const qoString::IString& path)
{
    // The comparison comes before m_fileName is replaced. Saving "Art.tif" as "art.tif" differs
    // only in case and does not count as a new file.
    m_toNewFile = m_fileName.isEmpty() || !equalIgnoringCase(m_fileName, path);
    const qoString::IString oldName = m_fileName;
    const qoString::CString oldType = m_fileType;
    m_fileName = path;
    // Emptying the type makes save() choose the format from the new name instead of keeping the
    // old one.
    m_fileType = qoString::CString();
    m_mobileCompositeImage = nullptr;
    const bool saved = save(kSaveAs, true);
    // Name and type go back only on failure; after success the document belongs to the new path.
    if (!saved) {
        m_fileName = oldName;
        m_fileType = oldType;
    }
    return saved;
}

bool TpDevuroDocument::saveCopyTo(const qoString::IString& path, bool showProgress)
{
    m_toNewFile = m_fileName.isEmpty() || !equalIgnoringCase(m_fileName, path);
    const qoString::IString oldName = m_fileName;
    const qoString::CString oldType = m_fileType;
    const bool oldReadOnly = m_readOnly;
    m_fileName = path;
    m_fileType = qoString::CString();
    m_mobileCompositeImage = nullptr;
    const bool saved = save(kSaveCopy, showProgress);
    // Name, type and read-only state return whatever the outcome, since the document still belongs
    // to its old file. save() itself leaves the unsaved-changes mark alone for a copy.
    m_fileName = oldName;
    m_fileType = oldType;
    m_readOnly = oldReadOnly;
    return saved;
}

qoString::IString TpDevuroDocument::GetWorkingPath()
{
    return TpSharedDataFolder::subFolder(qoString::IString(L"workingFolder"));
}
