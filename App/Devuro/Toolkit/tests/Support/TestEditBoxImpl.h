#pragma once

#include <string>
#include <vector>

#include "qoIString.h"
#include "qoUIToolkitControlImpl.h"

namespace qoUI {
class EditBox;
}

// An edit box's platform side for the tests: it logs the calls it gets, and a
// test acts as the user through it (typing, beginning and ending editing),
// which it reports to its box as a platform field does.  Owned by its box.
class TestEditBoxImpl : public qoUI::ToolkitEditBoxImpl
{
public:
    explicit TestEditBoxImpl(qoUI::EditBox& box) : m_box(box) {}

    void realizeImpl() override;
    void raiseImpl() override;
    void hideImpl() override;
    void setFrameImpl(const qoUI::Rectangle& frame) override;
    void updateImpl() override;
    void displayImpl() override;
    bool activateImpl() override;
    bool deactivateImpl() override;

    // The user typed the field's whole text: the box's formatter may rewrite
    // it, then the box hears of the change.  The field's text afterwards.
    qoString::IString type(const qoString::IString& text);
    // Editing began or ended in the field.
    void setEditing(bool editing);
    // The user pressed Return in the field.
    void pressReturn();

    const std::vector<std::string>& calls() const { return m_calls; }

private:
    qoUI::EditBox& m_box;
    std::vector<std::string> m_calls;
};
