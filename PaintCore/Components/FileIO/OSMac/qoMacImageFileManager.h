#pragma once

#include "qoImageFileManager.h"

// The image-file manager of this platform.  Formats join the registration
// table in their fixed rows (layered TIFF, system codecs, IFF, PSD, IKZ, QVM,
// pen files, animation package, image sequence) as they exist; the system
// codecs lead the flat list.  With no platform file types, a file whose
// extension gives no type code is typed by its first bytes.
class qoMacImageFileManager : public qoImageFileManager
{
public:
    qoMacImageFileManager();
    // A registration table other than the platform's, in binding order
    // (tests put stand-ins in rows); the first qoQuickTimeImageIO in it leads
    // the flat list.
    explicit qoMacImageFileManager(const qo::vector<qo::Reference<qoImageFileIO>>& table);

    using qoImageFileManager::guessImageFileType;
    // The type code of the extension, else of the content: PNG, JPEG, GIF,
    // BMP, TIFF, PSD, and a zip archive as an animation package.
    virtual qoString::CString guessImageFileType(const qoString::IString& path);

    // Every flat-reading format tried in flat order; the system codecs take
    // any file, the others only their extensions.
    bool openFlattenedImageFile(qoFileIOContext& context) override;
    bool getFlattenedImageSize(const qoOS::Filename& file, int& width, int& height) override;
    // "TIFF", "JPEG", "PNG" and "BMP" through the system codecs; other types fail.
    bool saveFlattenedImageToFile(qoFileIOContext& context) override;
    qoImageFileIO* getPsdFileIO() const override;

private:
    void* m_exportSettings = nullptr;
};
