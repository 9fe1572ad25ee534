/*
 * Runs one drag at a time. startDrag finds the registered logic, fills the image window and shows
 * it at the cursor; onDragMove and stopDrag pass the events on to that logic, and stopDrag then
 * clears the state. A non-null m_logic is what marks a drag as running. The window and its two
 * labels are made on first need and reused by later drags.
 */
#include "TpDrag.h"

#include <QCursor>
#include <QLabel>
#include <QPixmap>
#include <QWidget>

TpDrag* TpDrag::instance()
{
    static TpDrag drag;
    return &drag;
}

TpDrag::TpDrag() = default;

TpDrag::~TpDrag() = default;

QWidget* TpDrag::window()
{
    if (!m_window) {
        m_window = new QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint |
                                            Qt::WindowStaysOnTopHint | Qt::WindowTransparentForInput);
        m_window->setObjectName(QStringLiteral("transparentBGWidget"));
        m_window->setAttribute(Qt::WA_TranslucentBackground);
        m_window->setAttribute(Qt::WA_ShowWithoutActivating);
        for (QLabel*& label : m_labels) {
            label = new QLabel(m_window);
            label->hide();
        }
    }
    return m_window;
}

QLabel* TpDrag::imageLabel(int which)
{
    window();
    return m_labels[which];
}

void TpDrag::registerLogic(const char* name, TpDragLogic* logic)
{
    // A new name gets a null entry here, which the check below then fills.
    TpDragLogic*& entry = m_logics[name];
    if (!entry)
        entry = logic;
}

void TpDrag::startDrag(const TpDragData& data)
{
    // The map compares names by address, not by text, so the data must carry the very pointer that
    // was registered.
    const auto found = m_logics.find(data.logicName);
    m_logic = found == m_logics.end() ? nullptr : found->second;
    if (!m_logic)
        return;
    m_hotSpot = data.hotSpot;
    m_source = data.source;
    QWidget* w = window();
    // An empty size is raised to 1x1.
    w->setFixedSize(data.size.expandedTo(QSize(1, 1)));
    const QPixmap* images[2] = {data.image, data.secondImage};
    for (int i = 0; i < 2; ++i) {
        if (images[i]) {
            m_labels[i]->setFixedSize(data.size.expandedTo(QSize(1, 1)));
            m_labels[i]->setPixmap(*images[i]);
        }
    }
    setCursorStatus(TpDragData::kShowImage);
    moveToCursor();
    m_logic->onDragStart();
}

void TpDrag::onDragMove()
{
    if (!m_logic)
        return;
    // The logic goes first, so an image it switches to is in place before the window moves.
    m_logic->onDragMove();
    moveToCursor();
}

void TpDrag::setCursorStatus(TpDragData::DragCursorStatus status)
{
    window();
    m_labels[0]->setVisible(status == TpDragData::kShowImage);
    m_labels[1]->setVisible(status == TpDragData::kShowSecondImage);
    m_cursorStatus = status;
}

void TpDrag::stopDrag()
{
    // Told before the fields are cleared, so the logic can still read source().
    if (m_logic)
        m_logic->onDragStop();
    if (m_window) {
        for (QLabel* label : m_labels)
            label->hide();
        m_window->repaint();
        m_window->hide();
    }
    m_source = nullptr;
    m_logic = nullptr;
}

void TpDrag::moveToCursor()
{
    QWidget* w = window();
    // Keeps the grabbed point under the cursor: with the cursor at 100,80 and a hot spot of 16,16
    // the window goes to 84,64.
    w->move(QCursor::pos() - m_hotSpot);
    w->show();
}
