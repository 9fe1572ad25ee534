#pragma once

#include <array>

#include <QMap>
#include <QTimer>
#include <QVector>

#include "TpBrushEditorWindow.h"
#include "TpQBrushEditorDialog.h"
#include "TpQMainWindowWait.h"
#include "TpQVerticalResizableWindow.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class TpCustomBrushIconWidget;
class TpQBrushEditorDialogController;
class TpQBrushParameterWidget;
class TpQClickableLabel;
class TpQClickableSectionTitle;
class TpQComboBox;
class TpQDragButton;
class TpQDragFrame;
class TpQTabWidget;

// The floating "Brush Properties" window: a stroke preview, the brush's icon,
// name and type, then the slider rows on a Basic and an Advanced tab (the
// Advanced tab in collapsible sections, with the texture block and its
// capture mode), or a medium's rows alone, and Reset and Export.  A passive
// view: the controller decides what it holds and fills it; every user action
// becomes a call on the controller, and value changes go from the rows
// straight to it.  One per program, made by the window manager.
class TpQBrushPropertiesWindow : public TpQVerticalResizableWindow,
                                 public TpQBrushEditorDialog,
                                 public TpBrushEditorWindow
{
    Q_OBJECT
public:
    using Param = TpQBrushEditorDialog::Param;

    static constexpr int kWidth = 304;
    static constexpr int kDefaultHeight = 700;
    static constexpr int kRowWidth = 302;
    static constexpr int kBasicSlots = 9;
    static constexpr int kAdvancedSlots = 19;
    static constexpr int kSections = 5;
    // Where a window never placed opens, from the main window's top left.
    static constexpr int kDefaultOffsetX = 500;
    static constexpr int kDefaultOffsetY = 100;
    static constexpr int kPreviewDelay = 10;
    static constexpr int kHudDuration = 5000;

    // The window manager's creator of the window, reporting to the controller.
    static void registerCreator(TpQBrushEditorDialogController& controller);

    explicit TpQBrushPropertiesWindow(TpQBrushEditorDialogController& controller);
    ~TpQBrushPropertiesWindow() override;

    // The controller's view.
    // Shown before the main window (the layout restored at the start), the
    // window waits for it, so that it opens beside it and above it; it
    // counts as shown meanwhile.
    bool isVisible() const override { return QWidget::isVisible() || m_mainWindowWait->isWaiting(); }
    bool realized() const override { return TpQWindow::realized(); }
    void showWindow() override;
    void hideWindow() override;
    void closeWindow() override;
    void defaultSize() override { resize(kWidth, kDefaultHeight); }
    void frameGeometry(int& left, int& top, int& right, int& bottom) const override;
    void showExportButton(bool shown) override;
    void enableEditButton(bool enabled) override;
    void exitCaptureMode() override;
    void setCaptureMode(bool on) override;
    bool isCaptureMode() const override { return m_captureMode; }
    int captureType() const override;

    void addSectionTitle(int section, const qoString::IString& title) override;
    void addAdvancedParamWidget(const Param& param, int section) override;
    void addTiltSelector(int section) override;
    void addTiltOption(const qoString::IString& label, int option) override;
    void addBrushTypeWidget() override;
    void addBrushType(const qoString::IString& label, int type) override;
    void addBrushTypeSeparator() override;
    void addTextureWidget(int section) override;
    void addCaptureTypeWidget(int section) override;
    void addCaptureType(const qoString::IString& label, int captureType) override;
    void deleteCaptureType(int captureType) override;
    bool existsCaptureType(int captureType) const override;
    void showSection(int section) override;
    void hideSection(int section) override;

    void addBasicParamWidget(const Param& param) override;
    void removeAllBasicParams() override;
    void removeAllParams() override;
    void setMetaParamRange(const Param& param) override;
    void setMetaParamText(int slot, const qoString::IString& label, bool literal) override;
    void setMetaParamValue(int slot, float value) override;
    void setAdvancedParamValue(int slot, float value) override;
    void setBasicParamValue(int slot, float value) override;
    void setMaxSizeRange(int id, float low, float high, float step) override;
    void setMinSizeRange(int id, float low, float high, float step) override;
    void setTabCurrentIndex() override;
    void showStandardMediaView(bool withTabs) override;
    void showCustomMediaTypeView(bool withTabs) override;
    void enableStrokeOpacityWidget(bool enabled) override;
    void setCaptureType(int captureType) override;
    void setBrushType(int type) override;
    void setTiltSelectorOption(int option) override;
    void setBrushName(const qoString::IString& name) override;
    void updateBrushIcon(unsigned brushId) override;
    void scheduleBrushPreviewUpdate() override;
    void scheduleStampPreviewUpdate() override;

    // A medium's row of that slot, made first when missing.
    TpQBrushParameterWidget* addMetaParamWidget(int slot);
    void updateTopBorder(bool inTab);
    // Placed once it has been shown: where it was left, or else beside the
    // main window; false before the first show.
    bool positionWindow() override;

    // Where the icon picker of that size opens under (or, without room, over)
    // the icon label of that frame, kept inside the available area; all in
    // screen coordinates.
    static QPoint pickerPosition(const QRect& label, const QSize& picker, const QRect& available);

    // The parts a test drives.
    TpCustomBrushIconWidget* customIconWidget() const { return m_customIconWidget; }
    TpQClickableLabel* iconLabel() const { return m_iconLabel; }
    TpQBrushParameterWidget* basicRow(int slot) const;
    TpQBrushParameterWidget* basicRowById(int id) const { return m_basicRowsById.value(id); }
    TpQBrushParameterWidget* advancedRow(int slot) const;
    TpQBrushParameterWidget* metaRow(int slot) const { return m_metaRows.value(slot); }
    TpQClickableSectionTitle* sectionTitle(int section) const;
    TpQTabWidget* tabWidget() const { return m_tabWidget; }
    QScrollArea* mediaPage() const { return m_mediaScrollArea; }
    QScrollArea* basicPage() const { return m_basicScrollArea; }
    QScrollArea* advancedPage() const { return m_advancedScrollArea; }
    TpQComboBox* captureTypeCombo() const { return m_captureTypeCombo; }
    TpQComboBox* brushTypeCombo() const { return m_brushTypeCombo; }
    TpQComboBox* tiltCombo() const { return m_tiltCombo; }
    TpQDragButton* captureButton() const { return m_captureButton; }
    TpQDragButton* importButton() const { return m_importButton; }
    QPushButton* resetButton() const { return m_resetButton; }
    QPushButton* exportButton() const { return m_exportButton; }
    QLabel* brushPreviewLabel() const { return m_brushPreviewLabel; }
    QLabel* stampPreviewLabel() const { return m_stampPreviewLabel; }
    QTimer& brushPreviewTimer() { return m_brushPreviewTimer; }
    QTimer& stampPreviewTimer() { return m_stampPreviewTimer; }
    QTimer& hudTimer() { return m_hudTimer; }

public slots:
    void updateBrushPreview();
    void updateStampPreview();
    void importButtonClicked();
    void resetButtonClicked();
    void captureButtonClicked();
    void exportButtonClicked();
    void onCaptureTypeChanged();
    void onTiltSelectorChanged(int index);
    void onBrushTypeWidgetChanged(int index);
    void sectionTitleClicked(int section);
    void onDragToScroll(int dy);
    void onDragToScrollBasic(int dy);
    void onDragToScrollMedia(int dy);
    void tabCurrentIndexChanged(int index);
    void onBrushNameEdited();
    void editButtonClicked();
    void onCustomBrushIconWidgetHidden();
    void delayHideHUD();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // The content is built with the window; the first show only places it.
    void init() override {}
    void showEvent(QShowEvent* event) override;

private:
    void buildWidgets();
    QScrollArea* makePage(QWidget* content, const char* name);
    TpQBrushParameterWidget* makeRow(int id, bool nonLinear, const char* name);
    TpQComboBox* makeCombo(QWidget* parent, const char* name);
    void setParamWidgetRange(TpQBrushParameterWidget* row, const Param& param, bool sizeRow);
    void addToSection(int section, QWidget* widget);
    void repolish(QWidget* widget);
    void setCaptureButtonDown(bool down);
    void hideHud();
    void showPreview(QLabel* label, const qo::Reference<ilVQMemoryImg>& image);
    void removeRow(TpQBrushParameterWidget* row, QVBoxLayout* layout);
    qoString::IString localized(const qoString::IString& key) const;

    TpQBrushEditorDialogController& m_controller;
    QLabel* m_brushPreviewLabel = nullptr;
    QLineEdit* m_nameEdit = nullptr;
    QWidget* m_brushTypeWidget = nullptr;
    TpQClickableLabel* m_iconLabel = nullptr;
    TpQTabWidget* m_tabWidget = nullptr;
    QWidget* m_basicTab = nullptr;
    QWidget* m_advancedTab = nullptr;
    QPushButton* m_resetButton = nullptr;
    QPushButton* m_exportButton = nullptr;
    QVBoxLayout* m_bodyLayout = nullptr;
    QVBoxLayout* m_nameColumnLayout = nullptr;
    QScrollArea* m_mediaScrollArea = nullptr;
    QVBoxLayout* m_mediaLayout = nullptr;
    QVBoxLayout* m_basicLayout = nullptr;
    QVBoxLayout* m_basicTabLayout = nullptr;
    QScrollArea* m_basicScrollArea = nullptr;
    QVBoxLayout* m_advancedLayout = nullptr;
    QVBoxLayout* m_advancedTabLayout = nullptr;
    QScrollArea* m_advancedScrollArea = nullptr;
    std::array<TpQBrushParameterWidget*, kAdvancedSlots> m_advancedRows{};
    TpQComboBox* m_captureTypeCombo = nullptr;
    TpQComboBox* m_brushTypeCombo = nullptr;
    TpQComboBox* m_tiltCombo = nullptr;
    TpQDragFrame* m_textureBlock = nullptr;
    QLabel* m_stampPreviewLabel = nullptr;
    TpQDragButton* m_importButton = nullptr;
    TpQDragButton* m_captureButton = nullptr;
    std::array<TpQBrushParameterWidget*, kBasicSlots> m_basicRows{};
    QTimer m_brushPreviewTimer;
    QTimer m_stampPreviewTimer;
    QTimer m_hudTimer;
    QMap<int, TpQBrushParameterWidget*> m_metaRows;
    QMap<int, TpQBrushParameterWidget*> m_basicRowsById;
    QMap<int, QVector<QWidget*>> m_sectionWidgets;
    std::array<TpQClickableSectionTitle*, kSections> m_sectionTitles{};
    bool m_captureMode = false;
    bool m_captureTypeForced = false;
    int m_captureTypeInEffect = 0;
    bool m_minOpacityRowEnabled = false;
    bool m_maxOpacityRowEnabled = false;
    bool m_opacityJitterRowEnabled = false;
    bool m_screenConnected = false;
    TpQMainWindowWait* m_mainWindowWait; // a child
    TpCustomBrushIconWidget* m_customIconWidget = nullptr;
};
