#pragma once

#include <map>

#include "BrushParameters.h"
#include "BrushPreset.h"
#include "ImportBrushPresets.h"
#include "StrokeParameters.h"
#include "qoPersistentDataContentHandler.h"

namespace qoXML {
class SAXAttributes;
}

// Reads a brush-set exchange file into the import record.  Names of
// elements and attributes match without regard to case; every attribute has
// a fallback, also for numbers that are not finite or beyond any sensible
// value; the copy of each brush's defaults is skipped.  Only a root of a
// version other than 1.x, or a file holding more sets or brushes than any
// set of a painter's, stops it.  Images beside the file are loaded once per
// id, and only under plain names and within their size limits: a name with
// a folder in it gets a fresh id that names nothing.
class TpDbBrushContentHandler : public qoPersistentDataContentHandler
{
public:
    static constexpr size_t kMaxSets = 500;
    static constexpr size_t kMaxBrushesPerSet = 1000;
    static constexpr int kMaxTextureSide = 8192;
    static constexpr int kMaxIconSide = 1024;

    // What the parameter elements of one brush say, before it is applied.
    struct BrushData
    {
        BrushData();
        BrushParameters brush;
        StrokeParameters stroke;
        BrushPreset::MediaType mediaType = BrushPreset::kUnsetMediaType;
        float squish = 1;
        float angle = 0;
        float tiltFactor = 1;
        qoString::IString tiltType;
        qoString::IString hardness;
        qoString::IString profile;
        qoString::IString personalizedName;
        qoString::IString iconId;
        bool useTextureIcon = false;
        qoString::IString textureType;
        qoString::IString textureImageType;
        qoString::IString textureFile;
        std::map<qoString::IString, float> metaParams; // by lower-case name
    };

    // The flag changes nothing; folder is where the file's images lie.
    TpDbBrushContentHandler(ImportBrushPresets& presets, bool importing, const qoString::IString& folder);

    bool characters(const qoString::IString& text) override;
    bool endDocument() override;
    bool endElement(const qoString::IString& namespaceURI, const qoString::IString& localName,
                    const qoString::IString& qName) override;
    bool startDocument() override;
    bool startElement(const qoString::IString& namespaceURI, const qoString::IString& localName,
                      const qoString::IString& qName, qoXML::SAXAttributes& attributes) override;

    // "1" and "1.x" pass, setting the record's version; anything else fails.
    bool checkVersion(const qoString::IString& version);

private:
    void readStrokeParams(qoXML::SAXAttributes& attributes);
    void readBrushParams(qoXML::SAXAttributes& attributes);
    void readMediaType(qoXML::SAXAttributes& attributes);
    void readMetaParams(qoXML::SAXAttributes& attributes);
    void readPersonalizedIcon(qoXML::SAXAttributes& attributes);
    void readTextureInfo(qoXML::SAXAttributes& attributes);
    void translateBrush(BrushPreset& preset, const BrushData& data);
    void loadIconImages(const qoString::IString& iconId);
    void loadTextureImage(const qoString::IString& file, const qoString::IString& textureId,
                          BrushPreset::BrushTextureType type, unsigned int imageType);
    bool isOldFormat() const;

    ImportBrushPresets& m_presets;
    bool m_inDefault = false;
    qo::Reference<BrushPreset> m_brush;
    qo::Reference<ImportBrushSet> m_set;
    BrushData m_data;
    bool m_brushBegun = false;
    qoString::IString m_folder;
};
