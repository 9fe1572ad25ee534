#pragma once

#include <memory>

class TpMM;
class TpPreferencesZavedu;

// The preferences controller's holder of the tool-ring editor: it makes the
// editor with the controller and passes on what OK and the resets ask of it.
class TpZaveduEditorController
{
public:
    // The live menus are borrowed; null edits the picture only.
    explicit TpZaveduEditorController(TpMM* menus);
    virtual ~TpZaveduEditorController();
    TpZaveduEditorController(const TpZaveduEditorController&) = delete;
    TpZaveduEditorController& operator=(const TpZaveduEditorController&) = delete;

    void OnReset();
    void SaveZaveduOverlays();
    TpPreferencesZavedu* model() const { return m_zaveduModel.get(); }

private:
    std::unique_ptr<TpPreferencesZavedu> m_zaveduModel;
};
