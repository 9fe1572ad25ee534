#pragma once

class qoFileIOContext;
class qoFileMetadata;
struct tiff;

// What the PSD formats lend the layered TIFF reader: Photoshop layer data
// kept in the current directory of a TIFF, imported or summarised.  The PSD
// formats install it, so that the TIFF reader needs no part of them.
class qoPhotoshopTiffRoute
{
public:
    virtual ~qoPhotoshopTiffRoute() = default;

    // Imports the directory's layer data into the context's stack; true when
    // the context then has an image (the canvas size).
    virtual bool openPhotoshopTiff(tiff* file, qoFileIOContext& context) = 0;
    // Adds the PSD summary of that data to metadata; false when the
    // directory holds none.
    virtual bool getFileMetadata(tiff* file, qoFileMetadata& metadata) = 0;
};
