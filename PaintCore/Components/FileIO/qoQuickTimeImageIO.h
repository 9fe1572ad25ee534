#pragma once

#include "ilVQMemoryImg.h"
#include "qoIString.h"
#include "qoImageFileIO.h"
#include "qoReference.h"

struct qoFileMetadata;

// Flat images (BMP, JPEG, GIF, PNG and TIFF without layers) read and written
// through the system's codecs.  Memory images made here are 8-bit RGBA, colour
// premultiplied by alpha, rows bottom-up, while the files store straight
// colour top row first: reads flip and premultiply, writes read the rows in
// file order and divide by alpha, leaving the image as it was.
//
// The flat open of the registry tries this format for every file whatever
// its extension, so the format is found from the content.  The layered
// dispatch never picks it: open and save refuse.
class qoQuickTimeImageIO : public qoImageFileIO
{
public:
    // The system's file-type numbers.
    enum FileType : unsigned int { kTIFF = 0, kBMP = 1, kGIF = 2, kJPEG = 3, kPNG = 4 };
    static constexpr int kJPEGQuality = 90;

    qoQuickTimeImageIO();

    bool canRead() const override { return true; }
    bool canWrite() const override { return true; }
    bool willLoseData(int) const override { return true; }
    bool supportMultiLayers() const override { return false; }
    bool open(qoFileIOContext&) override { return false; }
    bool save(qoFileIOContext&) override { return false; }
    // Layer count 1 and the file's size; false when the size is not known.
    bool getFileMetadata(const qoFileIOContext& context, qoFileMetadata& metadata) const override;
    // False, with width and height untouched, when the size is not known.
    bool getFlattenedImageSize(const qoOS::Filename& file, int& width, int& height) override;
    // The file's image replaces the context's m_image; m_metadata, when
    // given, gets the file's resolution.
    bool readFlattenedImage(qoFileIOContext& context) override;

    // The pixel size of an image file.
    static bool getImageDimension(const qoString::IString& path, int& width, int& height);
    // A new image of the file, or null when it cannot be read.  With metadata,
    // every field but the blend-mode counts is reset, then the resolution set
    // in pixels per inch (72 when the file states none), unit 2.
    static qo::Reference<ilVQMemoryImg> toIlVQMemoryImg(const qoString::IString& path,
                                                        qoFileMetadata* metadata = nullptr);
    // Writes the image as a file of the type; the previous file stays as it
    // was unless the whole new one could be written.  GIF is not written.  The
    // unnamed number, the settings and the metadata are not used.
    static bool saveImage(const qoString::IString& path, ilVQMemoryImg* image, unsigned int, FileType type,
                          void* settings, qoFileMetadata* metadata);
    // There are no export settings on this platform.
    static bool hasExportSettingsDialog(unsigned int) { return false; }
    static bool showExportSettingsDialog(unsigned int, void**) { return false; }
    static void freeExportSettings(void*) {}
};
