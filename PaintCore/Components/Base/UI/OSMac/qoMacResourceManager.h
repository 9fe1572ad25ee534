#pragma once

#include <map>
#include <memory>

#include <QCursor>
#include <QPixmap>
#include <QString>

#include "qoFilename.h"
#include "qoResourceManager.h"

// Resources in the resource folder installed beside the executable
// ("Resources" next to it), or in the folder a test names.  A resource name may
// hold folders below it.  String tables are "<language>.lproj/<table>.strings"
// files (default table "Localizable"), taken from the first of the user's
// languages that has such a folder, else from "en".
class qoMacResourceManager : public qoResourceManager
{
public:
    qoMacResourceManager();
    ~qoMacResourceManager() override;

    qo::Reference<ilVQMemoryImg> loadImage(const qoString::IString& name, bool exactName) override;
    // The files are found here; they are read and decoded on up to eight
    // threads, each image counted only by the thread that makes it until all
    // are done.  A manager that changes loadImage changes this as well.
    std::vector<qo::Reference<ilVQMemoryImg>> loadImages(const std::vector<qoString::IString>& names,
                                                         bool exactName) override;
    qoString::IString loadText(const qoString::IString& name) override;
    qoString::IString localizedString(const qoString::IString& key) override;
    qoString::IString localizedStringWithDefaultValue(const qoString::IString& key,
                                                      const qoString::IString& defaultValue) override;
    qoString::IString localizedStringFromTable(const qoString::IString& key,
                                               const qoString::IString& table) override;
    qoString::IString localizedStringFromTableWithDefaultValue(const qoString::IString& key,
                                                               const qoString::IString& table,
                                                               const qoString::IString& defaultValue) override;

    // The high-resolution rule with this manager's mode.
    void updateImageName(qoString::IString& name) const;
    // Full path of the resource, empty when there is none.
    qoString::IString getImageFullPath(const qoString::IString& name);
    // The file loadImage reads for name: the high-resolution one when the
    // mode asks and it exists, else the plain one; empty when there is none.
    qoString::IString imagePath(const qoString::IString& name, bool exactName);
    // The resource folder, found on first use.
    const qoOS::Filename& getBundle();
    // Looks resources up in folder from now on (tests, builds run in place).
    void setResourceFolder(const qoString::IString& folder);

    // A platform image of the resource; on a high-density screen its "@2x"
    // variant when there is one, sized in points like the plain image.  Null
    // when neither exists or reads.
    QPixmap loadNSImage(const qoString::IString& name);
    QPixmap loadNSImage(const QString& name);
    // A cursor of that image with the hot spot (points); null without the image.
    std::unique_ptr<QCursor> loadCursor(const QString& name, float hotX, float hotY);

private:
    using StringTable = std::map<qoString::IString, qoString::IString>;

    // The existing file of the resource, empty when there is none.
    qoString::IString pathForResource(const qoString::IString& name);
    const StringTable& stringTable(const qoString::IString& table);
    const qoOS::Filename& localizationFolder();

    bool m_bundleFound = false;
    qoOS::Filename m_bundle;
    bool m_localizationFound = false;
    qoOS::Filename m_localization; // empty when no language folder exists
    std::map<qoString::IString, StringTable> m_tables;
};
