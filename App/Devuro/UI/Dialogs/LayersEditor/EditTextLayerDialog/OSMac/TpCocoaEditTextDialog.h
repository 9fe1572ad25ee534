#pragma once

#include <memory>

#include <QDialog>

class QCloseEvent;
class QColorDialog;
class QFontDialog;
class QPushButton;
class QTextDocument;
class QTextEdit;

// The text layer editor's window: a rich text view, a Fonts button that
// opens a modeless font panel over the selection and a colour well that
// opens a modeless colour panel, both usable while the dialog is modal; OK
// (also Ctrl+Return, since Return is a new line) and Cancel.  Escape and the
// close box cancel.
class TpCocoaEditTextDialog : public QDialog
{
public:
    explicit TpCocoaEditTextDialog(std::unique_ptr<QTextDocument> text);
    ~TpCocoaEditTextDialog() override;

    void setText(std::unique_ptr<QTextDocument> text);
    // The edited text.
    const QTextDocument& getText();
    // Shows the text, all of it selected, and runs the dialog; true for OK.
    bool doModal();
    // The top-left of the text area when the dialog ended, screen points, y
    // up from the bottom of the main screen.
    float getDialogX() const { return m_dx; }
    float getDialogY() const { return m_dy; }

    void fonts();
    void colors();
    void onOk();
    void onCancel();

    // For the tests.
    QTextEdit* textView() const { return m_textView; }
    QFontDialog* fontPanel() const { return m_fontPanel; }
    QColorDialog* colorPanel() const { return m_colorPanel; }

    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void showWellColor(const QColor& colour);
    void closePanels();

    QTextEdit* m_textView;
    QPushButton* m_colorWell;
    QFontDialog* m_fontPanel;
    QColorDialog* m_colorPanel;
    std::unique_ptr<QTextDocument> m_text;
    float m_dx = 0, m_dy = 0;
};
