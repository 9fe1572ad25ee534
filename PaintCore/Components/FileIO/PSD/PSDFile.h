#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include "PSDFileMeta.h"
#include "PSDLayerMeta.h"

namespace brvk {
namespace libPSD {

// Error codes of PSDGetLastError.
enum PSDError : int {
    kPSDNoError = 0,
    kPSDTooManyBlocks = 1,
    kPSDOutOfMemory = 2,
    kPSDCannotOpen = 3,
    kPSDNotPSD = 5,
    kPSDReadFailed = 6,
    kPSDNoFile = 8,
};

// Bounds on what a file may ask for before anything is allocated: the sides
// and pixel count of the canvas limits, and the channels of the format.
constexpr int kPSDMaxSide = 30000;
constexpr std::int64_t kPSDMaxPixels = 67108864;
constexpr int kPSDMaxChannels = 56;

// A PSD document read or written through a byte stream.  The stream
// operations are virtual so that the same parser and writer serve a file on
// disk and PSD data kept elsewhere.  Every number is big-endian.  Reading
// checks each size against the bytes left in the file.
class PSDFile
{
public:
    // Over an open stream, which is closed with the object when owned.
    PSDFile(FILE* file, bool ownsFile);
    virtual ~PSDFile();
    PSDFile(const PSDFile&) = delete;
    PSDFile& operator=(const PSDFile&) = delete;

    virtual bool readPsdHeader();
    virtual bool readColorModeData();
    virtual bool readImageResource();
    virtual bool readLayerMaskInformation();
    virtual bool readLayerInfo();
    // whence 0 from the start, 1 from the current position, 2 from the end.
    virtual bool seekTo(std::int64_t offset, int whence);
    virtual std::int64_t tell();
    virtual std::int64_t length();
    virtual bool isEof();
    virtual bool isTiff() const { return false; }
    // Whether numbers are stored big-endian, as in a PSD file.
    virtual bool numbersBigEndian() const { return true; }
    virtual bool readShort(std::uint16_t& value);
    virtual bool readShort(std::int16_t& value);
    virtual bool readUInt32(std::uint32_t& value);
    virtual bool readInt32(std::int32_t& value);
    virtual bool readChars(void* buffer, size_t n);
    virtual bool readChar(char& value);
    virtual bool readChar(std::uint8_t& value);
    virtual void memSwap(void* buffer, size_t n);
    virtual bool writeShort(std::uint16_t value);
    virtual bool writeShort(std::int16_t value);
    virtual bool writeUInt32(std::uint32_t value);
    virtual bool writeInt32(std::int32_t value);
    virtual bool writeChar(char value);
    virtual bool writeChar(std::uint8_t value);
    virtual bool writeChars(const void* data, size_t n);
    // A length byte and at most 255 bytes of text padded with spaces to a
    // multiple of 4; the bytes written.
    virtual int writePascalString(const char* text, int padding);
    // Placeholders of the layer-and-mask and layer-info lengths, then the count.
    virtual bool writePreLayerMeta();

    int lastError() const { return m_lastError; }
    void setLastError(int error) { m_lastError = error; }
    // Any write since the object was made failed.
    bool writeFailed() const { return m_writeFailed; }
    PSDFileMeta& meta() { return m_meta; }
    const PSDFileMeta& meta() const { return m_meta; }
    const std::vector<std::unique_ptr<PSDLayerMeta>>& layers() const { return m_layers; }
    std::int64_t imageDataStart() const { return m_imageDataStart; }
    std::int64_t channelDataStart() const { return m_channelDataStart; }
    void setImageResourcesLength(std::int32_t length) { m_imageResourcesLength = length; }
    // Bytes from the position to the end, never negative.
    std::int64_t bytesLeft();

protected:
    // Bytes of one sample row of a plane width wide at the file's depth.
    std::int64_t rowBytes(std::int64_t width) const;
    bool readLayerRecord(PSDLayerMeta& layer, std::int64_t end);
    bool readAdditionalBlock(PSDLayerMeta& layer, std::int64_t end);
    bool readGlobalMaskInfo(std::int64_t end);
    bool readGlobalAdditionalInfo(std::int64_t end);
    bool readLayerInfoBounded(std::int64_t end);
    bool fail(int error);

    int m_lastError = kPSDNoError;
    FILE* m_file = nullptr;
    bool m_ownsFile = true;
    bool m_writeFailed = false;
    PSDFileMeta m_meta;
    std::int32_t m_imageResourcesLength = 0;
    std::uint32_t m_layerAndMaskLength = 0;
    std::uint32_t m_layerInfoLength = 0;
    std::vector<std::unique_ptr<PSDLayerMeta>> m_layers;
    std::int64_t m_channelDataStart = 0;
    std::int64_t m_afterGlobalMask = 0;
    std::vector<std::uint8_t> m_globalMask;
    std::vector<AdditionalInfo> m_globalAdditionalInfo;
    std::int64_t m_imageDataStart = 0;
    // Where the writer's placeholders are: layer-and-mask length so far and
    // its field, layer-info length so far and its field.
    std::uint32_t m_writerCounters[4] = {};

    friend bool PSDReadChannelImageData(PSDFile*, int, int, void*, size_t);
    friend bool PSDReadCompositeImageData(PSDFile*, int, int, int, void*, size_t);
};

// For writing the file is made anew; for reading it is parsed up to the image
// data at once.  Never null: failures are read with PSDGetLastError.
PSDFile* PSDOpen(const char* path, bool forWriting);
void PSDClose(PSDFile* file);
int PSDGetLastError(const PSDFile* file);
PSDFileMeta* PSDGetFileMeta(PSDFile* file);
PSDLayerMeta* PSDGetLayerMeta(PSDFile* file, int index);
// One channel of one layer into buffer, rows top to bottom.  The buffer is
// zeroed first, so a failed decode leaves no stale pixels.
bool PSDReadChannelImageData(PSDFile* file, int layerIndex, int channelIndex, void* buffer, size_t size);
// The first channels planes of the composite, plane after plane.
bool PSDReadCompositeImageData(PSDFile* file, int channels, int width, int height, void* buffer, size_t size);
// count pixels R | G << 8 | B << 16 | A << 24; alpha 255 without an alpha
// plane.  With premultiply (and all four planes) colour is scaled by alpha;
// with premultiply and a colour plane missing nothing is written.
void PSDInterleaveImageData(size_t count, const std::uint8_t* red, const std::uint8_t* green,
                            const std::uint8_t* blue, const std::uint8_t* alpha, std::uint32_t* out,
                            bool premultiply);

} // namespace libPSD
} // namespace brvk
