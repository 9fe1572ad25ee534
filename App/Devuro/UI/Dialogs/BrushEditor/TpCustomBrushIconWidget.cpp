/*
 * Builds a popup with a scrollable grid of brush icons above a short list of commands, and passes
 * each choice to the controller. The constructor creates all icons once; selecting a brush
 * afterwards only moves the check mark, scrolls to it and enables or disables the texture command.
 * A choice hides the popup, and every hide is announced through one signal. The controller is held
 * by reference and must outlive the widget.
 */
#include "TpCustomBrushIconWidget.h"

#include <vector>

#include <QFrame>
#include <QGridLayout>
#include <QListWidget>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "TpBrushManager.h"
#include "TpQBrushEditorDialogController.h"
#include "TpQBrushItem.h"
#include "TpQDragFrame.h"
#include "TpQt.h"
#include "qoResourceManager.h"

namespace {

// A checked icon shows this far below the area's top.
constexpr int kScrollMargin = 30 + 2 * TpQBrushItem::kIconSize;

qoString::IString localized(const wchar_t* key)
{
    qoResourceManager* resources = qoResourceManager::makeMeTheOne();
    return resources ? resources->localizedString(key) : qoString::IString(key);
}

} // namespace

TpCustomBrushIconWidget::TpCustomBrushIconWidget(TpQBrushEditorDialogController& controller, QWidget* parent)
    : QWidget(parent, Qt::Popup), m_controller(controller)
{
    setAttribute(Qt::WA_TranslucentBackground);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_frame = new QFrame(this);
    m_frame->setObjectName(QStringLiteral("customBrushIconFrame-mac"));
    outer->addWidget(m_frame);
    auto* column = new QVBoxLayout(m_frame);
    column->setAlignment(Qt::AlignTop);
    column->setSizeConstraint(QLayout::SetFixedSize);
    column->setSpacing(0);
    column->setContentsMargins(0, 0, 0, 0);

    m_iconArea = new QScrollArea(m_frame);
    m_iconArea->setObjectName(QStringLiteral("customBrushIconScrollArea"));
    m_iconArea->setFixedSize(kWidth, kAreaHeight);
    m_iconArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_iconArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* grid = new TpQDragFrame();
    grid->setObjectName(QStringLiteral("customBrushIconWidget"));
    grid->setGrabOnPress(false);
    m_iconGrid = new QGridLayout(grid);
    m_iconGrid->setSizeConstraint(QLayout::SetFixedSize);
    m_iconGrid->setSpacing(5);
    m_iconGrid->setContentsMargins(20, 20, 20, 10);
    column->addWidget(m_iconArea);

    auto* separator = new QWidget(m_frame);
    separator->setObjectName(QStringLiteral("customBrushSeperatorWidget"));
    separator->setFixedSize(kWidth, 1);
    column->addWidget(separator);
    column->addSpacing(4);

    m_commandList = new QListWidget(m_frame);
    m_commandList->setObjectName(QStringLiteral("customBrushIconListWidget"));
    for (const wchar_t* command : {L"Use texture as icon", L"Import...", L"Reset to default"})
        m_commandList->addItem(TpQt::asQString(localized(command)));
    // The height is three rows, measured from the first, so the commands must already be in the
    // list. sizeHintForRow can return -1, and the lower bound of 1 keeps the height positive.
    m_commandList->setFixedSize(kWidth, 3 * std::max(1, m_commandList->sizeHintForRow(0)));
    column->addWidget(m_commandList);
    column->addSpacing(4);

    std::vector<qoString::IString> ids, names;
    TpBrushManager::theOne().getIconIds(ids, names, true);
    for (size_t i = 0; i < ids.size(); ++i) {
        auto* button = new TpQBrushItem(0, qoString::IString(), int(i), grid);
        button->initAsIcon(ids[i]);
        button->checkPropertyLoaded();
        connect(button, &TpQBrushItem::ScrollMove, this, &TpCustomBrushIconWidget::scrollMove);
        connect(button, qOverload<const qoString::IString&>(&TpQBrushItem::ItemSelected), this,
                &TpCustomBrushIconWidget::onSelectIcon);
        // Icons fill the grid row by row in the order of ids: the quotient is the row, the
        // remainder the column.
        m_iconGrid->addWidget(button, int(i) / kColumns, int(i) % kColumns);
    }
    // The scroll area takes ownership of the grid here. It is handed over after its layout and
    // buttons exist, since a layout added later would not be picked up for its size.
    m_iconArea->setWidget(grid);
    connect(grid, &TpQDragFrame::dragToScroll, this, &TpCustomBrushIconWidget::scrollMove);
    connect(m_commandList, &QListWidget::itemPressed, this, &TpCustomBrushIconWidget::onMenuItemClicked);
    setFixedSize(m_frame->sizeHint());
}

TpCustomBrushIconWidget::~TpCustomBrushIconWidget() = default;

// A positive dy lowers the bar's value, so the icons follow the drag: at value 40, a dy of 10
// scrolls to 30.
void TpCustomBrushIconWidget::scrollMove(int dy)
{
    QScrollBar* bar = m_iconArea->verticalScrollBar();
    bar->setValue(std::clamp(bar->value() - dy, bar->minimum(), bar->maximum()));
}

void TpCustomBrushIconWidget::onSelectIcon(const qoString::IString& id)
{
    m_controller.onBrushIconChanged(id);
    hide();
}

void TpCustomBrushIconWidget::onMenuItemClicked(QListWidgetItem* item)
{
    const int row = m_commandList->row(item);
    // The list is hidden explicitly and stays so until show() brings it back. Hiding the popup
    // before the switch means widgetHidden is emitted before the controller runs the command, and
    // the popup is gone if that command opens a window.
    m_commandList->hide();
    hide();
    switch (row) {
    case 0: m_controller.useTextureAsIcon(); break;
    case 1: m_controller.importIconButtonClicked(); break;
    case 2: m_controller.resetBrushIconToDefault(); break;
    default: break;
    }
}

// Without a brush the former state stays as it is. A brush that uses its texture as icon, or whose
// icon id is not in the grid, ends with no icon checked and the area scrolled to the top.
void TpCustomBrushIconWidget::setSelectedBrush(const qo::Reference<BrushPreset>& brush)
{
    if (!brush)
        return;
    TpQBrushItem* selected = nullptr;
    if (!brush->useTextureIcon()) {
        const QString wanted = TpQt::asQString(brush->getIconId());
        for (int i = 0; i < m_iconGrid->count() && !selected; ++i) {
            auto* button = qobject_cast<TpQBrushItem*>(m_iconGrid->itemAt(i)->widget());
            if (button && TpQt::asQString(button->iconName()).compare(wanted, Qt::CaseInsensitive) == 0)
                selected = button;
        }
    }
    // The old item is unchecked before the new one is checked, so the order also works when both
    // are the same button.
    if (m_checkedItem)
        m_checkedItem->setChecked(false);
    m_checkedItem = selected;
    if (selected)
        selected->setChecked(true);
    // The grid takes its layout's size before the icon's position and the bar's range are read
    // from it.
    m_iconArea->widget()->adjustSize();
    const int top = selected ? selected->geometry().top() - kScrollMargin : 0;
    QScrollBar* bar = m_iconArea->verticalScrollBar();
    bar->setValue(std::clamp(top, bar->minimum(), bar->maximum()));
    const qo::Reference<ilVQMemoryImg> texture(brush->getTexture(nullptr, false));
    if (QListWidgetItem* useTexture = m_commandList->item(0)) {
        // Only the enabled bit changes; the item's other flags are kept.
        const Qt::ItemFlags flags = useTexture->flags();
        useTexture->setFlags(texture ? flags | Qt::ItemIsEnabled : flags & ~Qt::ItemIsEnabled);
    }
}

// Needed because Qt does not show an explicitly hidden child along with its parent: after a
// command was chosen, plain QWidget::show() would open the popup without its list. QWidget::show()
// is not virtual, so a call through a QWidget pointer bypasses this.
void TpCustomBrushIconWidget::show()
{
    m_commandList->show();
    QWidget::show();
}

// Emitting here covers each way of closing, including a click outside the popup, which reaches
// neither selection handler.
void TpCustomBrushIconWidget::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    emit widgetHidden();
}
