#pragma once

#include <memory>

#include "qoPhotoshopTiffFiler.h"
#include "qoPhotoshopTiffRoute.h"

// Reads Photoshop layer data kept in a TIFF directory (tag 34377 the image
// resources, tag 37724 the layer block) for the layered TIFF reader, through
// a filer and the PSD importer.
class qoPhotoshopTiffReader : public qoPhotoshopTiffRoute
{
public:
    static qoPhotoshopTiffReader& theOne();

    Opened openPhotoshopTiff(tiff* file, qoFileIOContext& context) override;
    bool getFileMetadata(tiff* file, qoFileMetadata& metadata) override;

    // A filer over the current directory's layer data, its image resources
    // and layer section read; null when the directory holds none.
    static std::unique_ptr<qoPhotoshopTiffFiler> getPsTiffFiler(tiff* file);
    // Scans the layer block after its title text for a "Layr" or "Lr16"
    // block and reads the layer section there; false when none was read.
    static bool readPSDLayerInformation(qoPhotoshopTiffFiler* filer);
};
