#include "ScriptedWindow.h"

#include "PaintManager.h"
#include "TpDevuroDocument.h"
#include "TpFileActions.h"
#include "ViewerParms.h"
#include "ilVQMemoryImg.h"
#include "qoPathText.h"

std::string utf8(const qoString::IString& text)
{
    // A null result becomes an empty string, since building a std::string from a null pointer is
    // undefined.
    const char* bytes = text.asUTF8();
    return bytes ? bytes : "";
}

qoString::IString wide(const std::string& text) { return qoOS::fromUTF8(text.c_str()); }

EngineCanvas::EngineCanvas(int width, int height) : TpHeadlessRazereVivaController(width, height) {}

// The requested size is ignored: the four-channel, 8-bit canvas image takes the view's own width
// and height.
int EngineCanvas::createNewLayerStack(int, int)
{
    ViewerParms parms;
    parms.m_canvasImage = new ilVQMemoryImg(ilSize(width(), height(), 1, 4), ilUChar, ilInterleaved);
    parms.m_viewWidth = width();
    parms.m_viewHeight = height();
    const int stack = PaintCore.AddLayerStack(parms);
    PaintCore.SetDisplayUpdate(stack, true, true);
    return stack;
}

void EngineCanvas::setCanvasImage(ilVQMemoryImg* image)
{
    TpHeadlessRazereVivaController::setCanvasImage(image);
    TpDevuroDocument* shown = document();
    // Without an image, a document or a valid stack handle there is no stack to adjust, and the
    // base class call above is all that happens.
    if (!image || !shown || shown->GetLayerStackHandle() < 0)
        return;
    const int stack = shown->GetLayerStackHandle();
    // Works on a copy of the stack's parameters, so that the ones not set here keep their values
    // when the copy is written back.
    ViewerParms resized = *PaintCore.GetViewerParms(stack);
    resized.m_canvasImage = image;
    resized.m_viewWidth = image->getSize().x;
    resized.m_viewHeight = image->getSize().y;
    PaintCore.SetViewerParms(resized, stack);
    PaintCore.NotifyImagePlaneResize(stack, false);
}

void EngineCanvas::convertViewportToScreenCoord(float& x, float& y)
{
    x = m_screenOrigin[0] + x;
    // With the origin's y at 500, a view y of 40 gives 460 on a flipped screen and 540 otherwise.
    y = m_screenYFlipped ? m_screenOrigin[1] - y : m_screenOrigin[1] + y;
}

ScriptedWindow::ScriptedWindow(ScriptedPrompts& prompts, int viewWidth, int viewHeight)
    : TpDevuroWindowController(std::make_unique<EngineCanvas>(viewWidth, viewHeight)), m_prompts(prompts)
{
}

int ScriptedWindow::promptToSaveChanges(CloseDocumentReason reason)
{
    if (reason == kReopenFile)
        return m_prompts.answer("revert question", -1);
    // The reason goes into the prompt's name as its number, so a script also checks why the
    // question was asked. An unexpected question is answered with -1.
    return m_prompts.answer("save question " + std::to_string(int(reason)), -1);
}

bool ScriptedWindow::promptForOpenFile(const qoString::IString& directory, qoString::IString& path, bool)
{
    m_offeredFolder = utf8(directory);
    path = wide(m_prompts.choose("open panel"));
    // An empty path stands for Cancel, whether it was scripted or comes from an unexpected panel.
    return !path.isEmpty();
}

bool ScriptedWindow::promptForSaveFile(const qoString::IString& directory, const qoString::IString& name,
                                       qoString::IString& path, qoImageFileIO**, bool)
{
    m_offeredFolder = utf8(directory);
    m_offeredName = utf8(name);
    path = wide(m_prompts.choose("save panel"));
    return !path.isEmpty();
}

bool ScriptedWindow::promptForExportFile(const qoString::IString& directory, const qoString::IString& name,
                                         const qoExportOptions&, qoString::IString& path, qoImageFileIO**)
{
    m_offeredFolder = utf8(directory);
    m_offeredName = utf8(name);
    path = wide(m_prompts.choose("export panel"));
    return !path.isEmpty();
}

qoAlertMessage::Button ScriptedWindow::showMessage(const qoString::IString& title, const qoString::IString& message,
                                                   qoAlertMessage::Category, qoAlertMessage::ButtonCombination,
                                                   qoAlertMessage::Button)
{
    // The text is kept before the script is asked, so it is there for the test even when the title
    // was not expected.
    m_lastMessageText = utf8(message);
    m_messageTexts.push_back(m_lastMessageText);
    return qoAlertMessage::Button(m_prompts.answer(utf8(title), qoAlertMessage::kCancel));
}

bool ScriptedWindow::runAnimationPresetsDialog(int& width, int& height, int& fps, int& frameCount)
{
    // The script is asked first, so the step is consumed even when m_settingsOK is false and turns
    // the confirmation into a cancel.
    if (m_prompts.answer("flipbook settings", 1) != 0 || !m_settingsOK)
        return false;
    width = m_settingsWidth;
    height = m_settingsHeight;
    fps = m_settingsFps;
    frameCount = m_settingsFrames;
    return true;
}

bool ScriptedWindow::runImageColorDialog(int kind, float values[3], bool& flag)
{
    if (m_prompts.answer("image colour " + std::to_string(kind), 1) != 0)
        return false;
    for (int i = 0; i < 3; ++i)
        values[i] = m_colorValues[i];
    flag = m_colorFlag;
    return true;
}

bool ScriptedWindow::runCanvasSizeDialog(float& width, float& height, float resolution, TpUnits::ResolutionUnit unit,
                                         int& anchorX, int& anchorY)
{
    m_givenResolution = resolution;
    m_givenUnit = unit;
    if (m_prompts.answer("canvas size", 1) != 0)
        return false;
    // A negative field leaves the caller's value alone, as if the user had not touched it; 0
    // counts as a typed value. The anchors below have no such marker and are written on each
    // confirmation.
    if (m_canvasWidth >= 0)
        width = m_canvasWidth;
    if (m_canvasHeight >= 0)
        height = m_canvasHeight;
    anchorX = m_anchorX;
    anchorY = m_anchorY;
    return true;
}

bool ScriptedWindow::runImageSizeDialog(float& width, float& height, float& resolution, TpUnits::ResolutionUnit& unit)
{
    m_givenResolution = resolution;
    m_givenUnit = unit;
    if (m_prompts.answer("image size", 1) != 0)
        return false;
    if (m_imageWidth >= 0)
        width = m_imageWidth;
    if (m_imageHeight >= 0)
        height = m_imageHeight;
    if (m_imageResolution >= 0)
        resolution = m_imageResolution;
    if (m_imageUnit >= 0)
        unit = TpUnits::ResolutionUnit(m_imageUnit);
    return true;
}

TpUnits::ResolutionUnit ScriptedWindow::imageSizeDialogUnit(TpUnits::ResolutionUnit unit)
{
    // The unit is not a prompt, so asking for it uses up no step of the script.
    return m_imageShownUnit >= 0 ? TpUnits::ResolutionUnit(m_imageShownUnit) : unit;
}

bool ScriptedWindow::makeWindowFullScreen(bool on)
{
    if (!m_fullScreenOK)
        return false;
    // Moves the view's corner as the real window would. A refusal returns before this and leaves
    // the origin where it was.
    const float* origin = on ? m_fullScreenOrigin : m_normalOrigin;
    canvas().m_screenOrigin[0] = origin[0];
    canvas().m_screenOrigin[1] = origin[1];
    return true;
}

bool ScriptedWindow::promptForLoadBrushPresets(qoString::IString& path)
{
    path = wide(m_prompts.choose("load brushes panel"));
    return !path.isEmpty();
}

bool ScriptedWindow::promptForExportBrushPresets(qoString::IString& path)
{
    path = wide(m_prompts.choose("export brushes panel"));
    return !path.isEmpty();
}

bool ScriptedWindow::promptForOpenRecordingFile(qoString::IString& path)
{
    path = wide(m_prompts.choose("open recording panel"));
    return !path.isEmpty();
}

bool ScriptedWindow::promptForSaveRecordingFile(qoString::IString& path)
{
    path = wide(m_prompts.choose("save recording panel"));
    return !path.isEmpty();
}

bool ScriptedWindow::runImportImagesDialog(TpImportImagesAction* action)
{
    if (m_prompts.answer("import images", 1) != 0)
        return false;
    // Files are appended to what the action already holds, in the order of m_importFiles. A new
    // flipbook also gets the canvas size and frame rate of the settings fields, but its frame
    // count comes from the number of files, not from m_settingsFrames.
    for (const std::string& file : m_importFiles)
        action->imageFiles().push_back(wide(file));
    if (action->newFlipbook()) {
        action->setCanvasSize(m_settingsWidth, m_settingsHeight);
        action->setFrames(m_settingsFps, int(m_importFiles.size()));
    }
    return true;
}
