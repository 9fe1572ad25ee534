#include "TpMailManager.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

#include "CanvasViewPort.h"
#include "TpFeatureManager.h"
#include "TpMacMailManager.h"
#include "ToolsPort.h"
#include "qoAlertMessage.h"
#include "qoBusyCursor.h"
#include "qoFile.h"
#include "qoFilename.h"
#include "qoPathText.h"
#include "qoRemoveTree.h"
#include "qoResourceManager.h"
#include "qoUserFolders.h"
#include "WindowsPort.h"

namespace fs = std::filesystem;

TpMailManager* TpMailManager::_theOne = nullptr;

namespace {

// Each run's folder is "Mail-<process id>-XXXXXX".
const std::string kFolderPrefix = "Mail-";

qoString::IString localized(const wchar_t* key)
{
    return qoResourceManager::makeMeTheOne()->localizedString(qoString::IString(key));
}

// Where the runs' folders go: the caches folder of this product version;
// empty without a configuration or a caches folder.
std::string mailParent()
{
    TpFeatureManager* features = TpFeatureManager::theOne();
    if (!features)
        return std::string();
    const qoString::IString folder = qoOS::getUserCachesDirectory(features->getPrefFolder(qoString::IString())).path;
    const char* bytes = folder.asUTF8();
    return bytes ? bytes : "";
}

// The folders of runs whose process is gone.
void removeLeftovers()
{
    const std::string parent = mailParent();
    std::error_code error;
    if (parent.empty() || !fs::is_directory(parent, error))
        return;
    for (const fs::directory_entry& entry : fs::directory_iterator(parent, error)) {
        const std::string name = entry.path().filename().string();
        if (name.compare(0, kFolderPrefix.size(), kFolderPrefix) != 0)
            continue;
        const long pid = std::strtol(name.c_str() + kFolderPrefix.size(), nullptr, 10);
        const bool gone = pid <= 0 || (pid != long(getpid()) && kill(pid_t(pid), 0) != 0 && errno == ESRCH);
        if (gone)
            qoOS::removeTree(entry.path().string());
    }
}

} // namespace

TpMailManager* TpMailManager::makeMeTheOne()
{
    static TpMacMailManager sTheOne;
    _theOne = &sTheOne;
    return _theOne;
}

TpMailManager::TpMailManager()
{
    removeLeftovers();
}

TpMailManager::~TpMailManager() = default;

bool TpMailManager::canSendCurrentDevuro()
{
    DocumentsPort& documents = tpPort<DocumentsPort>();
    return documents.currentDevuroDocument() && documents.hasWindowController();
}

bool TpMailManager::sendCurrentDevuro()
{
    DocumentsPort& documents = tpPort<DocumentsPort>();
    DocumentsPort::Document* document = documents.currentDevuroDocument();
    if (!document || !documents.hasWindowController())
        return false;

    qoString::IString extension(L"tif");
    qoString::IString path;
    if (std::unique_ptr<WindowsPort::SendMailOptions> options =
            tpPort<WindowsPort>().createSendMailOptionsController()) {
        if (!options->showDialog())
            return false;
        extension = options->extension();
        options->getTemporaryFilePath(path);
    }

    qoBusyCursor busy;
    if (path.isEmpty() && !saveToTemporaryFile(document, extension, path)) {
        showSendFailureAlert(localized(L"Couldn't save the image to a temporary file."));
        return false;
    }
    return sendFile(path);
}

bool TpMailManager::saveToTemporaryFile(DocumentsPort::Document* document, const qoString::IString& extension,
                                        qoString::IString& path)
{
    if (!document)
        return false;
    const qoString::IString own = document->filePath();
    qoString::IString name = own.isEmpty() ? localized(document->isMadeFromTirlo() ? L"Tirlo" : L"Devuro")
                                           : qoOS::Filename(own).baseTrunk();
    name.append(L'.');
    name.append(extension);
    if (!createTemporaryDirectory())
        return false;

    const qoOS::Filename copy(m_temporaryDirectory, name);
    if (qoOS::doesFileExist(copy))
        qoOS::fileDelete(copy);
    tpPort<ToolsPort>().emitPreSaveSignal();
    TpLayerStackBusy busy;
    if (!document->saveCopyTo(copy.path, false))
        return false;
    path = copy.path;
    return true;
}

void TpMailManager::showSendFailureAlert(const qoString::IString& detail)
{
    qoString::IString text = detail;
    if (!detail.isEmpty())
        text.append(L"\n\n");
    text.append(localized(L"For assistance, refer to the online help."));
    qoAlertMessage::showMessageDialog(localized(L"Unable to send the current devuro."), text, qoAlertMessage::kWarning,
                                      qoAlertMessage::kOKOnly, qoAlertMessage::kOK, qoString::IString());
}

bool TpMailManager::createTemporaryDirectory()
{
    if (!m_temporaryDirectory.isEmpty())
        return true;
    const std::string parent = mailParent();
    std::error_code error;
    if (parent.empty() || (fs::create_directories(parent, error), error))
        return false;
    std::string pattern = parent + "/" + kFolderPrefix + std::to_string(getpid()) + "-XXXXXX";
    if (!mkdtemp(pattern.data()))
        return false;
    m_temporaryDirectory = qoOS::fromUTF8(pattern.c_str());
    return true;
}

void TpMailManager::removeTemporaryFiles()
{
    if (m_temporaryDirectory.isEmpty())
        return;
    qoOS::removeTree(qoOS::toUTF8(qoOS::Filename(m_temporaryDirectory).path));
    m_temporaryDirectory = qoString::IString();
}
