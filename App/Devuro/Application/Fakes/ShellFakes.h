#pragma once

#include <memory>
#include <string>

#include "ActionsPort.h"
#include "BrushManagerPort.h"
#include "CanvasViewPort.h"
#include "ColourPort.h"
#include "DocumentsPort.h"
#include "EnginePort.h"
#include "NetworkPort.h"
#include "OnCanvasPort.h"
#include "TpCallLog.h"
#include "ToolsPort.h"
#include "WindowsPort.h"

// One fake per port: settable state for the questions, and every call that
// changes something written to the shared call log.  Questions are answered
// from the state and not logged.

class FakeActionsPort : public ActionsPort
{
public:
    explicit FakeActionsPort(TpCallLog& log) : m_log(log) {}
    bool loadActionsFromFile(const qoString::IString& path) override;
    void addAction(const TpActionDescriptor& action) override;
    void setPlaybackSpeed(float speed) override;
    bool playback() override;
    void startRecording() override;
    void stopPlayback() override;
    void stopRecording() override;
    bool addUndoOperCallback(int id) override;
    bool canAddImage() override { return m_canAddImage; }
    void resizeCanvasImage(int width, int height) override;

    bool m_loads = true;
    bool m_playsBack = true;
    bool m_takesUndo = true;
    bool m_canAddImage = false;

private:
    TpCallLog& m_log;
};

// A document whose copies are small text files.
class FakeDocument : public DocumentsPort::Document
{
public:
    explicit FakeDocument(TpCallLog& log) : m_log(log) {}
    qoString::IString filePath() const override { return m_filePath; }
    bool isMadeFromTirlo() const override { return m_madeFromTirlo; }
    // Logs the copy's base name, since its folder is made fresh each run.
    bool saveCopyTo(const qoString::IString& path, bool flag) override;

    qoString::IString m_filePath;
    bool m_madeFromTirlo = false;
    bool m_saves = true;
    int m_copies = 0; // numbers the contents of the copies

private:
    TpCallLog& m_log;
};

class FakeDocumentsPort : public DocumentsPort
{
public:
    explicit FakeDocumentsPort(TpCallLog& log) : m_log(log) {}
    Document* currentDevuroDocument() override { return m_document.get(); }
    bool hasWindowController() override { return m_windowController; }

    // A new current document.
    FakeDocument& openDocument();

    std::unique_ptr<FakeDocument> m_document;
    bool m_windowController = true;

private:
    TpCallLog& m_log;
};

class FakeCanvasViewPort : public CanvasViewPort
{
public:
    explicit FakeCanvasViewPort(TpCallLog& log) : m_log(log) {}
    bool hasCanvasView() override { return m_canvasView; }
    QImage canvasImageForPrint() override;
    void beginLayerStackBusy() override;
    void endLayerStackBusy() override;

    bool m_canvasView = false;
    QImage m_canvasImage;

private:
    TpCallLog& m_log;
};

class FakeToolsPort : public ToolsPort
{
public:
    explicit FakeToolsPort(TpCallLog& log) : m_log(log) {}
    void emitPreSaveSignal() override;

private:
    TpCallLog& m_log;
};

class FakeOnCanvasPort : public OnCanvasPort
{
public:
    explicit FakeOnCanvasPort(TpCallLog& log) : m_log(log) {}
    void readZaveduMMPresets(const qoOS::Filename& folder) override;
    void writeZaveduMMPresets(const qoOS::Filename& folder) override;

    qoOS::Filename m_lastFolder;

private:
    TpCallLog& m_log;
};

// Logs the folder it is given.
class FakeBrushManagerPort : public BrushManagerPort
{
public:
    explicit FakeBrushManagerPort(TpCallLog& log) : m_log(log) {}
    void load(const qoOS::Filename& folder) override;
    void store(const qoOS::Filename& folder) override;
    void readLegacyBrushPreferences(const qoOS::Filename& folder) override;

private:
    TpCallLog& m_log;
};

class FakeColourPort : public ColourPort
{
public:
    explicit FakeColourPort(TpCallLog& log) : m_log(log) {}
    void readTavixPresets(const qoOS::Filename& folder) override;
    void writeTavixPresets(const qoOS::Filename& folder) override;
    void readColorPresets(const qoOS::Filename& folder) override;
    void writeColorPresets(const qoOS::Filename& folder) override;
    void readEditorColorPresets(const qoOS::Filename& folder) override;
    void writeEditorColorPresets(const qoOS::Filename& folder) override;

    qoOS::Filename m_lastFolder;

private:
    void add(const char* call, const qoOS::Filename& folder);

    TpCallLog& m_log;
};

class FakeWindowsPort : public WindowsPort
{
public:
    // What the send-by-mail dialog answers.
    struct MailOptions
    {
        bool accepted = true;
        qoString::IString extension;
        qoString::IString temporaryFile;
    };

    explicit FakeWindowsPort(TpCallLog& log) : m_log(log) {}
    std::unique_ptr<SendMailOptions> createSendMailOptionsController() override;

    // Without options no controller can be made.
    std::unique_ptr<MailOptions> m_mailOptions;

private:
    TpCallLog& m_log;
};

// Logs the analytics calls as TpMixpanel's ("TpMixpanel::toolEvent(2)").
class FakeNetworkPort : public NetworkPort
{
public:
    explicit FakeNetworkPort(TpCallLog& log) : m_log(log) {}
    bool openWeb(const qoString::IString& address) override;

    void initializeAnalytics() override;
    bool isAnalyticsEnabled() override { return m_analyticsEnabled; }
    // Logged; the answer of isAnalyticsEnabled from now on.
    void enableAnalytics(bool enabled) override;
    bool isFirstAnalyticsRun() override { return m_firstAnalyticsRun; }
    // Logged; answers the state before, then keeps the new one.
    bool suspendAnalytics(bool suspended) override;
    void appEvent(int type) override;
    void dataCollectEvent(int type) override;
    void fileEvent(int event, int type, int width, int height, int layers) override;
    void brushEvent(int mediaType, int brushType) override;
    void toolEvent(int tool) override;
    void drawStyleEvent(int style) override;
    void helpEvent(int type) override;
    void adjustEvent(int adjustment) override;
    void symmetryEvent(unsigned int kind, int value) override;
    void perspectiveEvent(unsigned int id) override;
    void fillEvent(unsigned int id) override;
    void selectEvent(unsigned int id) override;
    void transformEvent(unsigned int id) override;
    void quickTransformEvent(unsigned int id) override;
    void addImageEvent() override;
    void brushIconEvent(int type, bool preset) override;
    void magnifyingGlassEvent() override;
    void preferencesEvent() override;
    void preferencesHotkeyEvent(const qoString::IString& name) override;

    bool m_opens = true;
    bool m_analyticsEnabled = true;
    bool m_firstAnalyticsRun = false;
    bool m_analyticsSuspended = false;

private:
    TpCallLog& m_log;
};

class FakeEnginePort : public EnginePort
{
public:
    explicit FakeEnginePort(TpCallLog& log) : m_log(log) {}
    void UpdateImagePlaneBits(bool below, bool above, int stack, bool whole) override;

private:
    TpCallLog& m_log;
};

// Every fake installed in the service registry over one call log, for the
// fixture's lifetime; every port answers "absent" again afterwards.
class TpFakeShell
{
public:
    TpFakeShell();
    ~TpFakeShell();
    TpFakeShell(const TpFakeShell&) = delete;
    TpFakeShell& operator=(const TpFakeShell&) = delete;

    TpCallLog log;
    FakeActionsPort& actions;
    FakeDocumentsPort& documents;
    FakeCanvasViewPort& canvasView;
    FakeToolsPort& tools;
    FakeOnCanvasPort& onCanvas;
    FakeBrushManagerPort& brushManager;
    FakeColourPort& colour;
    FakeWindowsPort& windows;
    FakeNetworkPort& network;
    FakeEnginePort& engine;
};

// The UTF-8 text of a wide string, for log lines.
std::string tpLogText(const qoString::IString& text);
