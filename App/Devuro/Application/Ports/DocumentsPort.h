#pragma once

#include <vector>

#include "TpServiceRegistry.h"
#include "qoIString.h"

// The shell's calls into the documents subsystem: the document manager's
// current devuro, the main window controller and auto-save.
class DocumentsPort : public TpPort
{
public:
    // A devuro document as the shell sees it; borrowed from the documents
    // subsystem, valid while it stays the current document.
    class Document
    {
    public:
        virtual ~Document();
        // Empty when the document was never saved.
        virtual qoString::IString filePath() const = 0;
        // Made from a screen capture of the capture product.
        virtual bool isMadeFromTirlo() const = 0;
        // TpDevuroDocument::saveCopyTo(path, flag): a copy in the format of the
        // path's extension, the document's own name and dirty state unchanged.
        virtual bool saveCopyTo(const qoString::IString& path, bool flag) = 0;
        // TpDevuroDocument::saveAs(path): saved under that name, in the
        // format of its extension; whether it was written.
        virtual bool saveAs(const qoString::IString& path);

        virtual bool isDirty() const;
        // The flipbook test: true only for a TpAnimDocument.
        virtual bool isFlipbook() const;
        // No current layer image.
        virtual bool isEmpty() const;
        // Its undo manager's undoAvailable() and doAvailable().
        virtual bool undoAvailable() const;
        virtual bool doAvailable() const;
        // The document's preference "Page Up Is Previous".
        virtual bool pageUpIsPrevious() const;
        // A flipbook's frame count, active frame, frame size and frame rate
        // (TpAnimDocument::getFrameNumber, getActiveFrame, getFrameSize,
        // getFramePerSecond); 0 for a plain devuro.
        virtual int getFrameNumber() const;
        virtual int getActiveFrame() const;
        virtual void getFrameSize(int& width, int& height) const;
        virtual int getFramePerSecond() const;
    };

    // TpDocumentManager::theOne()->currentDevuroDocument(); null: none.
    virtual Document* currentDevuroDocument();
    // Whether the application has its main window controller.
    virtual bool hasWindowController();

    // The main window controller (TpDevuroWindowController).  Each does
    // nothing without one; the questions answer false.
    virtual void setFocus();
    // Asks the application to quit, through the save prompts.
    virtual void closeWindow();
    // onWindowClose(quitting): runs the save prompts; whether the window may
    // close.  Without a window controller nothing refuses: true.
    virtual bool onWindowClose(bool quitting);
    // Each runs its dialog and records the action that results.
    virtual void onAddImage();
    virtual void onImageSize();
    virtual void onCanvasSize();
    virtual void onImageColorBC();
    virtual void onImageColorHS();
    virtual void onImageColorBalance();
    // Brush presets from and to a file, through a file panel.
    virtual void loadBrushPresets();
    virtual void exportBrushPresets();
    // Saves the action recording, or loads and plays one.
    virtual void onSaveRecording();
    virtual void onLoadRecording();
    // Files dropped on the canvas: one opens, more are refused; whether one
    // opened.
    virtual bool onDropFiles(const std::vector<qoString::IString>& paths);
    // Title bars hidden.
    virtual bool isFullScreen();
    virtual bool isPresentationMode();
    virtual void setPresentationMode(bool on);

    // ---- auto-save (TpAutoSaveRestoreManager::theOne()) ----------------------
    // initialize(interval): negative turns auto-save off, 0 keeps the default
    // interval, a positive value is the interval in seconds.
    virtual void initializeAutoSave(int interval);
    // Whether auto-saved content of an earlier run waits, with its name and
    // kind.
    virtual bool hasRestorableContent(qoString::IString& name, int& kind);
    // Restore without asking: the marker "auto_recover_off" is absent.
    virtual bool autoRestore();
    // Makes the marker, so that a crash during the restore leads to a
    // question next time.
    virtual void suspendAutoRestore();
    // The application went inactive: an idle turn, which saves when due.
    virtual void onAppIdle();
    // Once, when the crash reporter is armed: auto-save's crash mark is
    // prepared, and the function that sets it comes back, for the crash
    // clean-up to call inside the handler.  It stops auto-save, keeps its
    // folder for the next start and marks the crash there.  Async-signal-safe;
    // null for nothing to call.
    using CrashMark = void (*)();
    virtual CrashMark prepareCrashMark();
    // Before a quit that asks no question: the current document's unsaved
    // work is auto-saved now and kept for the next start; whether a copy of
    // it is kept.
    virtual bool keepUnsavedWork();
};
