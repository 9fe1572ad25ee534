/*
 * Makes the tool-ring model over the given menus and forwards reset and overlay saving to it.
 */
#include "TpZaveduEditorController.h"

#include "TpPreferencesZavedu.h"

TpZaveduEditorController::TpZaveduEditorController(TpMM* menus)
    : m_zaveduModel(std::make_unique<TpPreferencesZavedu>(menus))
{
}

// Defaulted here, where TpPreferencesZavedu is a complete type, because unique_ptr needs that to
// delete it.
TpZaveduEditorController::~TpZaveduEditorController() = default;

void TpZaveduEditorController::OnReset()
{
    m_zaveduModel->OnReset();
}

void TpZaveduEditorController::SaveZaveduOverlays()
{
    m_zaveduModel->SaveZaveduOverlays();
}
