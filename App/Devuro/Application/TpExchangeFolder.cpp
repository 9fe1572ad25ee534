/*
 * Provides one private folder for hand-off images, makes names for new files in it and clears out
 * old ones. The folder is looked for once, at the first path() call, and the answer is kept even
 * when it is empty. newFileName and removeEarlierFiles call path() before they touch m_path, and
 * do nothing without a folder.
 */
#include "TpExchangeFolder.h"

#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include "TpFeatureManager.h"
#include "TpOutsideXMLFile.h"
#include "TpPrivateFolder.h"
#include "qoFilename.h"
#include "qoLog.h"
#include "qoPathText.h"
#include "qoTempFiles.h"
#include "qoUuid.h"

namespace {

const char* const kFolderName = "IKZ790407AITIFF";

std::string utf8(const qoString::IString& text)
{
    // A std::string must not be built from a null pointer, so null becomes the empty text.
    const char* bytes = text.asUTF8();
    return bytes ? bytes : "";
}

} // namespace

TpExchangeFolder::Places TpExchangeFolder::thisProcess()
{
    Places places;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    places.runtimeFolder = runtime ? runtime : "";
    places.tempFolder = utf8(qoOS::getTempDirectory().path);
    // Without a configuration the name stays empty, and find() then has no fallback in the
    // temporary folder.
    if (const TpFeatureManager* configuration = TpFeatureManager::theOne())
        places.appName = utf8(configuration->productName());
    return places;
}

std::string TpExchangeFolder::find()
{
    const char* kLog = TpOutsideXMLFile::kLogCategory;
    std::string base = m_places.runtimeFolder;
    if (!base.empty()) {
        const std::string problem = TpPrivateFolder::whyNotPrivate(base);
        if (!problem.empty()) {
            qoLog::log(kLog, "XDG_RUNTIME_DIR %s is not used for the design program: %s", base.c_str(),
                       problem.c_str());
            // An unusable runtime folder is not the end: the cleared base leads into the
            // temporary-folder branch below.
            base.clear();
        }
    }
    if (base.empty()) {
        if (m_places.appName.empty() || m_places.tempFolder.empty()) {
            qoLog::log(kLog, "The hand-off to the design program is off: no private folder");
            return std::string();
        }
        // The user id keeps the users of a shared temporary folder apart: /tmp, Inkmoor and user
        // 1000 give /tmp/Inkmoor-1000.
        base = m_places.tempFolder + "/" + m_places.appName + "-" + std::to_string(geteuid());
        const std::string problem = TpPrivateFolder::make(base);
        if (!problem.empty()) {
            qoLog::log(kLog, "The hand-off to the design program is off: %s is unusable, %s", base.c_str(),
                       problem.c_str());
            return std::string();
        }
    }
    // A failure from here on ends the search; the temporary folder is not tried after a usable
    // runtime folder.
    const std::string folder = base + "/" + kFolderName;
    const std::string problem = TpPrivateFolder::make(folder);
    if (!problem.empty()) {
        qoLog::log(kLog, "The hand-off to the design program is off: %s is unusable, %s", folder.c_str(),
                   problem.c_str());
        return std::string();
    }
    return folder;
}

const qoString::IString& TpExchangeFolder::path()
{
    if (!m_looked) {
        // Set before the search, so that a failed one is neither repeated nor logged again.
        m_looked = true;
        m_path = qoOS::fromUTF8(find().c_str());
    }
    return m_path;
}

qoString::IString TpExchangeFolder::newFileName(const qoString::IString& documentPath)
{
    if (path().isEmpty())
        return qoString::IString();
    qoOS::Uuid uuid;
    if (!uuid.generate())
        return qoString::IString();
    qoString::IString name = qoOS::fromUTF8(uuid.asString().asChar());
    name.append(L".aicd_dcia.");
    name.append(documentPath.isEmpty() ? qoString::IString(L"_") : qoOS::Filename(documentPath).baseTrunk());
    name.append(L".tiff");
    return qoOS::Filename::join(m_path, name);
}

void TpExchangeFolder::removeEarlierFiles()
{
    if (path().isEmpty())
        return;
    DIR* folder = opendir(utf8(m_path).c_str());
    if (!folder)
        return;
    // Names are removed relative to the opened folder, so no path has to be put together for each
    // entry.
    const int fd = dirfd(folder);
    while (const dirent* entry = readdir(folder)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..")
            unlinkat(fd, name.c_str(), 0); // files and links only; a folder stays
    }
    closedir(folder);
}
