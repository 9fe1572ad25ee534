#include "qoAnimationFileIO.h"

#include <cstdio>
#include <cstring>

#include "AnimFrames.h"
#include "ImageBlender.h"
#include "ilSmartImage.h"
#include "ilVQMemoryImg.h"
#include "qoAnimatedImageExporter.h"
#include "qoAnimationFrameScale.h"
#include "qoAnimationFrameWalk.h"
#include "qoFileIOContext.h"
#include "qoUtilAsyncTaskProgress.h"
#include "qoVideoExporter.h"

namespace {

// The frame scaled from the document size to the size of out and put over
// opaque white in out.  The whole picture is composited, not only the scaled
// image's bounds, so that a frame whose fill is not transparent keeps it.
bool renderFrame(ilSmartImage& frame, const ilSize& document, ilVQMemoryImg& out)
{
    const int width = out.getWidth(), height = out.getHeight();
    const qo::Reference<ilSmartImage> scaled = frameAtExportSize(frame, document, width, height);
    if (!scaled)
        return false;

    std::memset(out.getData(), 255, size_t(width) * size_t(height) * 4);
    qo::Reference<ImageBlender> blender(new ImageBlender(&out));
    blender->SetBlendFunc(ImageBlender::kOver);
    return blender->copyTile(0, 0, width, height, scaled.get(), 0, 0, nullptr) == 0;
}

} // namespace

qoAnimationExporter* qoAnimationFileIO::getExporter()
{
    switch (m_animationType) {
    case kVideo:
        return qoVideoExporter::getVideoExportHandler();
    case kAnimatedImage:
        return qoAnimatedImageExporter::getAnimatedImageExportHandler();
    default:
        return nullptr;
    }
}

bool qoAnimationFileIO::save(qoFileIOContext& context)
{
    std::printf("Write Started\n");
    std::fflush(stdout);
    AnimFrames* frames = context.m_animFrames;
    const qoExportOptions& options = context.m_exportOptions;
    qoAnimationExporter* exporter = getExporter();
    if (!frames || !exporter)
        return false;
    const ilSize document = frames->getSize();
    const ilSize size(options.m_width, options.m_height, 1, 4);
    // Frames are numbered from 1; equal ends export that one frame.
    if (document.x <= 0 || document.y <= 0 || size.x <= 0 || size.y <= 0 || options.m_startFrame < 1 ||
        options.m_endFrame < options.m_startFrame)
        return false;

    const int count = options.m_endFrame - options.m_startFrame + 1;
    const float step = 1.0f / float(count);
    if (context.m_progress && !context.m_progress->started())
        context.m_progress->start(qoUtil::AsyncTaskProgress::TaskInfo(document.x, document.y, count));

    qoString::IString path = context.m_filename.path;
    exporter->setEnableLoop(options.m_loop);
    if (!exporter->initExporter(path, size, options.m_frameRate, frames->getKeyFrameCount()) ||
        !exporter->startSession())
        return false;

    // One picture of the export size for every frame.
    qo::Reference<ilVQMemoryImg> picture(new ilVQMemoryImg(size, ilUChar, ilInterleaved));
    qoAnimationFrameWalk walk(*frames, unsigned(options.m_startFrame));

    bool ok = true;
    bool stopped = false;
    for (int n = options.m_startFrame; n <= options.m_endFrame; ++n) {
        const qoAnimationFrameWalk::Step shown = walk.next();
        if (shown.held) {
            // A frame time lost here would shorten the animation: it fails the export.
            ok = exporter->appendNextFrameAsPreFrame();
        } else {
            const qo::Reference<ilSmartImage> image = frames->getFrameImage(shown.frame, false);
            ok = image && renderFrame(*image, document, *picture) && exporter->appendNextImageFrame(picture.get());
        }
        if (!ok)
            break;
        if (context.cancelled()) {
            stopped = true;
            break;
        }
        if (context.m_progress)
            context.m_progress->set(float(n - options.m_startFrame + 1) * step);
    }

    // A failed or cancelled export leaves the destination as it was.
    if (ok && !stopped)
        ok = exporter->finishSession();
    else
        exporter->cancelSession();
    std::printf("Write Ended");
    std::fflush(stdout);
    return ok;
}
