/*
 * Keeps the colour panel in step with the application's current colour and with the stored
 * visibility. The view's colour at construction, change notices and the eye dropper all reach the
 * panel through giveColour, which marks the change as its own while the panel is being set.
 */
#include "TpMacSystemColorEditorController.h"

#include <QColor>

#include "TpCocoaColorEditorDialog.h"
#include "TpEchoGuard.h"
#include "TpModelessDialogManager.h"
#include "TpRazereVivaController.h"

namespace {

// qoPersistentData::PrefResetType bits: the colour palette and the default
// window layout.
constexpr unsigned kResetColours = 2;
constexpr unsigned kResetLayout = 16;

} // namespace

TpSystemColorEditorController* TpSystemColorEditorController::create()
{
    return new TpMacSystemColorEditorController();
}

TpMacSystemColorEditorController::TpMacSystemColorEditorController() : m_dialog(new TpCocoaColorEditorDialog())
{
    m_dialog->setController(this);
    if (TpRazereVivaController* view = TpRazereVivaController::currentRazereVivaController())
        giveColour(view->getCurrentColor());
}

TpMacSystemColorEditorController::~TpMacSystemColorEditorController() = default;

void TpMacSystemColorEditorController::giveColour(const PaintColor& colour)
{
    // Has to span the setColor call, because the panel reports the new colour back before that
    // call returns.
    const TpEchoGuard giving(m_inColorChange);
    m_dialog->setColor(QColor::fromRgbF(colour.r, colour.g, colour.b, colour.a));
}

bool TpMacSystemColorEditorController::isVisible()
{
    return m_dialog->isVisible();
}

void TpMacSystemColorEditorController::notifyColorChanged(const PaintColor& colour, void* originator)
{
    // A change that began here is already in the panel.
    if (originator != this)
        giveColour(colour);
}

void TpMacSystemColorEditorController::onEyeDropperChangedColor(const PaintColor& colour)
{
    giveColour(colour);
}

void TpMacSystemColorEditorController::show()
{
    m_dialog->showWindow();
}

void TpMacSystemColorEditorController::hide()
{
    m_dialog->hideWindow();
}

void TpMacSystemColorEditorController::OnToUpdateUI(qoPersistentData::PrefResetType type)
{
    // Either bit is enough: 2, 16 or 18 go on, while 4 alone returns.
    if (!(type & (kResetColours | kResetLayout)))
        return;
    if (TpModelessDialogManager::theOne().getColorEditorVisible())
        show();
    else
        hide();
    // Also places a hidden panel again, which show() would otherwise do only later.
    m_dialog->updateUI();
}
