/*
 * Lets the user choose what a new custom brush starts from: a copy of the current brush, a media
 * type, or an imported file. The radio buttons carry tags as their ids in the button group, and
 * kChoices translates between tags and media types. The caller stores the starting choice, runs
 * doModal(), and reads the choice back through the getters. A click updates the stored choice at
 * once, so nothing needs collecting when the dialog closes.
 */
#include "TpCocoaNewCustomBrushDialog.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "TpBrushPersistenceHandler.h"
#include "TpQt.h"
#include "qoResourceManager.h"

namespace {

// One radio button: its id in the group, the media type it stands for and the key of its label.
struct Choice
{
    int tag;
    int mediaType;
    const wchar_t* label;
};

// The media types a new brush may have, in the order offered.
const Choice kChoices[] = {
    {0, 2, L"Paintbrush"}, {1, 4, L"Marker"},  {2, 9, L"Soft Eraser"}, {3, 20, L"Smudge Brush"},
    {4, 21, L"Synthetic Paint Brush"}, {5, 23, L"Glow Brush"}, {6, 22, L"Colorless Marker"}, {7, 24, L"Pastel"},
};

// Without a resource manager the key itself is shown, so the labels stay readable.
QString localized(const wchar_t* key)
{
    qoResourceManager* resources = qoResourceManager::makeMeTheOne();
    const qoString::IString text = resources ? resources->localizedString(qoString::IString(key)) : key;
    return TpQt::asQString(text);
}

} // namespace

TpCocoaNewCustomBrushDialog::TpCocoaNewCustomBrushDialog(QWidget* parent)
    : QDialog(parent), m_typeMatrix(new QButtonGroup(this))
{
    setObjectName(QStringLiteral("newCustomBrushDialog"));
    setWindowTitle(localized(L"New Custom Brush"));
    setWindowModality(Qt::ApplicationModal);
    auto* layout = new QVBoxLayout(this);
    auto add = [&](int tag, const wchar_t* label) {
        auto* radio = new QRadioButton(localized(label), this);
        // The tag is part of the object name, so the copy button is "type99" and the first media
        // type "type0".
        radio->setObjectName(QStringLiteral("type%1").arg(tag));
        m_typeMatrix->addButton(radio, tag);
        layout->addWidget(radio);
    };
    add(kCopyTag, L"Copy of the Current Brush");
    layout->addWidget(new QLabel(localized(L"New Brush:"), this));
    for (const Choice& choice : kChoices)
        add(choice.tag, choice.label);
    auto* buttons = new QHBoxLayout;
    m_import = new QPushButton(localized(L"Import..."), this);
    m_cancel = new QPushButton(localized(L"Cancel"), this);
    m_create = new QPushButton(localized(L"Create"), this);
    m_create->setDefault(true);
    m_import->setObjectName(QStringLiteral("importButton"));
    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    m_create->setObjectName(QStringLiteral("createButton"));
    buttons->addWidget(m_import);
    buttons->addStretch();
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_create);
    layout->addLayout(buttons);
    // idClicked comes from clicks, not from setChecked(), so the preselection in doModal() does
    // not pass through onTypeChanged().
    connect(m_typeMatrix, &QButtonGroup::idClicked, this,
            &TpCocoaNewCustomBrushDialog::onTypeChanged);
    connect(m_create, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_import, &QPushButton::clicked, this, &TpCocoaNewCustomBrushDialog::onImport);
}

// Tags and media types do not run in the same order: tag 5 gives 23, tag 6 gives 22. The copy tag
// 99 is not in the table and gives kNoMedia.
int TpCocoaNewCustomBrushDialog::mediaTypeOfTag(int tag)
{
    for (const Choice& choice : kChoices)
        if (choice.tag == tag)
            return choice.mediaType;
    return kNoMedia;
}

int TpCocoaNewCustomBrushDialog::tagOfMediaType(int mediaType)
{
    for (const Choice& choice : kChoices)
        if (choice.mediaType == mediaType)
            return choice.tag;
    // Tag 0 is the paintbrush, so a media type that is not offered preselects that button.
    return 0;
}

QRadioButton* TpCocoaNewCustomBrushDialog::button(int tag) const
{
    return qobject_cast<QRadioButton*>(m_typeMatrix->button(tag));
}

bool TpCocoaNewCustomBrushDialog::doModal()
{
    // A copy that may not be made falls back to the stored type.
    const bool copy = m_currentBrush && !m_disableCurrentBrush;
    // Stored back because checking the button below does not do it; otherwise getCurrentBrush()
    // could still report a copy that is disabled.
    m_currentBrush = copy;
    if (QRadioButton* chosen = button(copy ? kCopyTag : m_mediaType))
        chosen->setChecked(true);
    if (QRadioButton* copyButton = button(kCopyTag))
        copyButton->setEnabled(!m_disableCurrentBrush);
    return exec() == QDialog::Accepted;
}

void TpCocoaNewCustomBrushDialog::onTypeChanged(int tag)
{
    if (tag == kCopyTag) {
        // m_mediaType keeps the type chosen before.
        m_currentBrush = true;
        return;
    }
    m_currentBrush = false;
    m_mediaType = tag;
}

void TpCocoaNewCustomBrushDialog::onImport()
{
    qoString::IString path;
    // Cancelling the file panel leaves this dialog open with its choice unchanged.
    if (!TpBrushPersistenceHandler::theOne().promptForImportFile(path))
        return;
    m_customBrushesFile = path;
    accept();
}
