/*
 * Ties a flipbook's frame model, m_frames, to the document interface and to the paint engine.
 * Edits and queries are passed to the model, and its signals are sent on as the document's own, so
 * listeners need not know the model. Opening runs through populateLayerStack, which fills the
 * frames from an auto-save, a file or nothing and returns the canvas image. Saving and exporting
 * read the same model, while an import gathers images in a task and adds them afterwards. Drawing
 * goes to the engine's current stack, which may be the background's or a key frame's.
 */
#include "TpAnimDocument.h"

#include <algorithm>
#include <string>

#include <stdlib.h>

#include "LayerImages.h"
#include "PaintManager.h"
#include "PaintOps.h"
#include "TpCanvasViewLink.h"
#include "TpMacThreadedTasks.h"
#include "TpOpenedFile.h"
#include "TpPopulateScope.h"
#include "TpPrivateWorkingFolder.h"
#include "TpDocumentManager.h"
#include "TpLSVBase.h"
#include "TpThreadedTaskImportImages.h"
#include "ViewerParms.h"
#include "ilPixel.h"
#include "ilSmartImage.h"
#include "ilTile.h"
#include "qoFileIOContext.h"
#include "qoFileMetadata.h"
#include "qoImageFileManager.h"
#include "qoPathText.h"
#include "qoRTBFunction.h"
#include "qoResourceManager.h"
#include "qoTiffFileExtraData.h"
#include "qoUndoManager.h"

// The ghost settings are shared by the flipbooks of the program. A new document takes them over in
// its constructor; a setter changes them and its own document's frames, so other open documents
// keep what they show.
bool TpAnimDocument::m_sPrevGhostActive = false;
bool TpAnimDocument::m_sNextGhostActive = false;
int TpAnimDocument::m_sPrevGhostFrameNumber = 2;
int TpAnimDocument::m_sNextGhostFrameNumber = 2;
bool TpAnimDocument::m_sEnableAutoKeyframe = true;

namespace {

qo::Reference<ilVQMemoryImg> emptyImage(int width, int height)
{
    return qo::Reference<ilVQMemoryImg>(new ilVQMemoryImg(ilSize(width, height, 1, 4), ilUChar, ilInterleaved));
}

// The viewer drawing into a blank canvas of the size.
ViewerParms withBlankCanvas(ViewerParms parms, int width, int height)
{
    // The parameters come in by value, so the caller's are not altered. Image and view size are
    // set together because they have to agree.
    parms.m_canvasImage = emptyImage(width, height);
    parms.m_viewWidth = width;
    parms.m_viewHeight = height;
    return parms;
}

// Copies source into target with the blend factors, within clip when given.
void paintOnto(ilSmartImage& target, ilImage* source, BlendFactor sourceFactor, BlendFactor targetFactor,
               const ilTile* clip)
{
    // Source and target share one coordinate system: a pixel at (x, y) is copied to (x, y), and
    // the clip is in those coordinates as well.
    ilTile box = LayerImages::bounds(source);
    if (clip)
        box = ilTile(box, *clip);
    if (box.nx <= 0 || box.ny <= 0)
        return;
    qo::Reference<PaintOps> painter(new PaintOps(&target, 1));
    // One and zero replace what is there; one and one-minus-source-alpha lay the source over it,
    // taking its colours as already multiplied by their alpha.
    painter->blend_func(sourceFactor, targetFactor);
    painter->rect_copy(box.x, box.y, box.nx, box.ny, source, box.x, box.y, nullptr, 1, 1);
}

} // namespace

TpAnimDocument::TpAnimDocument()
{
    // The callbacks hold a bare pointer to this document and are registered on its own frame model
    // under one client, m_framesClient.
    m_frames.m_frameContentChanged.addCallback(
        new qoRTB::Function2ArgsMember<unsigned int, qo::vector<unsigned int>, TpAnimDocument>(
            this, &TpAnimDocument::onFrameContentChanged),
        m_framesClient);
    m_frames.m_activeFrameChanged.addCallback(
        new qoRTB::FunctionArgMember<unsigned int, TpAnimDocument>(this, &TpAnimDocument::onActiveFrameChanged),
        m_framesClient);
    m_frames.m_currentLayerChanged.addCallback(
        new qoRTB::Function2ArgsMember<int, int, TpAnimDocument>(this, &TpAnimDocument::onCurrentLayerChanged),
        m_framesClient);
    m_frames.m_updateImageChanged.addCallback(
        new qoRTB::FunctionArgMember<bool, TpAnimDocument>(this, &TpAnimDocument::onUpdateImageChanged),
        m_framesClient);
    m_frames.m_stopPlaying.addCallback(
        new qoRTB::FunctionArgMember<bool, TpAnimDocument>(this, &TpAnimDocument::onPlayingStopped), m_framesClient);
    // Comes after the callbacks are in place and brings a new model in line with the shared ghost
    // settings.
    m_frames.setGhostStatus(m_sPrevGhostActive, m_sNextGhostActive);
    applyGhostOpacities();
}

// Runs while the members still exist, so a signal sent during the deletion still reaches a whole
// document.
TpAnimDocument::~TpAnimDocument() { m_frames.deleteAll(); }

void TpAnimDocument::onFrameContentChanged(unsigned int frame, qo::vector<unsigned int> frames)
{
    frameContentChanged.send(frame, frames);
}

void TpAnimDocument::onActiveFrameChanged(unsigned int frame) { activeFrameChanged.send(frame); }
void TpAnimDocument::onCurrentLayerChanged(int stack, int layer) { currentLayerChanged.send(stack, layer); }
void TpAnimDocument::onUpdateImageChanged(bool flag) { updateImageChanged.send(flag); }
void TpAnimDocument::onPlayingStopped(bool flag) { playingStopped.send(flag); }

void TpAnimDocument::initialize(int width, int height, int fps, unsigned int count)
{
    m_frames.setSettings(ilSize(width, height, 1, 4), count, fps);
    m_frames.setPlaybackStart(1);
    // Playback covers the first 24 frames at most: a flipbook of 100 plays 1 to 24, one of 10
    // plays 1 to 10.
    m_frames.setPlaybackEnd(std::min(count, 24u));
    // Tells populateLayerStack to take the canvas size from the frames instead of the new-canvas
    // resolution, so initialize has to run before it.
    m_frameSizeGiven = true;
}

// Gives the stack a new blank canvas of the flipbook's frame size and keeps its other viewer
// parameters; a stack without parameters is left alone.
void TpAnimDocument::sizeCanvasToFrames(int stack)
{
    const ViewerParms* own = PaintCore.GetViewerParms(stack);
    if (!own)
        return;
    const ilSize size = m_frames.getSize();
    PaintCore.SetViewerParms(withBlankCanvas(*own, size.x, size.y), stack);
}

// ---- queries ------------------------------------------------------------------------

unsigned int TpAnimDocument::frameOrCurrent(unsigned int frame) const
{
    // Frames are numbered from 1, which leaves 0 free to mean the current frame.
    return frame == 0 ? m_frames.getCurrentFrameIndex() : frame;
}

bool TpAnimDocument::isKeyFrame(unsigned int frame) const
{
    return m_frames.isKeyFrame(frameOrCurrent(frame), nullptr);
}

bool TpAnimDocument::getCurrentKeyFrameIndex(unsigned int& position) const
{
    // The index stays -1 unless the model fills it in. On false the caller's position is not
    // written, so it must not be read.
    int found = -1;
    m_frames.isKeyFrame(m_frames.getCurrentFrameIndex(), &found);
    if (found < 0 || !m_frames.getCurrentKeyFrame())
        return false;
    position = unsigned(found);
    return true;
}

// A frame without a key of its own answers with the background's stack, so the result is not proof
// that the frame has a drawing.
int TpAnimDocument::GetFrameLayerStackHandle(unsigned int frame) const
{
    AnimFrame* key = m_frames.getKeyFrame(frame);
    return key ? key->getLayerStackHandle() : GetBackgroundLayerStackHandle();
}

qo::Reference<ilSmartImage> TpAnimDocument::GetBackgroundImage() const
{
    AnimFrame* background = m_frames.getBackground();
    return background ? background->getImage() : nullptr;
}

qo::Reference<ilSmartImage> TpAnimDocument::GetForegroundImage() const
{
    AnimFrame* key = m_frames.getCurrentKeyFrame();
    return key ? key->getImage() : nullptr;
}

qo::Reference<ilVQMemoryImg> TpAnimDocument::getFrameThumbnail(unsigned int frame, int width, int height)
{
    qo::Reference<ilImage> thumbnail = m_frames.getFrameThumbnail(frame, width, height);
    // The result has the requested size whatever the model delivers; the part both share is copied
    // from the corner (0, 0) without scaling. Asked for 100 by 80 with a thumbnail of 100 by 56,
    // it copies 56 rows.
    if (!thumbnail || width <= 0 || height <= 0)
        return nullptr;
    qo::Reference<ilVQMemoryImg> result = emptyImage(width, height);
    const ilSize size = thumbnail->getSize();
    const int nx = std::min(width, size.x);
    const int ny = std::min(height, size.y);
    if (nx > 0 && ny > 0)
        result->copyTile3D(0, 0, 0, nx, ny, 1, thumbnail.get(), 0, 0, 0, nullptr, 1);
    return result;
}

// Lays the foreground over the background in a new image. The current stack is read from the
// viewer's canvas and the other side from its frame's image. The order of painting stays
// background first in both branches; what changes is which of the two is the canvas. Without a
// canvas there is no composite and the result is null.
qo::Reference<ilSmartImage> TpAnimDocument::GetCompositeImage(const ilTile* tile) const
{
    const int current = PaintCore.GetCurrentLayerStack();
    const ViewerParms* parms = PaintCore.GetViewerParms(current);
    ilVQMemoryImg* canvas = parms ? parms->m_canvasImage.get() : nullptr;
    if (!canvas)
        return nullptr;
    qo::Reference<ilSmartImage> result(new ilSmartImage(ilPixel(ilUChar, 4)));
    if (current == GetBackgroundLayerStackHandle()) {
        // The first layer replaces the empty image's pixels; blending starts with the second.
        paintOnto(*result, canvas, kBlendOne, kBlendZero, tile);
        qo::Reference<ilSmartImage> frame = GetForegroundImage();
        if (frame)
            paintOnto(*result, frame.get(), kBlendOne, kBlendOneMinusSrcAlpha, tile);
    } else {
        qo::Reference<ilSmartImage> background = GetBackgroundImage();
        if (background)
            paintOnto(*result, background.get(), kBlendOne, kBlendZero, tile);
        paintOnto(*result, canvas, kBlendOne, kBlendOneMinusSrcAlpha, tile);
    }
    return result;
}

// ---- frame edits ------------------------------------------------------------------------

void TpAnimDocument::setFrameNumber(unsigned int count) { m_frames.setFrameCount(count, true, true); }

void TpAnimDocument::setActiveFrame(unsigned int frame)
{
    // While a transient operation runs, changing frames is not recorded for undo.
    const bool undo = !m_frames.isInTransientOperation();
    m_frames.gotoFrame(frame, undo, true, true, -1, -2, true, true);
}

bool TpAnimDocument::addKeyFrame(unsigned int frame)
{
    // As in the edits below that take a single frame, 0 stands for the current one.
    return m_frames.addKeyFrame(frameOrCurrent(frame), -1, nullptr, true, true);
}

bool TpAnimDocument::addEmptyFrame(unsigned int frame)
{
    return m_frames.addEmptyFrame(frameOrCurrent(frame), -1, true, true);
}

bool TpAnimDocument::deleteFrame(unsigned int frame) { return m_frames.deleteFrame(frameOrCurrent(frame), true); }

void TpAnimDocument::duplicateKeyFrame(unsigned int frame) { m_frames.duplicateFrame(frameOrCurrent(frame), true); }

bool TpAnimDocument::reorderKeyFrame(unsigned int from, unsigned int to, bool insert)
{
    // Both numbers go to the model as they are; 0 is not replaced by the current frame here.
    return m_frames.reorderKeyFrame(from, to, insert, true);
}

unsigned int TpAnimDocument::addKeyFrames(unsigned int frame, std::vector<qo::Reference<AnimFrames::FrameImages>>& images)
{
    return m_frames.addKeyFrames(frameOrCurrent(frame), images, false, true);
}

bool TpAnimDocument::deleteAllKeyFrames() { return m_frames.deleteAllKeyFrames(true, true); }
// These queries also hand the frame on unchanged. A caller that means the current frame has to
// pass its number, although the matching edits accept 0.
bool TpAnimDocument::canAddKeyFrame(unsigned int frame) const { return m_frames.canAddKeyFrame(frame); }
bool TpAnimDocument::canDuplicateFrame(unsigned int frame) const { return m_frames.canDuplicateFrame(frame); }
bool TpAnimDocument::canAddEmptyFrame(unsigned int frame) const { return m_frames.canAddEmptyFrame(frame); }

bool TpAnimDocument::canReorderKeyFrame(unsigned int from, unsigned int to, bool insert) const
{
    return m_frames.canReorderKeyFrame(from, to, insert);
}

unsigned int TpAnimDocument::canAddMultiKeyFrames(unsigned int frame) const
{
    return m_frames.canAddMultiKeyFrames(frame);
}

// ---- ghosts ------------------------------------------------------------------------

void TpAnimDocument::applyGhostOpacities()
{
    // The model has no separate count of ghosts: the length of each list is the count. The default
    // of 2 gives two entries of the same opacity on either side.
    m_frames.setGhostOpacities(qo::vector<float>(size_t(m_sPrevGhostFrameNumber), kGhostOpacity),
                               qo::vector<float>(size_t(m_sNextGhostFrameNumber), kGhostOpacity));
}

void TpAnimDocument::setPrevGhostFramesActive(bool on)
{
    m_sPrevGhostActive = on;
    // The model sets both sides at once, so the other side's state is read first and written back
    // unchanged.
    bool before = false, after = false;
    m_frames.getGhostStatus(before, after);
    m_frames.setGhostStatus(on, after);
}

void TpAnimDocument::setNextGhostFramesActive(bool on)
{
    m_sNextGhostActive = on;
    bool before = false, after = false;
    m_frames.getGhostStatus(before, after);
    m_frames.setGhostStatus(before, on);
}

void TpAnimDocument::setPrevGhostFramesNumber(unsigned int count)
{
    // Changes the number before the current frame by making a list of that length, and returns the
    // list for the frames after it as it was. A count of 3 makes three entries, 0 an empty list.
    qo::vector<float> before, after;
    m_frames.getGhostOpacities(before, after);
    m_frames.setGhostOpacities(qo::vector<float>(count, kGhostOpacity), after);
    // Remembered for documents made later; this one's frames already have the new list.
    m_sPrevGhostFrameNumber = int(count);
}

void TpAnimDocument::setNextGhostFramesNumber(unsigned int count)
{
    qo::vector<float> before, after;
    m_frames.getGhostOpacities(before, after);
    m_frames.setGhostOpacities(before, qo::vector<float>(count, kGhostOpacity));
    m_sNextGhostFrameNumber = int(count);
}

// ---- files ------------------------------------------------------------------------

qo::Reference<ilVQMemoryImg> TpAnimDocument::populateLayerStack(int handle, bool& opened)
{
    // Set before anything is read, because reading the flipbook file moves the frames into the
    // stack with this handle.
    m_layerStackHandle = handle;
    m_saveCancelled = false;
    opened = false;
    // Records whether there was a file name on entry, whatever the reading below does to it.
    m_toNewFile = m_fileName.isEmpty();
    qo::Reference<ilVQMemoryImg> result;
    bool framesMade = false;
    bool restoredCopy = false;
    {
        // Covers the filling of the stack and ends with this block, before the undo records are
        // cleared and the document is announced.
        TpPopulateScope state;
        PaintCore.ClearSelectionMask(handle);
        ilSize restored(0, 0, 1, 4);
        // The sources are tried in order: the auto-saved copy if one was asked for, then the named
        // file, then a blank canvas. A recovery that fails falls through to the file.
        if (m_restoreFromAutoSave && autoRecover(restored)) {
            // The restore has made the frames.
            opened = restoredCopy = true;
            framesMade = true;
            result = emptyImage(restored.x, restored.y);
        } else if (!m_fileName.isEmpty()) {
            result = populateFromFlipbookFile(opened);
            // A read that fails leaves this false, so that a blank flipbook is made below and the
            // document still has frames.
            framesMade = opened;
        }
        if (!result) {
            // A size given through initialize wins. Otherwise the resolution asked for the new
            // canvas is tried, and the one in the preferences is used when that is not accepted.
            if (m_frameSizeGiven) {
                const ilSize size = m_frames.getSize();
                result = emptyImage(size.x, size.y);
            } else {
                if (!setResolution(m_newCanvasResolution, m_newCanvasResolutionUnit))
                    setResolution(*m_preferences.resolution, TpUnits::ResolutionUnit(TpUnits::resolutionUnitFromString(
                                                                 *m_preferences.resolutionUnit)));
                result = getCanvasImage();
            }
        }
        const ViewerParms* own = PaintCore.GetViewerParms(handle);
        // Skipped when a restore or a file has made the frames, since making them again would put
        // blank ones in their place.
        if (!framesMade && own) {
            // The frames draw into the view's canvas image of the flipbook's size.
            const ViewerParms parms =
                result ? withBlankCanvas(*own, result->getWidth(), result->getHeight()) : *own;
            // With a result at hand, the parameters carry a second blank image of the same size,
            // not the one that is returned.
            m_frames.initialize(parms, handle, qoString::IString(L"Background"), qoString::IString(L"Foreground"),
                                nullptr, true);
        }
    }
    // Drops what was recorded while the stack was filled, in the undo manager and in the
    // document's queue, so that the user cannot undo the opening itself.
    if (m_undoManager)
        m_undoManager->clearAllGroups();
    FlushUndoQueue();
    // A restored copy is work the user never saved.
    if (restoredCopy)
        setDirty(true);
    // Announced last, when the frames, the undo state and the dirty flag are settled, and not for
    // a document that is in the background.
    if (TpDocumentManager::theOne()->currentDevuroDocument() == this)
        TpDocumentManager::theOne()->sigDocumentShown.send(this);
    return result;
}

qo::Reference<ilVQMemoryImg> TpAnimDocument::populateFromFlipbookFile(bool& opened)
{
    // Takes the file over from the member, which is left empty: what was read ahead is used once,
    // and a later call reads from disk.
    std::unique_ptr<TpOpenedFile> file = std::move(m_openedFile);
    if (m_fileType.isEmpty())
        m_fileType = qoImageFileManager::theOne()->guessImageFileType(qoOS::Filename(m_fileName));
    if (TpLSVBase* viewer = static_cast<TpLSVBase*>(PaintCore.GetViewer(m_layerStackHandle)))
        viewer->ShrinkCanvasImage();
    // Read now unless the window read the package before this document was
    // made; either way the frames are read into a model of their own first.
    if (!file) {
        TpOpenedFile::Result result;
        file = TpOpenedFile::readFlipbook(m_fileName, result);
        // Lets the caller tell a read the user cancelled from one that failed; both leave no file
        // here.
        m_saveCancelled = result.outcome == TpOpenedFile::kCancelled;
    }
    // No file and frames that cannot be moved end the same way: the file is forgotten and null is
    // returned with opened still false. The name, type and other data are taken over after the
    // move has succeeded.
    if (!file || !file->moveFramesInto(m_frames, m_layerStackHandle)) {
        forgetFile();
        return nullptr;
    }
    takeWhatWasRead(*file);
    opened = true;
    return file->canvasImage();
}

bool TpAnimDocument::save(SaveType type, bool)
{
    // The order matters: the preview is cleared before the current stack's images are cached into
    // the frames, and the cache is brought up to date before the base class writes them. The
    // second argument is ignored and the base class is given true.
    PaintCore.ClearBrushPreview(true, true);
    m_frames.cacheCurrentLayerStackImages(true, true, true);
    return TpDevuroDocument::save(type, true);
}

bool TpAnimDocument::doExport(const qoOS::Filename& destination, qoImageFileIO* writer,
                              const qoExportOptions& options)
{
    if (destination.path.isEmpty())
        return false;
    qoImageFileManager::makeMeTheOne();
    // The context borrows the document's metadata, extra data and frames. It is a local, which is
    // enough because the task's start returns the final status before this method ends.
    qoFileIOContext context;
    context.m_layerStack = GetForegroundLayerStackHandle();
    context.m_metadata = m_metadata.get();
    context.m_fileType = qoImageFileManager::theOne()->guessImageFileType(destination);
    context.m_extraData = m_fileExtraData.get();
    context.m_animFrames = &m_frames;
    context.m_fileIO = writer;
    context.m_export = true;
    context.m_filename = destination;
    context.m_exportOptions = options;
    for (const wchar_t* name : {L"Background", L"Midground", L"Foreground"})
        context.m_exportOptions.m_layerNames.push_back(qoResourceManager::makeMeTheOne()->localizedString(qoString::IString(name)));
    // Has to outlive the task, which works in this folder through the context; it is therefore
    // declared in the method's own scope.
    TpPrivateWorkingFolder working;
    context.m_workingPath = working.path();
    // Cleared so that afterwards it speaks of this export alone.
    m_saveCancelled = false;

    // Every writer replaces its files atomically beside them; the task checks
    // the one file an animation kind writes.
    const int kind = options.m_type;
    // Kinds from kMOV to kAnimatedGIF and those beyond kTIFF count as animations and give the task
    // their destination to check. The remaining kinds pass an empty name.
    const bool animation =
        (kind >= qoExportOptions::kMOV && kind <= qoExportOptions::kAnimatedGIF) || kind > qoExportOptions::kTIFF;
    TpMacThreadedTaskSaveFile task(context, animation ? destination : qoOS::Filename(), true);
    const TpThreadedTaskWithProgress::Status status = task.start();
    if (status == qoUtil::AsyncTaskProgress::Cancelled) {
        m_saveCancelled = true;
        // A cancelled export returns true as well, so a caller has to look at m_saveCancelled
        // before it reports success.
        return true;
    }
    // Finishing is not enough: the task's own result must be good too.
    return status == qoUtil::AsyncTaskProgress::Succeeded && task.isSucceeded();
}

bool TpAnimDocument::doImport(const std::vector<qoString::IString>& files, int maxWidth, int maxHeight,
                              bool addEmptyLayer)
{
    // The limits and the file list have to be set before start, which does the reading.
    TpThreadedTaskImportImages task(this);
    task.m_maxWidth = maxWidth;
    task.m_maxHeight = maxHeight;
    task.m_addEmptyLayer = addEmptyLayer ? 1 : 0;
    task.m_frameFiles = files;
    // Holds the undo manager's signal back until the images are in. There is no return between
    // here and the resume, so the two stay paired when the task fails or is cancelled.
    if (m_undoManager)
        m_undoManager->suspendSignal();
    const TpThreadedTaskWithProgress::Status status = task.start();
    // The frame model is the main thread's: the frames read on the worker
    // are added here.
    if (status == qoUtil::AsyncTaskProgress::Succeeded && !task.frames().empty())
        addKeyFrames(getActiveFrame(), task.frames());
    if (m_undoManager)
        m_undoManager->resumeSignal();
    // Sent whatever the outcome, so that views show the frame that is current now.
    activeFrameChanged.send(m_frames.getCurrentFrameIndex());
    // Speaks of the task alone: a run that succeeds without delivering a frame also gives true.
    return status == qoUtil::AsyncTaskProgress::Succeeded;
}

// ---- the document ------------------------------------------------------------------------

void TpAnimDocument::postOpenFile(qoFileIOContext&)
{
    // Starts an opened flipbook on its first frame; the false after the number keeps the step out
    // of the undo record.
    m_frames.gotoFrame(1, false, true, true, -2, -2, false, false);
}

// The context gets a pointer to the document's own frames, not a copy, so the document must
// outlive the save.
void TpAnimDocument::preSaveFile(qoFileIOContext& context) { context.m_animFrames = &m_frames; }
void TpAnimDocument::preSave() { m_frames.preSave(); }
void TpAnimDocument::postOpen() { m_frames.postOpen(); }
bool TpAnimDocument::isAnimDocument() const { return true; }

int TpAnimDocument::GetLayerStackHandle() const
{
    // The current stack is the answer during a transient operation or when it belongs to the
    // current key frame. In other cases, such as when the background is current, it is the stack
    // the document was populated with.
    const int current = PaintCore.GetCurrentLayerStack();
    if (m_frames.isInTransientOperation())
        return current;
    AnimFrame* key = m_frames.getCurrentKeyFrame();
    if (key && key->getLayerStackHandle() == current)
        return current;
    return m_layerStackHandle;
}

void TpAnimDocument::SetCurrentLayer(int stack, int layer) { m_frames.setCurrentLayer(stack, layer); }

void TpAnimDocument::SetLayerVisibility(int stack, int layer, bool visible)
{
    m_frames.setLayerVisibility(stack, layer, visible);
}

void TpAnimDocument::updateBackground() { TpCanvasViewLink::theOne().redrawAll(); }

int TpAnimDocument::MakeLayerStackSnapshot(int frame) { return m_frames.makeLayerStackSnapshot(frame); }

int TpAnimDocument::GetSiblingLayerStackHandle() const
{
    const int foreground = GetForegroundLayerStackHandle();
    // With the foreground current the sibling is the background; with another stack current,
    // whichever it is, the sibling is the foreground.
    return PaintCore.GetCurrentLayerStack() == foreground ? GetBackgroundLayerStackHandle() : foreground;
}

bool TpAnimDocument::IsBackgroundColorOn() { return m_frames.isBackgroundColorOn(); }
void TpAnimDocument::SetBackgroundColorOn(bool on) { m_frames.setBackgroundColorOn(on, true); }
PaintColor TpAnimDocument::GetBackgroundColor() { return m_frames.getBackgroundColor(); }

void TpAnimDocument::SetBackgroundColor(const PaintColor& colour, bool on)
{
    m_frames.setBackgroundColor(colour, on, true);
}

void TpAnimDocument::SetVirtualFrameBuffer(unsigned int* pixels, const ilXYobj<ilXYstruct<int>, int>& size,
                                           const ilXYobj<ilXYstruct<int>, int>& origin,
                                           const ilXYobj<ilXYstruct<int>, int>& extent)
{
    m_frames.setVirtualFrameBuffer(pixels, size, origin, extent);
}

void TpAnimDocument::SetVirtualFrameBuffer(unsigned int* pixels, int width, int height)
{
    m_frames.setVirtualFrameBuffer(pixels, width, height);
}

ilVQMemoryImg* TpAnimDocument::GetUpdateImage(bool frameBuffer) { return m_frames.getUpdateImage(frameBuffer).get(); }

const LayerStackTransform& TpAnimDocument::GetLayerStackTransform()
{
    // Gives the returned reference something lasting to refer to when the background stack has no
    // transform.
    static const LayerStackTransform sIdentity;
    const LayerStackTransform* transform = PaintCore.GetLayerStackTransform(GetBackgroundLayerStackHandle());
    // Otherwise the reference is to the engine's own transform, so a caller that needs the present
    // values later should copy them.
    return transform ? *transform : sIdentity;
}

void TpAnimDocument::SetLayerStackTransform(const LayerStackTransform& transform)
{
    m_frames.setLayerStackTransform(transform);
}

void TpAnimDocument::BeginScreenUpdate()
{
    TpDevuroDocument::BeginScreenUpdate();
    // The base class and the frame model both open an update here, and EndScreenUpdate closes
    // both, so the two calls have to be paired.
    m_frames.beginScreenUpdate();
}

void TpAnimDocument::EndScreenUpdate()
{
    TpDevuroDocument::EndScreenUpdate();
    m_frames.endScreenUpdate();
}

void TpAnimDocument::GetReadyToEdit()
{
    const unsigned int current = m_frames.getCurrentFrameIndex();
    // Called before an edit: on a frame without a key one is added, with the same arguments as
    // addKeyFrame, so that the drawing gets a frame of its own. With the shared setting off, or on
    // a key frame, nothing changes.
    if (m_sEnableAutoKeyframe && !m_frames.isKeyFrame(current, nullptr))
        m_frames.addKeyFrame(current, -1, nullptr, true, true);
}
