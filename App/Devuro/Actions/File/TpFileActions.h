#pragma once

#include "ilVQMemoryImg.h"
#include "qoAction.h"
#include "qoExportOptions.h"
#include "qoFilename.h"
#include "qoIString.h"
#include "qoReference.h"
#include "qoVector.h"

class qoImageFileIO;

// The recordable file commands: save, save as, export, new document or
// flipbook, next and previous file, open, and importing images into a
// flipbook.  Each is handed to the main window controller when performed;
// performed live, the controller writes the user's answers (the save
// question, the file chosen, the resulting canvas) back into the action, so
// that a replay repeats them without asking.  All share one chain of bases
// from TpSaveFileAsAction.
//
// What performing answers: true when the command was carried out or the
// user cancelled it (a cancel is the user's decision, and a replay repeats
// it), false when it failed.  outcome() tells the three apart.

// "SaveFileAs": the current document under a new name ("fileToSave"), with
// the answer to the flattening question ("okToFlatten") and whether only a
// copy is written ("saveAsCopy").
class TpSaveFileAsAction : public qoAction
{
public:
    enum Outcome { kDone, kCancelled, kFailed };

    TpSaveFileAsAction() = default;
    static qoAction* createInstance(qoDictionary* properties, const qo::vector<qoActionEvent*>& events);
    bool performAction() override;
    qoString::CString stringName() const override { return "SaveFileAs"; }
    void setProperties(qoDictionary* properties) override;
    qoDictionary* properties() override;

    void setFileToSave(const qoOS::Filename& file) { m_fileToSave = file; }
    // False, and file unchanged, when there is none.
    bool getFileToSave(qoOS::Filename& file) const;
    bool okToFlatten() const { return m_okToFlatten; }
    void setOkToFlatten(bool ok) { m_okToFlatten = ok; }
    bool saveAsCopy() const { return m_saveAsCopy; }
    void setSaveAsCopy(bool copy) { m_saveAsCopy = copy; }
    // The writer chosen in the save panel; not recorded, borrowed from the
    // registry.
    qoImageFileIO* preferredFileIO() const { return m_preferredFileIO; }
    void setPreferredFileIO(qoImageFileIO* io) { m_preferredFileIO = io; }

    // The controller's word on the last perform: a cancel by the user.
    void setCancelled() { m_cancelled = true; }
    Outcome outcome() const { return m_outcome; }

protected:
    // The controller's command for this kind of action.
    virtual bool performCommand();
    // Performs the command and settles the outcome.
    bool performAndSettle();

private:
    qoOS::Filename m_fileToSave;
    bool m_okToFlatten = false;
    bool m_saveAsCopy = false;
    qoImageFileIO* m_preferredFileIO = nullptr;
    bool m_cancelled = false;
    Outcome m_outcome = kDone;
};

// "SaveFile": the current document under its own name (the save panel when
// it has none).
class TpSaveFileAction : public TpSaveFileAsAction
{
public:
    TpSaveFileAction() = default;
    static qoAction* createInstance(qoDictionary* properties, const qo::vector<qoActionEvent*>& events);
    qoString::CString stringName() const override { return "SaveFile"; }

protected:
    bool performCommand() override;
};

// "ExportFile": a flipbook's frames as images or a movie.  The export kind,
// the frame range and the size are recorded ("exportType",
// "exportStartFrame", "exportEndFrame", "exportWidth", "exportHeight"), so
// that a replay exports the same; a recording without them exports with
// empty options.  The further settings are kept for the live run only.
class TpFileExportAction : public TpSaveFileAction
{
public:
    TpFileExportAction() = default;
    explicit TpFileExportAction(const qoExportOptions& options) : m_options(options) {}
    static qoAction* createInstance(qoDictionary* properties, const qo::vector<qoActionEvent*>& events);
    qoString::CString stringName() const override { return "ExportFile"; }
    void setProperties(qoDictionary* properties) override;
    qoDictionary* properties() override;

    const qoExportOptions& options() const { return m_options; }

protected:
    bool performCommand() override;

private:
    // Empty by default: every number 0, no layer names, both flags set.
    qoExportOptions m_options;
};

// "FileNew": a new document, or a flipbook, with the answer to the save
// question of the document it replaces ("saveAnswer": -1 cancel, 0 don't
// save, 1 save) and the canvas it made ("canvasWidth", "canvasHeight",
// "canvasResolution", "canvasResolutionUnit").  A document made from a
// received screen capture keeps the capture ("captureImage"), so that a
// replay opens the same image.
class TpFileNewAction : public TpSaveFileAsAction
{
public:
    enum SaveAnswer { kCancel = -1, kDontSave = 0, kSave = 1 };

    TpFileNewAction(bool flipbook = false, bool skipSavePrompt = false);
    static qoAction* createInstance(qoDictionary* properties, const qo::vector<qoActionEvent*>& events);
    qoString::CString stringName() const override { return "FileNew"; }
    void setProperties(qoDictionary* properties) override;
    qoDictionary* properties() override;
    // A new flipbook asks for its size and frame settings.
    virtual bool wantsFlipbookSettings() const { return true; }

    int saveAnswer() const { return m_saveAnswer; }
    void setSaveAnswer(int answer) { m_saveAnswer = answer; }
    int canvasWidth() const { return m_canvasWidth; }
    int canvasHeight() const { return m_canvasHeight; }
    void setCanvasSize(int width, int height);
    float canvasResolution() const { return m_canvasResolution; }
    // -1: none.
    int canvasResolutionUnit() const { return m_resolutionUnit; }
    void setCanvasResolution(float resolution, int unit);
    bool isFlipbook() const { return m_flipbook; }
    int frameRate() const { return m_frameRate; }
    int frameCount() const { return m_frameCount; }
    void setFrames(int frameRate, int frameCount);
    bool skipSavePrompt() const { return m_skipSavePrompt; }
    // The screen capture the new document is made from; null for a new canvas.
    ilVQMemoryImg* captureImage() const { return m_captureImage.get(); }
    void setCaptureImage(qo::Reference<ilVQMemoryImg> image) { m_captureImage = std::move(image); }

protected:
    bool performCommand() override;
    // After a new or opened document: the mask selection and the copied
    // images belong to the old one.
    static void forgetSelection();

private:
    int m_saveAnswer = kDontSave;
    int m_canvasWidth = 0;
    int m_canvasHeight = 0;
    float m_canvasResolution = 0;
    bool m_flipbook;
    int m_frameRate = 24;
    int m_frameCount = 240;
    int m_resolutionUnit = -1;
    bool m_skipSavePrompt;
    qo::Reference<ilVQMemoryImg> m_captureImage;
};

// "FileNext" and "FilePrev": the next or previous openable file in the
// current document's folder; "distance" is recorded and not used.
class TpFileNextAction : public TpFileNewAction
{
public:
    explicit TpFileNextAction(int distance = 1) : m_distance(distance) {}
    static qoAction* createInstance(qoDictionary* properties, const qo::vector<qoActionEvent*>& events);
    qoString::CString stringName() const override { return "FileNext"; }
    void setProperties(qoDictionary* properties) override;
    qoDictionary* properties() override;

protected:
    bool performCommand() override;

private:
    int m_distance;
};

class TpFilePrevAction : public TpFileNewAction
{
public:
    explicit TpFilePrevAction(int distance = 1) : m_distance(distance) {}
    static qoAction* createInstance(qoDictionary* properties, const qo::vector<qoActionEvent*>& events);
    qoString::CString stringName() const override { return "FilePrev"; }
    void setProperties(qoDictionary* properties) override;
    qoDictionary* properties() override;

protected:
    bool performCommand() override;

private:
    int m_distance;
};

// "OpenFile": a file ("fileToOpen"), also the current one again (revert),
// read-only, as a template, or a digital-pen file.
class TpOpenFileAction : public TpFileNewAction
{
public:
    TpOpenFileAction() : TpFileNewAction(false, false) {}
    static qoAction* createInstance(qoDictionary* properties, const qo::vector<qoActionEvent*>& events);
    qoString::CString stringName() const override { return "OpenFile"; }
    void setProperties(qoDictionary* properties) override;
    qoDictionary* properties() override;
    virtual bool hasFileToOpen() const { return !m_fileToOpen.path.isEmpty(); }

    void setFileToOpen(const qoOS::Filename& file) { m_fileToOpen = file; }
    // False, and file unchanged, when there is none.
    bool getFileToOpen(qoOS::Filename& file) const;
    bool openAsReadOnly() const { return m_openAsReadOnly; }
    void setOpenAsReadOnly(bool readOnly) { m_openAsReadOnly = readOnly; }
    bool openAsTemplate() const { return m_openAsTemplate; }
    void setOpenAsTemplate(bool asTemplate) { m_openAsTemplate = asTemplate; }
    bool isKestrixFile() const { return m_isKestrixFile; }
    void setIsKestrixFile(bool kestrix) { m_isKestrixFile = kestrix; }

protected:
    bool performCommand() override;

private:
    qoOS::Filename m_fileToOpen;
    bool m_openAsReadOnly = false;
    bool m_openAsTemplate = false;
    bool m_isKestrixFile = false;
};

// "ImportImages": image files as the frames of a new flipbook or of the
// current one.  Neither the list nor the choice is recorded: a replay runs
// the import dialog's stand-in, which adds frames to the current flipbook.
class TpImportImagesAction : public TpFileNewAction
{
public:
    explicit TpImportImagesAction(bool newFlipbook = false);
    static qoAction* createInstance(qoDictionary* properties, const qo::vector<qoActionEvent*>& events);
    qoString::CString stringName() const override { return "ImportImages"; }
    bool wantsFlipbookSettings() const override { return false; }

    qo::vector<qoString::IString>& imageFiles() { return m_imageFiles; }
    bool newFlipbook() const { return m_newFlipbook; }
    // The folder of the first image file; empty without one.
    qoString::IString directory() const;

protected:
    bool performCommand() override;

private:
    TpImportImagesAction(bool newFlipbook, bool skipSavePrompt);

    qo::vector<qoString::IString> m_imageFiles;
    bool m_newFlipbook;
};
