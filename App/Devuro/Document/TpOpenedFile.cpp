#include "TpOpenedFile.h"

#include "LayerStack.h"
#include "LayerStackTransform.h"
#include "PaintManager.h"
#include "TpMacThreadedTasks.h"
#include "TpPopulateScope.h"
#include "ViewerParms.h"
#include "qoFile.h"
#include "qoFileIOContext.h"
#include "qoFileMetadata.h"
#include "qoFileStatus.h"
#include "qoImageFileManager.h"

std::unique_ptr<TpOpenedFile> TpOpenedFile::read(const qoString::IString& path, int stack, Outcome& outcome)
{
    std::unique_ptr<TpOpenedFile> file(new TpOpenedFile(path, stack));
    outcome = file->run();
    if (outcome != kRead)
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

TpOpenedFile::~TpOpenedFile() { deleteOwnStack(); }

TpOpenedFile::Outcome TpOpenedFile::run()
{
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
            return kFailed;
        m_context->m_layerStack = m_ownStack;
    }
    TpMacThreadedTaskOpenFile task(*m_context);
    const TpThreadedTaskWithProgress::Status status = task.start();
    // A new stack was made current; readers may make theirs current too.
    PaintCore.SetCurrentLayerStack(previous);
    if (status == qoUtil::AsyncTaskProgress::Cancelled)
        return kCancelled;
    if (status == qoUtil::AsyncTaskProgress::Succeeded)
        m_canvasImage = task.getCanvasImage();
    return m_canvasImage ? kRead : kFailed;
}

void TpOpenedFile::moveInto(int stack)
{
    LayerStack* target = PaintCore.GetLayerStack(stack);
    LayerStack* source = m_ownStack < 0 ? nullptr : PaintCore.GetLayerStack(m_ownStack);
    if (!target || !source || target == source)
        return;
    // The engine's copy of a stack brings the source's screen along with its
    // layers (the view transform, the frame buffer's geometry, the display
    // updates) and leaves its metadata: the target keeps its own screen and
    // takes the file's metadata, which a save writes back.
    const LayerStackTransform transform = *target->GetTransform();
    const bool deferred = target->GetDisplayUpdate();
    const bool resetDamage = target->GetResetDamagedTile();
    unsigned int* pixels = nullptr;
    LayerStack::IntPair size, origin, extent;
    target->GetVirtualFrameBuffer(pixels, size, origin, extent);
    PaintCore.ReplicateLayerStack(stack, m_ownStack);
    target->SetTransform(transform);
    target->SetDisplayUpdate(deferred, resetDamage);
    // Without a frame buffer of the view's both stacks have the same
    // geometry: none was ever given.
    if (pixels)
        target->SetVirtualFrameBuffer(pixels, size, origin, extent);
    target->SetLayerStackMetadata(source->GetLayerStackMetadata());
    m_context->m_layerStack = stack;
    deleteOwnStack();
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
