#include "TpOpenedFile.h"

#include <optional>

#include "AnimFrames.h"
#include "LayerStack.h"
#include "LayerStackTransform.h"
#include "PaintManager.h"
#include "TpMacThreadedTasks.h"
#include "TpPopulateScope.h"
#include "TpPrivateWorkingFolder.h"
#include "ViewerParms.h"
#include "qoFile.h"
#include "qoFileIOContext.h"
#include "qoFileMetadata.h"
#include "qoFileStatus.h"
#include "qoImageFileManager.h"
#include "qoKestrixDocument.h"

namespace {

// Gives target the layers of source, with source's background, offset and
// metadata; target keeps its own screen.
void replicateKeepingScreen(int target, int source)
{
    LayerStack* to = PaintCore.GetLayerStack(target);
    LayerStack* from = PaintCore.GetLayerStack(source);
    if (!to || !from || to == from)
        return;
    // The engine's copy of a stack brings the source's screen along with its
    // layers (the view transform, the frame buffer's geometry, the display
    // updates) and leaves its metadata: the target keeps its own screen and
    // takes the file's metadata, which a save writes back.
    const LayerStackTransform transform = *to->GetTransform();
    const bool deferred = to->GetDisplayUpdate();
    const bool resetDamage = to->GetResetDamagedTile();
    unsigned int* pixels = nullptr;
    LayerStack::IntPair size, origin, extent;
    to->GetVirtualFrameBuffer(pixels, size, origin, extent);
    PaintCore.ReplicateLayerStack(target, source);
    to->SetTransform(transform);
    to->SetDisplayUpdate(deferred, resetDamage);
    // Without a frame buffer of the view's both stacks have the same
    // geometry: none was ever given.
    if (pixels)
        to->SetVirtualFrameBuffer(pixels, size, origin, extent);
    to->SetLayerStackMetadata(from->GetLayerStackMetadata());
}

} // namespace

std::unique_ptr<TpOpenedFile> TpOpenedFile::read(const qoString::IString& path, int stack, Result& result)
{
    std::unique_ptr<TpOpenedFile> file(new TpOpenedFile(path, stack));
    result = file->run();
    if (result.outcome != kRead)
        file.reset();
    return file;
}

std::unique_ptr<TpOpenedFile> TpOpenedFile::readFlipbook(const qoString::IString& path, Result& result)
{
    std::unique_ptr<TpOpenedFile> file(new TpOpenedFile(path, -1));
    file->m_frames = std::make_unique<AnimFrames>();
    file->m_context->m_animFrames = file->m_frames.get();
    result = file->run();
    if (result.outcome != kRead)
        file.reset();
    return file;
}

std::unique_ptr<TpOpenedFile> TpOpenedFile::readPenFile(const qoString::IString& path, Result& result)
{
    std::unique_ptr<TpOpenedFile> file(new TpOpenedFile(path, -1));
    const qoFileIOContext& context = *file->m_context;
    file->m_penDocument = std::make_unique<qoKestrixDocument>(context.m_filename, context.m_fileType);
    result = Result{file->m_penDocument->complete() ? kRead : kFailed, std::string()};
    if (result.outcome != kRead)
        file.reset();
    return file;
}

TpOpenedFile::TpOpenedFile(const qoString::IString& path, int stack)
    : m_context(std::make_unique<qoFileIOContext>()), m_metadata(std::make_unique<qoFileMetadata>())
{
    const qoOS::Filename file(path);
    qoOS::FileStatus status;
    m_writable = qoOS::File::query(file, status).code() == 0 && status.m_writable;
    m_context->m_filename = file;
    m_context->m_layerStack = stack;
    m_context->m_fileType = qoImageFileManager::theOne()->guessImageFileType(file);
    m_context->m_readOnly = !m_writable;
    m_context->m_metadata = m_metadata.get();
}

TpOpenedFile::~TpOpenedFile()
{
    // The frame model deletes its key frames' stacks; its background's is the
    // own stack.
    m_frames.reset();
    deleteOwnStack();
}

TpOpenedFile::Result TpOpenedFile::run()
{
    // A package is unpacked into a folder of this read's own.
    std::optional<TpPrivateWorkingFolder> working;
    if (m_frames) {
        m_context->m_workingPath = working.emplace().path();
        if (m_context->m_workingPath.isEmpty())
            return Result();
    }
    const int previous = PaintCore.GetCurrentLayerStack();
    TpPopulateScope scope;
    if (m_context->m_layerStack == -1) {
        // No reader sizes anything by the canvas image, which the document
        // taking the layers makes the file's size: it stays 1 by 1, as the
        // view shrinks its own before a read.
        ViewerParms parms;
        parms.m_canvasImage = new ilVQMemoryImg(ilSize(1, 1, 1, 4), ilUChar, ilInterleaved);
        parms.m_viewWidth = 1;
        parms.m_viewHeight = 1;
        m_ownStack = PaintCore.AddLayerStack(parms);
        if (m_ownStack < 0)
            return Result();
        m_context->m_layerStack = m_ownStack;
        // The stack is never shown: the composites a read ends with would lie
        // over its one pixel, serve nothing and hold their pages until it goes.
        PaintCore.SuspendLayerStackComposites(m_ownStack);
    }
    TpMacThreadedTaskOpenFile task(*m_context);
    const TpThreadedTaskWithProgress::Status status = task.start();
    // A new stack was made current; readers may make theirs current too.
    PaintCore.SetCurrentLayerStack(previous);
    if (status == qoUtil::AsyncTaskProgress::Cancelled)
        return Result{kCancelled, std::string()};
    if (status == qoUtil::AsyncTaskProgress::Succeeded)
        m_canvasImage = task.getCanvasImage();
    if (m_canvasImage)
        return Result{kRead, std::string()};
    return Result{kFailed, m_context->m_refusal};
}

void TpOpenedFile::moveInto(int stack)
{
    if (m_ownStack < 0 || stack == m_ownStack)
        return;
    replicateKeepingScreen(stack, m_ownStack);
    m_context->m_layerStack = stack;
    deleteOwnStack();
}

bool TpOpenedFile::moveFramesInto(AnimFrames& frames, int background)
{
    if (!m_frames || m_ownStack < 0 || !PaintCore.GetLayerStack(background))
        return false;
    // Attaching the background frame clears its stack's background colour,
    // which the layers then bring from the file.
    frames.setSettings(m_frames->getSize(), m_frames->getFrameCount(), int(m_frames->getFps()));
    frames.initialize(background, nullptr);
    replicateKeepingScreen(background, m_ownStack);
    // The stacks read draw with the file's own viewer: each frame's layers go
    // into a stack made as the reader makes one for the view's, which shares
    // the view's viewer and the background's selection mask.
    Layer* mask = PaintCore.GetLayerStack(background)->GetSelectionMaskLayer();
    bool moved = true;
    for (int k = 0; moved && k < m_frames->getKeyFrameCount(); ++k) {
        const AnimFrame& read = *m_frames->getKeyFrameAt(k);
        const int stack = AnimFrames::createLayerStack(background);
        moved = stack != -1;
        if (!moved)
            break;
        replicateKeepingScreen(stack, read.getLayerStackHandle());
        // The copy took a mask of its own.
        if (mask)
            PaintCore.GetLayerStack(stack)->SetSharedSelectionMaskLayer(mask);
        moved = frames.addKeyFrame(read.getFrameIndex(), stack, nullptr, false, false);
        if (!moved)
            PaintCore.DeleteLayerStack(stack);
    }
    if (!moved)
        frames.deleteAll();
    // The background's stack is current, as after a read.
    PaintCore.SetCurrentLayerStack(background);
    m_context->m_layerStack = background;
    m_context->m_animFrames = &frames;
    m_frames.reset();
    deleteOwnStack();
    return moved;
}

std::unique_ptr<qoFileMetadata> TpOpenedFile::takeMetadata()
{
    m_context->m_metadata = nullptr;
    return std::move(m_metadata);
}

void TpOpenedFile::deleteOwnStack()
{
    if (m_ownStack < 0)
        return;
    // Deleting the current stack (there was none current before the read)
    // would leave an undo record of it.
    const bool wasSuspended = PaintCore.SuspendUndo(true);
    PaintCore.DeleteLayerStack(m_ownStack);
    PaintCore.SuspendUndo(wasSuspended);
    m_ownStack = -1;
}
