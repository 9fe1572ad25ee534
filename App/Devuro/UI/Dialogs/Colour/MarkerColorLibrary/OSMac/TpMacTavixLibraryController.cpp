/*
 * Ties the shared library logic of the base class to a Qt dialog that the controller creates in
 * its constructor and owns. Most methods hand their call straight to that dialog. instance() makes
 * the object first and then has initDialog() build the picture, while show() and hide() change the
 * window before they tell the base class.
 */
#include "TpMacTavixLibraryController.h"

#include <QFont>

#include "TpCocoaTavixLibraryDialog.h"
#include "TpModelessDialogManager.h"
#include "TpQt.h"
#include "TpTavixPresets.h"

TpMacTavixLibraryController* TpMacTavixLibraryController::sm_instance = nullptr;

TpMacTavixLibraryController* TpMacTavixLibraryController::instance()
{
    if (!sm_instance) {
        // Kept to the process end, as the data it shows.
        sm_instance = new TpMacTavixLibraryController(*TpTavixPresets::theOne());
        // sm_instance is set before this call, so code that runs while the picture is built can
        // already reach the controller through existing().
        sm_instance->initDialog();
    }
    return sm_instance;
}

TpMacTavixLibraryController::TpMacTavixLibraryController(TpTavixPresets& presets)
    : TpTavixLibraryController(presets), m_dialog(std::make_unique<TpCocoaTavixLibraryDialog>())
{
    // The library's two fonts are not on Linux: their nearest free forms.
    static const bool sFonts = [] {
        // Qt keeps substitutions for the whole process, so the static limits them to one round
        // however many controllers are made.
        QFont::insertSubstitution(QStringLiteral("Microsoft Sans Serif"), QStringLiteral("Liberation Sans"));
        QFont::insertSubstitution(QStringLiteral("Impact"), QStringLiteral("DejaVu Sans"));
        return true;
    }();
    (void)sFonts;
    m_dialog->setController(this);
}

TpMacTavixLibraryController::~TpMacTavixLibraryController() = default;

void TpMacTavixLibraryController::initDialog()
{
    m_dialog->initTavixImage();
}

void TpMacTavixLibraryController::show()
{
    m_dialog->showWindow();
    TpTavixLibraryController::show();
}

void TpMacTavixLibraryController::hide()
{
    m_dialog->hideWindow();
    TpTavixLibraryController::hide();
}

bool TpMacTavixLibraryController::isVisible()
{
    return m_dialog->isShown();
}

void TpMacTavixLibraryController::notifyNeedsResize()
{
    m_dialog->notifyNeedsResize();
}

int TpMacTavixLibraryController::viewScale() const
{
    return m_dialog->viewScale();
}

void TpMacTavixLibraryController::getLeftTopCorner(int& x, int& y)
{
    m_dialog->getLeftTopCorner(x, y);
}

void TpMacTavixLibraryController::notifyColorChanged(bool rebuild)
{
    m_dialog->notifyTavixChanged(rebuild);
}

void TpMacTavixLibraryController::addToolTip(int x, int y, int width, int height, const qoString::IString& text)
{
    m_dialog->addToolTipRect(x, y, width, height, TpQt::asQString(text));
}

void TpMacTavixLibraryController::removeAllToolTips()
{
    m_dialog->removeAllToolTips();
}

void TpMacTavixLibraryController::OnToUpdateUI(qoPersistentData::PrefResetType type)
{
    // The mask is 18: a type of 4 gives 4 & 18 = 0 and leaves the window alone, while 6 gives 2
    // and goes on.
    if (!(type & (2 | 16)))
        return;
    if (TpModelessDialogManager::theOne().getTavixLibraryVisible())
        show();
    else
        hide();
    m_dialog->updateUI();
}
