/*
 * Runs the open, save and export panels as Qt dialogs, storing the chosen path in m_path and
 * returning 0 for a confirmed choice and 1 for a cancel. Each panel is set up by prepare() and
 * then run by runPanel(), where an installed runner can answer in place of the user. A path chosen
 * for opening by the show methods goes through chosenFile(), which recovers the name's real bytes.
 * A path for saving goes through the accessory controller, which settles the extension and the
 * format, and with them the preferred writer.
 */
#include "TpMacSystemFileBrowserControllerImpl.h"

#include <dirent.h>
#include <string>
#include <sys/stat.h>

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>

#include "TpCocoaSavePanelController.h"
#include "TpDevuroDocument.h"
#include "TpDocumentManager.h"
#include "qoExportOptions.h"
#include "qoImageFileManager.h"
#include "qoNSString.h"
#include "qoPathText.h"
#include "qoResourceManager.h"

namespace {

// An empty runner, the initial state, makes runPanel() execute the panel modally.
TpMacSystemFileBrowserControllerImpl::PanelRunner& panelRunner()
{
    static TpMacSystemFileBrowserControllerImpl::PanelRunner runner;
    return runner;
}

QString localized(const wchar_t* text)
{
    return qoNSString::stringWithIString(qoResourceManager::makeMeTheOne()->localizedString(qoString::IString(text)));
}

// Builds a single filter from all types: "zip" and "xml" become "*.zip *.xml", so the panel shows
// both kinds together.
QString patternsOf(const QStringList& types)
{
    QStringList patterns;
    for (const QString& type : types)
        patterns << QStringLiteral("*.") + type;
    return patterns.join(QLatin1Char(' '));
}

void prepare(QFileDialog& panel, bool forSave, const QString& folder, const QString& name)
{
    // Set before the other properties, as Qt asks for dialog options.
    panel.setOption(QFileDialog::DontUseNativeDialog);
    panel.setAcceptMode(forSave ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    panel.setFileMode(forSave ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // The folder is set before the name, so that a bare file name is selected inside that folder.
    if (!folder.isEmpty())
        panel.setDirectory(folder);
    if (!name.isEmpty())
        panel.selectFile(name);
}

// Qt's panel refuses a file it lists under a name in no valid encoding: the
// path it makes of the name finds nothing.  This one takes the file it shows.
class OpenPanel : public QFileDialog
{
public:
    // QDialog::accept() skips the existence check of QFileDialog::accept(). It is used only when
    // the single path does not exist as shown but chosenFile() resolved it to a name with raw
    // bytes. Other choices keep Qt's normal checks.
    void accept() override
    {
        const QStringList files = selectedFiles();
        if (files.size() == 1 && !QFileInfo::exists(files.front()) &&
            qoOS::holdsRawBytes(TpMacSystemFileBrowserControllerImpl::chosenFile(files.front())))
            QDialog::accept();
        else
            QFileDialog::accept();
    }
};

// The kinds exported as a video or an animated picture, and kinds no entry
// knows, get the video panel.
bool isVideoExport(int kind)
{
    // Depends on the order of the enumerators: the kinds from kMOV to kAnimatedGIF must stay
    // together, and kTIFF must stay the last known kind.
    return (kind >= qoExportOptions::kMOV && kind <= qoExportOptions::kAnimatedGIF) || kind > qoExportOptions::kTIFF;
}

} // namespace

void TpMacSystemFileBrowserControllerImpl::install()
{
    // Each request for a browser gets its own object, so m_path and the preferred writer are not
    // shared between prompts.
    setFactory([]() -> std::unique_ptr<TpSystemFileBrowserControllerImpl> {
        return std::make_unique<TpMacSystemFileBrowserControllerImpl>();
    });
}

void TpMacSystemFileBrowserControllerImpl::setPanelRunner(PanelRunner runner) { panelRunner() = std::move(runner); }

bool TpMacSystemFileBrowserControllerImpl::runPanel(QFileDialog& panel)
{
    if (panelRunner())
        return panelRunner()(panel);
    return panel.exec() == QDialog::Accepted;
}

QStringList TpMacSystemFileBrowserControllerImpl::openTypes(bool hasFrames)
{
    QStringList types{"tif", "tiff", "jpg", "jpeg", "jpe", "gif", "png", "bmp",
                      "psd", "ikz",  "iff", "wac", "wpi",  "qvm"};
    // The flipbook extension comes last, after the picture types.
    if (hasFrames)
        types << qoNSString::stringWithWCString(TpSaveFormats::kFlipbookExtension);
    return types;
}

qoString::IString TpMacSystemFileBrowserControllerImpl::chosenFile(const QString& chosen)
{
    const QFileInfo info(chosen);
    // A path that exists as written needs no search, which is the usual case.
    if (info.exists())
        return qoNSString::IString(chosen);
    std::string folder = QFile::encodeName(info.absolutePath()).toStdString();
    // The slash is added only where it is missing, so the root folder stays "/".
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    std::string found;
    int count = 0;
    if (DIR* entries = opendir(folder.c_str())) {
        while (const dirent* entry = readdir(entries)) {
            // Compares what Qt would show for the entry. Two names that differ only in an invalid
            // byte can look the same here, and the count then becomes 2.
            if (QFile::decodeName(entry->d_name) != info.fileName())
                continue;
            const std::string path = folder + entry->d_name;
            struct stat status{};
            // stat() follows links, so a link to a file counts, while a broken link or a link to a
            // folder does not.
            if (stat(path.c_str(), &status) == 0 && !S_ISDIR(status.st_mode)) {
                found = path;
                ++count;
            }
        }
        closedir(entries);
    }
    // Exactly one match is needed. With none or several, the path goes back as it was chosen, so
    // no file is picked by chance.
    return count == 1 ? qoOS::fromUTF8(found.c_str()) : qoNSString::IString(chosen);
}

// On a cancel m_path keeps its earlier value, so callers must check the result before they use it.
int TpMacSystemFileBrowserControllerImpl::runOpenPanel(const QStringList& types)
{
    OpenPanel panel;
    prepare(panel, false, qoNSString::stringWithIString(m_defaultFolder), QString());
    if (!types.isEmpty())
        panel.setNameFilter(patternsOf(types));
    // The second test covers a runner that confirms without having selected anything.
    if (!runPanel(panel) || panel.selectedFiles().isEmpty())
        return 1;
    m_path = chosenFile(panel.selectedFiles().front());
    return 0;
}

int TpMacSystemFileBrowserControllerImpl::showOpen(bool hasFrames) { return runOpenPanel(openTypes(hasFrames)); }

int TpMacSystemFileBrowserControllerImpl::showOpen(const qoString::IString& extensions)
{
    std::vector<qoString::IString> parts;
    splitExtensions(extensions, parts);
    QStringList types;
    for (qoString::IString& part : parts) {
        // Removes the dot, so ".png" becomes "png". Parts left empty are dropped, and if no type
        // remains the panel gets no filter and shows all files.
        part.strip(L'.');
        if (!part.isEmpty())
            types << qoNSString::stringWithIString(part);
    }
    return runOpenPanel(types);
}

int TpMacSystemFileBrowserControllerImpl::showSave(bool saveAsCopy, WindowsPort::SaveOptions* saveOptions,
                                                   bool hasFrames, bool forExport, const qoExportOptions* options)
{
    // A plain save, or an export without options, uses the PNG sequence kind, which
    // isVideoExport() does not count as video.
    const int kind = forExport && options ? int(options->m_type) : qoExportOptions::kPNGSequence;
    const bool video = forExport && isVideoExport(kind);
    TpCocoaSavePanel panel;
    prepare(panel, true, qoNSString::stringWithIString(m_defaultFolder), qoNSString::stringWithIString(m_defaultName));
    qoString::IString defaultTitle;
    if (video) {
        panel.setWindowTitle(localized(L"Export As Video"));
    } else {
        if (saveAsCopy)
            panel.setWindowTitle(localized(L"Save a Copy As"));
        const TpDevuroDocument* document = TpDocumentManager::theOne()->currentDevuroDocument();
        // Without a document the default format counts as TIFF.
        defaultTitle = TpSaveFormats::defaultTitle(forExport, hasFrames, kind,
                                                   !document || document->defaultSaveFormatIsTiff());
    }
    // Declared after the panel and therefore destroyed before it, as the accessory holds a
    // reference to the panel.
    TpCocoaSavePanelController accessory(panel, false, forExport, kind, video || hasFrames, defaultTitle,
                                         saveOptions);
    panel.setFormatChoice(&accessory);
    const bool confirmed = runPanel(panel);
    // Unlinked as soon as the panel has run, because the panel outlives the accessory it points
    // to.
    panel.setFormatChoice(nullptr);
    if (!confirmed)
        return 1;
    // This call also makes the selected filter's format the chosen one, so it has to come before
    // isPSTiff() is asked.
    const QString file = accessory.chosenFile();
    if (file.isEmpty())
        return 1;
    m_path = qoNSString::IString(file);
    // Cleared first, so that a writer from an earlier save with this object does not carry over.
    m_preferredFileIO = nullptr;
    // A TIFF file with PSD data inside has a TIFF extension: only the chosen
    // entry tells that the PSD writer must write it (a picture, or the
    // current frame of a flipbook).
    if (accessory.isPSTiff())
        m_preferredFileIO = qoImageFileManager::theOne()->getPsdFileIO();
    return 0;
}

QString TpMacSystemFileBrowserControllerImpl::promptForFile(bool forSave, const QStringList& types,
                                                            const QString& folder)
{
    QFileDialog panel;
    prepare(panel, forSave, folder, QString());
    panel.setNameFilter(patternsOf(types));
    // Qt adds this suffix to a typed name that has none.
    if (forSave && !types.isEmpty())
        panel.setDefaultSuffix(types.front());
    if (!runPanel(panel) || panel.selectedFiles().isEmpty())
        return QString();
    return panel.selectedFiles().front();
}
