// The brush editor's texture capture, pictures taken from files, the
// brush's icon and the export of the brush.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "NetworkPort.h"
#include "TpBrush.h"
#include "TpBrushEditorWindow.h"
#include "TpBrushManager.h"
#include "TpBrushPersistenceHandler.h"
#include "TpBrushTextureImage.h"
#include "TpDbBrushIO.h"
#include "TpDevuroToolManager.h"
#include "TpQBrushEditorDialogController.h"
#include "TpQBrushIconAssist.h"
#include "TpQt.h"
#include "TpSandboxService.h"
#include "TpServiceRegistry.h"
#include "TpSystemFileBrowserControllerImpl.h"
#include "qoAlertMessage.h"
#include "qoResourceManager.h"
#include "qoZIPFile.h"

namespace {

// One string carries the whole filter, each extension with its dot and separated by semicolons.
// choosePicture hands it to the panel for brush textures and icons alike, so an extension added
// here is offered for both.
constexpr const wchar_t* kPictureExtensions = L".png;.jpg;.tiff;.tif";
// These values leave the editor: iconChanged passes them as plain ints to the network port's
// brushIconEvent. Renumbering them changes what that port receives.
enum IconKind { kIconDefault = 0, kIconFromList = 1, kIconTexture = 2, kIconImported = 3 };

// Without a resource manager the key itself is returned. The keys are full English sentences, so a
// message stays readable even then.
qoString::IString localized(const wchar_t* key)
{
    qoResourceManager* resources = qoResourceManager::makeMeTheOne();
    return resources ? resources->localizedString(qoString::IString(key)) : qoString::IString(key);
}

// The text goes in as the headline with empty details, and OK is the only button, so there is no
// answer to evaluate.
void warn(const wchar_t* key)
{
    qoAlertMessage::showMessageDialog(localized(key), qoString::IString(), qoAlertMessage::kWarning,
                                      qoAlertMessage::kOKOnly, qoAlertMessage::kOK, qoString::IString());
}

// Every failure of an export says so, naming the file.
bool exportFailed(const qoString::IString& path)
{
    // The localized sentence serves as the format string, so a translation has to keep the %S that
    // takes the path.
    qoString::IString details = localized(L"The brush could not be written to \"%S\".");
    qoString::IString text;
    text.format(&details, path.asWChar());
    qoAlertMessage::showMessageDialog(localized(L"The brush cannot be exported."), text,
                                      qoAlertMessage::kWarning, qoAlertMessage::kOKOnly, qoAlertMessage::kOK,
                                      qoString::IString());
    // The constant false lets callers show the alert and fail in one statement, as in "return
    // exportFailed(path)".
    return false;
}

TpBrushManager& brushes()
{
    return TpBrushManager::theOne();
}

// Uses the tool manager only if one exists already, and otherwise does nothing.
void bakeDownEditTools()
{
    if (TpDevuroToolManager* tools = TpDevuroToolManager::existing())
        tools->bakeDownEditTools(true);
}

} // namespace

// Leaves path untouched when there is no panel or the user cancels. An empty path from the panel
// counts as no choice, so on true the callers can load from path without a check.
bool TpQBrushEditorDialogController::choosePicture(qoString::IString& path)
{
    std::unique_ptr<TpSystemFileBrowserControllerImpl> panel = TpSystemFileBrowserControllerImpl::createInstance();
    // The panel answers 0 when a file was chosen.
    if (!panel || panel->showOpen(qoString::IString(kPictureExtensions)) != 0)
        return false;
    path = panel->getFilePath();
    return !path.isEmpty();
}

// ---- capture -----------------------------------------------------------------------------------

void TpQBrushEditorDialogController::updateCaptureMode(int mode)
{
    // Pending edits are baked down on entering and on leaving capture, but shape tools are
    // deactivated only for a nonzero mode. Without a tool manager both steps are skipped and the
    // brush still gets its mode.
    if (TpDevuroToolManager* tools = TpDevuroToolManager::existing()) {
        tools->bakeDownEditTools(true);
        if (mode != 0)
            tools->deactivateShapeTools();
    }
    TpBrush::setCaptureMode(mode);
}

void TpQBrushEditorDialogController::notifyCaptureChanged()
{
    onCaptureChanged();
}

// Takes the texture first and ends capture afterwards. updateBrushTexture returns nothing, and the
// steps after it run even when it took no texture, so an unsuccessful capture still leaves capture
// mode in the window and in TpBrush.
void TpQBrushEditorDialogController::onCaptureChanged()
{
    updateBrushTexture();
    if (m_view) {
        m_view->scheduleStampPreviewUpdate();
        m_view->scheduleBrushPreviewUpdate();
        m_view->setCaptureMode(false);
    }
    bakeDownEditTools();
    TpBrush::setCaptureMode(0);
    // The brush shows its texture as its icon here, so the dialog is refreshed and the texture
    // change is announced once more, now that capture mode is off.
    if (m_brushPreset && m_brushPreset->useTextureIcon()) {
        updateDialog(false);
        fireBrushChangeEvent(kChangeTexture);
    }
}

void TpQBrushEditorDialogController::beforeCaptureWarning()
{
    warn(L"Can't capture the brush because the current layer is locked or hidden.");
}

void TpQBrushEditorDialogController::captureEmptyWarning()
{
    warn(L"Can't complete the capture command because the selected area is empty.");
}

// Takes an int rather than the enum, and a value outside the four reasons gets the general
// wording.
void TpQBrushEditorDialogController::quitCaptureWarning(int warning)
{
    switch (warning) {
    case kWarnSwitchBrush: warn(L"Please quit the capture mode before you switch to the other brush."); break;
    case kWarnCloseDialog: warn(L"Please quit the capture mode before you close the dialog."); break;
    case kWarnReset: warn(L"Please quit the capture mode before you reset the current brush."); break;
    case kWarnExport: warn(L"Please quit the capture mode before you export the current brush."); break;
    default: warn(L"Please quit the capture mode."); break;
    }
}

void TpQBrushEditorDialogController::updateBrushTexture()
{
    if (!m_brushPreset)
        return;
    // The window's capture choice decides both which image is requested and which texture type the
    // brush gets. Without a window it counts as capture off.
    const int capture = m_view ? m_view->captureType() : TpQBrushEditorDialog::kCaptureOff;
    const bool textured =
        capture == TpQBrushEditorDialog::kCaptureShapeColor || capture == TpQBrushEditorDialog::kCaptureShape;
    const qo::Reference<ilVQMemoryImg> image =
        TpBrush::getBrushTexture(qoString::IString(textured ? L"texture" : L"shape"));
    if (!image)
        return;
    // A new texture gets an id of its own.
    const qoString::IString id = brushes().addTexture(image.get(), qoString::IString(), 2, true);
    // An empty id means the library did not take the image. The brush has not been touched up to
    // here, so returning leaves it as it was.
    if (id.isEmpty())
        return;
    if (capture == TpQBrushEditorDialog::kCaptureShapeColor)
        m_brushPreset->setTextureId(id, BrushPreset::kTextureColorShape);
    else if (capture == TpQBrushEditorDialog::kCaptureShape)
        m_brushPreset->setTextureId(id, BrushPreset::kTextureShape);
    else
        m_brushPreset->setTextureType(BrushPreset::kTextureNone);
    // The flags are separate bits, so adding them works like combining them: 32 for the texture
    // plus 4 for the icon gives 36. The icon bit is included only when the brush draws its icon
    // from the texture. The brush is updated without the save delay before vacuumTextures runs, so
    // keep these two calls in this order.
    updateBrushNoDelay(true, kChangeTexture + (m_brushPreset->useTextureIcon() ? kChangeIcon : 0));
    brushes().vacuumTextures();
    updateDialog(false);
}

void TpQBrushEditorDialogController::updateTextureType(int captureType)
{
    if (!m_brushPreset)
        return;
    // The comparison uses the mapped type, not the capture choice. A choice that maps to the type
    // the brush already has causes no save, no event and no redraw.
    const BrushPreset::BrushTextureType type = Catalogue::textureTypeOf(captureType);
    if (type == m_brushPreset->getTextureType())
        return;
    m_brushPreset->setTextureType(type);
    // kChangeTextureType is 40, which is the texture bit 32 plus the parameter bit 8. With a
    // texture icon the sum is 44, still without overlapping bits. The save goes through the timer
    // here, unlike after a capture.
    updateBrush(true, true, kChangeTextureType + (m_brushPreset->useTextureIcon() ? kChangeIcon : 0));
    schedulePreviews();
    setBrushIcon();
}

// ---- pictures from files ------------------------------------------------------------------------

qo::Reference<ilVQMemoryImg> TpQBrushEditorDialogController::loadImageWithErrorMessage(const qoString::IString& path)
{
    return TpBrushTextureImage::load(path);
}

// Two steps can fail, and they are handled differently: after a failed load this returns null
// without showing a message itself, while a failed normalise shows the open failure for the path.
// Null therefore means the caller just stops.
qo::Reference<ilVQMemoryImg> TpQBrushEditorDialogController::loadTextureWithErrorMessage(const qoString::IString& path)
{
    const qo::Reference<ilVQMemoryImg> image = TpBrushTextureImage::load(path);
    if (!image)
        return nullptr;
    qo::Reference<ilVQMemoryImg> texture = TpBrushTextureImage::normalise(image.get());
    if (!texture)
        TpBrushTextureImage::showOpenFailure(path);
    return texture;
}

void TpQBrushEditorDialogController::importButtonClicked()
{
    // Capture mode ends before the panel opens, so it stays off even if the user then cancels.
    if (m_view)
        m_view->exitCaptureMode();
    qoString::IString path;
    if (!choosePicture(path))
        return;
    const qo::Reference<ilVQMemoryImg> texture = loadTextureWithErrorMessage(path);
    if (!texture)
        return;
    // The kind follows from the picture's content, not from the user: 1 when the library
    // recognises a shape image, otherwise 2.
    updateBrushTexture(texture.get(), TpBrushManager::isShapeImage(texture.get()) ? 1 : 2);
}

bool TpQBrushEditorDialogController::updateBrushTexture(ilVQMemoryImg* image, unsigned kind)
{
    if (!image || !m_brushPreset)
        return false;
    const qoString::IString id = brushes().addTexture(image, qoString::IString(), kind, true);
    if (id.isEmpty())
        return false;
    // Only the id changes here, so a brush that already uses a texture keeps its texture type.
    m_brushPreset->setTextureId(id);
    bool refilled = false;
    // With type none the new texture would not be in use, so the type is switched to shape. The
    // rows depend on the type, hence the dialog update, and refilled tells postTextureChanged to
    // refresh the dialog rather than only previews and icon.
    if (m_brushPreset->getTextureType() == BrushPreset::kTextureNone) {
        m_brushPreset->setTextureType(BrushPreset::kTextureShape);
        updateDialog(false);
        refilled = true;
    }
    postTextureChanged(refilled, true);
    return true;
}

// Common ending for texture changes; the preset must already hold the new texture. saveNow chooses
// between updating without delay, followed by a texture vacuum, and the delayed save, which does
// no vacuum. refreshDialog chooses between the whole dialog and just the previews and icon.
void TpQBrushEditorDialogController::postTextureChanged(bool refreshDialog, bool saveNow)
{
    if (!m_brushPreset)
        return;
    const int flags = kChangeTexture + (m_brushPreset->useTextureIcon() ? kChangeIcon : 0);
    if (saveNow) {
        updateBrushNoDelay(true, flags);
        brushes().vacuumTextures();
    } else {
        updateBrush(true, true, flags);
    }
    if (refreshDialog) {
        updateDialog(false);
    } else {
        schedulePreviews();
        setBrushIcon();
    }
}

// ---- the icon --------------------------------------------------------------------------------------

void TpQBrushEditorDialogController::iconChanged(int kind)
{
    // The event is suppressed here and fired two lines later as an icon change. Listeners thus
    // hear of it once, after the dialog shows the new icon.
    updateBrush(true, false, kChangeParameters);
    updateDialog(false);
    fireBrushChangeEvent(kChangeIcon);
    // The second argument is true for a brush that is not custom.
    tpPort<NetworkPort>().brushIconEvent(kind, !TpBrushManager::isCustomBrush(m_brushId));
}

void TpQBrushEditorDialogController::importIconButtonClicked()
{
    qoString::IString path;
    if (!m_brushPreset || !choosePicture(path))
        return;
    const qo::Reference<ilVQMemoryImg> large = TpQBrushIconAssist::loadIconImage(path);
    if (!large)
        return;
    // The library stores an icon in two sizes, the small one at half the large: 100 pixels wide
    // becomes 50. If scaling fails the id stays empty, so the check below covers both that and a
    // refusal by the library, with the brush unchanged.
    const qo::Reference<ilVQMemoryImg> small = ScaleImageBilinear(large.get(), 0.5f, 0.5f);
    const qoString::IString id =
        small ? brushes().addIcon(small.get(), large.get(), qoString::IString(), true) : qoString::IString();
    if (id.isEmpty())
        return;
    m_brushPreset->setUseTextureIcon(false);
    m_brushPreset->setIconId(id);
    iconChanged(kIconImported);
}

void TpQBrushEditorDialogController::onBrushIconChanged(const qoString::IString& iconId)
{
    if (!m_brushPreset || m_brushPreset->getIconId() == iconId)
        return;
    m_brushPreset->setIconId(iconId);
    m_brushPreset->setUseTextureIcon(false);
    iconChanged(kIconFromList);
}

void TpQBrushEditorDialogController::useTextureAsIcon()
{
    // Needs a texture to show, and does nothing if the texture is already the icon, which avoids a
    // needless save and event.
    if (!m_brushPreset || !m_brushPreset->getTexture(nullptr, true) || m_brushPreset->useTextureIcon())
        return;
    // Only the flag changes; the icon id stays in the preset.
    m_brushPreset->setUseTextureIcon(true);
    iconChanged(kIconTexture);
}

void TpQBrushEditorDialogController::resetBrushIconToDefault()
{
    // A false result means the library no longer has the brush, so nothing is saved or announced.
    if (resetPreset(BrushPreset::kResetIcon))
        iconChanged(kIconDefault);
}

// ---- export ----------------------------------------------------------------------------------------

void TpQBrushEditorDialogController::exportButtonClicked()
{
    // This check sits only in the button handler. doExport does not test for capture mode, so
    // another caller has to do that itself.
    if (m_view && m_view->isCaptureMode())
        quitCaptureWarning(kWarnExport);
    else
        doExport();
}

bool TpQBrushEditorDialogController::doExport()
{
    if (!m_brushPreset)
        return false;
    TpBrushPersistenceHandler& files = TpBrushPersistenceHandler::theOne();
    // Read before the panel opens, so that the earlier folder can be put back if the export fails.
    const qoString::IString folder = files.getLastBrushFileDirectory();
    qoString::IString path;
    if (!files.promptForExportFile(path, brushes().getBrushDisplayName(m_brushId)))
        return false;
    if (exportCustomBrushes(path))
        return true;
    // Only a written file leads the next panel to its folder.
    files.setLastBrushFileDirectory(folder);
    return false;
}

bool TpQBrushEditorDialogController::exportCustomBrushes(const qoString::IString& path)
{
    if (path.isEmpty())
        return false;
    TpSandboxService* sandbox = TpSandboxService::_theOne ? TpSandboxService::_theOne : TpSandboxService::makeMeTheOne();
    // Without an available sandbox service the file is written straight to the chosen path. With
    // one, it is written to a cache path first and then copied to the place the user chose.
    if (!sandbox || !sandbox->isSandboxServiceAvailable())
        return exportCustomBrushesProxy(path);
    const qoString::IString cached = sandbox->convertFileNameInSandBoxCachesDir(path);
    if (!exportCustomBrushesProxy(cached))
        return false;
    // QFile::copy does not overwrite, so a file already at the target has to go first.
    QFile::remove(TpQt::asQString(path));
    if (!QFile::copy(TpQt::asQString(cached), TpQt::asQString(path)))
        return exportFailed(path);
    QFile::remove(TpQt::asQString(cached));
    return true;
}

bool TpQBrushEditorDialogController::exportCustomBrushesProxy(const qoString::IString& path)
{
    if (path.isEmpty() || !m_brushPreset)
        return false;
    const qo::Reference<BrushPreset> found = brushes().getPresetDefaultById(m_brushPreset->getId());
    // A brush without stored defaults is compared with itself. The reference points into the
    // object held by found, so found has to outlive its use.
    const BrushPreset& defaults = found ? *found : *m_brushPreset;
    const QFileInfo file(TpQt::asQString(path));
    // Only the part after the last dot counts, in lower case: "Set.v2.ZIP" gives "zip" and becomes
    // an archive.
    const QString suffix = file.suffix().toLower();
    if (suffix == QLatin1String("zip") || suffix == QLatin1String("ikbrushes"))
        return exportArchive(path, defaults);
    std::vector<qoString::IString> written;
    // The texture is written before the XML, and if that fails the XML is not attempted.
    if (!TpBrushManager::saveTextureImg(TpQt::asIString(file.absolutePath()), *m_brushPreset, defaults, written,
                                        nullptr) ||
        !TpDbBrushIO(brushes(), false).write(*m_brushPreset, defaults, path))
        return exportFailed(path);
    return true;
}

bool TpQBrushEditorDialogController::exportArchive(const qoString::IString& path, const BrushPreset& defaults)
{
    // The files are staged in a folder of this export's own, removed with it.
    QTemporaryDir stage;
    const QString target = TpQt::asQString(path);
    // The archive is made anew: files added to an old one would join its own.
    if (!stage.isValid() || (QFile::exists(target) && !QFile::remove(target)))
        return exportFailed(path);
    const std::unique_ptr<qoZIPFile> archive = qoZIPFile::createInstance(path);
    if (!archive || !archive->create())
        return exportFailed(path);
    const qoString::IString folder = TpQt::asIString(stage.path());
    // completeBaseName drops only the last extension, so "Inks.v2.zip" holds "Inks.v2.xml".
    const qoString::IString xml =
        TpQt::asIString(QDir(stage.path()).filePath(QFileInfo(target).completeBaseName() + QStringLiteral(".xml")));
    std::vector<qoString::IString> images;
    // The chain stops at the first failure. The XML must exist on disk before it can be added, and
    // exportBrushImages fills the list that the loop below adds.
    bool ok = TpDbBrushIO(brushes(), false).write(*m_brushPreset, defaults, xml) && archive->addFile(xml) &&
              brushes().exportBrushImages({m_brushPreset}, folder, images);
    for (const qoString::IString& image : images)
        ok = ok && archive->addFile(image);
    // close stands first so that it runs even after an earlier failure; with the operands swapped,
    // a failed export would skip it. A failing close also makes the export fail.
    ok = archive->close() && ok;
    if (ok)
        return true;
    // The archive is closed by now, so the incomplete file can be deleted instead of being left
    // under the user's chosen name.
    QFile::remove(target);
    return exportFailed(path);
}
