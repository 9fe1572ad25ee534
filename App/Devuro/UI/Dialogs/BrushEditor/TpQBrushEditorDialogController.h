#pragma once

#include <memory>
#include <vector>

#include "BrushPreset.h"
#include "PaintColor.h"
#include "TpBrushEditorDialogDelegate.h"
#include "TpBrushEditorParams.h"
#include "TpBrushParamCatalogue.h"
#include "TpQBrushEditorDialog.h"
#include "TpQWindowController.h"
#include "ilVQMemoryImg.h"
#include "qoIString.h"
#include "qoRTBSignal.h"
#include "qoReference.h"

class TpBrushEditorWindow;
class TpPreviewGenerator;
class qoTimer;

// The one controller behind the brush properties window: it edits the brush
// tool's current brush.  Every change reaches the live brush at once (the
// next stroke uses it), is announced to the brush windows with the
// brush-change flags, and is written to the brush library 200 ms after the
// last change, so a slider drag writes once.  It keeps the row list of the
// current brush also while the window is hidden: the brush resize tool
// reads and changes the size and opacity through it.  Main thread only.
class TpQBrushEditorDialogController : public TpQWindowController,
                                       public TpBrushEditorDialogDelegate,
                                       public TpBrushEditorParams
{
public:
    using Param = TpQBrushEditorDialog::Param;
    using Catalogue = TpBrushParamCatalogue;

    // The brush-change flags.
    enum ChangeFlags {
        kChangeSelection = 1, kChangeName = 2, kChangeIcon = 4, kChangeParameters = 8, kChangeColor = 16,
        kChangeTexture = 32, kChangeTextureType = 40, kChangeAll = 255,
    };
    static constexpr unsigned kSaveDelay = 200;

    static TpQBrushEditorDialogController& instance();

    TpQBrushEditorDialogController();
    ~TpQBrushEditorDialogController() override;
    TpQBrushEditorDialogController(const TpQBrushEditorDialogController&) = delete;
    TpQBrushEditorDialogController& operator=(const TpQBrushEditorDialogController&) = delete;

    // The window; borrowed, null without one.  Setting it builds its fixed
    // content.
    void setView(TpBrushEditorWindow* view);
    TpBrushEditorWindow* view() const { return m_view; }
    // The application's shutdown writes a pending save first.
    void listenForShutdown(qoRTB::SignalVoid& shutdown);
    void onAppShutdown();
    // Who hears of brush changes besides the brush palette and library: the
    // marking menus' rows of custom brushes.  Null: nobody.
    using MarkingMenuNotice = void (*)(const BrushPreset& preset);
    static void setMarkingMenuNotice(MarkingMenuNotice notice);

    // Window control.
    void OnToResetData(qoPersistentData::PrefResetType type) override;
    void OnToUpdateUI(qoPersistentData::PrefResetType type) override;
    void show() override;
    void hide() override;
    bool isVisible() override;
    void onShow() override;
    void onClose() override;
    void onAbort() override {}
    void storeFrameInfo() override;
    TpQWindow* window() override;

    // Sections.
    void prepareControls() override;
    void onSectionTitleClicked(int section) { toggleSection(section); }
    bool isSectionVisible(int section) const;
    void prepareSectionCollaspeStatus();
    void showSections();
    void toggleSection(int section);

    // The current brush.
    void setBrush();
    void updateDialog(bool force);
    void notifyBrushChanged(int flags);
    void notifyColorChanged(const PaintColor& color, void* originator);
    void resetBrushToDefault();
    void onBrushNameChanged(const qoString::IString& name);
    unsigned brushId() const { return m_brushId; }
    const qo::Reference<BrushPreset>& brushPreset() const { return m_brushPreset; }
    const std::vector<Param>& params() const { return m_params; }
    bool isSavePending() const;
    // The save timer, so that tests run its firing.
    qoTimer* saveTimer() const { return m_saveTimer.get(); }

    // Changes.
    void changeParamValue(int id, float value, bool dragging) override;
    bool updateMaxSize(float size);
    bool updateMinSize(float size);
    bool updateBasicSize(float size);
    bool updateBasicOpacity(float opacity);
    bool updateBasicFlow(float flow);
    void updateBrushType(BrushPreset::BrushType type);
    bool updateRotationDynamics(BrushPreset::RotationType type);
    void updateBrush(bool restartSaveTimer, bool fireEvent, int flags);
    void updateBrushNoDelay(bool fireEvent, int flags);
    void fireBrushChangeEvent(int flags);
    void onSaveBrush();

    // Texture capture: the reasons to leave capture mode, each with its
    // warning.
    enum CaptureWarning { kWarnSwitchBrush = 0, kWarnCloseDialog = 1, kWarnReset = 2, kWarnExport = 3 };
    void updateCaptureMode(int mode);
    // The brush tool captured a texture.
    void notifyCaptureChanged();
    static void beforeCaptureWarning();
    static void captureEmptyWarning();
    static void quitCaptureWarning(int warning);
    void updateTextureType(int captureType);
    // Takes the brush tool's captured texture.
    void updateBrushTexture();

    // Textures and icons from files, and the icon of the brush.
    // A picture file chosen in the open panel; false when none was.
    static bool choosePicture(qoString::IString& path);
    void importButtonClicked();
    static qo::Reference<ilVQMemoryImg> loadImageWithErrorMessage(const qoString::IString& path);
    static qo::Reference<ilVQMemoryImg> loadTextureWithErrorMessage(const qoString::IString& path);
    // kind: 1 a grey shape, 2 a colour texture.  False when the library
    // does not take it.
    bool updateBrushTexture(ilVQMemoryImg* image, unsigned kind);
    void postTextureChanged(bool refreshDialog, bool saveNow);
    void importIconButtonClicked();
    void onBrushIconChanged(const qoString::IString& iconId);
    void useTextureAsIcon();
    void resetBrushIconToDefault();

    // Export of the current brush to a brush-set file: an archive for the
    // extensions "zip" and "ikbrushes" (any case), else a brush-set XML file
    // with the texture beside it.  False after an alert on any failure; the
    // folder is remembered only after a success.
    void exportButtonClicked();
    bool doExport();
    bool exportCustomBrushes(const qoString::IString& path);
    bool exportCustomBrushesProxy(const qoString::IString& path);

    // Previews and colourless blending.
    qo::Reference<ilVQMemoryImg> generateBrushPreview(int width, int height) override;
    qo::Reference<ilVQMemoryImg> generateStampPreview(int width, int height);
    bool isColorlessBlenderEnabled() const;
    bool isColorlessBlenderBrush() const;
    void updateColorlessBlenderMode(bool colorless);

    // The resize tool's primary parameters: the row list.  An index outside
    // the list gives Param() and changes nothing.
    void preparePrimaryParams() override;
    int primaryParamCount() const override { return int(m_params.size()); }
    Param getPrimaryParamAt(int index) const;
    TpBrushEditorParams::Param primaryParam(int index) const override;
    void updatePrimaryParam(int index, float value, bool refreshPreview) override;
    // The same, answering what the brush now holds.
    float setPrimaryParam(int index, float value, bool refreshPreview);
    qoString::IString formatPrimaryParam(int index, float value) const override;
    bool getAngleParam(Param& out) const;
    bool getAngleParam(TpBrushEditorParams::Param& out) const override;
    void updateAngleParam(float degrees, bool refreshPreview) override;
    // The same, answering the angle a medium's row took.
    float setAngleParam(float degrees, bool refreshPreview);
    qoString::IString formatAngleParam(float degrees) const override;
    qoString::IString formatMetaParameterValueText(const BrushPreset::MetaParameter& meta, float value) const;
    void beginPadResize() override {}
    void endPadResize() override {}
    float brushSizeRangMax() const override { return Catalogue::kRadiusMax; }

    // The brush asset dialog for the current brush, over the window; when
    // it is accepted the brush is taken again and announced.
    void showGodUI();

    // Show the Advanced tab also for a brush edited through its medium.
    bool m_alwaysShowAdvanced = false;

private:
    void onBrushChanged();
    void onCaptureChanged();
    // Resets the brush from its defaults and takes it again; false when the
    // library no longer has it.
    bool resetPreset(BrushPreset::BrushResetType type);
    void iconChanged(int kind);
    bool exportArchive(const qoString::IString& path, const BrushPreset& defaults);
    void clearRows();
    void addBasicParamWidgets(bool force);
    void addMetaParamWidgets(bool force);
    void addAdvancedWidgets();
    void updateAdvancedWidgets();
    void updateMetaParamWidgetsValue(int slot, float value);
    void addBrushTypes();
    void addColorTextureType();
    void addRow(const Param& param, bool force);
    void setBrushIcon();
    void schedulePreviews();
    bool windowVisible() const;
    // Writes one value that differs by more than 1e-6; true when it did.
    bool applyValue(int id, float value);
    bool applyEnd(int id, float value);
    bool updateRange(int maxId, int minId, float value);
    void refreshWindow(int id, float value);
    void changeMetaParam(int slot, float value, bool dragging);
    int angleRow() const;
    void enableColorless(bool refresh);
    void stopSaveTimer();

    qoRTB::SignalClient m_signalClient;
    qo::Reference<TpPreviewGenerator> m_previewGenerator;
    qo::Reference<ilVQMemoryImg> m_previewImage;
    qo::Reference<TpPreviewGenerator> m_stampPreviewGenerator;
    qo::Reference<ilVQMemoryImg> m_stampPreviewImage;
    unsigned m_brushId = 0;
    qo::Reference<BrushPreset> m_brushPreset;
    std::unique_ptr<qoTimer> m_saveTimer;
    bool m_sectionExpanded[Catalogue::kSectionCount] = {true, true, true, true, true};
    std::vector<Param> m_params;
    TpBrushEditorWindow* m_view = nullptr;
    bool m_listening = false;
};
