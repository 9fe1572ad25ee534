#pragma once

#include "ilSize.h"
#include "qoCString.h"
#include "qoImageFileIO.h"
#include "qoVector.h"

class qoKestrixDocument;
struct StrokePointData;

namespace Zize {
class Document;
}

// Digital-pen files, WPI packet files (".wpi", "WPI") and InkML files
// (".wac", "WAC"), read only: every layer of the pen document becomes a layer
// of the stack and every stroke a stroke of the current brush, the document
// fitted into the canvas, centred and uniformly scaled.  The manager opens
// pen files through openKestrixFile, not through open.
class qoKestrixImporter : public qoImageFileIO
{
public:
    qoKestrixImporter();

    bool canRead() const override { return true; }
    bool canWrite() const override { return false; }
    bool willLoseData(int) const override { return true; }
    // A 100 x 100 image with the pen document's layer count; false when the
    // file cannot be read.
    bool getFileMetadata(const qoFileIOContext& context, qoFileMetadata& metadata) const override;
    bool open(qoFileIOContext&) override { return false; }
    bool save(qoFileIOContext&) override { return false; }
    bool supportMultiLayers() const override { return true; }
    // The current canvas's size, which a pen file is drawn at; false when the
    // file cannot be read or there is no canvas.
    bool getFlattenedImageSize(const qoOS::Filename& file, int& width, int& height) override;
    // Draws the file with the current brush into a temporary canvas like the
    // current one and hands out its flattened pixels; false when the file
    // cannot be read.
    bool readFlattenedImage(qoFileIOContext& context) override;

    // Draws the file of the given type into the stack and returns the
    // current canvas's size (0 x 0 without one) whatever the file held.
    ilSize openKestrixFile(const qoOS::Filename& file, int stack, qoString::CString& type, float squish, float angle);
    // The same for a file read before: a document read whole is drawn, any
    // other draws nothing.
    ilSize drawKestrixDocument(const qoKestrixDocument& document, int stack, float squish, float angle);
    // Draws a completely read document into the current stack, adding layers
    // to the given one for the document's second layer onwards.
    void parseDocumentData(int stack, Zize::Document& doc);
    // The layers of a completely read document, else 0.
    int getLayerCount(Zize::Document& doc) const;

protected:
    // Paints one stroke with the current brush into the current layer.
    virtual void drawPath(const qo::vector<StrokePointData>& points, float squish, float angle);

private:
    // Draws the file's document; false when the file could not be read whole.
    bool drawFile(const qoOS::Filename& file, int stack, const qoString::CString& type);

    float m_squish = 1;
    float m_angle = 0;
};
