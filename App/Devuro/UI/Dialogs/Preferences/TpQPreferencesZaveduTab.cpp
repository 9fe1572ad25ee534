/*
 * Connects four views of one TpPreferencesZavedu model: the ring, the overlay icons, the selected
 * menu and the command tree. A pen press goes to the model first, and the widgets are refreshed
 * only if it returns true. The menu's current item and the tree's selection follow each other,
 * with m_selectingFromMenu telling the two directions apart. zaveduDirty is emitted for a reset,
 * an accepted overlay press and a command chosen in the tree, but not for merely moving about the
 * ring or menu.
 */
#include "TpQPreferencesZaveduTab.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "TpPenEvent.h"
#include "TpPreferencesZavedu.h"
#include "TpQMMCommandTree.h"
#include "TpQMMWidget.h"
#include "TpQZaveduIconWidget.h"
#include "TpQZaveduWidget.h"
#include "TpQt.h"
#include "qoMarkItem.h"
#include "qoMarkMenu.h"

namespace {

TpPenEvent penAt(const QPoint& point)
{
    // Only the position comes from the press; the remaining values are the same for every event.
    return TpPenEvent(float(point.x()), float(point.y()), 0, 0, 0, 0, 0, TpPenEvent::kInputNone, 1.0f);
}

// A column of the width in the row, under its bold title; its layout.
QVBoxLayout* titledColumn(int width, const QString& title, QHBoxLayout* row, Qt::Alignment alignment)
{
    auto* column = new QWidget;
    column->setFixedWidth(width);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(title, column);
    label->setObjectName("preferencesLabelBold");
    layout->addWidget(label);
    layout->addSpacing(4);
    row->addWidget(column, 0, alignment);
    return layout;
}

} // namespace

TpQPreferencesZaveduTab::TpQPreferencesZaveduTab(TpPreferencesZavedu* model, QWidget* parent)
    : TpQPreferencesTab(parent), m_zaveduModel(model)
{
    setFixedSize(getTabSize());
    m_zaveduWidget = new TpQZaveduWidget(this);
    m_iconWidget = new TpQZaveduIconWidget(this);
    m_mmWidget = new TpQMMWidget(this);
    m_commandTree = new TpQMMCommandTree(this);
    m_commandTree->setFixedWidth(300);

    auto* page = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(m_zaveduWidget, 0, Qt::AlignLeft | Qt::AlignTop);
    top->addWidget(m_iconWidget, 0, Qt::AlignRight | Qt::AlignTop);
    page->addLayout(top);
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setStyleSheet("color: lightgray;");
    page->addWidget(line);

    auto* bottom = new QHBoxLayout;
    QVBoxLayout* left = titledColumn(220, localized(L"Select Menu Location:"), bottom, Qt::AlignLeft);
    left->addWidget(m_mmWidget, 0, Qt::AlignHCenter);
    left->addStretch();
    // The two columns take 220 + 300 = 520 of the page's 560, which leaves 40 for margins and the
    // gap.
    QVBoxLayout* right = titledColumn(300, localized(L"Default Inkmoor Tools:"), bottom, Qt::AlignRight);
    right->addWidget(m_commandTree, 1);
    // The columns were made without a parent; joining the page's layout gives them this page as
    // parent and owner.
    page->addLayout(bottom, 1);

    // Filled before the signals are connected, so that no selection change during loading reaches
    // the model.
    m_commandTree->loadItems(m_zaveduModel->GetCmdsInfo());
    m_commandTree->expandAll();
    connect(m_zaveduWidget, &TpQZaveduWidget::penDown, this, &TpQPreferencesZaveduTab::onZaveduPenDown);
    connect(m_iconWidget, &TpQZaveduIconWidget::overlaysPenDown, this, &TpQPreferencesZaveduTab::onOverlaysPenDown);
    connect(m_mmWidget, &TpQMMWidget::mmItemsPenDown, this, &TpQPreferencesZaveduTab::onMMItemsPenDown);
    connect(m_commandTree, &QTreeWidget::itemSelectionChanged, this, &TpQPreferencesZaveduTab::onSelectedMMCmdChanged);
}

qoString::IString TpQPreferencesZaveduTab::getResetButtonText() const
{
    return TpQt::asIString(localized(L"Reset"));
}

void TpQPreferencesZaveduTab::resetAllToDefaults(bool silent)
{
    // A silent call leaves both the model and the widgets as they are.
    if (silent)
        return;
    m_zaveduModel->OnReset();
    emit zaveduDirty();
    updateWidgets();
}

void TpQPreferencesZaveduTab::loadSettings()
{
    updateWidgets();
}

void TpQPreferencesZaveduTab::updateWidgets()
{
    updateZavedu();
    for (unsigned int i = 0; i < m_zaveduModel->GetOverlaysCount(); ++i)
        m_iconWidget->setOverlayImage(TpQt::asQPixmap(qo::Reference<ilVQMemoryImg>(m_zaveduModel->GetOverlayImage(i))),
                                      i);
}

void TpQPreferencesZaveduTab::updateZavedu()
{
    const qreal ratio = devicePixelRatioF();
    QPixmap ring = TpQt::asQPixmap(qo::Reference<ilVQMemoryImg>(m_zaveduModel->GetImage(float(ratio))));
    // The pixmap's size is in device pixels: at a ratio of 2, one 400 pixels wide covers 200 in
    // the widget. Without this it would be drawn at twice the size.
    ring.setDevicePixelRatio(ratio);
    m_zaveduWidget->updateImage(ring);
    m_mmWidget->setMM(m_zaveduModel->GetSelectedMM());
    // The newly selected menu may have another current item, so the tree has to follow.
    onSelectedMMItemChanged();
}

void TpQPreferencesZaveduTab::onZaveduPenDown(QPoint& point)
{
    if (m_zaveduModel->OnPenDown(penAt(point)))
        updateZavedu();
}

void TpQPreferencesZaveduTab::onOverlaysPenDown(unsigned int index)
{
    if (!m_zaveduModel->OnOverlaysPenDown(index))
        return;
    updateZavedu();
    emit zaveduDirty();
}

void TpQPreferencesZaveduTab::onMMItemsPenDown(QPoint& point)
{
    if (!m_zaveduModel->OnMMItemsPenDown(penAt(point)))
        return;
    // The menu itself is the same one, so a new layout is enough and setMM is not needed.
    m_mmWidget->updateLayout();
    onSelectedMMItemChanged();
}

void TpQPreferencesZaveduTab::onSelectedMMItemChanged()
{
    qoMarkMenu* menu = m_zaveduModel->GetSelectedMM();
    const qoMarkItem* item = menu ? menu->currentItem() : nullptr;
    // With no menu, no current item or a command that the tree does not list, the tree keeps its
    // selection.
    if (!item || !m_zaveduModel->GetCmdsInfo().contains(unsigned(item->command())))
        return;
    // selectItem runs onSelectedMMCmdChanged before it returns; the flag marks that change as not
    // made by the user.
    m_selectingFromMenu = true;
    m_commandTree->selectItem(item->command());
    m_selectingFromMenu = false;
}

void TpQPreferencesZaveduTab::onSelectedMMCmdChanged()
{
    const int command = m_commandTree->selectedItemCmd();
    // No usable command is selected, so the menu item keeps the one it has.
    if (command <= 0)
        return;
    m_zaveduModel->OnSelectedRowChange(unsigned(command));
    m_mmWidget->setMM(m_zaveduModel->GetSelectedMM());
    // Picking command 25 in the tree reports a change; reaching 25 because its menu item was
    // pressed takes the same path without the signal.
    if (!m_selectingFromMenu)
        emit zaveduDirty();
}
