/*
 * Runs a modal editor for rich text, with font and colour panels that act on the text while they
 * are open. A document handed in is kept in m_text, cloned into the view by doModal() and cloned
 * back out of it by getText(), so editing never touches the kept copy. Both panels merge their
 * changes into the view's current format. OK, Cancel, Escape and the close box all end the modal
 * loop through done(), whose code doModal() turns into its result.
 */
#include "TpCocoaEditTextDialog.h"

#include <QCloseEvent>
#include <QColorDialog>
#include <QFontDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>

#include "TpModalResult.h"
#include "TpQt.h"
#include "qoResourceManager.h"

namespace {

QString localized(const wchar_t* english)
{
    return TpQt::asQString(qoResourceManager::makeMeTheOne()->localizedString(qoString::IString(english)));
}

} // namespace

TpCocoaEditTextDialog::TpCocoaEditTextDialog(std::unique_ptr<QTextDocument> text)
    : m_textView(new QTextEdit(this)),
      m_colorWell(new QPushButton(this)),
      m_fontPanel(new QFontDialog(this)),
      m_colorPanel(new QColorDialog(Qt::black, this))
{
    setObjectName("m_window");
    setModal(true);
    setWindowTitle(localized(L"Text Layer"));
    m_textView->setObjectName("m_textView");
    m_textView->setAcceptRichText(true);
    m_textView->setMinimumSize(360, 160);
    m_colorWell->setObjectName("m_colorWell");
    m_colorWell->setFixedSize(44, 24);
    // Push buttons in a QDialog are auto-default and may be triggered by Return. All four have
    // this off; the shortcut below is the accept key.
    m_colorWell->setAutoDefault(false);
    m_fontPanel->setObjectName("m_fontPanel");
    // Not modal and without buttons, so a choice takes effect at once. As children of the dialog
    // the panels stay usable while it is modal.
    m_fontPanel->setModal(false);
    m_fontPanel->setOption(QFontDialog::NoButtons);
    m_colorPanel->setObjectName("m_colorPanel");
    m_colorPanel->setModal(false);
    m_colorPanel->setOptions(QColorDialog::NoButtons | QColorDialog::ShowAlphaChannel);

    auto* fontsButton = new QPushButton(localized(L"Fonts"), this);
    fontsButton->setObjectName("m_fonts");
    fontsButton->setAutoDefault(false);
    auto* cancel = new QPushButton(localized(L"Cancel"), this);
    cancel->setObjectName("m_cancel");
    cancel->setAutoDefault(false);
    auto* ok = new QPushButton(localized(L"OK"), this);
    ok->setObjectName("m_ok");
    ok->setAutoDefault(false);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_textView, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(fontsButton);
    buttons->addWidget(m_colorWell);
    buttons->addStretch();
    buttons->addWidget(cancel);
    buttons->addWidget(ok);
    layout->addLayout(buttons);

    connect(fontsButton, &QPushButton::clicked, this, [this] { fonts(); });
    connect(m_colorWell, &QPushButton::clicked, this, [this] { colors(); });
    connect(ok, &QPushButton::clicked, this, [this] { onOk(); });
    connect(cancel, &QPushButton::clicked, this, [this] { onCancel(); });
    auto* accept = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Return), this);
    connect(accept, &QShortcut::activated, this, [this] { onOk(); });
    // Merging changes only the properties set here, so the text keeps its colour. A font sized in
    // pixels reports a point size of -1 and gets 12 instead. Weights are reduced to bold or
    // normal.
    connect(m_fontPanel, &QFontDialog::currentFontChanged, this, [this](const QFont& font) {
        QTextCharFormat format;
        format.setFontFamily(font.family());
        format.setFontPointSize(font.pointSizeF() > 0 ? font.pointSizeF() : 12);
        format.setFontWeight(font.bold() ? QFont::Bold : QFont::Normal);
        format.setFontItalic(font.italic());
        m_textView->mergeCurrentCharFormat(format);
    });
    connect(m_colorPanel, &QColorDialog::currentColorChanged, this, [this](const QColor& colour) {
        QTextCharFormat format;
        format.setForeground(colour);
        m_textView->mergeCurrentCharFormat(format);
        showWellColor(colour);
    });
    setText(std::move(text));
}

TpCocoaEditTextDialog::~TpCocoaEditTextDialog() = default;

// Takes ownership and frees the former document. The view shows the text only from the next
// doModal(); with null, that call leaves the view as it is.
void TpCocoaEditTextDialog::setText(std::unique_ptr<QTextDocument> text) { m_text = std::move(text); }

// Call it after doModal(): before that the view does not hold the text, and its document would
// replace the kept one. The reference is good until the next getText() or setText().
const QTextDocument& TpCocoaEditTextDialog::getText()
{
    m_text.reset(m_textView->document()->clone());
    return *m_text;
}

bool TpCocoaEditTextDialog::doModal()
{
    if (m_text) {
        m_textView->setDocument(m_text->clone(m_textView));
        if (!m_text->isEmpty()) {
            // The colour well shows the colour at the end of the text. Everything is then
            // selected, so typing replaces the text and a panel's choice applies to all of it.
            QTextCursor last(m_textView->document());
            last.movePosition(QTextCursor::End);
            showWellColor(last.charFormat().foreground().color());
            m_textView->selectAll();
        } else {
            // With no text to take a colour from, typing starts in the colour panel's current
            // colour, black at first.
            QTextCharFormat format;
            format.setForeground(m_colorPanel->currentColor());
            m_textView->setCurrentCharFormat(format);
            showWellColor(m_colorPanel->currentColor());
        }
    }
    // The size must be settled first, because centring uses the dialog's rectangle.
    adjustSize();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    show();
    raise();
    activateWindow();
    m_textView->setFocus();
    const int code = exec();
    // The view's top left corner is kept with its height counted up from the bottom of the primary
    // screen: y 300 on a screen 1080 high gives 780.
    const QPoint corner = m_textView->mapToGlobal(QPoint(0, 0));
    const int screenHeight = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->geometry().height() : 0;
    m_dx = float(corner.x());
    m_dy = float(screenHeight - corner.y());
    closePanels();
    return TpModalResult::formB(code);
}

void TpCocoaEditTextDialog::fonts()
{
    m_fontPanel->setCurrentFont(m_textView->currentFont());
    // Under the dialog, their left edges lined up.
    m_fontPanel->move(frameGeometry().left(), frameGeometry().bottom());
    m_fontPanel->show();
    m_fontPanel->raise();
}

void TpCocoaEditTextDialog::colors()
{
    m_colorPanel->setCurrentColor(m_textView->currentCharFormat().foreground().color());
    m_colorPanel->show();
    m_colorPanel->raise();
}

void TpCocoaEditTextDialog::onOk()
{
    closePanels();
    QTextCursor cursor = m_textView->textCursor();
    // Drops the selection, such as the one doModal() makes, and leaves the cursor at its start.
    if (cursor.hasSelection()) {
        cursor.setPosition(cursor.selectionStart());
        m_textView->setTextCursor(cursor);
    }
    done(TpModalResult::kStop);
}

void TpCocoaEditTextDialog::onCancel()
{
    closePanels();
    done(TpModalResult::kAbort);
}

void TpCocoaEditTextDialog::closePanels()
{
    m_fontPanel->hide();
    m_colorPanel->hide();
}

void TpCocoaEditTextDialog::showWellColor(const QColor& colour)
{
    // The colour is written with its alpha in front, so half-transparent red becomes #80ff0000 and
    // the well shows the transparency too.
    m_colorWell->setStyleSheet(QStringLiteral("background-color: %1;").arg(colour.name(QColor::HexArgb)));
}

// Escape arrives here. Going through onCancel() hides the panels and ends with kAbort instead of
// QDialog's own code.
void TpCocoaEditTextDialog::reject() { onCancel(); }

void TpCocoaEditTextDialog::closeEvent(QCloseEvent* event)
{
    // The event is refused because done() already hides the dialog and ends the loop with the
    // cancel code.
    event->ignore();
    onCancel();
}
