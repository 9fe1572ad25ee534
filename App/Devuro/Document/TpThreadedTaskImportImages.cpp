/*
 * Reads the listed files one by one, shrinks those over the limits and wraps each as a frame
 * centred in the flipbook's frame. The frame size is copied at construction, so run needs no
 * flipbook. Frames gather in a local list that is swapped into m_frames only after the last cancel
 * check, so a cancelled run leaves m_frames as it was.
 */
#include "TpThreadedTaskImportImages.h"

#include <cmath>

#include "TpAnimDocument.h"
#include "ilSmartImage.h"
#include "ilVQMemoryImg.h"
#include "qoFileIOContext.h"
#include "qoImageFileManager.h"

TpThreadedTaskImportImages::TpThreadedTaskImportImages(TpAnimDocument* flipbook) : m_hasFlipbook(flipbook != nullptr)
{
    // The flipbook is read here, on the main thread; the worker never touches it.
    if (flipbook) {
        const ilSize size = flipbook->getFrameSize();
        m_frameWidth = size.x;
        m_frameHeight = size.y;
    }
}

// The second step works on the width the first one left. With limits 800 × 600, 1000 × 3000
// becomes 800 × 2400 and then 200 × 600, while 1600 × 1000 is done after the first step as 800 ×
// 500. It only shrinks.
void TpThreadedTaskImportImages::fitInto(int& width, int& height, int maxWidth, int maxHeight)
{
    if (width > maxWidth && width > 0) {
        height = int(std::lround(double(height) * maxWidth / width));
        width = maxWidth;
    }
    if (height > maxHeight && height > 0) {
        width = int(std::lround(double(width) * maxHeight / height));
        height = maxHeight;
    }
}

qo::Reference<ilImage> TpThreadedTaskImportImages::readImage(const qoString::IString& path)
{
    qoFileIOContext context;
    context.m_filename = qoOS::Filename(path);
    if (!qoImageFileManager::theOne()->openFlattenedImageFile(context) || !context.m_image)
        return nullptr;
    return qo::Reference<ilImage>(context.m_image.get());
}

void TpThreadedTaskImportImages::run(qoUtil::AsyncTaskProgress* progress)
{
    if (!m_hasFlipbook)
        return;
    const int count = int(m_frameFiles.size());
    if (progress)
        progress->start(TaskInfo(m_maxWidth, m_maxHeight, count));
    std::vector<qo::Reference<AnimFrames::FrameImages>> read;
    for (int i = 0; i < count; ++i) {
        if (progress && progress->cancelled())
            return;
        qo::Reference<ilImage> image = readImage(m_frameFiles[size_t(i)]);
        if (image) {
            const ilSize size = image->getSize();
            int width = size.x, height = size.y;
            if (width > m_maxWidth || height > m_maxHeight) {
                fitInto(width, height, m_maxWidth, m_maxHeight);
                // One factor, taken from the width, serves both axes; the offsets below therefore
                // use the size of the scaled image itself and not the computed one.
                const float scale = float(width) / float(size.x);
                image = ScaleImageBilinear(image.get(), scale, scale).get();
            }
            const ilSize fitted = image->getSize();
            qo::Reference<AnimFrames::FrameLayerImage> layer(new AnimFrames::FrameLayerImage);
            layer->m_image = new ilSmartImage(image.get(), 0, 0, 0, -1);
            // Half the space left over: an image 800 wide in a frame of 1920 starts at 560. One
            // larger than the frame gets a negative offset and sticks out equally on both sides.
            layer->m_offsetX = int(std::lround((m_frameWidth - fitted.x) * 0.5));
            layer->m_offsetY = int(std::lround((m_frameHeight - fitted.y) * 0.5));
            qo::Reference<AnimFrames::FrameImages> frame(new AnimFrames::FrameImages);
            frame->m_layers.push_back(layer);
            if (m_addEmptyLayer == 1)
                frame->m_layers.push_back(nullptr);
            read.push_back(frame);
        }
        if (progress)
            progress->set(float(i) * 0.98f / float(count));
    }
    // A cancel during the last file keeps none either.
    if (progress && progress->cancelled())
        return;
    m_frames.swap(read);
    if (progress)
        progress->setStatus(qoUtil::AsyncTaskProgress::Succeeded);
}

qoString::IString TpThreadedTaskImportImages::getTitle() const { return localized(L"Opening..."); }

// run reports the limits, not the sizes of the files, so at 800 × 600 each file counts 0.03 and
// the dialog comes from 34 files on.
bool TpThreadedTaskImportImages::showUI(const TaskInfo& info) const { return atLeastOneUnit(info, 4000); }
