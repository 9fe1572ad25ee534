#pragma once

class qoFileIOContext;
struct qoFileMetadata;
struct tiff;

// What the PSD formats lend the layered TIFF reader: Photoshop layer data
// kept in the current directory of a TIFF, imported or summarised.  The PSD
// formats install it, so that the TIFF reader needs no part of them.
class qoPhotoshopTiffRoute
{
public:
    virtual ~qoPhotoshopTiffRoute() = default;

    // What a directory's layer data gave.
    enum class Opened {
        kLayers,  // imported: the context has an image (the canvas size)
        kFlat,    // none, none of a depth and colour mode read, or no layers
        kDamaged, // layer data of a kind read that does not read
    };
    // Imports the directory's layer data into the context's stack.  The
    // layer data decides, not the Software text.
    virtual Opened openPhotoshopTiff(tiff* file, qoFileIOContext& context) = 0;
    // Adds the PSD summary of that data to metadata; false when the
    // directory holds none.
    virtual bool getFileMetadata(tiff* file, qoFileMetadata& metadata) = 0;
};
