#pragma once

#include <string>
#include <vector>

#include "ScriptedPrompts.h"
#include "TpDevuroWindowController.h"
#include "TpHeadlessRazereVivaController.h"

// A headless canvas view controller over real engine stacks: each document
// it is given gets a stack with a canvas image of the view's size.
class EngineCanvas : public TpHeadlessRazereVivaController
{
public:
    EngineCanvas(int width = 200, int height = 150);

    int createNewLayerStack(int width, int height) override;
    void setCanvasImage(ilVQMemoryImg* image) override;

    // The screen: the view's lower-left corner is at m_screenOrigin, and the
    // screen's y grows upwards like the view's, or downwards when flipped.
    void convertViewportToScreenCoord(float& x, float& y) override;
    bool isScreenCoordYAxisFlipped() override { return m_screenYFlipped; }
    float m_screenOrigin[2] = {0, 0};
    bool m_screenYFlipped = false;
};

// The main window controller without a window: every prompt and panel is
// answered by the script, and the flipbook settings by the fields below.
class ScriptedWindow : public TpDevuroWindowController
{
public:
    explicit ScriptedWindow(ScriptedPrompts& prompts, int viewWidth = 200, int viewHeight = 150);

    bool init() override { return true; }
    QMainWindow* mainWindow() override { return nullptr; }
    void closeWindow() override {}
    EngineCanvas& canvas() { return static_cast<EngineCanvas&>(*canvasViewController()); }

    using TpDevuroWindowController::showSaveWarnings;

    // The flipbook settings dialog's answer.
    bool m_settingsOK = true;
    int m_settingsWidth = 64, m_settingsHeight = 48, m_settingsFps = 12, m_settingsFrames = 3;
    int m_titleUpdates = 0;
    // The image colour dialog's values when confirmed ("image colour <kind>").
    float m_colorValues[3] = {0, 0, 0};
    bool m_colorFlag = false;
    // The canvas size dialog's answer ("canvas size"): the size, when set,
    // and the anchors; what the dialog was given.
    float m_canvasWidth = -1, m_canvasHeight = -1;
    int m_anchorX = 0, m_anchorY = 0;
    float m_givenResolution = 0;
    TpUnits::ResolutionUnit m_givenUnit = TpUnits::kPixelsPerInch;
    // The image size dialog's answer ("image size"): each field, when set;
    // it too puts what it was given above.  The unit it shows a resolution
    // in, when set.
    float m_imageWidth = -1, m_imageHeight = -1, m_imageResolution = -1;
    int m_imageUnit = -1;
    int m_imageShownUnit = -1;
    // The import dialog's images ("import images").
    std::vector<std::string> m_importFiles;
    // Whether the window goes to full screen and back, and where the view's
    // corner then is on the screen (in full screen, and back).
    bool m_fullScreenOK = true;
    float m_fullScreenOrigin[2] = {0, 0};
    float m_normalOrigin[2] = {0, 0};
    // The text under the last message's title, and under each message's,
    // in order.
    std::string m_lastMessageText;
    std::vector<std::string> m_messageTexts;
    // The name the last save or export panel offered.
    std::string m_offeredName;
    std::string m_offeredFolder;

protected:
    bool showWindow() override { return true; }
    int promptToSaveChanges(CloseDocumentReason reason) override;
    void updateWindowTitle() override { ++m_titleUpdates; }
    bool promptForOpenFile(const qoString::IString& directory, qoString::IString& path, bool allowFlipbooks) override;
    bool promptForSaveFile(const qoString::IString& directory, const qoString::IString& name, qoString::IString& path,
                           qoImageFileIO** preferredIO, bool saveAsCopy) override;
    bool promptForExportFile(const qoString::IString& directory, const qoString::IString& name,
                             const qoExportOptions& options, qoString::IString& path,
                             qoImageFileIO** preferredIO) override;
    qoAlertMessage::Button showMessage(const qoString::IString& title, const qoString::IString& message,
                                       qoAlertMessage::Category category, qoAlertMessage::ButtonCombination buttons,
                                       qoAlertMessage::Button defaultButton) override;
    bool runAnimationPresetsDialog(int& width, int& height, int& fps, int& frameCount) override;
    bool runImageColorDialog(int kind, float values[3], bool& flag) override;
    bool runCanvasSizeDialog(float& width, float& height, float resolution, TpUnits::ResolutionUnit unit,
                             int& anchorX, int& anchorY) override;
    bool runImageSizeDialog(float& width, float& height, float& resolution, TpUnits::ResolutionUnit& unit) override;
    TpUnits::ResolutionUnit imageSizeDialogUnit(TpUnits::ResolutionUnit unit) override;
    bool runImportImagesDialog(TpImportImagesAction* action) override;
    bool makeWindowFullScreen(bool on) override;
    bool promptForOpenRecordingFile(qoString::IString& path) override;
    bool promptForSaveRecordingFile(qoString::IString& path) override;
    bool promptForLoadBrushPresets(qoString::IString& path) override;
    bool promptForExportBrushPresets(qoString::IString& path) override;

private:
    ScriptedPrompts& m_prompts;
};

std::string utf8(const qoString::IString& text);
qoString::IString wide(const std::string& text);
