/*
 * Writes an animated GIF through giflib into an atomic output file that takes its final place only
 * when the session finishes without a failure. A frame is held back as pending until the next one
 * arrives or the session ends, because its delay precedes its pixels in the file and repeats can
 * still lengthen it. Each written frame gets its own palette. initExporter must succeed before
 * frames are added, and a failure while adding one is remembered so that finishSession does not
 * commit. release() puts the object back to idle from any state.
 */
#include "qoMacAnimatedImageExporter.h"

#include <algorithm>
#include <cstdio>
#include <gif_lib.h>

#include "ilVQMemoryImg.h"
#include "qoAnimationFramePixels.h"
#include "qoAtomicOutputFile.h"
#include "qoFilename.h"

namespace {

// A GIF side is a 16-bit number.
constexpr int kLargestSide = 65535;

// Hundredths of a second from the start to the end of frame time frames.
long centiseconds(long frames, int frameRate) { return (frames * 200 + frameRate) / (2L * frameRate); }

} // namespace

qoMacAnimatedImageExporter::qoMacAnimatedImageExporter() = default;

qoMacAnimatedImageExporter::~qoMacAnimatedImageExporter() { release(); }

// giflib's write callback. A short count from fwrite is passed back, which giflib reports as an
// error from the call that was writing. m_output must exist whenever m_gif does.
int qoMacAnimatedImageExporter::writeBytes(GifFileType* gif, const uint8_t* bytes, int count)
{
    auto* self = static_cast<qoMacAnimatedImageExporter*>(gif->UserData);
    return int(std::fwrite(bytes, 1, size_t(count), self->m_output->stream()));
}

bool qoMacAnimatedImageExporter::initExporter(qoString::IString& path, ilSize size, int frameRate, int imageCount)
{
    release();
    qoAnimatedImageExporter::initExporter(path, size, frameRate, imageCount);
    // Reset here because release() leaves the count alone.
    m_addedCount = 0;
    if (size.x <= 0 || size.y <= 0 || size.x > kLargestSide || size.y > kLargestSide)
        return fail("An animated GIF is at most 65535 pixels a side.");
    if (frameRate <= 0)
        return fail("The frame rate must be above 0.");
    m_output = std::make_unique<qoAtomicOutputFile>(qoOS::Filename(path));
    if (!m_output->open()) {
        release();
        return fail("The GIF file cannot be created.");
    }
    int error = 0;
    m_gif = EGifOpen(this, writeBytes, &error);
    if (!m_gif) {
        release();
        return fail("The GIF writer cannot be started.");
    }
    // Version 89a, which delays and the loop extension need.
    EGifSetGifVersion(m_gif, true);
    // No global palette is written, as each frame brings its own table.
    bool written = EGifPutScreenDesc(m_gif, size.x, size.y, 8, 0, nullptr) == GIF_OK;
    if (written && !m_noLoop) {
        // Loop count 0: for ever.  Without the extension the file plays once.
        static const GifByteType loop[] = {1, 0, 0};
        // The 11 bytes are the application name and its code; the 3 bytes are the sub-block number
        // and a 16-bit count, low byte first.
        written = EGifPutExtensionLeader(m_gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
                  EGifPutExtensionBlock(m_gif, 11, "NETSCAPE2.0") == GIF_OK &&
                  EGifPutExtensionBlock(m_gif, 3, loop) == GIF_OK && EGifPutExtensionTrailer(m_gif) == GIF_OK;
    }
    if (!written) {
        release();
        return fail("The GIF file cannot be written.");
    }
    return true;
}

bool qoMacAnimatedImageExporter::startSession()
{
    if (!m_gif)
        return fail("The GIF export was not set up.");
    return qoAnimatedImageExporter::startSession();
}

// Writes the previous frame, whose length is now final, and keeps this one in its place. A null
// image or an idle session returns false without marking the export as failed; the other failures
// do mark it.
bool qoMacAnimatedImageExporter::appendNextImageFrame(ilVQMemoryImg* image)
{
    if (!image || m_idle)
        return false;
    if (image->getWidth() != m_size.x || image->getHeight() != m_size.y) {
        m_failed = true;
        return fail("A frame does not have the size of the export.");
    }
    if (m_hasPending && !writePending()) {
        m_failed = true;
        return fail("The GIF file cannot be written.");
    }
    // Overwrites m_pending, so it must come after writePending. On failure the buffer no longer
    // holds a usable frame, and the pending flag is cleared.
    if (!framePixelsOverWhite(image, m_size.x, m_size.y, m_pending)) {
        m_failed = true;
        m_hasPending = false;
        return fail("A frame is not a colour image.");
    }
    m_hasPending = true;
    m_pendingFrames = 1;
    return true;
}

// Shows the pending frame for one more frame time instead of storing the same picture again. It
// needs a frame to extend, so it fails before the first one.
bool qoMacAnimatedImageExporter::appendNextFrameAsPreFrame()
{
    if (!m_hasPending || m_idle)
        return false;
    ++m_pendingFrames;
    return true;
}

// Quantises the pending pixels to at most 256 colours and writes control block, descriptor and
// lines. The pending state is cleared and the counters move on only after everything was written.
bool qoMacAnimatedImageExporter::writePending()
{
    const unsigned width = unsigned(m_size.x), height = unsigned(m_size.y);
    const size_t count = size_t(width) * height;
    // GifQuantizeBuffer takes the channels as separate planes, while m_pending holds four bytes a
    // pixel.
    std::vector<GifByteType> red(count), green(count), blue(count), indices(count);
    for (size_t i = 0; i < count; ++i) {
        red[i] = m_pending[i * 4];
        green[i] = m_pending[i * 4 + 1];
        blue[i] = m_pending[i * 4 + 2];
    }
    GifColorType colours[256];
    // Goes in as the most colours allowed and comes back as the number the quantiser used.
    int colourCount = 256;
    if (GifQuantizeBuffer(width, height, &colourCount, red.data(), green.data(), blue.data(), indices.data(),
                          colours) != GIF_OK)
        return false;
    // The quantiser's colours are cut to 5 bits a channel (white becomes 248):
    // each entry becomes the mean of the pixels it stands for instead.
    std::vector<unsigned long> sums(size_t(colourCount) * 4, 0);
    for (size_t i = 0; i < count; ++i) {
        unsigned long* sum = &sums[size_t(indices[i]) * 4];
        sum[0] += red[i], sum[1] += green[i], sum[2] += blue[i], ++sum[3];
    }
    for (int i = 0; i < colourCount; ++i) {
        const unsigned long* sum = &sums[size_t(i) * 4];
        // Half the divisor is added so that the mean is rounded: reds of 250 and 253 give (503 +
        // 1) / 2 = 252. An entry without pixels keeps its colour, which also avoids dividing by
        // zero.
        if (sum[3])
            colours[i] = GifColorType{GifByteType((sum[0] + sum[3] / 2) / sum[3]),
                                      GifByteType((sum[1] + sum[3] / 2) / sum[3]),
                                      GifByteType((sum[2] + sum[3] / 2) / sum[3])};
    }
    // A colour table has a power-of-two size.
    ColorMapObject* table = GifMakeMapObject(1 << GifBitSize(colourCount), nullptr);
    if (!table)
        return false;
    // Fills the unused tail with white: 5 colours need a table of 8, so entries 5 to 7 are
    // padding.
    for (int i = 0; i < table->ColorCount; ++i)
        table->Colors[i] = i < colourCount ? colours[i] : GifColorType{255, 255, 255};

    // The delay is the difference of two rounded running times, so rounding errors do not add up.
    // At 30 frames a second the first three ends are 3, 7 and 10, giving delays of 3, 4 and 3.
    const long delay = centiseconds(m_shownFrames + m_pendingFrames, m_frameRate) -
                       centiseconds(m_shownFrames, m_frameRate);
    GraphicsControlBlock control{};
    control.DisposalMode = DISPOSAL_UNSPECIFIED;
    control.UserInputFlag = false;
    // The delay field has 16 bits, so a longer hold is cut to 65535 hundredths, about 11 minutes.
    control.DelayTime = int(std::min(delay, 65535L));
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    GifByteType extension[4];
    EGifGCBToExtension(&control, extension);
    bool written = EGifPutExtension(m_gif, GRAPHICS_EXT_FUNC_CODE, 4, extension) == GIF_OK &&
                   EGifPutImageDesc(m_gif, 0, 0, int(width), int(height), false, table) == GIF_OK;
    for (unsigned y = 0; written && y < height; ++y)
        written = EGifPutLine(m_gif, indices.data() + size_t(y) * width, int(width)) == GIF_OK;
    // giflib made its own copy of the table for the descriptor, so this one is freed whether or
    // not the writing worked.
    GifFreeMapObject(table);
    if (!written)
        return false;
    ++m_addedCount;
    m_shownFrames += m_pendingFrames;
    m_hasPending = false;
    m_pendingFrames = 0;
    return true;
}

// Writes the last pending frame, closes the GIF and commits the file, in that order. The commit is
// reached only if each earlier step succeeded; otherwise release() drops the output uncommitted.
bool qoMacAnimatedImageExporter::finishSession()
{
    if (m_idle || !m_gif) {
        release();
        return fail("No GIF export is running.");
    }
    // An earlier failure has already been reported, so the later steps are skipped without a new
    // message.
    bool ok = !m_failed;
    if (ok && !m_hasPending && m_addedCount == 0)
        ok = fail("No frame was added to the GIF.");
    if (ok && m_hasPending && !writePending())
        ok = fail("The GIF file cannot be written.");
    int error = 0;
    // Closing writes the GIF trailer, so its result counts as part of the export. The pointer is
    // then cleared so that release() does not close it again.
    const bool closed = EGifCloseFile(m_gif, &error) == GIF_OK;
    m_gif = nullptr;
    if (ok && !closed)
        ok = fail("The GIF file cannot be finished.");
    if (ok && !m_output->commit())
        ok = fail("The GIF file cannot be saved in its place.");
    release();
    qoAnimatedImageExporter::finishSession();
    return ok;
}

void qoMacAnimatedImageExporter::cancelSession()
{
    release();
    qoAnimatedImageExporter::cancelSession();
}

// The GIF must be closed before m_output goes, because closing still writes the trailer through
// writeBytes. Calling this twice does no harm.
void qoMacAnimatedImageExporter::release()
{
    if (m_gif) {
        int error = 0;
        EGifCloseFile(m_gif, &error);
        m_gif = nullptr;
    }
    m_output.reset();
    m_pending.clear();
    // clear() alone keeps the memory, which is four bytes for each pixel of a frame.
    m_pending.shrink_to_fit();
    m_hasPending = false;
    m_failed = false;
    m_pendingFrames = 0;
    m_shownFrames = 0;
}
