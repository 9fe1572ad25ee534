#pragma once

class QPainter;
class QRect;

namespace qoUI {
class EditBox;
}

// The frame of an edit box's line edit: filled with the box's background
// colour and outlined in its border colour, each where the box has one.
class CocoaTextFieldCell
{
public:
    explicit CocoaTextFieldCell(const qoUI::EditBox& box) : m_client(box) {}

    void drawWithFrame(QPainter& painter, const QRect& frame) const;

private:
    const qoUI::EditBox& m_client;
};
