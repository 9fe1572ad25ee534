#pragma once

#include <map>

#include <QDialog>

#include "TpBrushEditorDialogDelegate.h"
#include "qoIString.h"

class QAbstractButton;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QVBoxLayout;
class TpQBrushParameterWidget;
class ilVQMemoryImg;

// The brush asset dialog, for maintaining the brush library's icons and
// textures and a few settings of one brush the properties window does not
// offer: its radius range, three behaviour flags, its icon and its texture,
// and the editor's choice of always showing the Advanced tab.  Icons and
// textures added, deleted or renamed here are in the library at once; OK
// writes the brush's settings and saves it, Cancel drops them.  Made anew
// for each use and run modally.  Its texts are not localised.
class TpQBrushGodDialog : public QDialog, public TpBrushParameterDelegate
{
    Q_OBJECT
public:
    static constexpr int kMinRadiusId = 1;
    static constexpr int kMaxRadiusId = 2;

    TpQBrushGodDialog(QWidget* parent, unsigned int brushCommandId);
    ~TpQBrushGodDialog() override;

    void changeParamValue(int id, float value, bool dragging) override;

    // The high-density file beside a picture: "@2x" before the extension of
    // its file name, or after a file name's final dot; false when the file
    // name has no dot.
    static bool highDensityPath(const qoString::IString& path, qoString::IString& highDensity);

    // The parts a test drives.
    float minRadius() const { return m_minRadius; }
    float maxRadius() const { return m_maxRadius; }
    const qoString::IString& chosenIconId() const { return m_chosenIconId; }
    const qoString::IString& chosenTextureId() const { return m_chosenTextureId; }
    QListWidget* iconList() const { return m_iconList; }
    QListWidget* textureList() const { return m_textureList; }
    QPushButton* okButton() const { return m_okButton; }
    QPushButton* cancelButton() const { return m_cancelButton; }
    QPushButton* noTextureButton() const { return m_noTextureButton; }
    QLabel* iconNameLabel() const { return m_iconNameLabel; }
    QAbstractButton* showAdvancedCheck() const { return m_showAdvancedCheck; }

public slots:
    void onIconItemClicked(QListWidgetItem* item);
    void onIconItemDoubleClicked(QListWidgetItem* item);
    void onIconItemChanged(QListWidgetItem* item);
    void onTextureItemClicked(QListWidgetItem* item);
    void onTextureItemDoubleClicked(QListWidgetItem* item);
    void onTextureItemChanged(QListWidgetItem* item);
    void onNoTextureClicked();
    void onAddIconClicked();
    void onAddTextureClicked();
    void onDeleteIconClicked();
    void onDeleteTextureClicked();
    void onOkClicked();
    void onCancelClicked();

private:
    enum Kind { kIcon, kTexture };

    void buildWidgets();
    void addIcons();
    void addTextures();
    void addIconItem(ilVQMemoryImg* image, const qoString::IString& id, const qoString::IString& name);
    void addTextureItem(ilVQMemoryImg* image, const qoString::IString& id, const qoString::IString& name);
    void syncBrush();
    void updateBrushIconWidgets();
    void updateBrushTextureWidgets();
    void updateLabelImage(QLabel* label, ilVQMemoryImg* image, bool scaled) const;
    // What the two lists share.
    QListWidgetItem* addItem(Kind kind, ilVQMemoryImg* image, const qoString::IString& id,
                             const qoString::IString& name);
    qoString::IString currentName(Kind kind, const qoString::IString& id) const;
    void itemChanged(Kind kind, QListWidgetItem* item);
    void deleteClicked(Kind kind);

    QWidget* m_root = nullptr;
    QVBoxLayout* m_rootLayout = nullptr;
    TpQBrushParameterWidget* m_minRadiusRow = nullptr;
    TpQBrushParameterWidget* m_maxRadiusRow = nullptr;
    QAbstractButton* m_autoCleanCheck = nullptr;
    QAbstractButton* m_strokeTimerCheck = nullptr;
    QAbstractButton* m_scaleSaturationCheck = nullptr;
    QAbstractButton* m_showAdvancedCheck = nullptr;
    QListWidget* m_iconList = nullptr;
    QLabel* m_iconNameLabel = nullptr;
    QLabel* m_chosenIconLabel = nullptr;
    QLabel* m_chosenIconLargeLabel = nullptr;
    QLabel* m_iconDoneLabel = nullptr;
    QLabel* m_clickedIconLabel = nullptr;
    QLabel* m_clickedIconLargeLabel = nullptr;
    QPushButton* m_addIconButton = nullptr;
    QPushButton* m_deleteIconButton = nullptr;
    qoString::IString m_clickedIconId;
    QListWidget* m_textureList = nullptr;
    QLabel* m_textureNameLabel = nullptr;
    QLabel* m_chosenTextureLabel = nullptr;
    QLabel* m_textureDoneLabel = nullptr;
    QLabel* m_clickedTextureLabel = nullptr;
    QPushButton* m_noTextureButton = nullptr;
    QPushButton* m_addTextureButton = nullptr;
    QPushButton* m_deleteTextureButton = nullptr;
    qoString::IString m_clickedTextureId;
    QPushButton* m_okButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
    std::map<qoString::IString, QListWidgetItem*> m_iconItems;
    std::map<qoString::IString, QListWidgetItem*> m_textureItems;
    float m_minRadius = 0;
    float m_maxRadius = 0;
    qoString::IString m_chosenTextureId;
    qoString::IString m_chosenIconId;
    unsigned int m_brushId;
};
