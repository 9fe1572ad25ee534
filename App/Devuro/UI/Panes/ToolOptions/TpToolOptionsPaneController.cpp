/*
 * Forwards the tools' calls to the options bar that the pane manager holds. Calls that fill the
 * bar go through panel(), which fetches it, attaches this controller and realizes it hidden; calls
 * that only ask about or change what is there use existingPanel() and do nothing without a bar.
 * The constructor installs the controller as the current one and registers it for preference
 * resets, and the destructor undoes both and detaches it from the bar.
 */
#include "TpToolOptionsPaneController.h"

#include "TpPaneMgr.h"
#include "TpToolOptionNumberEditboxItem.h"
#include "TpToolOptionRegulatorItem.h"
#include "TpToolOptionsPanel.h"
#include "qoPersistentData.h"

namespace {

// Reset bits that lay the panes out again: the panes' reset and the
// Window menu's default layout.
constexpr unsigned int kLayoutResets = 8 | 16;

std::unique_ptr<TpToolOptionsPaneController>& controller()
{
    // The holder is constructed at the first call, not at program start. That lets instance() fix
    // its place in the order of destruction by touching the managers first.
    static std::unique_ptr<TpToolOptionsPaneController> made;
    return made;
}

} // namespace

TpToolOptionsPaneController* TpToolOptionsPaneController::instance()
{
    // Made first, so that at the process's end they outlive the controller,
    // whose destructor reaches them.
    TpPaneMgr::instance();
    TpToolOptionsPanelController::instance();
    std::unique_ptr<TpToolOptionsPaneController>& made = controller();
    if (!made)
        made = std::make_unique<TpToolOptionsPaneController>();
    return made.get();
}

void TpToolOptionsPaneController::resetInstance()
{
    // Runs the destructor and leaves the holder empty, so the next instance() makes a new
    // controller and pointers to the old one are dead.
    controller().reset();
}

TpToolOptionsPaneController::TpToolOptionsPaneController()
{
    qoPersistentData::registerResetHandler(this);
    TpToolOptionsPanelController::install(this);
}

TpToolOptionsPaneController::~TpToolOptionsPaneController()
{
    // Another controller may have been installed since; only this one's own installation is taken
    // back.
    if (TpToolOptionsPanelController::instance() == this)
        TpToolOptionsPanelController::install(nullptr);
    qoPersistentData::revokeResetHandler(this);
    // Looks for a bar without asking for one to be made, and clears its back pointer only if it
    // still names this controller.
    if (TpToolOptionsPanel* bar = existingPanel())
        if (bar->controller() == this)
            bar->setController(nullptr);
}

TpPane* TpToolOptionsPaneController::pane()
{
    return TpPaneMgr::instance().toolOptionsPanel();
}

TpToolOptionsPanel* TpToolOptionsPaneController::existingPanel() const
{
    // The cast also yields null when no such pane exists yet, so callers need just the one check.
    return dynamic_cast<TpToolOptionsPanel*>(TpPaneMgr::instance().existingPane(TpPaneMgr::kToolOptionsPanel));
}

TpToolOptionsPanel* TpToolOptionsPaneController::panel()
{
    auto* bar = dynamic_cast<TpToolOptionsPanel*>(pane());
    if (!bar)
        return nullptr;
    // The bar may carry no controller, or another one, if it was made or used before this
    // controller; the link is renewed on each use.
    if (bar->controller() != this)
        bar->setController(this);
    // A bar realized here is hidden again at once, so that filling it does not bring it on screen;
    // show() does that later.
    if (!bar->isRealized()) {
        bar->realizeWindow();
        bar->hideWindow();
    }
    return bar;
}

void TpToolOptionsPaneController::setDelegate(IToolOptionsPanelDelegate* delegate)
{
    if (TpToolOptionsPanel* bar = panel())
        bar->setDelegate(delegate);
}

IToolOptionsPanelDelegate* TpToolOptionsPaneController::getDelegate() const
{
    // A query must not bring the bar into being, so a bar not made yet simply has no delegate.
    const TpToolOptionsPanel* bar = existingPanel();
    return bar ? bar->getDelegate() : nullptr;
}

void TpToolOptionsPaneController::reset()
{
    if (TpToolOptionsPanel* bar = panel())
        bar->reset();
}

void TpToolOptionsPaneController::show()
{
    TpToolOptionsPanel* bar = panel();
    // An empty bar stays as it is: a tool that adds no controls can call show() without an empty
    // strip appearing.
    if (bar && bar->hasContent())
        TpPaneController::show();
}

void TpToolOptionsPaneController::hide()
{
    if (existingPanel())
        TpPaneController::hide();
}

bool TpToolOptionsPaneController::isVisible() const
{
    const TpToolOptionsPanel* bar = existingPanel();
    return bar && bar->isVisible();
}

bool TpToolOptionsPaneController::isVisible()
{
    // The cast picks the const overload. A plain isVisible() here would call this same method
    // again without end.
    return static_cast<const TpToolOptionsPaneController*>(this)->isVisible();
}

void TpToolOptionsPaneController::addButton(unsigned id, const qoString::IString& tooltip,
                                            const qoString::IString& image)
{
    if (TpToolOptionsPanel* bar = panel())
        bar->addButton(id, tooltip, image);
}

void TpToolOptionsPaneController::addToggleButton(unsigned id, const qoString::IString& tooltip,
                                                  const qoString::IString& image, bool toggled, int group,
                                                  const qoString::IString& pressedImage)
{
    if (TpToolOptionsPanel* bar = panel())
        bar->addToggleButton(id, tooltip, image, toggled, group, pressedImage);
}

void TpToolOptionsPaneController::addToggleButton(unsigned id, const qoString::IString& tooltip,
                                                  const qoString::IString& onImage,
                                                  const qoString::IString& offImage, bool toggled)
{
    // This form has one tooltip, which serves both the on and the off state.
    if (TpToolOptionsPanel* bar = panel())
        bar->addStateToggleButton(id, tooltip, tooltip, onImage, offImage, toggled);
}

void TpToolOptionsPaneController::addToggleButton(unsigned id, const qoString::IString&,
                                                  const qoString::IString& onTooltip,
                                                  const qoString::IString& offTooltip,
                                                  const qoString::IString& onImage,
                                                  const qoString::IString& offImage, bool toggled)
{
    // The second argument is unnamed and goes unused; only the two state tooltips reach the bar.
    if (TpToolOptionsPanel* bar = panel())
        bar->addStateToggleButton(id, onTooltip, offTooltip, onImage, offImage, toggled);
}

void TpToolOptionsPaneController::addSeperator()
{
    if (TpToolOptionsPanel* bar = panel())
        bar->addSeperator();
}

TpToolOptionRegulator* TpToolOptionsPaneController::addRegulator(unsigned id, const qoString::IString& name,
                                                                 const qoString::IString& tooltip)
{
    TpToolOptionsPanel* bar = panel();
    // Without a bar the base class answers, so what the caller gets back is then the base's choice
    // and not a control in the row.
    return bar ? bar->addRegulator(id, name, tooltip) : TpToolOptionsPanelController::addRegulator(id, name, tooltip);
}

TpToolOptionNumberEditbox* TpToolOptionsPaneController::addNumberEditbox(unsigned id, const qoString::IString& name,
                                                                         const qoString::IString& tooltip,
                                                                         const qoString::IString& label, int width,
                                                                         int boxWidth)
{
    TpToolOptionsPanel* bar = panel();
    if (!bar)
        return TpToolOptionsPanelController::addNumberEditbox(id, name, tooltip, label, width, boxWidth);
    return bar->addNumberEditbox(id, name, tooltip, label, width, boxWidth);
}

void TpToolOptionsPaneController::setButtonPressed(unsigned id, bool pressed)
{
    // Pressing, group updates and enabling concern controls that are already in the row. Without a
    // bar there are none, so it is not made for their sake.
    if (TpToolOptionsPanel* bar = existingPanel())
        bar->setButtonPressed(id, pressed);
}

void TpToolOptionsPaneController::updateToggleButtonGroupState(unsigned id)
{
    if (TpToolOptionsPanel* bar = existingPanel())
        bar->updateToggleButtonGroupState(id);
}

void TpToolOptionsPaneController::setItemEnabled(unsigned id, bool enabled)
{
    if (TpToolOptionsPanel* bar = existingPanel())
        bar->setItemEnabled(id, enabled);
}

void TpToolOptionsPaneController::onClose()
{
    // Closing only hides the bar; its controls and delegate stay, and a later show() can bring it
    // back filled.
    hide();
}

void TpToolOptionsPaneController::OnToUpdateUI(qoPersistentData::PrefResetType type)
{
    // Either bit is enough: a type of 8, 16 or 24 passes, a type of 4 does not. A bar not made yet
    // has nothing to put back.
    if ((unsigned(type) & kLayoutResets) && existingPanel())
        positionPaneAsShown();
}
