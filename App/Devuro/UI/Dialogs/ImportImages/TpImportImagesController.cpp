/*
 * Lets the user pick images to import as flipbook frames and settles which files are taken and at
 * what size. While the dialog is open, each selection change updates its sequence box. Once it is
 * accepted, show() turns a single numbered file into its sequence if asked, cuts the list to the
 * frames there is room for, and fits the size. The caller's Import is written only when all of
 * these steps succeed.
 */
#include "TpImportImagesController.h"

#include "PaintManager.h"
#include "TpAnimDocument.h"
#include "TpDevuroDocument.h"
#include "TpDocumentManager.h"
#include "TpImageSequence.h"
#include "qoAlertMessage.h"
#include "qoFileIOContext.h"
#include "qoFileMetadata.h"
#include "qoImageFileManager.h"
#include "qoResourceManager.h"
#include "qoUserPreferenceTypes.h"

namespace {

// The frame that images for a new flipbook are shrunk to fit; for an existing one the width and
// height already in the Import are used.
constexpr int kNewFlipbookWidth = 1920;
constexpr int kNewFlipbookHeight = 1080;

qoString::IString localized(const wchar_t* english)
{
    return qoResourceManager::makeMeTheOne()->localizedString(qoString::IString(english));
}

qoString::IString filled(const wchar_t* english, int value)
{
    const qoString::IString format = localized(english);
    qoString::IString text;
    text.format(&format, value);
    return text;
}

// Works because splitFileName() leaves number untouched, and so empty, when the name has no
// trailing digits.
bool endsInDigits(const qoString::IString& path)
{
    qoString::IString prefix, number;
    TpImageSequence::splitFileName(path, prefix, number);
    return !number.isEmpty();
}

// The size the file's metadata gives; false when it cannot be read.
bool imageSizeOf(const qoString::IString& path, int& width, int& height)
{
    qoFileIOContext context;
    context.m_filename = qoOS::Filename(path);
    context.m_workingPath = TpDevuroDocument::GetWorkingPath();
    qoFileMetadata metadata;
    if (!qoImageFileManager::makeMeTheOne()->getFileMetadata(context, metadata))
        return false;
    width = metadata.m_width;
    height = metadata.m_height;
    return true;
}

void showImportFailure(const wchar_t* why)
{
    qoAlertMessage::showMessageDialog(localized(L"The images cannot be imported."), localized(why),
                                      qoAlertMessage::kWarning,
                                      qoAlertMessage::kOKOnly, qoAlertMessage::kOK, qoString::IString());
}

} // namespace

// The dialog may be null, in which case show() creates one. The frame allowance is taken once,
// here, and holds for the whole import.
TpImportImagesController::TpImportImagesController(Import* import, std::unique_ptr<TpImportImagesDialog> dialog)
    : m_import(import), m_dialog(std::move(dialog)),
      m_importAsSequence(qoUserPreferenceBool::sCreate(qoString::IString(L"Import as Image Sequence"), true, 0)),
      m_allowance(frameAllowance(import->newFlipbook))
{
}

// An existing flipbook is asked how many frames it can take at its active frame; for a new one, or
// with no document open, the full kMostFrames applies.
unsigned TpImportImagesController::frameAllowance(bool newFlipbook)
{
    TpAnimDocument* flipbook = newFlipbook ? nullptr : TpDocumentManager::theOne()->currentAnimDocument();
    return flipbook ? flipbook->canAddMultiKeyFrames(flipbook->getActiveFrame()) : kMostFrames;
}

bool TpImportImagesController::canAddImagesAsFrames()
{
    return TpDocumentManager::theOne()->currentAnimDocument() != nullptr;
}

void TpImportImagesController::onCheckImageSequence(bool on)
{
    *m_importAsSequence = on;
}

void TpImportImagesController::onSelectionChanged()
{
    std::vector<qoString::IString> selected;
    m_dialog->getSelectedFiles(selected);
    // A sequence needs one starting point: "shot_0007.png" alone offers it, while two files or a
    // name without trailing digits do not.
    const bool applies = selected.size() == 1 && endsInDigits(selected.front());
    m_dialog->setImageSequenceEnabled(applies);
    // The box is cleared when no sequence applies, but the stored preference is left alone, so it
    // shows again at the next numbered file.
    m_dialog->setImageSequence(applies && *m_importAsSequence);
    qoString::IString title = localized(L"Image Sequence");
    if (applies) {
        std::vector<qoString::IString> files;
        // The chosen file itself comes first in the list, so the count is at least one.
        TpImageSequence::findImageSequenceFiles(selected.front(), files);
        title.append(L" ");
        title.append(filled(files.size() == 1 ? L"(%d image detected)" : L"(%d images detected)", int(files.size())));
    }
    m_dialog->setImageSequencePrompt(title);
}

bool TpImportImagesController::show()
{
    if (!m_dialog)
        m_dialog = TpImportImagesDialog::createInstance(this);
    if (!m_dialog->doShow())
        return false;
    std::vector<qoString::IString> files;
    m_dialog->getSelectedFiles(files);
    if (files.size() == 1 && m_dialog->getImageSequence()) {
        // The name is copied because clear() destroys the element it comes from.
        const qoString::IString chosen = files.front();
        files.clear();
        TpImageSequence::findImageSequenceFiles(chosen, files);
    }
    // The order matters: the list is cut first, so the size is read only from files that will be
    // imported, and a cancelled cut asks no second question. fitSize() comes last because it
    // writes the size into the Import.
    if (files.empty() || !keepAllowed(files) || !fitSize(files))
        return false;
    m_import->files = std::move(files);
    return true;
}

bool TpImportImagesController::keepAllowed(std::vector<qoString::IString>& files) const
{
    if (files.size() <= m_allowance)
        return true;
    const qoString::IString title = filled(L"Devuro can only support up to %d frames.", int(kMostFrames));
    const qoString::IString text =
        filled(m_allowance == 1 ? L"Only %d image will be imported." : L"Only %d images will be imported.",
               int(m_allowance));
    // With no room at all there is nothing to go ahead with.
    if (m_allowance == 0) {
        qoAlertMessage::showMessageDialog(title, text, qoAlertMessage::kWarning, qoAlertMessage::kOKOnly,
                                          qoAlertMessage::kOK, qoString::IString());
        return false;
    }
    if (qoAlertMessage::showMessageDialog(title, text, qoAlertMessage::kWarning, qoAlertMessage::kOKCancel,
                                          qoAlertMessage::kCancel, qoString::IString()) != qoAlertMessage::kOK)
        return false;
    // Keeps the files at the front: with room for 3 and 5 chosen, the last 2 are dropped. The
    // check at the top ensures that this only ever shortens the list.
    files.resize(m_allowance);
    return true;
}

bool TpImportImagesController::fitSize(const std::vector<qoString::IString>& files)
{
    int width = 0, height = 0;
    bool readable = false;
    // The first file whose metadata can be read sets the size for the whole import; unreadable
    // ones before it are passed over here but stay in the list.
    for (const qoString::IString& file : files)
        if ((readable = imageSizeOf(file, width, height)))
            break;
    // Refused before any frame is made: files none of which can be read
    // (the readers also refuse sizes no canvas can have) would import
    // nothing, and a size past the canvas limits could not be made.
    if (!readable) {
        showImportFailure(L"None of the images can be read.");
        return false;
    }
    // The check is on the file's own size, before any scaling, so an image past the canvas limits
    // is refused, not shrunk.
    if (!PaintCore.isValidSize(width, height)) {
        showImportFailure(L"The image size is not supported.");
        return false;
    }
    const int mostWidth = m_import->newFlipbook ? kNewFlipbookWidth : m_import->width;
    const int mostHeight = m_import->newFlipbook ? kNewFlipbookHeight : m_import->height;
    // For a new flipbook 4000 x 3000 first becomes 1920 x 1440 by its width, then 1440 x 1080 by
    // its height, and the user is asked. An 800 x 600 image already fits, so it keeps its size and
    // no question appears.
    if (TpImageSequence::constraintSize(width, height, mostWidth, mostHeight)) {
        const qoString::IString format = localized(L"Images will be resized to %d x %d.");
        qoString::IString title;
        title.format(&format, width, height);
        if (qoAlertMessage::showMessageDialog(title, qoString::IString(), qoAlertMessage::kInformation,
                                              qoAlertMessage::kOKCancel, qoAlertMessage::kOK,
                                              qoString::IString()) != qoAlertMessage::kOK)
            return false;
    }
    // Reached only after every refusal and cancel has returned, so a failed import leaves the
    // caller's size as it was.
    m_import->width = width;
    m_import->height = height;
    return true;
}
