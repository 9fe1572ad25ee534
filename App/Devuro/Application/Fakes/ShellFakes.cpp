#include "ShellFakes.h"

#include <cstdio>
#include <initializer_list>
#include <fstream>

#include "qoFilename.h"

std::string tpLogText(const qoString::IString& text)
{
    const char* bytes = text.asUTF8();
    return bytes ? bytes : "";
}

namespace {

std::string flag(bool value)
{
    return value ? "true" : "false";
}

std::string quoted(const qoString::IString& text)
{
    return "\"" + tpLogText(text) + "\"";
}

} // namespace

// ---- actions ---------------------------------------------------------------

bool FakeActionsPort::loadActionsFromFile(const qoString::IString& path)
{
    m_log.add("qoActionIO::loadActionsFromFile(" + quoted(path) + ")");
    return m_loads;
}

void FakeActionsPort::addAction(const TpActionDescriptor& action)
{
    m_log.add("qoPlaybackManager::addAction(" + action.text() + ")");
}

void FakeActionsPort::setPlaybackSpeed(float speed)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", speed);
    m_log.add(std::string("qoPlaybackManager::setPlaybackSpeed(") + text + ")");
}

bool FakeActionsPort::playback()
{
    m_log.add("qoPlaybackManager::playback()");
    return m_playsBack;
}

void FakeActionsPort::startRecording() { m_log.add("qoPlaybackManager::startRecording()"); }
void FakeActionsPort::stopPlayback() { m_log.add("qoPlaybackManager::stopPlayback()"); }
void FakeActionsPort::stopRecording() { m_log.add("qoPlaybackManager::stopRecording()"); }

bool FakeActionsPort::addUndoOperCallback(int id)
{
    m_log.add("TpPaintCoreCommand::addUndoOperCallback(" + std::to_string(id) + ")");
    return m_takesUndo;
}

void FakeActionsPort::resizeCanvasImage(int width, int height)
{
    m_log.add("TpCropCommand::resizeCanvasImage(" + std::to_string(width) + ", " + std::to_string(height) + ")");
}

// ---- documents -------------------------------------------------------------

bool FakeDocument::saveCopyTo(const qoString::IString& path, bool flag)
{
    m_log.add("TpDevuroDocument::saveCopyTo(" + quoted(qoOS::Filename(path).basename()) + ", " + ::flag(flag) + ")");
    if (!m_saves)
        return false;
    std::ofstream out(tpLogText(path), std::ios::binary | std::ios::trunc);
    out << "copy " << ++m_copies << "\n";
    return bool(out);
}

FakeDocument& FakeDocumentsPort::openDocument()
{
    m_document = std::make_unique<FakeDocument>(m_log);
    return *m_document;
}

// ---- canvas view -----------------------------------------------------------

QImage FakeCanvasViewPort::canvasImageForPrint()
{
    m_log.add("canvas view print:");
    return m_canvasView ? m_canvasImage : QImage();
}

void FakeCanvasViewPort::beginLayerStackBusy() { m_log.add("TpLayerStackBusy()"); }
void FakeCanvasViewPort::endLayerStackBusy() { m_log.add("~TpLayerStackBusy()"); }

// ---- tools and on-canvas controls ------------------------------------------

void FakeToolsPort::emitPreSaveSignal() { m_log.add("TpDevuroToolManager pre-save signal"); }

void FakeOnCanvasPort::readZaveduMMPresets(const qoOS::Filename& folder)
{
    m_lastFolder = folder;
    m_log.add("TpZaveduMMIO::read(TpZaveduMMData::sZaveduMMPresetMap())");
}

void FakeOnCanvasPort::writeZaveduMMPresets(const qoOS::Filename& folder)
{
    m_lastFolder = folder;
    m_log.add("TpZaveduMMIO::write(TpZaveduMMData::sZaveduMMPresetMap(), false, 0)");
}

// ---- brushes and colours ---------------------------------------------------

void FakeBrushManagerPort::load(const qoOS::Filename& folder)
{
    m_log.add("TpBrushManager::load(" + quoted(folder.path) + ")");
}

void FakeBrushManagerPort::store(const qoOS::Filename& folder)
{
    m_log.add("TpBrushManager::store(" + quoted(folder.path) + ")");
}

void FakeBrushManagerPort::readLegacyBrushPreferences(const qoOS::Filename& folder)
{
    m_log.add("TpBrushManager::readLegacyBrushPreferences(" + quoted(folder.path) + ")");
}

void FakeColourPort::add(const char* call, const qoOS::Filename& folder)
{
    m_lastFolder = folder;
    m_log.add(call);
}

void FakeColourPort::readTavixPresets(const qoOS::Filename& folder)
{
    add("qoTavixPresetIO::read(qoTavixPreset::sTavixPresetMap())", folder);
}

void FakeColourPort::writeTavixPresets(const qoOS::Filename& folder)
{
    add("qoTavixPresetIO::write(qoTavixPreset::sTavixPresetMap(), false, 0)", folder);
}

void FakeColourPort::readColorPresets(const qoOS::Filename& folder)
{
    add("TpColorPresetIO::read(TpColorPresets::theOne())", folder);
}

void FakeColourPort::writeColorPresets(const qoOS::Filename& folder)
{
    add("TpColorPresetIO::write(TpColorPresets::theOne())", folder);
}

void FakeColourPort::readEditorColorPresets(const qoOS::Filename& folder)
{
    add("TpQEditorColorPresetIO::read(TpQEditorColorPresets::theOne())", folder);
}

void FakeColourPort::writeEditorColorPresets(const qoOS::Filename& folder)
{
    add("TpQEditorColorPresetIO::write(TpQEditorColorPresets::theOne())", folder);
}

// ---- windows ---------------------------------------------------------------

namespace {

class FakeSendMailOptions : public WindowsPort::SendMailOptions
{
public:
    FakeSendMailOptions(const FakeWindowsPort::MailOptions& options, TpCallLog& log) : m_options(options), m_log(log) {}

    bool showDialog() override
    {
        m_log.add("TpSendMailOptionsController::showDialog()");
        return m_options.accepted;
    }
    qoString::IString extension() const override { return m_options.extension; }
    void getTemporaryFilePath(qoString::IString& path) const override { path = m_options.temporaryFile; }

private:
    FakeWindowsPort::MailOptions m_options;
    TpCallLog& m_log;
};

} // namespace

std::unique_ptr<WindowsPort::SendMailOptions> FakeWindowsPort::createSendMailOptionsController()
{
    m_log.add("TpSendMailOptionsController::createInstance(windowController)");
    if (!m_mailOptions)
        return nullptr;
    return std::make_unique<FakeSendMailOptions>(*m_mailOptions, m_log);
}

// ---- network and engine ----------------------------------------------------

bool FakeNetworkPort::openWeb(const qoString::IString& address)
{
    m_log.add("qoWeb::sCreate(" + quoted(address) + ")->open()");
    return m_opens;
}

namespace {

std::string numbers(std::initializer_list<long long> values)
{
    std::string text;
    for (long long value : values)
        text += (text.empty() ? "" : ", ") + std::to_string(value);
    return text;
}

} // namespace

void FakeNetworkPort::initializeAnalytics()
{
    m_log.add("TpMixpanel::initialize()");
}

void FakeNetworkPort::enableAnalytics(bool enabled)
{
    m_log.add("TpMixpanel::enable(" + flag(enabled) + ")");
    m_analyticsEnabled = enabled;
}

bool FakeNetworkPort::suspendAnalytics(bool suspended)
{
    m_log.add("TpMixpanel::suspend(" + flag(suspended) + ")");
    const bool previous = m_analyticsSuspended;
    m_analyticsSuspended = suspended;
    return previous;
}

void FakeNetworkPort::appEvent(int type) { m_log.add("TpMixpanel::appEvent(" + numbers({type}) + ")"); }

void FakeNetworkPort::dataCollectEvent(int type)
{
    m_log.add("TpMixpanel::dataCollectEvent(" + numbers({type}) + ")");
}

void FakeNetworkPort::fileEvent(int event, int type, int width, int height, int layers)
{
    m_log.add("TpMixpanel::fileEvent(" + numbers({event, type, width, height, layers}) + ")");
}

void FakeNetworkPort::brushEvent(int mediaType, int brushType)
{
    m_log.add("TpMixpanel::brushEvent(" + numbers({mediaType, brushType}) + ")");
}

void FakeNetworkPort::toolEvent(int tool) { m_log.add("TpMixpanel::toolEvent(" + numbers({tool}) + ")"); }

void FakeNetworkPort::drawStyleEvent(int style)
{
    m_log.add("TpMixpanel::drawStyleEvent(" + numbers({style}) + ")");
}

void FakeNetworkPort::helpEvent(int type) { m_log.add("TpMixpanel::helpEvent(" + numbers({type}) + ")"); }

void FakeNetworkPort::adjustEvent(int adjustment)
{
    m_log.add("TpMixpanel::adjustEvent(" + numbers({adjustment}) + ")");
}

void FakeNetworkPort::symmetryEvent(unsigned int kind, int value)
{
    m_log.add("TpMixpanel::symmetryEvent(" + numbers({kind, value}) + ")");
}

void FakeNetworkPort::perspectiveEvent(unsigned int id)
{
    m_log.add("TpMixpanel::perspectiveEvent(" + numbers({id}) + ")");
}

void FakeNetworkPort::fillEvent(unsigned int id) { m_log.add("TpMixpanel::fillEvent(" + numbers({id}) + ")"); }

void FakeNetworkPort::selectEvent(unsigned int id) { m_log.add("TpMixpanel::selectEvent(" + numbers({id}) + ")"); }

void FakeNetworkPort::transformEvent(unsigned int id)
{
    m_log.add("TpMixpanel::transformEvent(" + numbers({id}) + ")");
}

void FakeNetworkPort::quickTransformEvent(unsigned int id)
{
    m_log.add("TpMixpanel::quickTransformEvent(" + numbers({id}) + ")");
}

void FakeNetworkPort::addImageEvent() { m_log.add("TpMixpanel::addImageEvent()"); }

void FakeNetworkPort::brushIconEvent(int type, bool preset)
{
    m_log.add("TpMixpanel::brushIconEvent(" + numbers({type}) + ", " + flag(preset) + ")");
}

void FakeNetworkPort::magnifyingGlassEvent() { m_log.add("TpMixpanel::magnifyingGlassEvent()"); }

void FakeNetworkPort::preferencesEvent() { m_log.add("TpMixpanel::preferencesEvent()"); }

void FakeNetworkPort::preferencesHotkeyEvent(const qoString::IString& name)
{
    m_log.add("TpMixpanel::preferencesHotkeyEvent(" + quoted(name) + ")");
}

void FakeEnginePort::UpdateImagePlaneBits(bool below, bool above, int stack, bool whole)
{
    m_log.add("PaintCore.UpdateImagePlaneBits(" + flag(below) + ", " + flag(above) + ", " + std::to_string(stack) +
              ", " + flag(whole) + ")");
}

// ---- the fixture -----------------------------------------------------------

namespace {

template <class Port, class Fake>
Fake& installFake(TpCallLog& log)
{
    return TpServiceRegistry::theOne().install<Port>(std::make_unique<Fake>(log));
}

} // namespace

TpFakeShell::TpFakeShell()
    : actions(installFake<ActionsPort, FakeActionsPort>(log)),
      documents(installFake<DocumentsPort, FakeDocumentsPort>(log)),
      canvasView(installFake<CanvasViewPort, FakeCanvasViewPort>(log)),
      tools(installFake<ToolsPort, FakeToolsPort>(log)),
      onCanvas(installFake<OnCanvasPort, FakeOnCanvasPort>(log)),
      brushManager(installFake<BrushManagerPort, FakeBrushManagerPort>(log)),
      colour(installFake<ColourPort, FakeColourPort>(log)),
      windows(installFake<WindowsPort, FakeWindowsPort>(log)),
      network(installFake<NetworkPort, FakeNetworkPort>(log)),
      engine(installFake<EnginePort, FakeEnginePort>(log))
{
}

TpFakeShell::~TpFakeShell()
{
    TpServiceRegistry::theOne().clear();
}
