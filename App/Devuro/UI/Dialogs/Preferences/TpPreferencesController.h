#pragma once

#include <memory>

#include "TpPreferencesData.h"
#include "TpUnits.h"
#include "qoIString.h"
#include "qoPreferenceResetEventHandler.h"

class TpQPreferencesDialog;
class TpZaveduEditorController;

// The preferences dialog's model: the live values its pages edit, the range
// checks of its numbers, what OK stores and whom it tells, and the factory
// resets, which act at once and which Cancel does not undo.  It exists only
// while the dialog is shown, and hears every reset meanwhile.  Main thread
// only.
class TpPreferencesController : public qoPreferenceResetEventHandler
{
public:
    // Runs the modal dialog and applies its outcome, then sets the canvas
    // cursor anew.
    static void showDialog();
    // A controller registered for resets, with no dialog yet.
    static std::unique_ptr<TpPreferencesController> create();
    // The controller while showDialog runs, else null.
    static TpPreferencesController* sm_theOne;

    virtual ~TpPreferencesController();
    TpPreferencesController(const TpPreferencesController&) = delete;
    TpPreferencesController& operator=(const TpPreferencesController&) = delete;

    // Runs the dialog through the window manager: 1 (OK) stores, anything
    // else cancels.
    virtual void doModal();
    // Stores the preference files and has the program follow the new values.
    virtual void onOk();
    // Rebuilds the tool-ring menus from their file when they changed.
    virtual void onCancel();
    // A factory reset of the type's bits (1 brushes, 2 colours, 15 all),
    // with analytics held back meanwhile.
    void reset(qoPersistentData::PrefResetType type);

    void OnToResetData(qoPersistentData::PrefResetType type) override;
    // An open dialog reloads every page.
    void OnToUpdateUI(qoPersistentData::PrefResetType type) override;

    TpPreferencesData& data() { return m_data; }
    // The dialog's pages report what OK must store besides the preferences.
    void setHotkeysChanged() { m_hotkeysChanged = true; }
    void setZaveduChanged() { m_zaveduChanged = true; }
    bool hotkeysChanged() const { return m_hotkeysChanged; }
    bool zaveduChanged() const { return m_zaveduChanged; }
    // The dialog while doModal runs, else null.
    TpQPreferencesDialog* dialog() const { return m_dialog.get(); }
    // The tool-ring editor, for the Zavedu page.
    TpZaveduEditorController& zaveduEditor() const { return *m_zaveduEditor; }

    // Range checks.  Each answers true for a valid value and leaves the
    // substitute and the message alone; for an invalid one it answers false
    // with the nearest allowed value (for a resolution, the unit's default)
    // and the localised explanation.
    // 1 to 75 undo steps.
    static bool validateUndoQueueSize(unsigned int value, unsigned int& substitute, qoString::IString& message);
    // 0.001 to 100000 in any unit; the defaults are 100, 50 and 5 per inch,
    // cm and mm.
    static bool validateNewCanvasResolution(float value, TpUnits::ResolutionUnit unit, float& substitute,
                                            qoString::IString& message);
    // One side, rounded to whole pixels at the resolution: 16 to 30000, and
    // with the other side (pixels; 0 or less: not given) within the largest
    // canvas.  The substitute and the message's range are in the side's unit,
    // as its field shows them, and pass this check.
    static bool validateNewCanvasDimension(float value, TpUnits::LengthUnit unit, float resolution,
                                           TpUnits::ResolutionUnit resolutionUnit, float& substitute,
                                           qoString::IString& message, float otherSidePixels);
    // One side of the new canvas beside the other, both in the unit at the
    // resolution: the pair File > New makes.  An other side out of range on
    // its own bounds nothing; its own check tells.
    static bool validateNewCanvasSide(float value, float otherValue, TpUnits::LengthUnit unit, float resolution,
                                      TpUnits::ResolutionUnit resolutionUnit, float& substitute,
                                      qoString::IString& message);

protected:
    TpPreferencesController();

private:
    TpPreferencesData m_data;
    bool m_hotkeysChanged = false;
    bool m_zaveduChanged = false;
    std::unique_ptr<TpZaveduEditorController> m_zaveduEditor;
    std::unique_ptr<TpQPreferencesDialog> m_dialog;
};
