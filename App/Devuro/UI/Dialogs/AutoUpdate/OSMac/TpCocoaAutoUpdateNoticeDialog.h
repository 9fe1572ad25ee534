#pragma once

#include <QDialog>

class QHBoxLayout;
class QLabel;
class QPushButton;

// What the update notices share: the application's icon, the prompt and the
// release notes, both shown as plain text since they come from the feed,
// under the product's name; the buttons are each notice's own.
class TpCocoaAutoUpdateNoticeDialog : public QDialog
{
public:
    TpCocoaAutoUpdateNoticeDialog();
    ~TpCocoaAutoUpdateNoticeDialog() override;

    void setPromptString(const QString& prompt);
    // The notes' text, "\r" starting a line.
    void setReleaseNoteString(const QString& notes);

protected:
    // A button of the notice's row, left to right in the order added.
    QPushButton* addButton(const char* outlet, const wchar_t* title);
    // Fills the window and runs it.
    void runModal();

private:
    QLabel* m_imageView;
    QLabel* m_prompt;
    QLabel* m_releaseNote;
    QHBoxLayout* m_buttons;
};
