/*
 * Joins a Qt window to the toolkit's docking. Construction marks the proxy shown, gives it a
 * placeholder frame and a docking algorithm, parents it to the toolkit's main window and
 * subscribes to its dock targets. From then on onMoved passes a finished move to the toolkit, and
 * dock changes travel through onHandleDocked to sigDocked.
 */
#include "TpQDockableObject.h"

#include <cmath>

#include <QGuiApplication>
#include <QScreen>

#include "qoUIDockAttribute.h"
#include "qoUIFactory.h"
#include "qoUIFakeMainWindow.h"
#include "qoUIWindowPosDockAlg.h"

namespace {

qoUI::FakeMainWindow* factoryMainWindow()
{
    qoUI::Factory* factory = qoUI::Factory::getInstance();
    // Null when there is no factory, so callers of getDefaultDockTarget must allow for null.
    return factory ? factory->fakeMainWindow() : nullptr;
}

} // namespace

TpQDockableObject::TpQDockableObject(QWidget* widget) : m_widget(widget)
{
    // Docking always takes the proxy as shown.
    markShown();
    // Called during construction, this runs the class's own onInit even if a subclass overrides
    // it.
    onInit();
}

TpQDockableObject::~TpQDockableObject() = default;

void TpQDockableObject::onInit()
{
    setFrame(qoUI::Rectangle(0, 0, 1, 1));
    posAlgs().add(new qoUI::WindowPosDockAlg());
    setParent(factoryMainWindow());
    dockToTargets()->sigDockChanged.addCallback(
        new qoRTB::Function2ArgsMember<qoUI::DockAttribute*, bool, TpQDockableObject>(
            this, &TpQDockableObject::onHandleDocked),
        signalClient());
}

void TpQDockableObject::setFrame(const qoUI::Rectangle& frame)
{
    rootLayout()->setFrame(frame);
    sigFrameChanged.send(this);
}

void TpQDockableObject::setFrameSilent(const qoUI::Rectangle& frame)
{
    rootLayout()->setFrame(frame);
}

void TpQDockableObject::toScreenAtLeftUpper(qoLinear::Point2& point, double screenHeight)
{
    // Fractions are cut towards zero before the flip: y 100.7 on a screen 900 high gives 800.
    point.x = std::trunc(point.x);
    point.y = screenHeight - std::trunc(point.y);
}

bool TpQDockableObject::toScreenAtLeftUpper(qoLinear::Point2& point)
{
    const QScreen* primary = QGuiApplication::primaryScreen();
    // Without a primary screen the height counts as 0, so y only changes sign.
    const QRect screen = primary ? primary->geometry() : QRect();
    toScreenAtLeftUpper(point, double(screen.top() + screen.height()));
    return true;
}

void TpQDockableObject::realizeWindow()
{
}

void TpQDockableObject::onMoved(qoUI::Window* window)
{
    handleMoveDone(window);
}

void TpQDockableObject::onHandleDocked(qoUI::DockAttribute* dock, bool docked)
{
    sigDocked.send(dock, docked);
}

bool TpQDockableObject::isDocked() const
{
    return dockToTargets()->numTargets() > 0;
}

int TpQDockableObject::getDockPos(qoUI::Window* window) const
{
    const qoUI::DockAttribute* dock = dockToTargets()->findDockAttribute(window);
    return dock ? dock->position() : 0;
}

qoUI::FakeMainWindow* TpQDockableObject::getDefaultDockTarget() const
{
    return factoryMainWindow();
}
