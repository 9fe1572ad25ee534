#pragma once

#include "qoUICocoaToolkitImpl.h"
#include "qoUIToolkitControlImpl.h"

class CocoaEditBoxImpl;
class QWidget;

namespace qoUI {

class EditBox;

// The Qt back end of an edit box: a line edit in the pane's view, placed at
// the box's frame, drawn in its colours, whose typing goes through the box's
// character test and formatter.  Its box owns it until the line edit exists;
// from then on each takes the other along when it goes first.
class CocoaEditBox : public ToolkitEditBoxImpl, public CocoaToolkitImpl
{
public:
    explicit CocoaEditBox(EditBox& box);
    ~CocoaEditBox() override;

    // Makes the line edit once, in the view of the box's pane; nothing before
    // the pane has its platform window.
    void realizeImpl() override;
    void raiseImpl() override;
    void hideImpl() override;
    void setFrameImpl(const Rectangle& frame) override;
    // The line edit shows the box's text, colours and font.
    void updateImpl() override;
    void displayImpl() override;
    bool activateImpl() override;
    bool deactivateImpl() override;
    // The line edit.
    void* getNSObject() const override;

    // Selects from start to end: start -1 puts the caret at the end, end -1
    // or past the end selects to the end; an end before the start selects
    // nothing and puts the caret at the start.
    void selectTextImpl(int start, int end);

    // The line edit went with its view.
    void fieldDestroyed() { m_field = nullptr; }
    // Places the line edit at the box's frame again (its view changed height).
    void place();

private:
    // The line edit enabled and given the focus, which it takes once its
    // pane has the keyboard.
    void focusField();

    EditBox& m_box;
    CocoaEditBoxImpl* m_field = nullptr;
};

} // namespace qoUI
