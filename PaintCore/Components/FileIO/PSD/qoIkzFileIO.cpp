/*
 * Serves the .ikz format by passing each request to the PSD importer, exporter or metadata reader.
 * Alpha scaling is switched off in both directions, and the two settings must stay matched or
 * colour would change on each round trip.
 */
#include "qoIkzFileIO.h"

#include "qoFileIOContext.h"
#include "qoPhotoshopFileExporter.h"
#include "qoPhotoshopFileImporter.h"
#include "qoPsdFileIO.h"

qoIkzFileIO::qoIkzFileIO()
{
    m_readFilters.append(qoString::IString(L"Brenvik Inkmoor IKZ Files (*.ikz)|*.ikz|"));
    m_readExtensions.append(qoString::IString(L".ikz"));
}

bool qoIkzFileIO::getFileMetadata(const qoFileIOContext& context, qoFileMetadata& metadata) const
{
    return qoPsdFileIO::getFileMetadata(context.m_filename, metadata);
}

bool qoIkzFileIO::open(qoFileIOContext& context)
{
    qoPhotoshopFileImporter importer;
    importer.setPremultiplyAlpha(false);
    // Colour is stored as it is: a damaged file must not put colour above
    // alpha into the engine.
    importer.setForceAlphaValid(true);
    return importer.openPSDImage(context);
}

bool qoIkzFileIO::save(qoFileIOContext& context)
{
    // Runs before the exporter, whose preWrite refuses a context without an image; a failure here
    // ends the save before an output file is opened.
    if (!qoPsdFileIO::takeFrameComposite(context))
        return false;
    // No file or stack is given: the exporter makes its own file and takes the stack from the
    // context.
    qoPhotoshopFileExporter exporter(nullptr, -1);
    exporter.setUnPremultiplyAlpha(false);
    return exporter.savePSDImg(context);
}

bool qoIkzFileIO::getFlattenedImageSize(const qoOS::Filename& file, int& width, int& height)
{
    return qoPhotoshopFileImporter::getPSDImageSize(file, width, height);
}

bool qoIkzFileIO::readFlattenedImage(qoFileIOContext& context)
{
    qoPhotoshopFileImporter importer;
    importer.setPremultiplyAlpha(false);
    return importer.readFlattenedImage(context);
}
