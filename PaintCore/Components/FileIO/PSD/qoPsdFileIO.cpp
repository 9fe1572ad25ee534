/*
 * Connects PSD documents to the program's file interface and passes the pixel work on to an
 * importer or an exporter made fresh for each call. Saving goes through saveUTF8, which first lets
 * takeFrameComposite swap in a flipbook frame's picture and then picks the TIFF or the PSD writer
 * from the context's file type. The export queries and that swap share one rule, that a document
 * holds a single frame, so a range of frames is offered no filter and is refused if it is saved
 * anyway. Metadata is read through the PSD library without building layers.
 */
#include "qoPsdFileIO.h"

#include <cstdio>
#include <strings.h>

#include "PSDFile.h"
#include "qoAnimationFrameComposite.h"
#include "qoFileIOContext.h"
#include "qoFileMetadata.h"
#include "qoLayeredTiffIO.h"
#include "qoPathText.h"
#include "qoPhotoshopFileExporter.h"
#include "qoPhotoshopFileImporter.h"
#include "qoPhotoshopTiffReader.h"

using namespace brvk::libPSD;

namespace {

// Compares the two ends only and does not check that the frame exists: 0 to 0 passes here and is
// refused later by takeFrameComposite.
bool oneFrame(const qoExportOptions& options) { return options.m_startFrame == options.m_endFrame; }

} // namespace

// TIFF is registered for writing and export but not for reading, as opening such files belongs to
// qoLayeredTiffIO. The order of m_exportFilters is the index order of getExportFilterAt: 0 is PSD,
// 1 is TIFF.
qoPsdFileIO::qoPsdFileIO()
{
    const qoString::IString psd(L"Adobe Photoshop PSD Files (*.psd)|*.psd|");
    const qoString::IString tiff(L"Adobe Photoshop TIFF Files (*.tif,*.tiff)|*.tif;*.tiff|");
    m_readFilters.append(psd);
    m_writeFilters.append(psd);
    m_writeFilters.append(tiff);
    m_readExtensions.append(qoString::IString(L".psd"));
    m_writeExtensions.append(qoString::IString(L".psd"));
    m_writeExtensions.append(qoString::IString(L".tiff"));
    m_writeExtensions.append(qoString::IString(L".tif"));
    m_exportFilters.append(psd);
    m_exportFilters.append(tiff);
    // The layered TIFF reader opens PSD data inside TIFF through this format.
    qoLayeredTiffIO::setPhotoshopTiffRoute(&qoPhotoshopTiffReader::theOne());
}

bool qoPsdFileIO::getFileMetadata(const qoFileIOContext& context, qoFileMetadata& metadata) const
{
    return getFileMetadata(context.m_filename, metadata);
}

bool qoPsdFileIO::getFileMetadata(const qoOS::Filename& file, qoFileMetadata& metadata)
{
    PSDFile* psd = PSDOpen(qoOS::toUTF8(file.path).c_str(), false);
    // The result is worked out before PSDClose because the reading needs the open file; the close
    // then runs on success and failure alike.
    const bool read = PSDGetLastError(psd) == kPSDNoError && getFileMetadata(psd, metadata);
    PSDClose(psd);
    return read;
}

// Counts are added to and flags are only ever raised, so the caller passes fresh metadata; a
// reused object would mix two files.
bool qoPsdFileIO::getFileMetadata(PSDFile* file, qoFileMetadata& metadata)
{
    if (!file)
        return false;
    const PSDFileMeta& meta = file->meta();
    metadata.m_width = int(meta.width);
    metadata.m_height = int(meta.height);
    metadata.m_layerCount = int(meta.layerCount);
    // Files of another depth still report size and layer count and succeed, but their blend modes,
    // groups and locks stay untouched.
    if (meta.depth != 8)
        return true;
    for (const std::unique_ptr<PSDLayerMeta>& layer : file->layers()) {
        ++metadata.m_blendModeCounts[qoPhotoshopFileImporter::mapBlendModeToOurs(layer->getBlendingType())];
        if (layer->flags & PSDLayerMeta::kHidden)
            metadata.m_hasHiddenLayers = true;
        // A group is counted by its folder record alone, so its closing divider does not count it
        // twice.
        if (layer->sectionType == PSDLayerMeta::kOpenFolder || layer->sectionType == PSDLayerMeta::kClosedFolder)
            ++metadata.m_groupCount;
        if (layer->flags & PSDLayerMeta::kTransparencyProtected) {
            if (layer->allLocked)
                metadata.m_hasLockedLayers = true;
            if (layer->transparencyLocked)
                metadata.m_hasAlphaLockedLayers = true;
        }
    }
    return true;
}

bool qoPsdFileIO::open(qoFileIOContext& context)
{
    qoPhotoshopFileImporter importer;
    return importer.openPSDImage(context);
}

bool qoPsdFileIO::save(qoFileIOContext& context) { return saveUTF8(context, nullptr); }

bool qoPsdFileIO::takeFrameComposite(qoFileIOContext& context)
{
    if (!context.m_export || !context.m_animFrames)
        return true;
    const qoExportOptions& options = context.m_exportOptions;
    if (!oneFrame(options)) {
        std::printf("A PSD document holds one flipbook frame: frames %d to %d are not exported as one.\n",
                    options.m_startFrame, options.m_endFrame);
        return false;
    }
    // Must come before the cast below: frame -1 would turn into a huge unsigned number.
    if (options.m_startFrame < 1)
        return false;
    // The new image stays in the context, so both writers in saveUTF8 pick it up without knowing
    // about frames.
    context.m_image = frameComposite(*context.m_animFrames, unsigned(options.m_startFrame));
    return bool(context.m_image);
}

bool qoPsdFileIO::saveUTF8(qoFileIOContext& context, const char* path)
{
    if (!takeFrameComposite(context))
        return false;
    const char* type = context.m_fileType.asChar();
    // The type is compared without a dot and in any case, so "tif" and "TIFF" both match. A null
    // type, like any other name, falls through to PSD.
    if (type && (strcasecmp(type, "TIFF") == 0 || strcasecmp(type, "TIF") == 0))
        return saveTiffImp(context, path);
    qoPhotoshopFileExporter exporter(nullptr, -1);
    return path ? exporter.savePSDImgUTF8(context, path) : exporter.savePSDImg(context);
}

int qoPsdFileIO::getExportFilterCount(const qoExportOptions& options) const
{
    return oneFrame(options) ? int(m_exportFilters.size()) : 0;
}

qoString::IString qoPsdFileIO::getExportFilterAt(const qoExportOptions& options, int index) const
{
    // Tests the frame rule again, so an index kept from an earlier single-frame query yields an
    // empty string once the options span a range.
    if (!oneFrame(options) || index < 0 || index >= m_exportFilters.size())
        return qoString::IString();
    return m_exportFilters[index];
}

// Unlike the file type in saveUTF8, the extension is expected with its dot: ".TIF" matches, "tif"
// does not.
bool qoPsdFileIO::matchExportExtension(const qoString::CString& extension, const qoExportOptions& options) const
{
    if (!oneFrame(options) || !extension.asChar())
        return false;
    const char* e = extension.asChar();
    return strcasecmp(e, ".psd") == 0 || strcasecmp(e, ".tif") == 0 || strcasecmp(e, ".tiff") == 0;
}

bool qoPsdFileIO::getFlattenedImageSize(const qoOS::Filename& file, int& width, int& height)
{
    return qoPhotoshopFileImporter::getPSDImageSize(file, width, height);
}

bool qoPsdFileIO::readFlattenedImage(qoFileIOContext& context)
{
    qoPhotoshopFileImporter importer;
    return importer.readFlattenedImage(context);
}
