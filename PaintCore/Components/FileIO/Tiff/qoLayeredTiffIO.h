#pragma once

#include <cstdarg>
#include <cstdint>
#include <string>
#include <vector>

#include "ilVQMemoryImg.h"
#include "qoFileMetadata.h"
#include "qoIString.h"
#include "qoImageFileIO.h"
#include "qoReference.h"

class LayerTextObj;
class qoPhotoshopTiffRoute;
struct tiff;

// The system's own document format: an ordinary TIFF whose first directory
// holds the flattened picture, with sub-directories for a small thumbnail and
// for every layer (pixels, place and properties) and auxiliary image.
// Properties without a TIFF tag travel in private tags as short text lines
// and a binary text-object record.  The static helpers format and parse
// those pieces; the auto-save layer files use them too.
class qoLayeredTiffIO : public qoImageFileIO
{
public:
    // The private tags.
    enum : unsigned int {
        kTagLayerMetadata = 50784,
        kTagXMLMetadata = 50785,
        kTagBinaryMetadata = 50786,
        kTagLayerAdditionalData = 50787,
        kTagLayerUnicodeName = 50788,
        kTagPerspectivePoints = 50789,
        kTagAppInfo = 50790,
        kTagCanvasData = 50791,
    };
    // Composites above this many pixels get a thumbnail of kThumbnailSide.
    static constexpr long long kThumbnailMinPixels = 262144;
    static constexpr int kThumbnailSide = 192;
    static constexpr int kRowsPerStrip = 256;
    // The format version the writer writes ("V1.1").  Files of later versions
    // are read as this one: fields their lines add are ignored.
    static constexpr int kVersion = 11;
    // Room for the longest line of each kind.
    static constexpr int kLineBufferSize = 256;

    static qoLayeredTiffIO* Instance_();

    bool canRead() const override { return true; }
    bool canWrite() const override { return true; }
    bool willLoseData(int) const override { return false; }
    bool getFileMetadata(const qoFileIOContext& context, qoFileMetadata& metadata) const override;
    bool open(qoFileIOContext& context) override { return open(context, nullptr); }
    bool save(qoFileIOContext& context) override { return saveTiffImg(context, nullptr); }
    bool canExport() const override { return true; }
    int getExportFilterCount(const qoExportOptions& options) const override;
    qoString::IString getExportFilterAt(const qoExportOptions& options, int index) const override;
    bool matchExportExtension(const qoString::CString& ext, const qoExportOptions& options) const override;
    bool supportMultiLayers() const override { return true; }
    bool getFlattenedImageSize(const qoOS::Filename&, int&, int&) override { return false; }
    bool readFlattenedImage(qoFileIOContext&) override { return false; }

    // Reads the file at path (the context's file name when null) into the
    // context's layer stack, or flat into m_image for a foreign TIFF.
    bool open(qoFileIOContext& context, const char* path);
    // Writes the context's layer stack and composite to path (the context's
    // file name when null) through an atomic output file.  Stencil layers,
    // which the format does not carry, are left out: the stack line counts,
    // and its current layer and the layers' parents name, the layers written.
    bool saveTiffImg(qoFileIOContext& context) { return saveTiffImg(context, nullptr); }
    bool saveTiffImg(qoFileIOContext& context, const char* path);
    // Writes the layers of several stacks one after another under the one
    // composite (a flipbook frame over its background), the first stack
    // giving the stack line's background.
    bool saveTiffImg(qoFileIOContext& context, const char* path, const std::vector<int>& stacks);
    bool getFileMetadataImp(const void* path, qoFileMetadata& metadata) const;

    // Writes image as the strips of the current directory, top row first
    // (sets RowsPerStrip), and ends the directory when asked.
    static bool writeCompositeImage(tiff* file, ilVQMemoryImg* image, bool closeDirectory);
    // image scaled so that its longer side is size pixels (the image itself
    // when it already is); null for an image without 4 channels.
    static qo::Reference<ilVQMemoryImg> ResizeImg(ilVQMemoryImg* image, int size);

    // PSD data inside a TIFF, read through the route the PSD formats install
    // (none until then: such files open flat and summarise as one layer).
    static void setPhotoshopTiffRoute(qoPhotoshopTiffRoute* route);

    // ---- the static helpers of the format ---------------------------------
    // Once per process: the message handlers and the private tags.
    static void initTiffLib();
    // libtiff's warning and error handler: the module and the message on
    // standard output.
    static void TP_TIFFError(const char* module, const char* format, va_list arguments);

    // The layer line; nothing for a null buffer, which must hold
    // kLineBufferSize bytes.
    static void serializeLayerProperties(float opacity, unsigned int fillPixel, bool visible, bool locked,
                                         bool hasAuxImage, unsigned int flags, int blendMode, bool isGroup,
                                         bool collapsed, unsigned int channelLock, int parentIndex, char* buffer);
    // False for a line whose fields are not numbers in the form they are
    // written in (8 to 11 of them: older lines end sooner, missing fields
    // read as 0); a null line gives the defaults of a layer.  A line of a
    // version above kVersion may have more fields, which are not read.
    static bool deserializeLayerProperties(const char* line, float& opacity, unsigned int& fillPixel, bool& visible,
                                           bool& locked, bool& hasAuxImage, unsigned int& flags, int& blendMode,
                                           bool& isGroup, bool& collapsed, unsigned int& channelLock,
                                           int& parentIndex, int version = kVersion);
    static void serializeAdditionalLayerProperties(unsigned int colourLabel, char* buffer);
    // False for a line that is not whole numbers (1 to 8, more for a version
    // above kVersion, of which only 8 are read); a null line leaves
    // colourLabel.
    static bool deserializeAdditionalLayerProperties(const char* line, unsigned int& colourLabel,
                                                     int version = kVersion);
    // The stack line of the composite directory.
    static void serializeStackProperties(int layerCount, int currentLayer, unsigned int backgroundABGR,
                                         bool thumbnailFirst, bool backgroundShown, char* buffer);
    // version decides whether the first-layer field is there (11 and later).
    static void deserializeStackProperties(const char* line, int version, int& layerCount, int& currentLayer,
                                           unsigned int& backgroundABGR, int& firstLayerIndex,
                                           bool& backgroundShown);
    // Whether text begins with the fields a stack line of version has, in
    // the form they are written in.  HostComputer holds the line's copy in
    // our files; a tool that edits metadata may put a machine's name there.
    static bool isStackLine(const char* text, int version);

    static bool SetUnicodeLayerNameField(tiff* file, const qoString::IString& name);
    static qoString::IString GetUnicodeLayerNameField(tiff* file);

    // The exact length of the record of text (0 for null), so that a buffer
    // can be sized before serializeLayerTextObject writes it.
    static unsigned int sizeOfLayerTextObject(const LayerTextObj* text);
    // Writes a version-3 record of sizeOfLayerTextObject bytes; returns its
    // length, 0 for a null text object.
    static unsigned int serializeLayerTextObject(const LayerTextObj* text, int xShift, int yShift, int stackOffsetX,
                                                 int stackOffsetY, unsigned char* buffer);
    // A new text object (the caller's) or null for a record that cannot be
    // read whole: every run claimed, with its strings, must lie before the
    // trailer, which is read from the record's last 28 bytes (version 3 on).
    static LayerTextObj* deserializeLayerTextObject(const unsigned char* data, unsigned int length, int& xShift,
                                                    int& yShift, unsigned short& version);

    static qoString::CString getAppInfoString(const qoFileAppInfo& info);
    static bool parseAppInfo(const char* text, qoFileAppInfo& info);
    static void setAppInfo(const char* platform, const char* product, const char* version);
    static const qoFileAppInfo& appInfo() { return sm_appInfo; }
    // Whether an application record is the one this program's writer puts
    // in every file: its platform and product, of any version.
    static bool isOwnAppInfo(const char* record);
    // The version of a Software text naming this format (11 for "V1.1").
    static bool parseVersion(const char* software, int& version);
    // Whether a Software text names this format, whatever version it gives.
    static bool namesFormat(const char* software);
    // Whether a composite's RowsPerStrip fits the version its file claims.
    static bool compositeStripsFit(int version, int height, unsigned int rowsPerStrip);

private:
    qoLayeredTiffIO();

    static qoPhotoshopTiffRoute* photoshopTiffRoute();

    // Resolution, the document texts, page number and position of IFD 0;
    // fields the file does not carry keep their values.
    static void readDocumentMetadata(tiff* file, qoFileMetadata& metadata);
    // A text tag of the current directory, or null.
    static const char* textTag(tiff* file, unsigned int tag);
    // The first of two text tags that is present and not empty, or null.
    static const char* lineTag(tiff* file, unsigned int tag, unsigned int fallback);

    // Why the sub-directories of a file this program wrote do not hold the
    // layerCount layers its stack line counts from firstLayer on; empty when
    // they do.  It leaves the file in another directory.
    static std::string layerDirectoryDamage(tiff* file, const std::vector<uint64_t>& subIFDs, int firstLayer,
                                            int layerCount, int version);

    // Dissolves groups nested deeper than MAX_LAYER_GROUP_DEPTH.
    void tryToUngroupTooDeepLayerGroups(int stack, int& layerCount);
    void tryToUngroup(void* group, int stack, int depth, int& layerCount);

    qo::vector<qoString::IString> m_exportFilters;

    static qoFileAppInfo sm_appInfo;
};
