/*
 * Builds and runs the panel of one brush set: an editable name above a grid of brush items, with a
 * marking menu button and a move button at the right. Init() must follow construction, since it
 * creates the children that the other methods use; the items get their grid cells only when
 * RefreshItems() or one of its relatives supplies a width. Presses on the name, an item or the
 * panel itself end in GroupSelected with the set's name, and the listener decides what becomes
 * selected. The name identifies the set, while its position is used to ask the brushes about it.
 */
#include "TpQBrushGroup.h"

#include <algorithm>

#include <QApplication>
#include <QCursor>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QStyle>
#include <QVBoxLayout>

#include "TpBrushItemDragLogic.h"
#include "TpBrushLibraryBrushes.h"
#include "TpBrushLibraryText.h"
#include "TpQBrushItem.h"
#include "TpQBrushLibraryController.h"
#include "TpQBrushMMButton.h"
#include "TpQBrushNameEdit.h"
#include "TpQGroupMoveButton.h"
#include "TpQWindow.h"
#include "TpQt.h"

namespace {

constexpr int kButtonSize = 25;

QIcon buttonIcon(const wchar_t* normal, const wchar_t* active, bool highDensity)
{
    const auto pixmap = [highDensity](const wchar_t* name) {
        qoString::IString file(name);
        if (highDensity)
            file.append(L"@2x");
        file.append(L".png");
        return QPixmap::fromImage(TpQt::loadResourceIcon(file));
    };
    QIcon icon;
    icon.addPixmap(pixmap(normal), QIcon::Normal);
    icon.addPixmap(pixmap(active), QIcon::Active);
    return icon;
}

} // namespace

// N columns need N icons but only N - 1 gaps, so a remainder that holds an icon without its gap
// still counts as a column. If the room is exactly two icons and one gap, the division gives 1,
// the remainder is one icon, and the result is 2. A width below 47 gives 0.
int TpQBrushGroup::columnsFor(int width)
{
    const int room = width - 47;
    if (room < 0)
        return 0;
    return room / (kIconSize + kColumnGap) + (room % (kIconSize + kColumnGap) >= kIconSize ? 1 : 0);
}

TpQBrushGroup::TpQBrushGroup(QWidget* parent) : TpQGroupBase(parent)
{
    setMinimumHeight(minGroupHeight());
    setAcceptDrops(true);
    m_borderTimer.setInterval(kBorderInterval);
    connect(&m_borderTimer, &QTimer::timeout, this, &TpQBrushGroup::onBorderAnimation);
    // A brush dragged from any brush window may land in this set.
    TpBrushItemDragLogic::instance()->registerGroup(this);
}

TpQBrushGroup::~TpQBrushGroup()
{
    // The drag logic keeps a pointer to this panel from the constructor on, so it must be dropped
    // before the panel is gone.
    TpBrushItemDragLogic::instance()->unregisterGroup(this);
    // The name edit is a child and is deleted only by the QWidget destructor, after this part of
    // the object has ended. Without the disconnect, a signal it sent while dying, such as
    // focusOut, could still call editGroupName().
    if (m_nameEdit)
        m_nameEdit->disconnect(this);
}

// One overlay is shared by all panels. The owner counts only when the overlay has to be made;
// afterwards the caller reparents it. As it may be deleted together with the panel it sits in, the
// QPointer turns null and the next call makes a new one.
QWidget* TpQBrushGroup::OverlayWidget(QWidget* owner)
{
    static QPointer<QWidget> overlay;
    if (!overlay) {
        overlay = new QWidget(owner);
        overlay->setObjectName(QStringLiteral("brushGroupOverlayWidget"));
        overlay->setAttribute(Qt::WA_StyledBackground);
    }
    return overlay;
}

void TpQBrushGroup::Init(const BrushGroupInfo& info)
{
    m_setName = info.name;
    m_setIndex = info.index;
    TpBrushLibraryBrushes& brushes = TpBrushLibraryBrushes::current();

    m_outer = new QHBoxLayout(this);
    m_outer->setContentsMargins(10, 10, 10, 10);
    m_outer->setSpacing(0);
    m_outer->setAlignment(Qt::AlignTop);

    auto* left = new QVBoxLayout();
    left->setSizeConstraint(QLayout::SetFixedSize);
    auto* nameRow = new QHBoxLayout();
    nameRow->setSizeConstraint(QLayout::SetFixedSize);
    nameRow->setContentsMargins(0, 0, 0, 0);
    nameRow->setAlignment(Qt::AlignLeft);
    m_nameEdit = new TpQBrushNameEdit(this);
    m_nameEdit->setFixedSize(100, 22);
    m_nameEdit->setSelected(false);
    // The edit shows the display name, while m_setName keeps the name from the set's info, which
    // is what the signals carry.
    m_nameEdit->setName(TpQt::asQString(brushes.getGroupDisplayName(m_setIndex)));
    connect(m_nameEdit, &TpQBrushNameEdit::selected, this, &TpQBrushGroup::GroupNameClicked);
    connect(m_nameEdit, &TpQBrushNameEdit::focusOut, this, &TpQBrushGroup::editGroupName);
    connect(m_nameEdit, &QLineEdit::returnPressed, this, &TpQBrushGroup::editGroupNameDone);
    nameRow->addWidget(m_nameEdit);
    left->addLayout(nameRow);

    m_layout = new QGridLayout();
    m_layout->setSizeConstraint(QLayout::SetFixedSize);
    m_layout->setAlignment(Qt::AlignLeft);
    m_layout->setHorizontalSpacing(kColumnGap);
    m_layout->setVerticalSpacing(0);
    m_layout->setContentsMargins(0, 0, 0, 0);
    left->addLayout(m_layout);
    // Needs m_setName, which is handed to each item; the items stay outside the grid until the
    // first layout.
    InitItems(info);
    m_outer->addLayout(left);

    // The holder keeps its fixed width while its buttons are hidden, so selecting a panel does not
    // shift the grid, and mousePressEvent() can take the menu button's place from it.
    auto* right = m_buttons = new QWidget(this);
    right->setObjectName(QStringLiteral("widgetWithoutBorder"));
    right->setFixedWidth(kButtonSize);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->setSpacing(0);
    rightLayout->setAlignment(Qt::AlignTop);
    const bool highDensity = devicePixelRatioF() > 1;
    m_mmButton = new TpQBrushMMButton(right);
    m_mmButton->setObjectName(QStringLiteral("widgetWithoutBorder"));
    m_mmButton->setFixedSize(kButtonSize, kButtonSize);
    m_mmButton->setIconSize(QSize(kButtonSize, kButtonSize));
    m_mmButton->setIcon(buttonIcon(L"PrimeMMBlue", L"PrimeMMBlue", highDensity));
    m_moveButton = new TpQGroupMoveButton(right);
    m_moveButton->setObjectName(QStringLiteral("widgetWithoutBorder"));
    m_moveButton->setFixedSize(kButtonSize, kButtonSize);
    m_moveButton->setIconSize(QSize(kButtonSize, kButtonSize));
    m_moveButton->setIcon(buttonIcon(L"LayerMove", L"LayerMoveOver", highDensity));
    rightLayout->addWidget(m_mmButton, 0, Qt::AlignTop);
    rightLayout->addWidget(m_moveButton, 0, Qt::AlignTop);
    m_outer->addWidget(right, 0, Qt::AlignRight);
    connect(m_mmButton, &TpQBrushMMButton::leftButtonPressed, this, &TpQBrushGroup::MarkingMenuPressed);
    connect(m_moveButton, &TpQGroupMoveButton::parentWidget, this, &TpQBrushGroup::passGroupToMoveButton);
    connect(m_moveButton, &TpQGroupMoveButton::dragBegin, this, &TpQBrushGroup::DragBegin);
    connect(m_moveButton, &TpQGroupMoveButton::dragEnd, this, &TpQBrushGroup::DragEnd);

    // Comes last because it reaches into the name edit and both buttons, which must exist by now.
    setSelected(false);
    setPined(brushes.isQuickBrushSet(m_setIndex));
}

void TpQBrushGroup::InitItems(const BrushGroupInfo& info)
{
    int i = 0;
    for (const BrushIconInfo& brush : info.brushes) {
        auto* item = new TpQBrushItem(brush.cmdId, m_setName, i++, this);
        item->InitItem(brush.cmdId);
        connect(item, &QPushButton::pressed, this, &TpQBrushGroup::NonGroupNameClicked);
        // ItemSelected is overloaded, so the variant that carries the brush id has to be named.
        connect(item, qOverload<unsigned int>(&TpQBrushItem::ItemSelected), this, &TpQBrushGroup::itemSelected);
        connect(item, &TpQBrushItem::ScrollMove, this, &TpQBrushGroup::itemScrollMove);
        m_items.append(item);
    }
}

// Qt does not apply style sheet rules again when a dynamic property changes; taking the style off
// and putting it back makes rules that depend on the property take effect.
void TpQBrushGroup::restyle(QWidget* widget, const char* property, bool value)
{
    widget->setProperty(property, value);
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
}

void TpQBrushGroup::setSelected(bool selected)
{
    m_selected = selected;
    restyle(this, "groupSelected", selected);
    // Deselecting the panel also ends the name's selected state, but selecting the panel does not
    // start it; that is left to GroupNameClicked().
    if (!selected)
        m_nameEdit->setSelected(false);
    m_mmButton->setVisible(selected);
    m_moveButton->setVisible(selected);
}

void TpQBrushGroup::setPined(bool pinned)
{
    restyle(this, "groupPined", pinned);
    update();
}

void TpQBrushGroup::RefreshItems(int width, bool force)
{
    RefreshItemsLayout(width, force);
    update();
}

// Puts the items into cells row by row, but only when the column count changes, so a resize within
// the same count costs just a new size. Force clears the remembered count, which is needed after
// the items themselves have changed. Below two columns the cells are left as they are.
void TpQBrushGroup::RefreshItemsLayout(int width, bool force)
{
    if (!m_layout)
        return;
    if (force)
        m_laidOutColumns = 0;
    const int columns = columnsFor(width);
    if (columns >= 2 && columns != m_laidOutColumns) {
        m_laidOutColumns = columns;
        TpQWindow::clearlayout(m_layout);
        for (int i = 0; i < m_items.size(); ++i) {
            TpQBrushItem* item = m_items[i];
            // With 3 columns, item 7 goes to row 2, column 1, both counted from 0.
            m_layout->addWidget(item, i / columns, i % columns);
            item->checkPropertyLoaded();
        }
    }
    m_columns = std::max(1, columns);
    int height = minGroupHeight();
    if (m_laidOutColumns > 0) {
        // Rounds up so that a part-filled row gets its full height: 7 items in 3 columns give (7 +
        // 2) / 3 = 3 rows, and an empty set gives 0, where the minimum height takes over.
        const int rows = (int(m_items.size()) + m_laidOutColumns - 1) / m_laidOutColumns;
        const QMargins grid = m_layout->contentsMargins();
        height = std::max(height, 10 + 10 + grid.top() + grid.bottom() + rows * kIconSize + 24);
    }
    // The height follows from the width, so both are fixed together; this also replaces the
    // minimum height set in the constructor.
    setFixedSize(width, height);
}

void TpQBrushGroup::refreshBrush()
{
    RefreshItemsLayout(width(), true);
    update();
}

void TpQBrushGroup::refreshBrushLayout()
{
    RefreshItemsLayout(width(), true);
}

// Reads the sets again and rebuilds the items of the one with this panel's name, so it works even
// if the set has changed its position. If no set has the name, the present items stay.
void TpQBrushGroup::refreshAllBrushes()
{
    qo::vector<BrushGroupInfo> groups;
    TpBrushLibraryBrushes::current().getGroupInfo(groups);
    for (const BrushGroupInfo& info : groups) {
        if (info.name != m_setName)
            continue;
        TpQWindow::clearlayout(m_layout);
        clearAllBrushes();
        InitItems(info);
        // The new items have no cells yet, and the column count is probably the same as before, so
        // only a forced layout places them.
        refreshBrush();
        return;
    }
}

void TpQBrushGroup::startBorderAnim()
{
    // Starting again during a flash returns it to full strength.
    m_borderAlpha = 255;
    m_borderTimer.start();
}

void TpQBrushGroup::onBorderAnimation()
{
    m_borderAlpha -= kBorderStep;
    // Stops at exactly 0, which paintEvent() takes as no border and which keeps the alpha within
    // QColor's range.
    if (m_borderAlpha <= 0) {
        m_borderAlpha = 0;
        m_borderTimer.stop();
    }
    update();
}

void TpQBrushGroup::passGroupToMoveButton(QWidget*& panel)
{
    panel = this;
}

// Covers the panel while its set is dragged. The overlay may still belong to another panel, so it
// is moved here first; setParent() hides a widget, which is why show() has to come after it, and
// raise() puts it above the panel's other children.
void TpQBrushGroup::DragBegin()
{
    QWidget* overlay = OverlayWidget(this);
    overlay->setParent(this);
    overlay->setGeometry(rect());
    overlay->show();
    overlay->raise();
}

void TpQBrushGroup::DragEnd()
{
    // It stays the panel's child, hidden, and goes with the panel.
    OverlayWidget(this)->hide();
}

void TpQBrushGroup::MarkingMenuPressed()
{
    // The menu runs its own loop and may delete this very panel (Delete
    // Brush Set): it starts once the press has been handled.
    const QPoint at = QCursor::pos();
    // Only the point is captured and the timer's context is the application, so the call does not
    // depend on the panel. The menu opens where the press was, even if the pointer has moved
    // since.
    QTimer::singleShot(0, qApp, [at] { TpQBrushLibraryController::instance().startBrushMM(at.x(), at.y()); });
}

void TpQBrushGroup::GroupNameClicked()
{
    m_nameEdit->setSelected(true);
    emit GroupSelected(m_setName);
}

void TpQBrushGroup::NonGroupNameClicked()
{
    m_nameEdit->setSelected(false);
    emit GroupSelected(m_setName);
}

// Runs when the name edit reports focusOut. An unchanged name ends it without a message or a
// signal. A name of spaces only is refused and the old one put back; otherwise the trimmed name is
// stored and shown, so "  Inks " becomes "Inks".
void TpQBrushGroup::editGroupName()
{
    TpBrushLibraryBrushes& brushes = TpBrushLibraryBrushes::current();
    const QString old = TpQt::asQString(brushes.getGroupDisplayName(m_setIndex));
    const QString edited = m_nameEdit->getName();
    if (edited == old)
        return;
    const QString trimmed = edited.trimmed();
    if (trimmed.isEmpty()) {
        libraryInform(L"The brush set name is already used or empty. Please rename it.");
        m_nameEdit->setName(old);
        return;
    }
    brushes.setGroupDisplayName(m_setIndex, TpQt::asIString(trimmed));
    m_nameEdit->setName(trimmed);
    emit groupNameChanged();
}

void TpQBrushGroup::editGroupNameDone()
{
    // Relies on sender(), so it does its work only when called through the edit's signal; a direct
    // call returns here. The new name is not stored in this method but in editGroupName().
    auto* edit = qobject_cast<TpQBrushNameEdit*>(sender());
    if (!edit)
        return;
    edit->clearFocus();
    edit->setSelected(false);
    emit GroupSelected(m_setName);
}

void TpQBrushGroup::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        TpQGroupBase::mousePressEvent(event);
        return;
    }
    m_nameEdit->setSelected(false);
    // Where the menu button sits, hidden while the panel was not selected.
    const bool onMenuButton = QRect(m_buttons->pos(), QSize(kButtonSize, kButtonSize)).contains(event->pos());
    // The listener may show the buttons or change the layout, so the hit test above is made before
    // this signal.
    emit GroupSelected(m_setName);
    if (onMenuButton) {
        // Paints at once, so the panel's new look is visible before the menu opens.
        repaint();
        MarkingMenuPressed();
        return;
    }
    // With the mouse grabbed, a drag goes on scrolling after the pointer leaves the panel. The
    // menu case returns before this, so the menu never competes with a grab.
    grabMouse();
    m_scrolling = true;
    m_lastY = event->globalPos().y();
}

void TpQBrushGroup::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_scrolling || !(event->buttons() & Qt::LeftButton))
        return;
    const int y = event->globalPos().y();
    // Sends the step since the last move, not the whole distance: from 300 to 310 and then to 305
    // gives 10 and -5. Screen coordinates are used because scrolling moves the panel itself under
    // the pointer.
    emit groupScrollMove(y - m_lastY);
    m_lastY = y;
}

void TpQBrushGroup::mouseReleaseEvent(QMouseEvent* event)
{
    // Releases only a grab that mousePressEvent() took, as m_scrolling is set together with it.
    if (event->button() == Qt::LeftButton && m_scrolling) {
        releaseMouse();
        m_scrolling = false;
    }
}

void TpQBrushGroup::paintEvent(QPaintEvent* event)
{
    TpQGroupBase::paintEvent(event);
    if (m_borderAlpha <= 0)
        return;
    QPainter painter(this);
    // The pen is centred on the panel's edge, so about half of its width of 4 is cut off and the
    // rest shows inside.
    painter.setPen(QPen(QColor(255, 255, 255, m_borderAlpha), 4));
    painter.drawRect(0, 0, width() - 1, height() - 1);
}
