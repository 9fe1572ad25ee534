#pragma once

#include <functional>

#include <QObject>

class QEvent;
class QLineEdit;

// The end of editing a numeric field as the keyboard leaves it: the field's
// check runs, and a field that it corrected takes the keyboard back once the
// focus change is over, so the user sees what was substituted.  Focus that
// moves to another window (the correction's alert), or leaves a closed
// dialog, is no end of editing.
class TpFieldRefocus : public QObject
{
public:
    // The helper belongs to the field; check answers whether it corrected.
    static void install(QLineEdit* field, std::function<bool()> check);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TpFieldRefocus(QLineEdit* field, std::function<bool()> check);

    QLineEdit* m_field;
    std::function<bool()> m_check;
    bool m_checking = false;
};
