/*
 * Auto-saves and restores a flipbook frame by frame. On saving, collectDirtiedFrames() picks the
 * frames that differ from their last committed snapshot, writeToDiskAsync() submits them followed
 * by the index and commit, and saveFinished() accepts the new snapshots only if the commit
 * succeeded. restoreContent() goes the other way: it recovers an interrupted save, reads the index
 * and rebuilds each frame's layer stack. The frame id names the folder on both sides.
 */
#include "TpMultiFrameDocumentCache.h"

#include <algorithm>
#include <string>

#include "AnimFrame.h"
#include "PaintManager.h"
#include "TpAnimDocument.h"
#include "TpAutoSaveCommit.h"
#include "TpAutoSaveRestoreManager.h"
#include "qoPathText.h"
#include "qoUtilAsyncTaskProgress.h"

namespace {

// The background first, then the key frames in order.
std::vector<AnimFrame*> framesOf(AnimFrames& frames)
{
    // The pointers are borrowed from the frame manager; the list is meant for immediate use.
    std::vector<AnimFrame*> all;
    if (frames.getBackground())
        all.push_back(frames.getBackground());
    for (int i = 0; i < frames.getKeyFrameCount(); ++i)
        all.push_back(frames.getKeyFrameAt(i));
    return all;
}

// The decimal id, so frame 12 lies in folder 12; it must match the name writeToDiskAsync() passes
// to submitFrame.
qoString::IString folderOf(unsigned int frameId) { return qoOS::fromUTF8(std::to_string(frameId).c_str()); }

} // namespace

// Creates the animation settings once, so collectFrameIndices() can use them without a null test.
TpMultiFrameDocumentCache::TpMultiFrameDocumentCache(TpAnimDocument* flipbook)
    : TpDocumentCache(flipbook), m_flipbook(flipbook)
{
    AnimFrames& frames = flipbook->getFrameManager();
    const ilSize size = frames.getSize();
    auto settings = std::make_unique<DocumentInfo::AnimationSettings>();
    settings->width = size.x;
    settings->height = size.y;
    settings->depth = size.z;
    settings->channels = size.c;
    settings->fps = int(frames.getFps());
    m_documentInfo.animation = std::move(settings);
}

void TpMultiFrameDocumentCache::collectFrameIndices()
{
    for (AnimFrame* frame : framesOf(m_flipbook->getFrameManager()))
        m_documentInfo.frames.push_back(frame->getFrameId());
    // The flipbook's own frame number, which is not derived from how many ids are listed above.
    m_documentInfo.animation->frameCount = int(m_flipbook->getFrameNumber());
}

// Returns 0 once every frame was looked at, or the non-zero result of collectDirtiedLayer as soon
// as one frame gives it. A new call starts over with empty maps.
int TpMultiFrameDocumentCache::collectDirtiedFrames()
{
    m_framesToWrite.clear();
    m_savingFrames.clear();
    for (AnimFrame* frame : framesOf(m_flipbook->getFrameManager())) {
        const unsigned int id = frame->getFrameId();
        const int stack = frame->getLayerStackHandle();
        // Taken before the layers are collected, and used both for the comparison and as the
        // snapshot to keep.
        const SavedFrame now{frame->getFrameDirtyCount(), frame->getFrameIndex(), savedLayers(stack)};
        const auto saved = m_savedFrames.find(id);
        const bool dirty = std::any_of(now.layers.begin(), now.layers.end(),
                                       [stack](void* layer) { return PaintCore.isLayerDirty(layer, stack); });
        // A frame is skipped only if it was committed before, its snapshot is equal and none of
        // its layers is dirty. The snapshot includes the frame index, as that is stored in the
        // frame's own file.
        if (saved != m_savedFrames.end() && saved->second == now && !dirty)
            continue;
        FrameAndLayerData& data = m_framesToWrite[id];
        data.frame = std::make_unique<FrameInfo>();
        data.frame->layerStack = stack;
        data.frame->frameIndex = int(frame->getFrameIndex());
        collectLayerStackInfo(stack, data.frame->stack, m_frameLayerIds[id]);
        const int left = collectDirtiedLayer(stack, data.layers);
        if (left != 0)
            return left;
        // Recorded only after its layers were fully collected, so an early return leaves no
        // snapshot for the unfinished frame.
        m_savingFrames[id] = now;
    }
    return 0;
}

void TpMultiFrameDocumentCache::writeToDiskAsync()
{
    beginSave();
    // The frame records are moved out, leaving null pointers in the map, which is why it is
    // cleared right after.
    for (auto& entry : m_framesToWrite)
        submitFrame(std::to_string(entry.first), std::move(entry.second.frame), entry.second.layers,
                    m_frameLayerIds[entry.first]);
    m_framesToWrite.clear();
    // Comes after all frames, as the index names their folders.
    submitIndexAndCommit();
}

void TpMultiFrameDocumentCache::saveFinished(bool committed)
{
    // After a failed save the old snapshots stay, so the same frames compare as changed and are
    // collected again.
    if (committed)
        for (const auto& frame : m_savingFrames)
            m_savedFrames[frame.first] = frame.second;
    m_savingFrames.clear();
}

ilSize TpMultiFrameDocumentCache::restoreContent(qoUtil::AsyncTaskProgress* progress)
{
    // Width and height of 0 tell the caller that nothing was restored.
    ilSize result(0, 0, 1, 4);
    // A save that a crash cut short is finished or dropped before reading.
    TpAutoSaveCommit::recover(TpAutoSaveRestoreManager::getAutosaveFolder().asUTF8());
    DocumentInfo info;
    qoUtil::Error error = loadDocumentInfo(info);
    // An index can parse and still lack what a flipbook needs. Refusing an empty list also keeps
    // the division for step below from dividing by zero.
    if (error.code() == 0 && (!info.animation || info.frames.empty()))
        error = qoUtil::Error(4, "Failed loading autosaved content.");
    if (error.code() != 0) {
        reportRestore(progress, error);
        return result;
    }
    const DocumentInfo::AnimationSettings& settings = *info.animation;
    const int stack = m_flipbook->GetLayerStackHandle();
    m_flipbook->initialize(settings.width, settings.height, settings.fps, unsigned(settings.frameCount));
    // The frames' stacks are made like this one: of the frame size, not the view's.
    m_flipbook->sizeCanvasToFrames(stack);
    AnimFrames& frames = m_flipbook->getFrameManager();
    frames.deleteAll();
    PaintCore.SetCurrentLayerStack(stack);
    if (progress)
        progress->start(
            qoUtil::AsyncTaskProgress::TaskInfo(settings.width, settings.height, int(info.frames.size())));
    frames.initialize(stack, nullptr);
    // Each frame's share of the progress: 0.25 with four frames.
    const float step = 1.f / float(info.frames.size());
    m_skippedLayers = 0;
    for (size_t i = 0; i < info.frames.size() && error.code() == 0; ++i) {
        FrameInfo frame;
        // The first frame goes into the flipbook's existing stack, so no stack is made and no key
        // frame added. The loop condition checks its error.
        if (i == 0) {
            error = loadFrame(folderOf(info.frames[i]), stack, progress, step, frame, &m_skippedLayers);
            continue;
        }
        const int made = AnimFrames::createLayerStack(stack);
        if (made == -1) {
            error = qoUtil::Error(4, "Failed loading autosaved content.");
            break;
        }
        error = loadFrame(folderOf(info.frames[i]), made, progress, step, frame, &m_skippedLayers);
        // The index is tested before the cast, which would turn -1 into 4294967295. Once the key
        // frame is added, the stack stays with it and must not be deleted here.
        if (error.code() == 0 && frame.frameIndex >= 1 &&
            frames.addKeyFrame(unsigned(frame.frameIndex), made, nullptr, false, false))
            continue;
        // Keeps an error from loadFrame; only a refused key frame gets this general one.
        if (error.code() == 0)
            error = qoUtil::Error(4, "Failed loading autosaved content.");
        // Reached only when the new stack found no place in the flipbook.
        PaintCore.DeleteLayerStack(made);
    }
    if (error.code() == 0) {
        // Done only after every frame is in; the size returned is what marks success.
        frames.gotoFrame(1, false, false, false, -1, -2, true, true);
        result = ilSize(settings.width, settings.height, 1, 4);
        restorePerspectiveGuides();
    } else {
        // The frames read so far go: the document starts as a new flipbook.
        frames.deleteAll();
    }
    reportRestore(progress, error);
    return result;
}
