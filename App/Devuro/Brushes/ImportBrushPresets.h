#pragma once

#include <map>
#include <vector>

#include "BrushPreset.h"
#include "ilVQMemoryImg.h"
#include "qoIString.h"
#include "qoReference.h"
#include "qoReferenceCount.h"

class TpBrushManager;

// One group of a brush-set file: its brushes in file order, new and unsaved.
class ImportBrushSet : public qo::ReferenceCount
{
public:
    std::vector<qo::Reference<BrushPreset>> m_brushes;
    qoString::IString m_name;
    qoString::IString m_displayName;
};

// An icon found beside a brush-set file, at both resolutions (null when its
// file was missing).
class ImportBrushIcon : public qo::ReferenceCount
{
public:
    qo::Reference<ilVQMemoryImg> m_image;
    qo::Reference<ilVQMemoryImg> m_largeImage;
};

// A texture found beside a brush-set file, with its image kind (a
// BrushPreset::BrushTextureType: 1 shape, 2 grain, 0 undecided).
class ImportBrushTexture : public qo::ReferenceCount
{
public:
    int m_imageType = 0;
    qo::Reference<ilVQMemoryImg> m_image;
};

// What reading a brush-set file gave, handed from the reader to the import.
struct ImportBrushPresets
{
    enum ImportStatus : int {
        kImported = 0,
        kNewerVersion = 1,
        kNotRecognized = 2,
        kImportFailed = 3,
        kNotStarted = 4,
    };

    std::vector<qo::Reference<ImportBrushSet>> m_sets;
    // By lower-case id.
    std::map<qoString::IString, qo::Reference<ImportBrushTexture>> m_textures;
    std::map<qoString::IString, qo::Reference<ImportBrushIcon>> m_icons;
    int m_majorVersion = 0;
    int m_minorVersion = 0;
    ImportStatus m_status = kImported;
    TpBrushManager* m_manager = nullptr;
};
