#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "qoFileIOContext.h"
#include "qoFileMetadata.h"
#include "qoReference.h"

class ilVQMemoryImg;
class Layer;
namespace brvk {
namespace libPSD {
class PSDFile;
}
} // namespace brvk
namespace qoUtil {
class AsyncTaskProgress;
}

// Writes the layers of one layer stack as an 8-bit RGB PSD: full-canvas layer
// records with groups, names, colour labels and locks, byte-run coded
// channels (raw when coding does not pay) and an RGB composite.  The same
// steps fill a PSD file and PSD data kept inside another file.
class qoPhotoshopFileExporter
{
public:
    // file (owned) may be null until a save opens one; stack -1 until
    // preWrite finds it.
    qoPhotoshopFileExporter(brvk::libPSD::PSDFile* file, int stack);
    virtual ~qoPhotoshopFileExporter();
    qoPhotoshopFileExporter(const qoPhotoshopFileExporter&) = delete;
    qoPhotoshopFileExporter& operator=(const qoPhotoshopFileExporter&) = delete;

    // Colour is divided by alpha on writing (off for the native variant).
    void setUnPremultiplyAlpha(bool on) { m_unPremultiplyAlpha = on; }

    // Writes the context's file; the previous file stays until the new one is
    // complete.  False when the file cannot be written.
    bool savePSDImg(qoFileIOContext& context);
    bool savePSDImgUTF8(qoFileIOContext& context, const char* path);
    // A whole PSD into an open file; false when nothing can be written.
    bool savePSDImg(brvk::libPSD::PSDFile* file, qoFileIOContext& context);

    // The steps of a save, for writers that put the parts elsewhere.
    bool preWrite(qoFileIOContext& context);
    bool WriteImageResources();
    bool WriteLayerInformation(float progressSpan, qoUtil::AsyncTaskProgress* progress);
    bool BackPatchChannelSizes(qoUtil::AsyncTaskProgress* progress);
    void postWrite();

    brvk::libPSD::PSDFile* file() const { return m_file.get(); }

private:
    struct ChannelEntry
    {
        std::int64_t position = 0;
        std::uint32_t count = 0;
        std::uint32_t sizes[4] = {};
    };

    bool WriteResolutionInfo();
    std::uint32_t WriteVersionInfo();
    bool WriteLayerState();
    bool WriteLayerRecord(int index, const qoFileIOContext::LayerInfo& entry);
    bool WriteLayerData(int index, const qoFileIOContext::LayerInfo& entry, float progressSpan,
                        qoUtil::AsyncTaskProgress* progress);
    bool WriteImageData(ilVQMemoryImg* image, float progressSpan, qoUtil::AsyncTaskProgress* progress);
    void PopulateCurLayerImage(Layer* layer);
    // One plane (top row first) as a channel: byte runs, else raw; the
    // channel's size with its compression code, or 0 on failure.
    std::uint32_t writePlane(const std::uint8_t* plane, int width, int height);
    bool cancelled(qoUtil::AsyncTaskProgress* progress) const;

    int m_stack = -1;
    qoFileMetadata m_metadata;
    qo::Reference<ilVQMemoryImg> m_canvas;
    std::vector<std::uint8_t> m_plane;
    int m_stackOffsetX = 0, m_stackOffsetY = 0;
    std::vector<ChannelEntry> m_channelTable;
    bool m_unPremultiplyAlpha = true;
    std::unique_ptr<brvk::libPSD::PSDFile> m_file;
    std::vector<qoFileIOContext::LayerInfo> m_layers;
    int m_width = 0;
    int m_height = 0;
    int m_currentEntry = 0;
};
