/*
 * Turns a series of images into an H.264 movie, one export at a time. initExporter builds the
 * encoder, scaler, muxer and output file, startSession writes the header, and each appended frame
 * is laid over white, converted to yuv420p, encoded and passed to the muxer. The muxer writes
 * through callbacks into an atomic output file, which is committed only when finishSession has
 * completed every step. A frame that fails sets m_failed, and the movie is then dropped at the
 * end. All exits meet in release, which copes with a half-built exporter.
 */
#include "qoMacVideoExporter.h"

#include <cctype>
#include <cstdio>
#include <string>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include "ilVQMemoryImg.h"
#include "qoAnimationFramePixels.h"
#include "qoAtomicOutputFile.h"
#include "qoFilename.h"
#include "qoPathText.h"

namespace {

constexpr int kLargestSide = 30000;
constexpr int kLargestFrameRate = 1000;
constexpr int kIOBufferSize = 1 << 16;

// The muxer for the path's extension, or null for any other extension.
const char* muxerFor(const std::string& path)
{
    // A slash after the last dot means the dot belongs to a folder name: "/a.b/movie" has no
    // extension.
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos || path.find('/', dot) != std::string::npos)
        return nullptr;
    std::string extension = path.substr(dot);
    // tolower is undefined for negative values, which a plain char can hold in a UTF-8 path, hence
    // the cast to unsigned char.
    for (char& c : extension)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    if (extension == ".mov")
        return "mov";
    if (extension == ".mp4")
        return "mp4";
    return nullptr;
}

} // namespace

qoMacVideoExporter::qoMacVideoExporter() = default;

qoMacVideoExporter::~qoMacVideoExporter() { release(); }

qoVideoExporter* qoMacVideoExporter::theOne()
{
    // All callers share this object, so a second initExporter discards an export still under way.
    static qoMacVideoExporter exporter;
    return &exporter;
}

int qoMacVideoExporter::writeBytes(void* opaque, uint8_t* bytes, int count)
{
    auto* self = static_cast<qoMacVideoExporter*>(opaque);
    // A short write is reported as an error, because the muxer would otherwise carry on with a gap
    // in the file.
    if (std::fwrite(bytes, 1, size_t(count), self->m_output->stream()) != size_t(count))
        return AVERROR(EIO);
    return count;
}

int64_t qoMacVideoExporter::seekBytes(void* opaque, int64_t offset, int whence)
{
    qoAtomicOutputFile& output = *static_cast<qoMacVideoExporter*>(opaque)->m_output;
    FILE* stream = output.stream();
    // With AVSEEK_SIZE libavformat asks for the file size and expects no move. The flush comes
    // first so that bytes still buffered in the stream have reached the file.
    if (whence & AVSEEK_SIZE) {
        if (std::fflush(stream) != 0)
            return AVERROR(EIO);
        return int64_t(output.size());
    }
    // AVSEEK_FORCE is a hint of libavformat that fseeko does not know, so it is masked out of
    // whence.
    if (fseeko(stream, off_t(offset), whence & ~AVSEEK_FORCE) != 0)
        return AVERROR(EIO);
    return int64_t(ftello(stream));
}

bool qoMacVideoExporter::initExporter(qoString::IString& path, ilSize size, int frameRate, int imageCount)
{
    // Whatever an earlier export left is freed first, since the pointers below are overwritten.
    // Failures before the first allocation can then return directly; later ones call release.
    release();
    qoVideoExporter::initExporter(path, size, frameRate, imageCount);
    const char* muxer = muxerFor(qoOS::toUTF8(path));
    if (!muxer)
        return fail("A movie is saved with the extension \".mov\" or \".mp4\".");
    if (size.x <= 0 || size.y <= 0 || size.x > kLargestSide || size.y > kLargestSide)
        return fail("A movie is at most 30000 pixels a side.");
    if (frameRate <= 0 || frameRate > kLargestFrameRate)
        return fail("The frame rate must be from 1 to 1000.");
    const AVCodec* encoder = avcodec_find_encoder_by_name("libx264");
    if (!encoder)
        return fail("Movies cannot be exported: this system's libavcodec has no libx264 H.264 encoder.");

    // Adding one and clearing the lowest bit rounds up to even: 641 becomes 642, and 640 stays
    // 640.
    m_bufferWidth = (size.x + 1) & ~1;
    m_bufferHeight = (size.y + 1) & ~1;
    if (avformat_alloc_output_context2(&m_format, nullptr, muxer, nullptr) < 0 || !m_format) {
        release();
        return fail("The movie container cannot be set up.");
    }
    m_stream = avformat_new_stream(m_format, nullptr);
    m_codec = avcodec_alloc_context3(encoder);
    if (!m_stream || !m_codec) {
        release();
        return fail("The movie encoder cannot be set up.");
    }
    m_codec->width = m_bufferWidth;
    m_codec->height = m_bufferHeight;
    m_codec->pix_fmt = AV_PIX_FMT_YUV420P;
    m_codec->sample_aspect_ratio = AVRational{1, 1};
    // One tick is one frame time, so a frame's index serves directly as its timestamp: at 25
    // frames a second, frame 50 is shown at 2 seconds.
    m_codec->time_base = AVRational{1, frameRate};
    m_codec->framerate = AVRational{frameRate, 1};
    // The tags of the conversion below (swscale's default matrix and range),
    // so that decoders turn the pictures back into the same colours.
    m_codec->colorspace = AVCOL_SPC_SMPTE170M;
    m_codec->color_range = AVCOL_RANGE_MPEG;
    // Some containers keep the codec headers once for the whole file instead of in the packets.
    // The flag must be set before avcodec_open2, which produces those headers; the copy of the
    // parameters follows the opening for the same reason.
    if (m_format->oformat->flags & AVFMT_GLOBALHEADER)
        m_codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (avcodec_open2(m_codec, encoder, nullptr) < 0 ||
        avcodec_parameters_from_context(m_stream->codecpar, m_codec) < 0) {
        release();
        return fail("The H.264 encoder cannot be opened for this size.");
    }
    m_stream->time_base = m_codec->time_base;
    m_stream->avg_frame_rate = m_codec->framerate;

    // Source and target have the same size, so this context changes only the pixel format.
    m_scaler = sws_getContext(m_bufferWidth, m_bufferHeight, AV_PIX_FMT_RGBA, m_bufferWidth, m_bufferHeight,
                              AV_PIX_FMT_YUV420P, SWS_BICUBIC, nullptr, nullptr, nullptr);
    m_picture = av_frame_alloc();
    m_packet = av_packet_alloc();
    if (m_picture) {
        m_picture->format = AV_PIX_FMT_YUV420P;
        m_picture->width = m_bufferWidth;
        m_picture->height = m_bufferHeight;
    }
    if (!m_scaler || !m_picture || !m_packet || av_frame_get_buffer(m_picture, 0) < 0) {
        release();
        return fail("There is not enough memory for the movie's pictures.");
    }

    // The output file is created after the encoder and scaler, so a failure in those leaves
    // nothing on disk.
    m_output = std::make_unique<qoAtomicOutputFile>(qoOS::Filename(path));
    if (!m_output->open()) {
        release();
        return fail("The movie file cannot be created.");
    }
    auto* buffer = static_cast<unsigned char*>(av_malloc(kIOBufferSize));
    // The callbacks receive this object as their opaque pointer and use m_output, so m_output must
    // outlive m_io.
    m_io = buffer ? avio_alloc_context(buffer, kIOBufferSize, 1, this, nullptr, writeBytes, seekBytes) : nullptr;
    if (!m_io) {
        // Without a context nobody has taken over the buffer, so it is freed here; av_free accepts
        // null if the allocation itself failed.
        av_free(buffer);
        release();
        return fail("There is not enough memory for the movie's output.");
    }
    m_format->pb = m_io;
    m_format->flags |= AVFMT_FLAG_CUSTOM_IO;
    return true;
}

bool qoMacVideoExporter::startSession()
{
    if (!m_format || !m_io)
        return fail("The movie export was not set up.");
    if (avformat_write_header(m_format, nullptr) < 0) {
        release();
        return fail("The movie file cannot be started.");
    }
    // finishSession requires this flag, since a trailer may be written only after a header.
    m_headerWritten = true;
    return qoVideoExporter::startSession();
}

bool qoMacVideoExporter::appendNextImageFrame(ilVQMemoryImg* image)
{
    // A missing image or an idle exporter is refused without setting m_failed, so the frames
    // already added can still be finished.
    if (!image || m_idle)
        return false;
    if (image->getWidth() != m_size.x || image->getHeight() != m_size.y) {
        // The sizes must match exactly; m_failed makes finishSession drop the movie even if later
        // frames succeed.
        m_failed = true;
        return fail("A frame does not have the size of the export.");
    }
    if (!framePixelsOverWhite(image, m_bufferWidth, m_bufferHeight, m_rgba)) {
        m_failed = true;
        return fail("A frame is not a colour image.");
    }
    // The encoder may still hold the previous picture.
    if (av_frame_make_writable(m_picture) < 0) {
        m_failed = true;
        return fail("There is not enough memory for the movie's pictures.");
    }
    const uint8_t* planes[1] = {m_rgba.data()};
    const int strides[1] = {m_bufferWidth * 4};
    // The source is the padded buffer, four bytes a pixel, so the padding is converted with the
    // image.
    sws_scale(m_scaler, planes, strides, 0, m_bufferHeight, m_picture->data, m_picture->linesize);
    m_hasPicture = true;
    return encodePicture();
}

bool qoMacVideoExporter::appendNextFrameAsPreFrame()
{
    if (!m_hasPicture || m_idle)
        return false;
    // The kept picture is sent again under the next index: one image held for two more frames
    // takes timestamps 0, 1 and 2.
    return encodePicture();
}

bool qoMacVideoExporter::encodePicture()
{
    // The index advances only after success, so timestamps rise by one with no gaps or repeats.
    m_picture->pts = m_frameIndex;
    if (avcodec_send_frame(m_codec, m_picture) < 0 || !writePackets()) {
        m_failed = true;
        return fail("A frame cannot be encoded.");
    }
    ++m_frameIndex;
    return true;
}

bool qoMacVideoExporter::writePackets()
{
    for (;;) {
        const int received = avcodec_receive_packet(m_codec, m_packet);
        // EAGAIN means the encoder wants more input, which is normal while it holds frames back,
        // and EOF that it has been drained. Neither is a failure, and one frame may yield no
        // packet or several.
        if (received == AVERROR(EAGAIN) || received == AVERROR_EOF)
            return true;
        if (received < 0)
            return false;
        // avformat_write_header may have replaced the stream's time base. If it chose 1/12800 for
        // a movie of 25 frames a second, timestamp 3 becomes 1536.
        av_packet_rescale_ts(m_packet, m_codec->time_base, m_stream->time_base);
        m_packet->stream_index = m_stream->index;
        // Takes the packet's data, leaving the packet blank.
        if (av_interleaved_write_frame(m_format, m_packet) < 0)
            return false;
    }
}

bool qoMacVideoExporter::finishSession()
{
    if (m_idle || !m_headerWritten) {
        release();
        return fail("No movie export is running.");
    }
    // Each step below runs only if those before it succeeded. The order matters: held-back frames,
    // trailer, buffered bytes, then the commit.
    bool ok = !m_failed;
    if (ok && m_frameIndex == 0)
        ok = fail("No frame was added to the movie.");
    // A null frame tells the encoder that no more input follows, so it gives out the frames it
    // still holds.
    if (ok && (avcodec_send_frame(m_codec, nullptr) < 0 || !writePackets()))
        ok = fail("The last frames cannot be encoded.");
    if (ok && av_write_trailer(m_format) < 0)
        ok = fail("The movie file cannot be finished.");
    if (ok) {
        // Bytes may still sit in the I/O buffer, and a write error in an earlier callback is kept
        // in m_io->error, so both are settled before the commit.
        avio_flush(m_io);
        if (m_io->error < 0)
            ok = fail("The movie file cannot be written.");
    }
    if (ok && !m_output->commit())
        ok = fail("The movie file cannot be saved in its place.");
    // After a failed step the output was not committed, and release discards it.
    release();
    qoVideoExporter::finishSession();
    return ok;
}

void qoMacVideoExporter::cancelSession()
{
    release();
    qoVideoExporter::cancelSession();
}

void qoMacVideoExporter::release()
{
    if (m_io) {
        // avio_context_free does not free the buffer. It is reached through the context because
        // libavformat may have replaced the one allocated in initExporter.
        av_freep(&m_io->buffer);
        avio_context_free(&m_io);
    }
    if (m_format) {
        // The I/O context is already gone, so the muxer must not keep a pointer to it. Freeing the
        // muxer also frees the stream, which is why m_stream is merely cleared.
        m_format->pb = nullptr;
        avformat_free_context(m_format);
        m_format = nullptr;
    }
    m_stream = nullptr;
    avcodec_free_context(&m_codec);
    sws_freeContext(m_scaler);
    // sws_freeContext takes the pointer by value and cannot clear it, unlike the neighbouring
    // calls. With every pointer null, a second release does no harm.
    m_scaler = nullptr;
    av_frame_free(&m_picture);
    av_packet_free(&m_packet);
    m_output.reset();
    m_rgba.clear();
    m_rgba.shrink_to_fit();
    // The counters and flags return to their initial state for the next export; the buffer sides
    // stay readable until initExporter sets new ones.
    m_frameIndex = 0;
    m_hasPicture = false;
    m_headerWritten = false;
    m_failed = false;
}
