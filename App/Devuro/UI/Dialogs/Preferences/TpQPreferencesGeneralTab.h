#pragma once

#include "TpQPreferencesTab.h"

class QCheckBox;
class QLineEdit;
class QRadioButton;
class TpPreferencesData;

// The General page: adding images into a new layer, the undo queue's size
// (checked whenever its edit ends), canvas rotation, the default save format,
// Page Up's direction and the colour editor.
class TpQPreferencesGeneralTab : public TpQPreferencesTab
{
    Q_OBJECT

public:
    // data is borrowed; null leaves the page unloaded and unsaved.
    TpQPreferencesGeneralTab(TpPreferencesData* data, QWidget* parent);

    void loadSettings() override;
    bool saveSettings() override;
    bool validateInput() override;

    // The undo field holds a valid size, else it shows why and takes the
    // nearest one.
    bool isValidUndoQueueSize();

private slots:
    void onUndoQueueSizeChanged();

private:
    TpPreferencesData* m_data;
    QCheckBox* m_addImage;
    QLineEdit* m_undoQueueSize;
    QCheckBox* m_rotateCanvas;
    QRadioButton* m_tiff;
    QRadioButton* m_psd;
    QRadioButton* m_pageUpNext;
    QRadioButton* m_pageUpPrevious;
    QRadioButton* m_defaultColorEditor;
    QRadioButton* m_systemColorEditor;
    bool m_showingMessage = false;
};
