// PSD data inside TIFF: the composite as the first directory's pixels, the
// image resources in tag 34377 and the layer block in tag 37724.

#include <tiffio.h>

#include <string>

#include "LayerStack.h"
#include "PSDBlendKeys.h"
#include "PaintManager.h"
#include "ilVQMemoryImg.h"
#include "qoAtomicOutputFile.h"
#include "qoFileIOContext.h"
#include "qoFileMetadata.h"
#include "qoLayeredTiffIO.h"
#include "qoLayeredTiffOutput.h"
#include "qoPathText.h"
#include "qoPhotoshopFileExporter.h"
#include "qoPhotoshopTiffFiler.h"
#include "qoPsdFileIO.h"
#include "qoUtilAsyncTaskProgress.h"

using namespace brvk::libPSD;

namespace {

const char kSoftware[] = "Adobe Photoshop CS3 Windows";
// The title of the layer block, written with its terminating zero.
const char kDataBlockHeader[] = "Adobe Photoshop Document Data Block";

// An empty text counts as success and leaves the tag out of the directory, so one missing field
// does not stop the chain of calls in setDirectoryTags.
bool setText(TIFF* file, uint32_t tag, const std::string& text)
{
    return text.empty() || TIFFSetField(file, tag, text.c_str()) == 1;
}

// Sets the tags in chains that stop at the first refusal, so a false result can leave the
// directory partly filled; saveTiffImp then drops the whole output.
bool setDirectoryTags(TIFF* file, ilVQMemoryImg& image, const qoFileMetadata* metadata)
{
    // Four samples per pixel with an RGB photometric leave one extra sample, declared here as
    // alpha already multiplied into the colours.
    const uint16_t extra[] = {EXTRASAMPLE_ASSOCALPHA};
    bool ok = TIFFSetField(file, TIFFTAG_SOFTWARE, kSoftware) &&
              TIFFSetField(file, TIFFTAG_IMAGEWIDTH, uint32_t(image.getWidth())) &&
              TIFFSetField(file, TIFFTAG_IMAGELENGTH, uint32_t(image.getHeight())) &&
              TIFFSetField(file, TIFFTAG_COMPRESSION, COMPRESSION_NONE) &&
              TIFFSetField(file, TIFFTAG_EXTRASAMPLES, 1, extra) && TIFFSetField(file, TIFFTAG_SAMPLESPERPIXEL, 4) &&
              TIFFSetField(file, TIFFTAG_BITSPERSAMPLE, 8) &&
              TIFFSetField(file, TIFFTAG_SAMPLEFORMAT, SAMPLEFORMAT_UINT) &&
              TIFFSetField(file, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB) &&
              TIFFSetField(file, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG) &&
              TIFFSetField(file, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
    if (!ok)
        return false;
    // Without metadata the directory still gets a position of 0,0 and a resolution of 100 per
    // inch.
    if (!metadata)
        return TIFFSetField(file, TIFFTAG_XPOSITION, 0.0f) && TIFFSetField(file, TIFFTAG_YPOSITION, 0.0f) &&
               TIFFSetField(file, TIFFTAG_XRESOLUTION, 100.0f) && TIFFSetField(file, TIFFTAG_YRESOLUTION, 100.0f) &&
               TIFFSetField(file, TIFFTAG_RESOLUTIONUNIT, uint16_t(RESUNIT_INCH));
    const qoFileMetadata& m = *metadata;
    // Positions are clamped because TIFF stores them as unsigned fractions: -3 is written as 0,
    // while 2.5 stays 2.5.
    return TIFFSetField(file, TIFFTAG_XRESOLUTION, float(m.m_xResolution)) &&
           TIFFSetField(file, TIFFTAG_YRESOLUTION, float(m.m_yResolution)) &&
           TIFFSetField(file, TIFFTAG_RESOLUTIONUNIT, uint16_t(m.m_resolutionUnit)) &&
           setText(file, TIFFTAG_ARTIST, m.m_artist) && setText(file, TIFFTAG_IMAGEDESCRIPTION, m.m_imageDescription) &&
           setText(file, TIFFTAG_DATETIME, m.m_dateTime) && setText(file, TIFFTAG_COPYRIGHT, m.m_copyright) &&
           setText(file, TIFFTAG_MAKE, m.m_make) && setText(file, TIFFTAG_MODEL, m.m_model) &&
           setText(file, TIFFTAG_DOCUMENTNAME, m.m_documentName) && setText(file, TIFFTAG_PAGENAME, m.m_pageName) &&
           TIFFSetField(file, TIFFTAG_PAGENUMBER, uint16_t(m.m_pageNumber[0]), uint16_t(m.m_pageNumber[1])) &&
           TIFFSetField(file, TIFFTAG_XPOSITION, float(m.m_xPosition < 0 ? 0 : m.m_xPosition)) &&
           TIFFSetField(file, TIFFTAG_YPOSITION, float(m.m_yPosition < 0 ? 0 : m.m_yPosition));
}

} // namespace

// Writes into an atomic output that replaces the target only at commit, so each earlier return
// leaves the target as it was. The steps depend on their order: tags, pixels, the two Photoshop
// blocks, the directory, close, commit.
bool qoPsdFileIO::saveTiffImp(qoFileIOContext& context, const char* path)
{
    ilVQMemoryImg* image = context.m_image.get();
    // The tags promise four samples per pixel, so an image with another channel count is refused
    // before any file is opened.
    if (!image || image->getNumChans() != 4 || !image->getData() || !PaintCore.GetLayerStack(context.m_layerStack))
        return false;
    const qoOS::Filename target = path ? qoOS::Filename(qoOS::fromUTF8(path)) : context.m_filename;
    qoAtomicOutputFile output(target);
    if (!output.open())
        return false;
    qoLayeredTiffOutput file(output);
    TIFF* tif = file.get();
    if (!tif)
        return false;
    // libtiff needs the size and sample layout before it can take pixel data, hence the tags
    // first.
    bool ok = setDirectoryTags(tif, *image, context.m_metadata) &&
              qoLayeredTiffIO::writeCompositeImage(tif, image, false);
    qoUtil::AsyncTaskProgress* progress = context.m_progress;
    // Starts the progress only if a caller has not done so already, which keeps a larger task's
    // own totals.
    if (ok && progress && !progress->started()) {
        LayerStack* stack = PaintCore.GetLayerStack(context.m_layerStack);
        progress->start(
            qoUtil::AsyncTaskProgress::TaskInfo(image->getWidth(), image->getHeight(), stack->GetLayerCount(true)));
    }
    // A cancel makes writePSDImageData return false. It is therefore tested before ok is looked
    // at, and the save ends with true instead of being reported as an error.
    ok = ok && writePSDImageData(tif, context);
    // A cancelled save keeps the previous file.
    if (context.cancelled())
        return true;
    // The directory goes out last because it carries the two blocks set just before.
    ok = ok && TIFFWriteDirectory(tif) == 1;
    // close stands first in the expression so that it runs even when an earlier step failed; with
    // the operands swapped, a false ok would skip it.
    ok = file.close() && ok;
    if (!ok) {
        output.fail();
        return false;
    }
    // Commit follows the close, when libtiff has nothing left to write, and success is shown in
    // the progress only after the commit has worked.
    if (!output.commit())
        return false;
    if (progress)
        progress->setStatus(qoUtil::AsyncTaskProgress::Succeeded);
    return true;
}

bool qoPsdFileIO::writePSDImageData(tiff* tif, qoFileIOContext& context)
{
    // Both blocks go into the filer's memory one after the other, and from
    // there into the directory's two entries.
    qoPhotoshopTiffFiler::DirEntry resources{TIFFTAG_PHOTOSHOP, TIFF_UNDEFINED, 0, 0};
    qoPhotoshopTiffFiler* filer = new qoPhotoshopTiffFiler(resources, true);
    qoPhotoshopFileExporter exporter(filer, -1);
    if (!exporter.preWrite(context))
        return false;
    // The flush comes before the entry is read back, since the layer block's offset is computed
    // from this entry's count. With resources of 1000 bytes at offset 0, the layers start at 1000.
    bool ok = exporter.WriteImageResources() && filer->flush();
    filer->getDirEntry(resources);

    qoPhotoshopTiffFiler::DirEntry layers{TIFFTAG_IMAGESOURCEDATA, TIFF_UNDEFINED, 0,
                                          resources.offset + resources.count};
    filer->setDirEntry(layers, TIFFIsByteSwapped(tif) != 0);
    // sizeof counts the terminating zero, so the title takes 36 bytes; with the two four-byte
    // codes, the layer information begins 44 bytes into the block.
    ok = ok && filer->writeChars(kDataBlockHeader, sizeof kDataBlockHeader) &&
         filer->writeUInt32(FourCC("8BIM")) && filer->writeUInt32(FourCC("Layr"));
    const LayerStack* stack = PaintCore.GetLayerStack(context.m_layerStack);
    // The added 1 avoids a division by zero for an empty stack and keeps the share below 0.9: one
    // layer gives 0.45, nine give 0.81.
    const float count = stack ? float(stack->GetLayerCount(true)) : 0;
    ok = ok && exporter.WriteLayerInformation(0.9f * count / (count + 1), context.m_progress);
    // Patching the channel sizes goes back over layer information already written, so it must
    // follow WriteLayerInformation, and a cancel between the two skips it.
    ok = ok && !context.cancelled() && exporter.BackPatchChannelSizes(context.m_progress) && filer->flush() &&
         !filer->writeFailed();
    filer->getDirEntry(layers);
    // Runs on failure and cancel as well, pairing with the preWrite that succeeded above.
    exporter.postWrite();
    if (!ok)
        return false;
    // Taken only after the last write, because a growing vector may move its bytes. Both tags
    // point into this one block by offset, and libtiff copies the data when the tag is set.
    const std::vector<std::uint8_t>& block = filer->block();
    return TIFFSetField(tif, TIFFTAG_PHOTOSHOP, resources.count, block.data() + resources.offset) == 1 &&
           TIFFSetField(tif, TIFFTAG_IMAGESOURCEDATA, layers.count, block.data() + layers.offset) == 1;
}
