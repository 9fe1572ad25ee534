/*
 * Builds the window that the update notices have in common: icon on the left, prompt above release
 * notes, and a row for buttons. A derived notice adds its buttons when it is made, sets both texts
 * before a run, then calls runModal, which blocks until the dialog is hidden.
 */
#include "TpCocoaAutoUpdateNoticeDialog.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "TpAutoUpdateTexts.h"
#include "TpQt.h"
#include "qoResourceManager.h"

namespace {

QLabel* plainLabel(const char* outlet, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(outlet);
    // By default a QLabel guesses the format, and text that looks like HTML would be rendered as
    // such.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

} // namespace

TpCocoaAutoUpdateNoticeDialog::TpCocoaAutoUpdateNoticeDialog()
    : m_imageView(new QLabel(this)), m_prompt(plainLabel("m_prompt", this)),
      m_releaseNote(plainLabel("m_releaseNote", this)), m_buttons(new QHBoxLayout)
{
    setObjectName("m_window");
    setModal(true);
    m_imageView->setObjectName("m_imageView");
    m_prompt->setMinimumWidth(360);
    auto* texts = new QVBoxLayout;
    texts->addWidget(m_prompt);
    texts->addWidget(m_releaseNote);
    texts->addStretch();
    auto* top = new QHBoxLayout;
    top->addWidget(m_imageView, 0, Qt::AlignTop);
    top->addLayout(texts);
    // The stretch goes in before any button, so those added later gather at the right.
    m_buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(m_buttons);
}

TpCocoaAutoUpdateNoticeDialog::~TpCocoaAutoUpdateNoticeDialog() = default;

void TpCocoaAutoUpdateNoticeDialog::setPromptString(const QString& prompt)
{
    m_prompt->setText(prompt);
}

void TpCocoaAutoUpdateNoticeDialog::setReleaseNoteString(const QString& notes)
{
    // A copy, because replace changes the string it is called on.
    QString shown = notes;
    m_releaseNote->setText(shown.replace(QLatin1Char('\r'), QLatin1Char('\n')));
}

QPushButton* TpCocoaAutoUpdateNoticeDialog::addButton(const char* outlet, const wchar_t* title)
{
    auto* button = new QPushButton(
        TpQt::asQString(qoResourceManager::makeMeTheOne()->localizedString(qoString::IString(title))), this);
    button->setObjectName(outlet);
    m_buttons->addWidget(button);
    // Handed back for the notice to connect; the dialog, as its parent, deletes it.
    return button;
}

void TpCocoaAutoUpdateNoticeDialog::runModal()
{
    setWindowTitle(TpQt::asQString(TpAutoUpdateTexts::title()));
    const QIcon icon = QApplication::windowIcon();
    // Without an application icon the label stays empty.
    if (!icon.isNull())
        m_imageView->setPixmap(icon.pixmap(64, 64));
    exec();
}
