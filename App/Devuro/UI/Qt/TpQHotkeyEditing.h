#pragma once

// What the window manager asks of a modal dialog that edits key sequences in
// place (the preferences dialog): Escape ends such an edit instead of the
// dialog.
class TpQHotkeyEditing
{
public:
    virtual bool isEditingHotkey() const = 0;
    virtual void cancelHotkeyEdit() = 0;

protected:
    ~TpQHotkeyEditing() = default;
};
