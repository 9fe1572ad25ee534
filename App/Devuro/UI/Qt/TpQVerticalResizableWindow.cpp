/*
 * Builds a title strip, a content area and a resize bar on the first show, and paints a nine-slice
 * background around the content that follows dock state, hover and scale. The constructor makes
 * one rep for each dock state, and m_currentRep points at the one in use. Docking, resizing and
 * scale changes touch a rep; paintEvent() then finds it dirty, sizes it, renders it into the
 * cached icon and clears the flag. Moving and docking themselves run in TpQWindow, so the
 * overrides of those steps hand on to it.
 */
#include "TpQVerticalResizableWindow.h"

#include <QCursor>
#include <QHBoxLayout>
#include <QPaintEvent>
#include <QPainter>
#include <QVBoxLayout>

#include "TpQHDModeScope.h"
#include "TpQIconButton.h"
#include "TpQScaleFactorChangedEvent.h"
#include "TpQVerticalWindowResizeGrip.h"
#include "TpQVerticalWindowTitle.h"
#include "TpQt.h"
#include "qoResourceManager.h"
#include "qoUIDockAttribute.h"

namespace {

using Images = qoString::IString[4];

qo::Reference<TpQNineSliceRep> makeRep(const char* name, const qoString::IString (&images)[4],
                                       const unsigned int (&x)[2], const unsigned int (&y)[2])
{
    qo::Reference<TpQNineSliceRep> rep(
        new TpQNineSliceRep(qoString::CString(name), images[0], images[1], images[2], images[3]));
    rep->setSliceParam(x, y);
    return rep;
}

qoString::IString image(const wchar_t* name)
{
    return qoString::IString(name);
}

} // namespace

TpQVerticalResizableWindow::TpQVerticalResizableWindow(QWidget* parent) : TpQWindow(parent)
{
    // The side insets are a fixed 4. The top and bottom ones are a bar's height plus the border of
    // 1 that init() leaves as a margin: a title bar of 20 would give a top slice of 21, so the
    // bar's artwork is not stretched in height.
    const unsigned int x[2] = {4, 4};
    const unsigned int y[2] = {unsigned(titleBarHeight() + 1), unsigned(resizeBarHeight() + 1)};
    // Only the over slot has a picture of its own; the pressed and disabled slots repeat the
    // normal one.
    const Images floating = {image(L"window_floating.png"), image(L"window_floating_over.png"),
                             image(L"window_floating.png"), image(L"window_floating.png")};
    const Images right = {image(L"window_dock_right.png"), image(L"window_dock_right_over.png"),
                          image(L"window_dock_right.png"), image(L"window_dock_right.png")};
    const Images left = {image(L"window_dock_left.png"), image(L"window_dock_left_over.png"),
                         image(L"window_dock_left.png"), image(L"window_dock_left.png")};
    setFolatRepParam(floating, x, y);
    setDockRightRepParam(right, x, y);
    setDockLeftRepParam(left, x, y);
}

TpQVerticalResizableWindow::~TpQVerticalResizableWindow() = default;

// Replaces m_floatingRep only. m_currentRep is chosen in init() and handleDocked(), so a rep set
// later than that waits for the next dock change.
void TpQVerticalResizableWindow::setFolatRepParam(const qoString::IString (&images)[4], const unsigned int (&x)[2],
                                                  const unsigned int (&y)[2])
{
    m_floatingRep = makeRep("float_backgroud_rep", images, x, y);
}

void TpQVerticalResizableWindow::setDockRightRepParam(const qoString::IString (&images)[4],
                                                      const unsigned int (&x)[2], const unsigned int (&y)[2])
{
    m_dockRightRep = makeRep("dockRight_backgroud_rep", images, x, y);
}

void TpQVerticalResizableWindow::setDockLeftRepParam(const qoString::IString (&images)[4],
                                                     const unsigned int (&x)[2], const unsigned int (&y)[2])
{
    m_dockLeftRep = makeRep("dockLeft_backgroud_rep", images, x, y);
}

// Only stores the key: the strip keeps its text until updateTitle() runs, and that does nothing
// before init() has made the title.
void TpQVerticalResizableWindow::setTitle(const qoString::IString& key)
{
    m_titleKey = key;
}

void TpQVerticalResizableWindow::updateTitle()
{
    if (m_title)
        m_title->setText(TpQt::asQString(qoResourceManager::makeMeTheOne()->localizedString(m_titleKey)));
}

void TpQVerticalResizableWindow::init()
{
    // The base class removes the layout the window may already have. This has to come first,
    // because Qt refuses a second layout on a widget that still has one.
    TpQWindow::init();
    // The window starts out floating; show() may dock it right afterwards through
    // forceDockIfNecessary().
    m_currentRep = m_floatingRep;
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    m_frameWidget = new QWidget(this);
    outer->addWidget(m_frameWidget);
    auto* inner = new QVBoxLayout(m_frameWidget);
    inner->setContentsMargins(1, 1, 1, 1);
    inner->setSpacing(0);
    m_title = new TpQVerticalWindowTitle(m_frameWidget);
    addGripWidget(m_title);
    initTitleBar();
    m_contentContainer = new QWidget(m_frameWidget);
    m_contentContainer->setObjectName("verticalResizableWindowContent");
    m_resizeGrip = new TpQVerticalWindowResizeGrip(resizeBarHeight(), isHResizable(), m_frameWidget);
    addVResizeGrip(m_resizeGrip);
    inner->addWidget(m_title);
    // Stretch 1 gives the content all the spare height, as both bars are fixed in height.
    inner->addWidget(m_contentContainer, 1);
    inner->addWidget(m_resizeGrip);
}

void TpQVerticalResizableWindow::initTitleBar()
{
    connect(m_title, &TpQVerticalWindowTitle::hoverChanged, this,
            &TpQVerticalResizableWindow::onTitleBarHoverChanged);
    m_title->setObjectName("VerticalResizableWindowTitleBar");
    m_title->setFixedHeight(titleBarHeight());
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setTextFormat(Qt::PlainText);
    m_title->setCursor(Qt::PointingHandCursor);
    m_title->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

    // The button is a child of the title, so it lies on the strip yet takes its own left clicks,
    // which therefore start no move.
    m_closeButton = new TpQIconButton(m_title);
    m_closeButton->setObjectName("WindowCloseButton");
    m_closeButton->setFixedSize(closeButtonHeight(), closeButtonHeight());
    m_closeButton->setIconSize(QSize(closeButtonHeight(), closeButtonHeight()));
    m_closeButton->setFocusPolicy(Qt::NoFocus);
    m_closeButton->setCursor(Qt::ArrowCursor);
    m_closeButton->setRep(qo::Reference<TpQIconRep>(
        new TpQIconRep(qoString::CString(""), image(L"pane_close.png"), image(L"pane_close_over.png"),
                       image(L"pane_close_over.png"), qoString::IString())));
    connect(m_closeButton, &QPushButton::clicked, this, &TpQVerticalResizableWindow::closeButtonClicked);

    auto* row = new QHBoxLayout(m_title);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addSpacing(3);
    row->addWidget(m_closeButton, 0, Qt::AlignLeft | Qt::AlignVCenter);
}

// Picks the artwork before the base class does the docking work, and whatever that returns. A
// docked call without an attribute, or with a position other than left or right, keeps the rep
// already in use.
bool TpQVerticalResizableWindow::handleDocked(qoUI::DockAttribute* dock, bool docked)
{
    if (!docked)
        m_currentRep = m_floatingRep;
    else if (dock && dock->position() == qoUI::DockAttribute::kRight)
        m_currentRep = m_dockRightRep;
    else if (dock && dock->position() == qoUI::DockAttribute::kLeft)
        m_currentRep = m_dockLeftRep;
    // A docked window hides the button until the title is hovered or dragged;
    // onTitleBarHoverChanged() and doMove() bring it back.
    if (m_closeButton)
        m_closeButton->setVisible(!docked);
    if (m_currentRep) {
        // The cached icon still holds the previous rep's picture, and the reset makes the next
        // paint rebuild it. updateMask() comes later because it can render the window through
        // paintEvent().
        m_currentRep->reset();
        update();
        updateMask();
    }
    return TpQWindow::handleDocked(dock, docked);
}

void TpQVerticalResizableWindow::onTitleBarHoverChanged(bool hover)
{
    if (isDocked() && m_closeButton)
        m_closeButton->setVisible(hover);
}

bool TpQVerticalResizableWindow::moveGripEventFilter(QObject* grip, QEvent* event)
{
    // The title's hovered look is the background's over image.
    if (grip == m_title && (event->type() == QEvent::Enter || event->type() == QEvent::Leave))
        update();
    return TpQWindow::moveGripEventFilter(grip, event);
}

void TpQVerticalResizableWindow::doMove(QPointF windowPos, QPointF screenPos)
{
    // The button comes back as soon as a docked window is dragged, even if the dock algorithm then
    // refuses the move.
    if (isDocked() && m_closeButton)
        m_closeButton->show();
    TpQWindow::doMove(windowPos, screenPos);
}

bool TpQVerticalResizableWindow::isHLeftResizeGrip(QPoint& globalPos)
{
    // The corners exist only if the window was horizontally resizable when init() built the grip;
    // the flag is read again on each call.
    return isHResizable() && m_resizeGrip && m_resizeGrip->isHLeftResizeGrip(globalPos);
}

bool TpQVerticalResizableWindow::isHRightResizeGrip(QPoint& globalPos)
{
    return isHResizable() && m_resizeGrip && m_resizeGrip->isHRightResizeGrip(globalPos);
}

bool TpQVerticalResizableWindow::event(QEvent* event)
{
    if (event->type() == TpQScaleFactorChangedEvent::type() && realized()) {
        // The scale concerns the images of every dock state, not just the one shown. The loop
        // needs all three reps to be set, which the constructor sees to.
        for (TpQNineSliceRep* rep : {m_floatingRep.get(), m_dockRightRep.get(), m_dockLeftRep.get()})
            rep->reset();
        update();
    }
    return TpQWindow::event(event);
}

void TpQVerticalResizableWindow::resizeEvent(QResizeEvent* event)
{
    // The rep takes the new size first, since the base class calls updateMask(), which may paint
    // the window at once.
    updateRep(event->size());
    TpQWindow::resizeEvent(event);
}

void TpQVerticalResizableWindow::updateRep(const QSize& size)
{
    if (!m_currentRep)
        return;
    // Sizing runs under the same kind of scope as the rendering in initBackground(), so both see
    // the same density.
    TpQHDModeScope density(this);
    m_currentRep->update(size.width(), size.height());
}

void TpQVerticalResizableWindow::initBackground()
{
    TpQHDModeScope density(this);
    // A new icon drops the pixmaps of the former size or dock state. Active carries the over
    // image, which paintEvent() asks for while the title is hovered.
    m_backgroundIcon = std::make_unique<QIcon>();
    m_backgroundIcon->addPixmap(TpQt::asQPixmap(m_currentRep.get(), qoUI::WindowLayoutItemRep::kNormal),
                                QIcon::Normal, QIcon::Off);
    m_backgroundIcon->addPixmap(TpQt::asQPixmap(m_currentRep.get(), qoUI::WindowLayoutItemRep::kOver),
                                QIcon::Active, QIcon::Off);
}

void TpQVerticalResizableWindow::paintEvent(QPaintEvent* event)
{
    TpQWindow::paintEvent(event);
    TpQHDModeScope density(this);
    // The flag is cleared last, because sizing the rep may set it again and the icon would then be
    // rebuilt on the next paint too.
    if (m_currentRep && m_currentRep->isDirty()) {
        updateRep(size());
        initBackground();
        m_currentRep->resetDirty();
    }
    if (!m_backgroundIcon)
        return;
    // Hover is worked out from the pointer's position at paint time and not stored;
    // moveGripEventFilter() asks for the repaint when it changes.
    const bool hovered = m_title && QRect(m_title->mapToGlobal(QPoint(0, 0)), m_title->size()).contains(QCursor::pos());
    // Any ratio above 1 uses double-size artwork. At ratio 1.5 or 2 a window of 200 by 300 asks
    // for 400 by 600 pixels, and a part at x 10 that is 20 wide is taken from x 20, 40 wide.
    const qreal s = devicePixelRatio() > 1 ? 2.0 : 1.0;
    const QPixmap background = m_backgroundIcon->pixmap(QSize(int(width() * s), int(height() * s)),
                                                        hovered ? QIcon::Active : QIcon::Normal, QIcon::Off);
    QRegion region = event->region();
    if (m_contentContainer)
        region -= QRect(m_contentContainer->mapTo(this, QPoint(0, 0)), m_contentContainer->size());
    QPainter painter(this);
    for (const QRect& r : region) {
        // Clear wipes the part to transparent, so the half-transparent edges drawn next do not
        // blend with pixels already there.
        painter.setCompositionMode(QPainter::CompositionMode_Clear);
        painter.fillRect(r, Qt::transparent);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter.drawPixmap(r, background,
                           QRect(qRound(r.x() * s), qRound(r.y() * s), qRound(r.width() * s), qRound(r.height() * s)));
    }
}
