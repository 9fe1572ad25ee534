#include "qoImageSequenceFileIO.h"

#include <cstdint>
#include <strings.h>
#include <vector>

#include "AnimFrames.h"
#include "LayerImages.h"
#include "PaintManager.h"
#include "ilSmartImage.h"
#include "ilVQMemoryImg.h"
#include "qoAtomicOutputFile.h"
#include "qoAnimationFrameComposite.h"
#include "qoAnimationFrameScale.h"
#include "qoAnimationFrameWalk.h"
#include "qoFile.h"
#include "qoFileIOContext.h"
#include "qoImageFileManager.h"
#include "qoPhotoshopFileExporter.h"
#include "qoUtilAsyncTaskProgress.h"

namespace {

bool oneFrame(const qoExportOptions& options) { return options.m_startFrame == options.m_endFrame; }

// What a range export has put on disk, so that a cancel or a failure can take
// it back without touching anything that was there before.
class WrittenFiles
{
public:
    explicit WrittenFiles(const qoString::IString& folder) : m_folder(folder) {}

    void madeFolder() { m_madeFolder = true; }
    void add(const qoString::IString& path) { m_files.push_back(path); }

    // The files, and the folder when it was made here and is empty now.
    void removeAll()
    {
        for (const qoString::IString& path : m_files)
            qoOS::fileDelete(qoOS::Filename(path));
        m_files.clear();
        if (m_madeFolder)
            qoOS::File(m_folder).deleteSelf(qoOS::File::DeleteNotRecursive);
        m_madeFolder = false;
    }

private:
    qoString::IString m_folder;
    std::vector<qoString::IString> m_files;
    bool m_madeFolder = false;
};

qo::Reference<ilVQMemoryImg> memoryImage(const ilSize& size)
{
    qo::Reference<ilVQMemoryImg> image(new ilVQMemoryImg(ilSize(size.x, size.y, 1, 4), ilUChar, ilInterleaved));
    return image->getData() ? image : qo::Reference<ilVQMemoryImg>();
}

void fillWith(ilVQMemoryImg* image, uint32_t word)
{
    uint32_t* pixel = reinterpret_cast<uint32_t*>(image->getData());
    const size_t count = size_t(image->getWidth()) * size_t(image->getHeight());
    for (size_t i = 0; i < count; ++i)
        pixel[i] = word;
}

// The image's content over its bounds, at the same place, as far as the
// target reaches.
void copyBounds(ilSmartImage* from, ilVQMemoryImg* to)
{
    const ilTile box(LayerImages::bounds(from), ilTile(0, 0, 0, to->getWidth(), to->getHeight(), 1));
    if (!box.isEmpty())
        to->copyTile3D(box.x, box.y, 0, box.nx, box.ny, 1, from, box.x, box.y, 0, nullptr, 1);
}

// The frame at the export size; the frame itself when the sizes agree, so
// that a picture of the document's size is written as it is.
qo::Reference<ilSmartImage> atExportSize(ilSmartImage* image, const ilSize& document, int width, int height)
{
    if (width == document.x && height == document.y)
        return qo::Reference<ilSmartImage>(image);
    return frameAtExportSize(*image, document, width, height);
}

// The folder of a range export: the chosen file's name without its
// extension, beside it.
qoString::IString sequenceFolder(const qoOS::Filename& chosen)
{
    return qoOS::Filename::join(chosen.dirname(), chosen.baseTrunk());
}

// walk.png's frame 7 is walk/walk.007.png; numbers above 999 take more digits.
qoString::IString framePath(const qoOS::Filename& chosen, unsigned int frame, const wchar_t* extension)
{
    qoString::IString name;
    name.format(L"%S.%03u.%S", chosen.baseTrunk().asWChar(), frame, extension);
    return qoOS::Filename::join(sequenceFolder(chosen), name);
}

bool saveFlat(const qoString::IString& path, const qoString::CString& type, ilVQMemoryImg* image,
              const ilSize& document)
{
    qoFileIOContext flat;
    flat.m_filename = qoOS::Filename(path);
    flat.m_fileType = type;
    flat.m_size = document;
    flat.m_image = image;
    return qoImageFileManager::theOne()->saveFlattenedImageToFile(flat);
}

// Each number of the range as a PSD of the background's layers and those of
// the key frame covering it, over a composite of both.
bool writePSDFrames(qoFileIOContext& context, WrittenFiles& written, float step)
{
    AnimFrames& frames = *context.m_animFrames;
    const qoExportOptions& options = context.m_exportOptions;
    const unsigned int start = unsigned(options.m_startFrame), end = unsigned(options.m_endFrame);
    const ilSize document = frames.getSize();
    qoUtil::AsyncTaskProgress* progress = context.m_progress;
    AnimFrame* background = frames.getBackground();
    if (!background)
        return false;
    const int backgroundStack = background->getLayerStackHandle();
    for (unsigned int t = start; t <= end; ++t) {
        const qoString::IString path = framePath(context.m_filename, t, L"psd");
        AnimFrame* key = frames.getKeyFrame(t);
        const qo::Reference<ilVQMemoryImg> image = frameComposite(frames, t);
        if (!image)
            return false;

        const int layers = PaintCore.GetLayerCount(backgroundStack, true) +
                           (key ? PaintCore.GetLayerCount(key->getLayerStackHandle(), true) : 0);
        if (layers < 1)
            return false;
        qoFileIOContext frame;
        frame.m_export = true;
        frame.m_animFrames = &frames;
        frame.m_image = image;
        frame.m_size = document;
        frame.m_filename = qoOS::Filename(path);
        frame.m_fileType = "PSD";
        frame.m_metadata = context.m_metadata;
        frame.m_exportOptions = options;
        frame.m_exportOptions.m_startFrame = frame.m_exportOptions.m_endFrame = int(t);
        frame.m_layerStack = key ? key->getLayerStackHandle() : backgroundStack;
        frame.m_progress = progress;
        frame.m_layerProgressStep = step / float(layers);

        // The writer replaces a file only once it is complete, so a file
        // that was there before and is still there after a cancel may
        // be someone else's.
        const bool existed = qoOS::doesFileExist(qoOS::Filename(path));
        qoPhotoshopFileExporter exporter(nullptr, -1);
        if (!exporter.savePSDImg(frame))
            return false;
        if (context.cancelled()) {
            if (!existed && qoOS::doesFileExist(qoOS::Filename(path)))
                written.add(path);
            written.removeAll();
            return true;
        }
        written.add(path);
        if (progress)
            progress->set(float(t - start + 1) * step);
    }
    return true;
}

// Each number of the range as a PNG of the export size; a number that holds
// the picture of the one before is a copy of its file.
bool writePNGFrames(qoFileIOContext& context, WrittenFiles& written, float step)
{
    AnimFrames& frames = *context.m_animFrames;
    const qoExportOptions& options = context.m_exportOptions;
    const unsigned int start = unsigned(options.m_startFrame), end = unsigned(options.m_endFrame);
    const ilSize document = frames.getSize();
    qoUtil::AsyncTaskProgress* progress = context.m_progress;
    const qo::Reference<ilVQMemoryImg> image = memoryImage(ilSize(options.m_width, options.m_height, 1, 4));
    if (!image)
        return false;
    qoAnimationFrameWalk walk(frames, start);
    qoString::IString previousPath;
    for (unsigned int n = start; n <= end; ++n) {
        const qoString::IString path = framePath(context.m_filename, n, L"png");
        const qoAnimationFrameWalk::Step shown = walk.next();
        if (shown.held) {
            if (!qoAtomicOutputFile::copy(qoOS::Filename(previousPath), qoOS::Filename(path)))
                return false;
        } else {
            if (!shown.frame)
                return false;
            const qo::Reference<ilSmartImage> picture =
                frames.getFrameImage(shown.frame, !options.m_includeBackgroundColor);
            if (!picture)
                return false;
            const qo::Reference<ilSmartImage> scaled =
                atExportSize(picture.get(), document, options.m_width, options.m_height);
            if (!scaled)
                return false;
            fillWith(image.get(), 0);
            copyBounds(scaled.get(), image.get());
            if (!saveFlat(path, "PNG", image.get(), document))
                return false;
        }
        written.add(path);
        if (context.cancelled()) {
            written.removeAll();
            return true;
        }
        if (progress)
            progress->set(float(n - start + 1) * step);
        previousPath = path;
    }
    return true;
}

// The frame as one flat image of the document size, of the chosen name's kind.
bool exportOneFrame(qoFileIOContext& context)
{
    AnimFrames& frames = *context.m_animFrames;
    const ilSize document = frames.getSize();
    AnimFrame* frame = frames.getKeyFrame(unsigned(context.m_exportOptions.m_startFrame));
    if (!frame)
        frame = frames.getBackground();
    const qo::Reference<ilSmartImage> picture = frames.getFrameImage(frame, false);
    if (!picture)
        return false;
    const qo::Reference<ilVQMemoryImg> image = memoryImage(document);
    if (!image)
        return false;
    copyBounds(picture.get(), image.get());
    const qoString::CString type = qoImageFileManager::theOne()->guessImageFileType(context.m_filename);
    return saveFlat(context.m_filename.path, type, image.get(), document);
}

// The range as numbered files in the sequence folder, made when asked for.
bool exportRange(qoFileIOContext& context)
{
    AnimFrames& frames = *context.m_animFrames;
    const qoExportOptions& options = context.m_exportOptions;
    const bool png = options.m_type == qoExportOptions::kPNGSequence;
    if (options.m_startFrame > options.m_endFrame || (!png && options.m_type != qoExportOptions::kPSDSequence))
        return false;
    const ilSize document = frames.getSize();
    if (png && (options.m_width < 1 || options.m_height < 1))
        return false;
    const unsigned int start = unsigned(options.m_startFrame), end = unsigned(options.m_endFrame);
    const unsigned int count = end - start + 1;
    const float step = 1.0f / float(count);

    const qoString::IString folder = sequenceFolder(context.m_filename);
    WrittenFiles written(folder);
    if (context.m_createFolder) {
        const qoUtil::Error made = qoOS::File(folder).makeDirectory();
        if (made.code() == qoOS::File::ErrNone)
            written.madeFolder();
        else if (made.code() != qoOS::File::ErrFileExists)
            return false;
    }
    qoUtil::AsyncTaskProgress* progress = context.m_progress;
    if (progress && !progress->started())
        progress->start(qoUtil::AsyncTaskProgress::TaskInfo(document.x, document.y, int(count)));

    // A failed export takes back the frames it wrote, as a cancel does.
    const bool ok = png ? writePNGFrames(context, written, step) : writePSDFrames(context, written, step);
    if (!ok)
        written.removeAll();
    return ok;
}

} // namespace

qoImageSequenceFileIO::qoImageSequenceFileIO()
{
    m_singleImageFilters.append(qoString::IString(L"PNG Files (*.png)|*.png|"));
    m_singleImageFilters.append(qoString::IString(L"JPEG Files (*.jpg,*.jpeg,*.jpe)|*.jpg;*.jpeg;*.jpe|"));
    m_singleImageFilters.append(qoString::IString(L"Bitmap Files (*.bmp)|*.bmp|"));
    m_sequenceFilters.append(qoString::IString(L"PNG Sequence (*.png)|*.png|"));
    m_sequenceFilters.append(qoString::IString(L"PSD Sequence(*.psd)|*.psd|"));
}

int qoImageSequenceFileIO::getExportFilterCount(const qoExportOptions& options) const
{
    if (oneFrame(options))
        return m_singleImageFilters.size();
    return options.m_type == qoExportOptions::kPNGSequence || options.m_type == qoExportOptions::kPSDSequence ? 1
                                                                                                             : 0;
}

qoString::IString qoImageSequenceFileIO::getExportFilterAt(const qoExportOptions& options, int index) const
{
    if (oneFrame(options))
        return index >= 0 && index < m_singleImageFilters.size() ? m_singleImageFilters[index] : qoString::IString();
    return m_sequenceFilters[options.m_type == qoExportOptions::kPSDSequence ? 1 : 0];
}

bool qoImageSequenceFileIO::matchExportExtension(const qoString::CString& ext, const qoExportOptions& options) const
{
    const char* e = ext.asChar();
    if (!e)
        return false;
    const auto is = [e](const char* candidate) { return strcasecmp(e, candidate) == 0; };
    if (oneFrame(options))
        return is(".png") || is(".jpg") || is(".jpeg") || is(".bmp");
    return is(".png") || is(".psd");
}

bool qoImageSequenceFileIO::save(qoFileIOContext& context)
{
    if (!context.m_animFrames || !context.m_export)
        return false;
    // Frames are numbered from 1.
    if (context.m_exportOptions.m_startFrame < 1)
        return false;
    return oneFrame(context.m_exportOptions) ? exportOneFrame(context) : exportRange(context);
}
