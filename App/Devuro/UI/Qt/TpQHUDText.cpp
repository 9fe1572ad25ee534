/*
 * Places a single label over the main window and keeps it centred. setText and show both go
 * through positionLabel, which first stretches the widget over the main window and then picks the
 * top or bottom edge from the tool bar's position. An event filter on the main window repeats this
 * on resize while the label is visible.
 */
#include "TpQHUDText.h"

#include <QEvent>
#include <QLabel>

#include "qoUIFactory.h"
#include "qoUIFakeMainWindow.h"

#include "TpPane.h"
#include "TpPaneMgr.h"
#include "TpQWindowMgr.h"
#include "TpQt.h"

TpQHUDText::TpQHUDText(QWidget* mainWindow) : QWidget(mainWindow), m_mainWindow(mainWindow), m_label(new QLabel(this))
{
    setObjectName(QStringLiteral("HUDText"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // It paints nothing of its own: the main window shows through it, and
    // only the label over it.
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    m_label->setObjectName(QStringLiteral("HUDLabel-mac"));
    m_label->setTextFormat(Qt::PlainText);
    m_label->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_label->hide();
    if (m_mainWindow)
        m_mainWindow->installEventFilter(this);
    resize(1, 1);
}

TpQHUDText::~TpQHUDText() = default;

TpQHUDText* TpQHUDText::theOne()
{
    return TpQWindowMgr::instance()->hudTextWidget();
}

void TpQHUDText::setText(const qoString::IString& text)
{
    m_label->setText(TpQt::asQString(text));
    // Sized after the new text is set and before the label is centred.
    m_label->adjustSize();
    positionLabel();
}

void TpQHUDText::show()
{
    // The pointer also becomes null once the main window is destroyed.
    if (!m_mainWindow)
        return;
    positionLabel();
    m_label->show();
    QWidget::show();
    raise();
}

void TpQHUDText::hide()
{
    m_label->hide();
    // The widget itself stays shown at one pixel; only minimising hides it through QWidget::hide.
    resize(1, 1);
}

void TpQHUDText::onMainWindowMinimized(bool minimized)
{
    if (minimized)
        QWidget::hide();
}

bool TpQHUDText::eventFilter(QObject* watched, QEvent* event)
{
    // The main window grew or shrank: a shown label stays centred on it.
    if (watched == m_mainWindow && event->type() == QEvent::Resize && m_label->isVisible())
        positionLabel();
    return QWidget::eventFilter(watched, event);
}

void TpQHUDText::coverMainWindow()
{
    if (m_mainWindow)
        setGeometry(m_mainWindow->rect());
}

void TpQHUDText::positionLabel()
{
    // Must come first, as the sums below use this widget's own width and height.
    coverMainWindow();
    // A main window 800 wide and a label 120 wide give x 340.
    const int x = (width() - m_label->sizeHint().width()) / 2;
    m_label->move(x, toolBarIsHigh() ? height() - kLabelTop : kLabelTop);
}

bool TpQHUDText::toolBarIsHigh()
{
    const TpPane* bar = TpPaneMgr::instance().existingPane(TpPaneMgr::kToolPane);
    qoUI::Factory* factory = qoUI::Factory::getInstance();
    const qoUI::FakeMainWindow* main = factory ? factory->fakeMainWindow() : nullptr;
    // With no visible tool bar or no toolkit main window, the label takes its place near the top.
    if (!bar || !bar->isVisible() || !main)
        return false;
    // Toolkit frames: y grows upwards.
    const qoUI::Rectangle frame = main->getFrame();
    // For a main frame at y 100 and 800 high the middle is 500: a bar at 850 is high, one at 120
    // is not.
    return qRound(bar->getFrame().y()) > frame.y() + frame.height() / 2;
}
