#pragma once

#include "PaintColor.h"
#include "TpToolTipController.h"
#include "qoPreferenceResetEventHandler.h"
#include "qoRTBSignal.h"

class TpColorlessBrush;
class TpTavixPresets;

// The marker-colour library's state and decisions: the selected marker
// colour and its tablet (1 standard colours, 2 current-colour panel, 3 custom
// set), the press state its views and its mouse handling share, colourless
// blending, and the collapse preferences of both colour groups.  A selection
// becomes one recorded "ChangeColor"; drops edit the custom set.  What needs
// the window is left to the platform's subclass.
class TpTavixLibraryController : public TpToolTipController, public qoPreferenceResetEventHandler
{
public:
    static constexpr int kCurrentColorTablet = 2;

    // Over the library's data; the selection starts from the stored initial
    // marker colour (none before the first canvas view).
    explicit TpTavixLibraryController(TpTavixPresets& presets);
    ~TpTavixLibraryController() override;
    TpTavixLibraryController(const TpTavixLibraryController&) = delete;
    TpTavixLibraryController& operator=(const TpTavixLibraryController&) = delete;

    // Borrowed; null: colourless blending is never available.
    void setColorlessBrush(TpColorlessBrush* brush) { m_brush = brush; }
    TpTavixPresets& presets() const { return m_presets; }

    virtual void show();
    virtual void hide();
    virtual bool isVisible() = 0;
    virtual void notifyNeedsResize() = 0;
    // The window's close box: a recorded "DisplayEditors" of editor 5.
    void onClose();

    // The click rule for colour id and tablet id.
    virtual void setSelected(int colorId, int groupId);
    // Clears a selection that names a colour and a tablet.
    virtual void setSelectedEmptyColor();
    void setSelectedColorId(int id) { m_selectedColorId = id; }
    int getSelectedColorId() const { return m_selectedColorId; }
    int getSelectedGroupId() const { return m_selectedGroupId; }
    int getPressedColorId() const { return m_pressedColorId; }
    void setPressedColorId(int id) { m_pressedColorId = id; }
    // The drop rule for the colour id and tablet id under the pointer where
    // a drag ends (-1, -1 outside every tablet).
    virtual void changeSelected(int colorId, int groupId);
    bool isSelectedAllowDraged() const { return isAllowDragOut(m_pressedColorId); }
    bool isAllowDragOut(int id) const;
    bool isAllowDragIn(int id) const;
    bool isAllowDelete(int id) const { return isAllowDragIn(id); }

    // Makes the colour current as one recorded action from this controller.
    void pickColor(const PaintColor& colour);
    // After a rebuild: the selected colour is posted only when it is not
    // the colour this controller posted last (a tab, a family or a redraw
    // changes no colour).
    void applySelectedColor();
    void setColorlessMode(bool colorless);
    bool getColorlessMode() const { return m_colorlessMode; }
    void enableColorlessMode(bool enabled, bool force);
    bool isColorlessModeEnabled() const { return m_colorlessModeEnabled; }
    bool isColorlessModeActive() const { return m_colorlessModeEnabled && m_colorlessMode; }
    void restorePressedOverlay(int previousId);
    virtual int viewScale() const { return 1; }
    // The window's upper-left corner.
    virtual void getLeftTopCorner(int& x, int& y) = 0;
    // Redraws the library; rebuilt, with the selected colour applied again.
    virtual void notifyColorChanged(bool rebuild) = 0;
    // A colour made current elsewhere ends the selection and colourless mode.
    void notifyColorChanged(const PaintColor& colour, void* sender);

    // Bit 2 (the colour palette) empties the custom set, drops a selection
    // in it and expands both groups.
    void OnToResetData(qoPersistentData::PrefResetType type) override;
    void OnToUpdateUI(qoPersistentData::PrefResetType) override {}

    qoRTB::SignalArg<bool> m_colorlessEnabledSignal;
    qoRTB::Signal2Args<int, int> m_restorePressedOverlaySignal;

    // The press state of one gesture, shared with the views and the image
    // view's mouse handling.
    int m_colorBarX = 0;
    bool m_groupTabPressed = false;
    bool m_groupColorBarPressed = false;
    bool m_complementaryPressed = false;
    int m_complementaryBarX = 0;
    int m_complementaryColorId = -1;
    bool m_complementaryDropPending = false;

    bool* m_standardGroupCollapsed;
    bool* m_customGroupCollapsed;

private:
    void colorlessOff();
    void storeInitial(int groupId, int colorId);

    TpTavixPresets& m_presets;
    TpColorlessBrush* m_brush = nullptr; // not owned
    int m_selectedColorId = -1;
    int m_pressedColorId = -1;
    int m_selectedGroupId = -1;
    bool m_colorlessMode = false;
    bool m_colorlessModeEnabled = false;
    bool m_hasPicked = false;
    PaintColor m_lastPicked;
};
