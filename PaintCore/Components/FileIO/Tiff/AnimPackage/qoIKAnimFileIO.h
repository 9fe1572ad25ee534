#pragma once

#include <vector>

#include "ilSize.h"
#include "qoIString.h"
#include "qoImageFileIO.h"

class AnimFrame;
class AnimFrames;
class qoLayeredTiffIO;

namespace qoXML {
class XMLFileWriter;
}

// Flipbook documents as animation packages (".ikva"): a zip archive holding
// "manifest.xml", a layered TIFF of the background frame ("background.tiff")
// and one of every key frame, named by its position among the key frames
// ("frame001.tiff", ...; the 1000th is "frame1000.tiff").  Every file of a job
// passes through the context's working folder and is removed there when the
// job ends.  The manifest names the files, so only names of exactly those
// forms are taken from it.
class qoIKAnimFileIO : public qoImageFileIO
{
public:
    // Sides and frame counts a package may give (the engine's limits).
    static constexpr int kMaxSide = 30000;
    static constexpr int kMaxFps = 1000;
    static constexpr int kVersion = 2;

    // One key frame as the manifest lists it.
    struct FrameInfo
    {
        int m_frameIndex = 0;
        // The base name from the manifest, the full path once extracted.
        qoString::IString m_path;
        int m_layerCount = 0;
        bool m_extracted = false;
    };

    // What one open, save or metadata read learns and leaves in the working
    // folder.  Each call has its own, so a metadata read never disturbs a
    // running job.
    struct Job
    {
        qoString::IString m_manifestPath;
        ilSize m_size{1, 1, 1, 4};
        int m_frameCount = 1;
        int m_currentFrame = 1;
        int m_fps = 24;
        int m_version = 1;
        // Files written into the working folder (the frames of a save, the
        // archive before it is put in place).
        std::vector<qoString::IString> m_writtenFiles;
        qoString::IString m_backgroundPath;
        int m_backgroundLayerCount = 0;
        bool m_backgroundExtracted = false;
        std::vector<FrameInfo> m_frames;
    };

    qoIKAnimFileIO();
    ~qoIKAnimFileIO() override;

    bool canRead() const override { return true; }
    bool canWrite() const override { return true; }
    bool willLoseData(int) const override { return false; }
    // From the manifest alone: the frame size, one layer, an animation, the
    // package version.
    bool getFileMetadata(const qoFileIOContext& context, qoFileMetadata& metadata) const override;
    // Needs m_animFrames, m_layerStack (it becomes the background's stack),
    // m_filename and m_workingPath.  A failed or cancelled open leaves the
    // animation without frames.
    bool open(qoFileIOContext& context) override;
    // Needs m_animFrames, m_image (a composite of the animation's size, used
    // as scratch and restored), m_filename and m_workingPath.  The package
    // replaces the file only once it is complete.
    bool save(qoFileIOContext& context) override;
    bool supportMultiLayers() const override { return true; }
    // A package has no single flat picture.
    bool getFlattenedImageSize(const qoOS::Filename&, int&, int&) override { return false; }
    bool readFlattenedImage(qoFileIOContext&) override { return false; }
    bool supportMultiFrames() const override { return true; }

    // "frame%03d.tiff" of a position from 1: "frame007.tiff", "frame1000.tiff".
    static qoString::IString frameFileName(int position);
    // Exactly the name frameFileName gives some position from 1 to the
    // engine's frame limit.
    static bool isFrameFileName(const qoString::IString& name);
    static const wchar_t* const sm_manifestName;
    static const wchar_t* const sm_backgroundName;

private:
    // Extracts and parses the manifest; the frames whose index lies outside
    // the summary's frame range are dropped.
    static bool readManifest(const qoFileIOContext& context, Job& job);
    // The summary lies within the limits and every file name has its form.
    static bool manifestUsable(const Job& job);
    static bool extractImageFiles(const qoFileIOContext& context, Job& job);
    // True when cancelled: the caller sees it on the progress record.
    static bool loadFrameFiles(qoFileIOContext& context, Job& job);
    // Every file the job extracted or wrote; errors are ignored.
    static void deleteTempFiles(Job& job);

    // Writes the background and every key frame into the working folder.
    static bool saveFrames(qoFileIOContext& context, Job& job);
    static bool createManifest(const qoFileIOContext& context, Job& job);
    // Builds the archive in the working folder and puts it in place of the
    // context's file.
    static bool createPackage(const qoFileIOContext& context, Job& job);
    // Each stops at the first attribute the writer refuses.
    static bool writeSummary(qoXML::XMLFileWriter& writer, AnimFrames& frames);
    static bool writeBackground(qoXML::XMLFileWriter& writer, AnimFrames& frames, const Job& job);
    static bool writeFrames(qoXML::XMLFileWriter& writer, AnimFrames& frames, const Job& job);
    static bool writeFrame(qoXML::XMLFileWriter& writer, const AnimFrame& frame, const FrameInfo& file);

    // Reads one layered TIFF into a stack, with the job's per-layer progress.
    static bool readFrameFile(qoLayeredTiffIO& tiff, qoFileIOContext& context, int stack,
                              const qoString::IString& path, float step);
};
