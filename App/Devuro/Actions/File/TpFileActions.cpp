#include "TpFileActions.h"

#include "SelectionToolsPort.h"
#include "TpActionSupport.h"
#include "TpUnits.h"
#include "WindowControllerPort.h"
#include "qoDictionary.h"
#include "qoImageValue.h"
#include "qoNumberValue.h"
#include "qoStringValue.h"

namespace {

using TpActionSupport::baseProperties;

template <class Action>
qoAction* made(Action* action, qoDictionary* properties, const qo::vector<qoActionEvent*>& events)
{
    if (properties)
        action->setProperties(properties);
    if (!events.empty())
        action->setEvents(events);
    return action;
}

bool boolean(qoDictionary* properties, const wchar_t* key, bool fallback)
{
    qoNumberValue* value = properties->numberValueForKey(key);
    return value ? value->booleanValue() : fallback;
}

int integer(qoDictionary* properties, const wchar_t* key, int fallback)
{
    qoNumberValue* value = properties->numberValueForKey(key);
    return value ? value->intValue() : fallback;
}

TpShellWindowController* controller()
{
    return tpPort<WindowControllerPort>().current();
}

} // namespace

// ---- TpSaveFileAsAction ---------------------------------------------------------

qoAction* TpSaveFileAsAction::createInstance(qoDictionary* properties, const qo::vector<qoActionEvent*>& events)
{
    return made(new TpSaveFileAsAction(), properties, events);
}

void TpSaveFileAsAction::setProperties(qoDictionary* properties)
{
    qoAction::setProperties(properties);
    m_fileToSave = properties->stringValueForKey(L"fileToSave");
    m_okToFlatten = boolean(properties, L"okToFlatten", m_okToFlatten);
    m_saveAsCopy = boolean(properties, L"saveAsCopy", m_saveAsCopy);
}

qoDictionary* TpSaveFileAsAction::properties()
{
    qoDictionary* values = baseProperties(*this);
    values->setValueForKey(L"fileToSave", new qoStringValue(m_fileToSave.path));
    values->setValueForKey(L"okToFlatten", new qoNumberValue(m_okToFlatten));
    values->setValueForKey(L"saveAsCopy", new qoNumberValue(m_saveAsCopy));
    return values;
}

bool TpSaveFileAsAction::getFileToSave(qoOS::Filename& file) const
{
    if (m_fileToSave.path.isEmpty())
        return false;
    file = m_fileToSave;
    return true;
}

bool TpSaveFileAsAction::performAction()
{
    return performAndSettle();
}

bool TpSaveFileAsAction::performAndSettle()
{
    m_cancelled = false;
    const bool done = performCommand();
    m_outcome = done ? kDone : m_cancelled ? kCancelled : kFailed;
    return m_outcome != kFailed;
}

bool TpSaveFileAsAction::performCommand()
{
    TpShellWindowController* window = controller();
    return window && window->doFileSaveAs(this);
}

// ---- TpSaveFileAction -------------------------------------------------------------

qoAction* TpSaveFileAction::createInstance(qoDictionary* properties, const qo::vector<qoActionEvent*>& events)
{
    return made(new TpSaveFileAction(), properties, events);
}

bool TpSaveFileAction::performCommand()
{
    TpShellWindowController* window = controller();
    return window && window->doFileSave(this);
}

// ---- TpFileExportAction -----------------------------------------------------------

qoAction* TpFileExportAction::createInstance(qoDictionary* properties, const qo::vector<qoActionEvent*>& events)
{
    return made(new TpFileExportAction(), properties, events);
}

void TpFileExportAction::setProperties(qoDictionary* properties)
{
    TpSaveFileAction::setProperties(properties);
    const int type = integer(properties, L"exportType", m_options.m_type);
    if (type >= qoExportOptions::kPNGSequence && type <= qoExportOptions::kTIFF)
        m_options.m_type = qoExportOptions::exportType(type);
    m_options.m_startFrame = integer(properties, L"exportStartFrame", m_options.m_startFrame);
    m_options.m_endFrame = integer(properties, L"exportEndFrame", m_options.m_endFrame);
    m_options.m_width = integer(properties, L"exportWidth", m_options.m_width);
    m_options.m_height = integer(properties, L"exportHeight", m_options.m_height);
    // Without its frame rate a replayed movie or GIF could not be written.
    m_options.m_frameRate = integer(properties, L"exportFrameRate", m_options.m_frameRate);
    m_options.m_loop = boolean(properties, L"exportLoop", m_options.m_loop);
    m_options.m_includeBackgroundColor =
        boolean(properties, L"exportIncludeBackground", m_options.m_includeBackgroundColor);
}

qoDictionary* TpFileExportAction::properties()
{
    qoDictionary* values = TpSaveFileAction::properties();
    values->setValueForKey(L"exportType", new qoNumberValue(int(m_options.m_type)));
    values->setValueForKey(L"exportStartFrame", new qoNumberValue(m_options.m_startFrame));
    values->setValueForKey(L"exportEndFrame", new qoNumberValue(m_options.m_endFrame));
    values->setValueForKey(L"exportWidth", new qoNumberValue(m_options.m_width));
    values->setValueForKey(L"exportHeight", new qoNumberValue(m_options.m_height));
    values->setValueForKey(L"exportFrameRate", new qoNumberValue(m_options.m_frameRate));
    values->setValueForKey(L"exportLoop", new qoNumberValue(m_options.m_loop));
    values->setValueForKey(L"exportIncludeBackground", new qoNumberValue(m_options.m_includeBackgroundColor));
    return values;
}

bool TpFileExportAction::performCommand()
{
    TpShellWindowController* window = controller();
    return window && window->doFileExport(this);
}

// ---- TpFileNewAction ------------------------------------------------------------------

TpFileNewAction::TpFileNewAction(bool flipbook, bool skipSavePrompt)
    : m_flipbook(flipbook), m_skipSavePrompt(skipSavePrompt)
{
    if (flipbook)
        setCanvasSize(1920, 1080);
}

qoAction* TpFileNewAction::createInstance(qoDictionary* properties, const qo::vector<qoActionEvent*>& events)
{
    return made(new TpFileNewAction(), properties, events);
}

void TpFileNewAction::setCanvasSize(int width, int height)
{
    m_canvasWidth = width;
    m_canvasHeight = height;
}

void TpFileNewAction::setCanvasResolution(float resolution, int unit)
{
    m_canvasResolution = resolution;
    m_resolutionUnit = unit;
}

void TpFileNewAction::setFrames(int frameRate, int frameCount)
{
    m_frameRate = frameRate;
    m_frameCount = frameCount;
}

void TpFileNewAction::setProperties(qoDictionary* properties)
{
    TpSaveFileAsAction::setProperties(properties);
    m_saveAnswer = integer(properties, L"saveAnswer", m_saveAnswer);
    m_canvasWidth = integer(properties, L"canvasWidth", m_canvasWidth);
    m_canvasHeight = integer(properties, L"canvasHeight", m_canvasHeight);
    if (qoNumberValue* value = properties->numberValueForKey(L"canvasResolution"))
        m_canvasResolution = value->floatValue();
    m_resolutionUnit = TpUnits::resolutionUnitFromString(properties->stringValueForKey(L"canvasResolutionUnit"));
    if (auto* capture = dynamic_cast<qoImageValue*>(properties->valueForKey(L"captureImage")))
        m_captureImage = capture->image();
}

qoDictionary* TpFileNewAction::properties()
{
    qoDictionary* values = TpSaveFileAsAction::properties();
    values->setValueForKey(L"saveAnswer", new qoNumberValue(m_saveAnswer));
    if (m_canvasWidth != 0 && m_canvasHeight != 0) {
        values->setValueForKey(L"canvasWidth", new qoNumberValue(m_canvasWidth));
        values->setValueForKey(L"canvasHeight", new qoNumberValue(m_canvasHeight));
    }
    if (m_canvasResolution > 0 && m_resolutionUnit != -1) {
        values->setValueForKey(L"canvasResolution", new qoNumberValue(m_canvasResolution));
        values->setValueForKey(L"canvasResolutionUnit",
                               new qoStringValue(TpUnits::stringForResolutionUnit(
                                   TpUnits::ResolutionUnit(m_resolutionUnit))));
    }
    if (m_captureImage)
        values->setValueForKey(L"captureImage", new qoImageValue(m_captureImage.get()));
    return values;
}

void TpFileNewAction::forgetSelection()
{
    tpPort<SelectionToolsPort>().forgetMaskSelection();
}

bool TpFileNewAction::performCommand()
{
    TpShellWindowController* window = controller();
    if (!window || !window->doFileNew(this))
        return false;
    forgetSelection();
    return true;
}

// ---- TpFileNextAction, TpFilePrevAction -----------------------------------------------

qoAction* TpFileNextAction::createInstance(qoDictionary* properties, const qo::vector<qoActionEvent*>& events)
{
    return made(new TpFileNextAction(), properties, events);
}

void TpFileNextAction::setProperties(qoDictionary* properties)
{
    TpFileNewAction::setProperties(properties);
    m_distance = integer(properties, L"distance", m_distance);
}

qoDictionary* TpFileNextAction::properties()
{
    qoDictionary* values = TpFileNewAction::properties();
    values->setValueForKey(L"distance", new qoNumberValue(m_distance));
    return values;
}

bool TpFileNextAction::performCommand()
{
    TpShellWindowController* window = controller();
    return window && window->doFileNext(this);
}

qoAction* TpFilePrevAction::createInstance(qoDictionary* properties, const qo::vector<qoActionEvent*>& events)
{
    return made(new TpFilePrevAction(), properties, events);
}

void TpFilePrevAction::setProperties(qoDictionary* properties)
{
    TpFileNewAction::setProperties(properties);
    m_distance = integer(properties, L"distance", m_distance);
}

qoDictionary* TpFilePrevAction::properties()
{
    qoDictionary* values = TpFileNewAction::properties();
    values->setValueForKey(L"distance", new qoNumberValue(m_distance));
    return values;
}

bool TpFilePrevAction::performCommand()
{
    TpShellWindowController* window = controller();
    return window && window->doFilePrevious(this);
}

// ---- TpOpenFileAction -----------------------------------------------------------------

qoAction* TpOpenFileAction::createInstance(qoDictionary* properties, const qo::vector<qoActionEvent*>& events)
{
    return made(new TpOpenFileAction(), properties, events);
}

void TpOpenFileAction::setProperties(qoDictionary* properties)
{
    TpFileNewAction::setProperties(properties);
    m_fileToOpen = properties->stringValueForKey(L"fileToOpen");
    m_openAsReadOnly = boolean(properties, L"openAsReadOnly", m_openAsReadOnly);
    m_openAsTemplate = boolean(properties, L"openAsTemplate", m_openAsTemplate);
    m_isKestrixFile = boolean(properties, L"isKestrixFile", m_isKestrixFile);
}

qoDictionary* TpOpenFileAction::properties()
{
    qoDictionary* values = TpFileNewAction::properties();
    values->setValueForKey(L"fileToOpen", new qoStringValue(m_fileToOpen.path));
    values->setValueForKey(L"openAsReadOnly", new qoNumberValue(m_openAsReadOnly));
    values->setValueForKey(L"openAsTemplate", new qoNumberValue(m_openAsTemplate));
    values->setValueForKey(L"isKestrixFile", new qoNumberValue(m_isKestrixFile));
    return values;
}

bool TpOpenFileAction::getFileToOpen(qoOS::Filename& file) const
{
    if (m_fileToOpen.path.isEmpty())
        return false;
    file = m_fileToOpen;
    return true;
}

bool TpOpenFileAction::performCommand()
{
    TpShellWindowController* window = controller();
    if (!window || !window->doFileOpen(this))
        return false;
    forgetSelection();
    return true;
}

// ---- TpImportImagesAction -------------------------------------------------------------

TpImportImagesAction::TpImportImagesAction(bool newFlipbook) : TpImportImagesAction(newFlipbook, false) {}

TpImportImagesAction::TpImportImagesAction(bool newFlipbook, bool skipSavePrompt)
    : TpFileNewAction(true, skipSavePrompt), m_newFlipbook(newFlipbook)
{
}

qoAction* TpImportImagesAction::createInstance(qoDictionary* properties, const qo::vector<qoActionEvent*>& events)
{
    return made(new TpImportImagesAction(false, true), properties, events);
}

qoString::IString TpImportImagesAction::directory() const
{
    if (m_imageFiles.empty())
        return qoString::IString();
    return qoOS::Filename(m_imageFiles[0]).dirname();
}

bool TpImportImagesAction::performCommand()
{
    TpShellWindowController* window = controller();
    if (!window)
        return false;
    return m_newFlipbook ? window->doFileNewFlipBookWithImages(this) : window->doFileImportImages(this);
}
