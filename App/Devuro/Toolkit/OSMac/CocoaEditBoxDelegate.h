#pragma once

#include <QObject>

class CocoaEditBoxImpl;
class QString;

namespace qoUI {
class CocoaEditBox;
class EditBox;
} // namespace qoUI

// The line edit's listener: the user's typing goes through the box's
// formatter and is reported, and a new height of the pane's view places the
// line edit again.
class CocoaEditBoxDelegate : public QObject
{
public:
    CocoaEditBoxDelegate(CocoaEditBoxImpl& field, qoUI::EditBox& client, qoUI::CocoaEditBox& cocoaEditBox);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void controlTextDidChange(const QString& text);

    CocoaEditBoxImpl& m_field;
    qoUI::EditBox& m_client;
    qoUI::CocoaEditBox& m_cocoaEditBox;
};
