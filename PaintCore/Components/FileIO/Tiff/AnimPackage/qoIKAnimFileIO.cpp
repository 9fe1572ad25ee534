/*
 * Opens and saves animation packages by passing every file through the context's working folder.
 * Opening parses the manifest, checks it, extracts the images it names and only then loads them
 * into layer stacks; saving writes the images, then the manifest, then the archive that replaces
 * the target. A Job carries the state between these steps and records which files exist on disk,
 * so that deleteTempFiles can clean up after success, failure or cancelling alike. A path in the
 * job is a bare archive name until extraction and a full path afterwards, which is why the name
 * checks have to come first.
 */
#include "qoIKAnimFileIO.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>

#include "AnimFrame.h"
#include "AnimFrames.h"
#include "LayerStack.h"
#include "PaintColor.h"
#include "PaintManager.h"
#include "TpIKAContentHandler.h"
#include "ilSmartImage.h"
#include "ilVQMemoryImg.h"
#include "qoAtomicOutputFile.h"
#include "qoFile.h"
#include "qoFileIOContext.h"
#include "qoFileMetadata.h"
#include "qoFilename.h"
#include "qoImageFileManager.h"
#include "qoLayeredTiffIO.h"
#include "qoPathText.h"
#include "qoSAXErrorHandler.h"
#include "qoSAXXMLReader.h"
#include "qoUtilAsyncTaskProgress.h"
#include "qoXMLFileWriter.h"
#include "qoZIPFile.h"

// Both names are part of the format: reading extracts exactly this manifest entry and refuses a
// manifest whose background has another name.
const wchar_t* const qoIKAnimFileIO::sm_manifestName = L"manifest.xml";
const wchar_t* const qoIKAnimFileIO::sm_backgroundName = L"background.tiff";

namespace {

qoString::IString inFolder(const qoString::IString& folder, const qoString::IString& name)
{
    return qoOS::Filename(folder, name).path;
}

qoString::IString decimal(long long value)
{
    qoString::IString text;
    text.format(L"%lld", value);
    return text;
}

// The progress share of one layer when a job reads or writes total layers.
float layerStep(long long total)
{
    // With 49 layers each one advances the progress by 0.02, so the layers together reach 0.98 and
    // not 1. A total of zero gives no step instead of a division by zero.
    return total < 1 ? 0.0f : 0.98f / float(total);
}

void startProgress(const qoFileIOContext& context, const ilSize& size, long long total)
{
    // Layer counts read from a manifest may each be as large as INT_MAX, so their sum is kept in a
    // long long and capped before it is narrowed.
    if (context.m_progress)
        context.m_progress->start(
            qoUtil::AsyncTaskProgress::TaskInfo(size.x, size.y, int(std::min<long long>(total, INT_MAX))));
}

// Puts the frame's picture into the composite over the composite's bounds;
// a frame without one leaves it clear rather than showing the previous frame.
void showFrame(ilVQMemoryImg& composite, const AnimFrame& frame)
{
    const int width = composite.getWidth(), height = composite.getHeight();
    composite.fillTile3D(0, 0, 0, width, height, 1, nullptr, nullptr, nullptr);
    if (qo::Reference<ilSmartImage> picture = frame.getImage())
        composite.copyTile3D(0, 0, 0, width, height, 1, picture.get(), 0, 0, 0, nullptr, 1);
}

} // namespace

qoIKAnimFileIO::qoIKAnimFileIO()
{
    const qoString::IString filter(L"Brenvik Inkmoor Animation Files (*.ikva)|*.ikva|");
    m_readFilters.append(filter);
    m_writeFilters.append(filter);
    m_readExtensions.append(qoString::IString(L".ikva"));
    m_writeExtensions.append(qoString::IString(L".ikva"));
}

qoIKAnimFileIO::~qoIKAnimFileIO() = default;

// isFrameFileName compares against this result, so another pattern here also changes which
// packages can be opened.
qoString::IString qoIKAnimFileIO::frameFileName(int position)
{
    qoString::IString name;
    name.format(L"frame%03d.tiff", position);
    return name;
}

bool qoIKAnimFileIO::isFrameFileName(const qoString::IString& name)
{
    static const std::wstring prefix = L"frame", suffix = L".tiff";
    const std::wstring text(name.asWChar(), name.length());
    // The length test comes first because the suffix position is a subtraction that would wrap on
    // a shorter text. It also limits the digits to between three and seven, which a long can
    // always hold.
    if (text.size() < prefix.size() + 3 + suffix.size() || text.size() > prefix.size() + 7 + suffix.size() ||
        text.compare(0, prefix.size(), prefix) != 0 ||
        text.compare(text.size() - suffix.size(), suffix.size(), suffix) != 0)
        return false;
    const std::wstring digits = text.substr(prefix.size(), text.size() - prefix.size() - suffix.size());
    if (digits.find_first_not_of(L"0123456789") != std::wstring::npos)
        return false;
    // "frame000.tiff" passes the digit test but is refused here, as positions start at 1.
    // "frame0001.tiff" gives position 1, whose name is "frame001.tiff", and fails the final
    // comparison.
    const long position = std::wcstol(digits.c_str(), nullptr, 10);
    // Only the one spelling of each position: "frame0001.tiff" is no name of ours.
    return position >= 1 && position <= long(AnimFrames::getFrameMaxCount()) &&
           frameFileName(int(position)) == name;
}

// ---- open -----------------------------------------------------------------------------

bool qoIKAnimFileIO::open(qoFileIOContext& context)
{
    AnimFrames* frames = context.m_animFrames;
    if (!frames || context.m_workingPath.isEmpty())
        return false;
    // The value -2 asks for the current stack. It is resolved once, before any frame stack is
    // created, because the number is needed again to make the background's stack current at the
    // end.
    if (context.m_layerStack == -2)
        context.m_layerStack = PaintCore.GetCurrentLayerStack();
    Job job;
    // The manifest may already be in the working folder when parsing fails, so this early exit
    // cleans up as well.
    if (!readManifest(context, job)) {
        deleteTempFiles(job);
        return false;
    }
    // The check has to precede the extraction: it approves the names before they are used as
    // paths, and it would not recognise them once they have become full paths.
    bool ok = manifestUsable(job) && extractImageFiles(context, job);
    if (ok) {
        frames->setSettings(job.m_size, unsigned(job.m_frameCount), job.m_fps);
        ok = loadFrameFiles(context, job);
    }
    // The layers have been read by now, so the files can go before the result is examined, and
    // each outcome takes the same route.
    deleteTempFiles(job);
    // The background's stack is the current one, as the animation began.
    PaintCore.SetCurrentLayerStack(context.m_layerStack);
    // loadFrameFiles returns true when cancelled, so the flag is tested separately. A cancelled
    // open can therefore return true with the frames removed and m_layersLoaded not set here; the
    // caller has to ask the context.
    if (!ok || context.cancelled()) {
        frames->deleteAll();
        return ok;
    }
    context.m_size = job.m_size;
    context.m_layersLoaded = true;
    return true;
}

bool qoIKAnimFileIO::getFileMetadata(const qoFileIOContext& context, qoFileMetadata& metadata) const
{
    if (context.m_workingPath.isEmpty())
        return false;
    Job job;
    // No image is extracted, so this stays cheap for large packages, but an archive that lacks one
    // of its listed images still yields metadata.
    const bool ok = readManifest(context, job) && manifestUsable(job);
    deleteTempFiles(job);
    if (!ok)
        return false;
    metadata.m_width = job.m_size.x;
    metadata.m_height = job.m_size.y;
    metadata.m_layerCount = 1;
    metadata.m_isAnimation = true;
    metadata.m_formatVersion = job.m_version;
    return true;
}

bool qoIKAnimFileIO::readManifest(const qoFileIOContext& context, Job& job)
{
    std::unique_ptr<qoZIPFile> zip = qoZIPFile::createInstance(context.m_filename.path);
    // The job learns the manifest's path only after a successful extraction; until then it is
    // empty and deleteTempFiles passes over it.
    if (!zip->extractFileTo(sm_manifestName, context.m_workingPath))
        return false;
    job.m_manifestPath = inFolder(context.m_workingPath, sm_manifestName);

    // Only a summary gives the size and the frame count: without one the
    // package is refused.
    job.m_size = ilSize(0, 0, 1, 4);
    // The job's own defaults, a side of 1 and one frame, would pass manifestUsable, so they are
    // replaced by zeros that cannot.
    job.m_frameCount = 0;
    TpIKAContentHandler handler(job);
    // The reader is given plain pointers to both handlers. It is declared after them and so
    // destroyed before them.
    qoXML::SAXErrorHandler errors(&handler);
    std::unique_ptr<qoXML::SAXXMLReader> reader(qoXML::SAXXMLReader::createInstance());
    reader->contentHandler = &handler;
    reader->errorHandler = &errors;
    if (!reader->parseURL(job.m_manifestPath))
        return false;
    // The filter runs after the parse because the summary may follow the frames in the file. With
    // a count of 12, frames with the indexes 0, 5, 12 and 13 are reduced to 5 and 12.
    const int last = job.m_frameCount;
    job.m_frames.erase(std::remove_if(job.m_frames.begin(), job.m_frames.end(),
                                      [last](const FrameInfo& frame) {
                                          return frame.m_frameIndex < 1 || frame.m_frameIndex > last;
                                      }),
                       job.m_frames.end());
    return true;
}

bool qoIKAnimFileIO::manifestUsable(const Job& job)
{
    const auto within = [](int value, int low, int high) { return value >= low && value <= high; };
    // Both ends are inclusive: a side of 30000 is accepted and 30001 is not. Values that integerOf
    // clamped fall outside as well.
    if (!within(job.m_size.x, 1, kMaxSide) || !within(job.m_size.y, 1, kMaxSide) ||
        !within(job.m_frameCount, 1, int(AnimFrames::getFrameMaxCount())) || !within(job.m_fps, 1, kMaxFps))
        return false;
    // The names become archive entries, program arguments, paths in the
    // working folder and files to delete.
    if (job.m_backgroundPath != qoString::IString(sm_backgroundName))
        return false;
    // An empty list passes, so a package with a background and no key frames is usable.
    return std::all_of(job.m_frames.begin(), job.m_frames.end(),
                       [](const FrameInfo& frame) { return isFrameFileName(frame.m_path); });
}

bool qoIKAnimFileIO::extractImageFiles(const qoFileIOContext& context, Job& job)
{
    std::unique_ptr<qoZIPFile> zip = qoZIPFile::createInstance(context.m_filename.path);
    if (!zip->extractFileTo(job.m_backgroundPath, context.m_workingPath))
        return false;
    // The path and the flag change together, straight after the extraction. deleteTempFiles trusts
    // the flag, since a path without it is still a bare name that would be looked up relative to
    // the current directory.
    job.m_backgroundPath = inFolder(context.m_workingPath, job.m_backgroundPath);
    job.m_backgroundExtracted = true;
    for (FrameInfo& frame : job.m_frames) {
        // On a failure the frames already extracted keep their flags, so the caller's cleanup
        // finds them while the remaining ones are left alone.
        if (!zip->extractFileTo(frame.m_path, context.m_workingPath))
            return false;
        frame.m_path = inFolder(context.m_workingPath, frame.m_path);
        frame.m_extracted = true;
    }
    return true;
}

bool qoIKAnimFileIO::readFrameFile(qoLayeredTiffIO& tiff, qoFileIOContext& context, int stack,
                                   const qoString::IString& path, float step)
{
    // Each TIFF gets a context of its own, so its file name, target stack and loaded flag do not
    // overwrite those of the package. Only the progress record is shared, which lets the steps of
    // all files add up.
    qoFileIOContext file;
    file.m_layerStack = stack;
    file.m_filename = qoOS::Filename(path);
    file.m_size = context.m_size;
    file.m_progress = context.m_progress;
    file.m_layerProgressStep = step;
    if (!tiff.open(file))
        return false;
    // A TIFF without layers reads flat, and its picture would be dropped.
    return file.m_layersLoaded || context.cancelled();
}

bool qoIKAnimFileIO::loadFrameFiles(qoFileIOContext& context, Job& job)
{
    qoLayeredTiffIO* tiff = qoImageFileManager::theOne()->getIKTiffFileIO();
    if (!tiff)
        return false;
    // The manifest's layer counts serve only to scale the progress. Negative ones count as zero: a
    // background of 2 with frames of 3, -1 and 4 gives a total of 9.
    long long total = std::max(job.m_backgroundLayerCount, 0);
    for (const FrameInfo& frame : job.m_frames)
        total += std::max(frame.m_layerCount, 0);
    const float step = layerStep(total);
    startProgress(context, job.m_size, total);

    AnimFrames& frames = *context.m_animFrames;
    const int background = context.m_layerStack;
    // The background's stack is registered before its file is read, and every frame stack below is
    // created from it.
    if (!frames.initialize(background, nullptr))
        return false;
    if (!readFrameFile(*tiff, context, background, job.m_backgroundPath, step))
        return false;
    for (const FrameInfo& frame : job.m_frames) {
        // Cancelling is not an error here; open notices it and removes the frames loaded so far.
        if (context.cancelled())
            return true;
        const int stack = AnimFrames::createLayerStack(background);
        if (stack == -1)
            return false;
        // A stack that was refused as a key frame belongs to nobody, so it is deleted on the spot.
        // After a successful add it is no longer deleted here; open answers later failures with
        // deleteAll.
        if (!frames.addKeyFrame(unsigned(frame.m_frameIndex), stack, nullptr, false, true)) {
            PaintCore.DeleteLayerStack(stack);
            return false;
        }
        if (!readFrameFile(*tiff, context, stack, frame.m_path, step))
            return false;
        // Frames of the first version were single layers over an implied
        // empty one.
        LayerStack* layers = PaintCore.GetLayerStack(stack);
        // Only a completely read frame with exactly one layer qualifies. A first-version frame
        // that already has two layers stays as it is, and a cancelled read is not padded.
        if (job.m_version == 1 && layers && layers->GetLayerCount(true) == 1 && !context.cancelled()) {
            // The current layer is noted before the new one is added. Moving the new layer to
            // position 0 shifts the others up by one, so a current layer 0 is selected again as 1.
            const int current = layers->GetCurrentLayer();
            void* added = PaintCore.AddLayer(nullptr, nullptr, false, false, false, stack, false, 0, 0, -2, false,
                                             false, false, nullptr, true);
            if (added == kNoLayerHandle)
                return false;
            qo::vector<void*> moved;
            moved.append(added);
            layers->MoveLayers(moved, 0, nullptr, false, false, false);
            layers->SetCurrentLayer(current + 1, false, false, true);
        }
    }
    return true;
}

// Opening marks its images with the extracted flags, while saving lists its images in
// m_writtenFiles and leaves the flags unset, so no image is deleted by both routes.
void qoIKAnimFileIO::deleteTempFiles(Job& job)
{
    if (!job.m_manifestPath.isEmpty())
        qoOS::fileDelete(qoOS::Filename(job.m_manifestPath));
    for (const qoString::IString& path : job.m_writtenFiles)
        qoOS::fileDelete(qoOS::Filename(path));
    if (job.m_backgroundExtracted)
        qoOS::fileDelete(qoOS::Filename(job.m_backgroundPath));
    for (const FrameInfo& frame : job.m_frames) {
        if (frame.m_extracted)
            qoOS::fileDelete(qoOS::Filename(frame.m_path));
    }
    // Clearing the records makes a second call harmless: it finds nothing left to delete.
    job.m_manifestPath = qoString::IString();
    job.m_writtenFiles.clear();
    job.m_backgroundExtracted = false;
    for (FrameInfo& frame : job.m_frames)
        frame.m_extracted = false;
}

// ---- save -----------------------------------------------------------------------------

bool qoIKAnimFileIO::save(qoFileIOContext& context)
{
    // The working folder is created when it does not exist yet, parents included; without it no
    // step of the save could write.
    if (!context.m_animFrames || context.m_workingPath.isEmpty() ||
        qoOS::File(context.m_workingPath).makeDirectoryAll().code() != qoOS::File::ErrNone)
        return false;
    Job job;
    bool ok = saveFrames(context, job);
    // Each step runs only if the one before succeeded and nobody cancelled. A cancel seen before
    // createPackage leaves the target file as it was, and save still returns true.
    if (ok && !context.cancelled())
        ok = createManifest(context, job);
    if (ok && !context.cancelled())
        ok = createPackage(context, job);
    deleteTempFiles(job);
    return ok;
}

bool qoIKAnimFileIO::saveFrames(qoFileIOContext& context, Job& job)
{
    qoLayeredTiffIO* tiff = qoImageFileManager::theOne()->getIKTiffFileIO();
    AnimFrames& frames = *context.m_animFrames;
    AnimFrame* background = frames.getBackground();
    ilVQMemoryImg* composite = context.m_image.get();
    // The composite is the picture handed to the TIFF writer with every frame, so a save without
    // one, or with other than four channels, is refused before anything is written.
    if (!tiff || !background || !composite || composite->getNumChans() != 4)
        return false;
    long long total = background->getLayerCount();
    for (int k = 0; k < frames.getKeyFrameCount(); ++k)
        total += frames.getKeyFrameAt(k)->getLayerCount();
    const float step = layerStep(total);
    startProgress(context, frames.getSize(), total);

    // The composite must show the frame before the write, since the file's context refers to that
    // same image. The path is recorded before the write too, so that a file left half written is
    // also removed.
    const auto write = [&](const AnimFrame& frame, const qoString::IString& path) {
        showFrame(*composite, frame);
        job.m_writtenFiles.push_back(path);
        qoFileIOContext file;
        file.m_image = context.m_image;
        file.m_layerStack = frame.getLayerStackHandle();
        file.m_progress = context.m_progress;
        file.m_layerProgressStep = step;
        return tiff->saveTiffImg(file, qoOS::toUTF8(path).c_str());
    };
    // This holds the caller's picture while the composite serves as scratch. It is copied back
    // after the loop whether that ended by finishing, failing or being cancelled.
    const qo::Reference<ilVQMemoryImg> kept(new ilVQMemoryImg(composite));
    job.m_backgroundPath = inFolder(context.m_workingPath, sm_backgroundName);
    bool ok = write(*background, job.m_backgroundPath);
    for (int k = 0; ok && !context.cancelled() && k < frames.getKeyFrameCount(); ++k) {
        const AnimFrame& frame = *frames.getKeyFrameAt(k);
        FrameInfo info;
        info.m_frameIndex = int(frame.getFrameIndex());
        // Files are numbered by position, not by frame index: key frames at 1, 10 and 25 become
        // frame001, frame002 and frame003, and the manifest records the real indexes.
        info.m_path = inFolder(context.m_workingPath, frameFileName(k + 1));
        info.m_layerCount = frame.getLayerCount();
        // Entries are appended in key frame order, so entry k describes key frame k; writeFrames
        // relies on this pairing.
        job.m_frames.push_back(info);
        ok = write(frame, info.m_path);
    }
    composite->copyTile3D(0, 0, 0, composite->getWidth(), composite->getHeight(), 1, kept.get(), 0, 0, 0, nullptr,
                          1);
    return ok;
}

bool qoIKAnimFileIO::createManifest(const qoFileIOContext& context, Job& job)
{
    AnimFrames& frames = *context.m_animFrames;
    // Set before the writer opens the file, so that a manifest left incomplete is cleaned up as
    // well.
    job.m_manifestPath = inFolder(context.m_workingPath, sm_manifestName);
    qoXML::XMLFileWriter writer;
    if (!writer.open(job.m_manifestPath))
        return false;
    qoString::IString version;
    // The version is written as "2.0", which the reader takes as 2.
    version.format(L"%d.0", kVersion);
    bool ok = writer.beginDocument() && writer.beginElement(TpIKAContentHandler::sm_contentTag) &&
              writer.addAttribute(TpIKAContentHandler::sm_versionTag, version);
    ok = ok && writeSummary(writer, frames) && writeBackground(writer, frames, job) &&
         writeFrames(writer, frames, job);
    // The closing call stands before "&& ok" so that it runs even after an earlier failure. In the
    // other order short-circuiting would skip it; the same holds for the two calls below.
    ok = writer.endElement() && ok;
    ok = writer.endDocument() && ok;
    return writer.close() && ok;
}

bool qoIKAnimFileIO::writeSummary(qoXML::XMLFileWriter& writer, AnimFrames& frames)
{
    using Tag = TpIKAContentHandler;
    const ilSize size = frames.getSize();
    return writer.beginElement(Tag::sm_summaryTag) && writer.addAttribute(Tag::sm_widthTag, decimal(size.x)) &&
           writer.addAttribute(Tag::sm_heightTag, decimal(size.y)) &&
           writer.addAttribute(Tag::sm_fpsTag, decimal(frames.getFps())) &&
           writer.addAttribute(Tag::sm_frameCountTag, decimal(frames.getFrameCount())) &&
           writer.addAttribute(Tag::sm_currentTag, decimal(frames.getCurrentFrameIndex())) && writer.endElement();
}

bool qoIKAnimFileIO::writeBackground(qoXML::XMLFileWriter& writer, AnimFrames& frames, const Job& job)
{
    using Tag = TpIKAContentHandler;
    qoString::IString colour;
    // The hexadecimal digits are not padded, so 0x00FFFFFF is written as 0xFFFFFF.
    colour.format(L"0x%X", frames.getBackgroundColor().GetABGR());
    // The job holds a full path by now, but the manifest gets just the base name, the only form
    // that manifestUsable accepts.
    return writer.beginElement(Tag::sm_backgroundTag) && writer.addAttribute(Tag::sm_colorTag, colour) &&
           writer.addAttribute(Tag::sm_fileTag, qoOS::Filename(job.m_backgroundPath).basename()) &&
           writer.addAttribute(Tag::sm_numLayersTag, decimal(frames.getBackground()->getLayerCount())) &&
           writer.endElement();
}

bool qoIKAnimFileIO::writeFrames(qoXML::XMLFileWriter& writer, AnimFrames& frames, const Job& job)
{
    if (!writer.beginElement(TpIKAContentHandler::sm_framesTag))
        return false;
    // The second bound keeps the index inside the job's list should it be shorter than the
    // animation's list of key frames.
    for (int k = 0; k < frames.getKeyFrameCount() && size_t(k) < job.m_frames.size(); ++k) {
        if (!writeFrame(writer, *frames.getKeyFrameAt(k), job.m_frames[size_t(k)]))
            return false;
    }
    return writer.endElement();
}

bool qoIKAnimFileIO::writeFrame(qoXML::XMLFileWriter& writer, const AnimFrame& frame, const FrameInfo& file)
{
    using Tag = TpIKAContentHandler;
    // Index and layer count are taken from the frame itself; the job's record supplies only the
    // file name.
    return writer.beginElement(Tag::sm_frameTag) &&
           writer.addAttribute(Tag::sm_frameIndexTag, decimal(frame.getFrameIndex())) &&
           writer.addAttribute(Tag::sm_fileTag, qoOS::Filename(file.m_path).basename()) &&
           writer.addAttribute(Tag::sm_numLayersTag, decimal(frame.getLayerCount())) && writer.endElement();
}

bool qoIKAnimFileIO::createPackage(const qoFileIOContext& context, Job& job)
{
    // The archive is made new in a folder of its own, since zip adds to an
    // archive that exists, and a failure half way must not touch the
    // package on disk.
    std::string folder = qoOS::toUTF8(qoOS::Filename(context.m_workingPath).path) + "/.package-XXXXXX";
    // mkdtemp replaces the six X characters in place, so it needs the string's own writable
    // buffer, and folder holds the real name afterwards.
    if (!mkdtemp(&folder[0]))
        return false;
    const qoString::IString archive = inFolder(qoOS::fromUTF8(folder.c_str()), qoString::IString(L"package.ikva"));
    std::unique_ptr<qoZIPFile> zip = qoZIPFile::createInstance(archive);
    bool ok = zip->create() && zip->addFile(job.m_manifestPath) && zip->addFile(job.m_backgroundPath);
    for (size_t k = 0; ok && k < job.m_frames.size(); ++k)
        ok = zip->addFile(job.m_frames[k].m_path);
    // The archive is closed even when adding a file failed, and always before the copy, so that
    // what gets copied is a finished archive.
    ok = zip->close() && ok;
    // The target is touched only here, and only when every earlier step succeeded.
    ok = ok && qoAtomicOutputFile::copy(qoOS::Filename(archive), context.m_filename);
    // The archive goes first because rmdir removes only an empty folder. Neither result affects
    // the outcome of the save.
    qoOS::fileDelete(qoOS::Filename(archive));
    rmdir(folder.c_str());
    return ok;
}
