#pragma once

#include <memory>

#include "DocumentsPort.h"
#include "qoRTBSignalBase.h"

class TpDevuroDocument;
class TpServiceRegistry;

// The documents port over the document manager and the auto-save manager:
// the shell's view of the current devuro document, its window close, and
// auto-save with the restore at start-up.
class TpDocumentsAdapter : public DocumentsPort
{
public:
    TpDocumentsAdapter();
    ~TpDocumentsAdapter() override;

    // A view of the current document, made anew when another one became
    // current; null when there is none.
    Document* currentDevuroDocument() override;

    // The main window controller's calls, when the application's controller
    // is the main window's own (TpDevuroWindowController).
    bool hasWindowController() override;
    void setFocus() override;
    void closeWindow() override;
    bool onWindowClose(bool quitting) override;
    bool onDropFiles(const std::vector<qoString::IString>& paths) override;
    void onAddImage() override;
    void onCanvasSize() override;
    void onImageSize() override;
    void onImageColorBC() override;
    void onImageColorHS() override;
    void onImageColorBalance() override;
    void onSaveRecording() override;
    void onLoadRecording() override;
    void loadBrushPresets() override;
    void exportBrushPresets() override;
    bool isFullScreen() override;
    bool isPresentationMode() override;
    void setPresentationMode(bool on) override;

    // Also connects the auto-save manager to the application's shutdown and
    // to the main window's documents created and closed (the document
    // manager's shown and released without a main window controller).
    void initializeAutoSave(int interval) override;
    bool hasRestorableContent(qoString::IString& name, int& kind) override;
    bool autoRestore() override;
    void suspendAutoRestore() override;
    CrashMark prepareCrashMark() override;
    bool keepUnsavedWork() override;
    void onAppIdle() override;

private:
    class View;

    std::unique_ptr<View> m_view;
    qoRTB::SignalClient m_autoSaveClient;
};

// The documents subsystem's registration: its adapter of the documents port
// and the capture side's layer names.
void registerDocumentAdapters(TpServiceRegistry& registry);
