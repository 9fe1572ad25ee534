#pragma once

#include <QFrame>
#include <QKeySequence>

class QLineEdit;

// The in-place editor of a hotkey cell: it captures one key press with its
// modifiers, through the same key translation the canvas uses, and shows
// its text.  It filters out only keys that can never be hotkeys; the rules
// of assignment are its owner's, told through keySequenceChanged.
class TpQKeySequenceEdit : public QFrame
{
    Q_OBJECT

public:
    explicit TpQKeySequenceEdit(QWidget* parent);

    QKeySequence keySequence() const { return m_keySequence; }
    // Shows k without telling anyone.
    void setKeySequence(const QKeySequence& k);
    // What resetShortcut puts back.
    void setDefaultSequence(const QKeySequence& k) { m_defaultSequence = k; }

public slots:
    // No key; told only when there was one.
    void clearShortcut();
    // The default key, always told.
    void resetShortcut();

signals:
    void keySequenceChanged(const QKeySequence& k);
    // Each time the editor is hidden (the view closes it).
    void closed();

protected:
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    void updateKeySequence(const QKeySequence& k, bool notify);
    void handleKeyEvent(QKeyEvent* e);

    QKeySequence m_keySequence;
    QKeySequence m_defaultSequence;
    QLineEdit* m_lineEdit;
};
