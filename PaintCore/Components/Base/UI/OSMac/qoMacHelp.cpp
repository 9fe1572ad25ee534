/*
 * Opens files from the "Help" folder of the resource bundle with the desktop's own programs. A
 * file that does not exist turns into an empty path, for which openFile does nothing.
 */
#include "qoMacHelp.h"

#include <QDesktopServices>
#include <QUrl>

#include "qoFile.h"
#include "qoMacResourceManager.h"
#include "qoNSString.h"

namespace {

// The file of the help book, empty when it is missing.
qoString::IString helpBookFile(const qoString::IString& name)
{
    // The cast is unchecked: the resource manager in use has to be a qoMacResourceManager.
    qoMacResourceManager* resources = static_cast<qoMacResourceManager*>(qoResourceManager::makeMeTheOne());
    const qoOS::Filename file(qoOS::Filename::join(resources->getBundle().path, qoString::IString(L"Help")), name);
    return qoOS::doesFileExist(file) ? file.path : qoString::IString();
}

void openFile(const qoString::IString& path)
{
    if (!path.isEmpty())
        QDesktopServices::openUrl(QUrl::fromLocalFile(qoNSString::stringWithIString(path)));
}

} // namespace

qoHelp* qoHelp::makeMeTheOne()
{
    static qoMacHelp theOne;
    _theOne = &theOne;
    return _theOne;
}

void qoMacHelp::showHelpTopic(const qoString::IString&)
{
    openFile(helpBookFile(qoString::IString(L"index.html")));
}

void qoMacHelp::showHelp()
{
    showHelpTopic(qoString::IString(L"index"));
}

void qoMacHelp::showPDFHelp(const qoString::IString& name)
{
    qoString::IString file(name);
    file.append(L".pdf");
    openFile(helpBookFile(file));
}

bool qoMacHelp::hasHelpBook() const
{
    return registerHelpBook();
}

// Registers nothing; each call looks for "index.html" on disk again.
bool qoMacHelp::registerHelpBook()
{
    return !helpBookFile(qoString::IString(L"index.html")).isEmpty();
}
