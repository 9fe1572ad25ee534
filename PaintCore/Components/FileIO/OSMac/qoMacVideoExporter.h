#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "qoVideoExporter.h"

class qoAtomicOutputFile;
struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVIOContext;
struct AVPacket;
struct AVStream;
struct SwsContext;

// The movie writer over libavformat and libavcodec's libx264 encoder: ".mov"
// in the QuickTime container, ".mp4" in the MP4 container.  Frame n is shown
// at n / frame rate seconds; a held frame encodes the last picture again.
// yuv420p needs even sides, so an odd width or height is padded with one white
// column at the right or row at the bottom, and the padded size is the
// movie's size.
class qoMacVideoExporter : public qoVideoExporter
{
public:
    qoMacVideoExporter();
    ~qoMacVideoExporter() override;

    // The process's one writer of this kind, made on first use: a maker for
    // qoVideoExporter::installMaker.
    static qoVideoExporter* theOne();

    bool initExporter(qoString::IString& path, ilSize size, int frameRate, int imageCount) override;
    bool startSession() override;
    bool finishSession() override;
    bool appendNextImageFrame(ilVQMemoryImg* image) override;
    bool appendNextImageFrame(ilSmartImage*) override { return false; }
    bool appendNextFrameAsPreFrame() override;
    void cancelSession() override;

    // The encoded picture's sides: the export size rounded up to even numbers.
    int bufferWidth() const { return m_bufferWidth; }
    int bufferHeight() const { return m_bufferHeight; }

private:
    // Encodes the kept picture at the next frame index and writes what the
    // encoder gives back.
    bool encodePicture();
    // Hands the encoder's finished packets to the muxer.
    bool writePackets();
    // Frees the encoder and muxer and removes what they wrote.
    void release();
    static int writeBytes(void* opaque, uint8_t* bytes, int count);
    static int64_t seekBytes(void* opaque, int64_t offset, int whence);

    AVFormatContext* m_format = nullptr;
    AVCodecContext* m_codec = nullptr;
    AVStream* m_stream = nullptr; // owned by m_format
    AVIOContext* m_io = nullptr;
    SwsContext* m_scaler = nullptr;
    AVFrame* m_picture = nullptr; // the last picture, yuv420p
    AVPacket* m_packet = nullptr;
    std::unique_ptr<qoAtomicOutputFile> m_output;
    std::vector<uint8_t> m_rgba; // the frame over white, padded
    int m_frameIndex = 0;
    int m_bufferWidth = 0;
    int m_bufferHeight = 0;
    bool m_hasPicture = false;
    bool m_headerWritten = false;
    bool m_failed = false;
};
