#pragma once

#include <QWidget>

#include "BrushPreset.h"
#include "qoIString.h"
#include "qoReference.h"

class QFrame;
class QGridLayout;
class QListWidget;
class QListWidgetItem;
class QScrollArea;
class TpQBrushEditorDialogController;
class TpQBrushItem;

// The popup under the brush icon of the properties window: the built-in
// brush icons five to a row, and three commands, "Use texture as icon",
// "Import..." and "Reset to default".  A choice goes to the controller and
// hides the popup.
class TpCustomBrushIconWidget : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kColumns = 5;
    static constexpr int kWidth = 260;
    static constexpr int kAreaHeight = 220;

    // The controller outlives the popup.
    TpCustomBrushIconWidget(TpQBrushEditorDialogController& controller, QWidget* parent);
    ~TpCustomBrushIconWidget() override;

    // Checks the brush's icon (none for a brush drawn with its texture as
    // icon) and offers the texture as icon only to a brush with one.
    void setSelectedBrush(const qo::Reference<BrushPreset>& brush);
    void show();

    TpQBrushItem* checkedItem() const { return m_checkedItem; }
    QScrollArea* iconArea() const { return m_iconArea; }
    QGridLayout* iconGrid() const { return m_iconGrid; }
    QListWidget* commandList() const { return m_commandList; }

signals:
    void widgetHidden();

public slots:
    void scrollMove(int dy);
    void onSelectIcon(const qoString::IString& id);
    void onMenuItemClicked(QListWidgetItem* item);

protected:
    void hideEvent(QHideEvent* event) override;

private:
    TpQBrushEditorDialogController& m_controller;
    QFrame* m_frame = nullptr;
    QScrollArea* m_iconArea = nullptr;
    QListWidget* m_commandList = nullptr;
    QGridLayout* m_iconGrid = nullptr;
    TpQBrushItem* m_checkedItem = nullptr;
};
