/*
 * Builds the General page and carries its six settings between the widgets and the live values.
 * Four of them are reached through pointers in the borrowed TpPreferencesData, the other two
 * through the application's TpPreferences. Edits stay in the widgets until saveSettings runs. The
 * undo size is the one typed field: the end of its edit and validateInput both lead to
 * isValidUndoQueueSize, which may rewrite the text.
 */
#include "TpQPreferencesGeneralTab.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QRadioButton>
#include <QVBoxLayout>

#include "TpApplication.h"
#include "TpPreferences.h"
#include "TpPreferencesAlert.h"
#include "TpPreferencesController.h"
#include "TpPreferencesData.h"

TpQPreferencesGeneralTab::TpQPreferencesGeneralTab(TpPreferencesData* data, QWidget* parent)
    : TpQPreferencesTab(parent), m_data(data)
{
    setFixedSize(getTabSize());
    auto* layout = new QVBoxLayout(this);
    layout->setAlignment(Qt::AlignTop);

    // The check boxes and radio buttons are made without a parent; addGroup puts them in a group
    // box, which then owns them.
    m_addImage = new QCheckBox(localized(L"Add Image: Import into a new layer"));
    m_addImage->setObjectName("addImageIntoNewLayer");
    addGroup(layout, L"Options", {m_addImage});

    auto* undo = new QGroupBox(localized(L"Undo(After application restart)"), this);
    undo->setObjectName("undoGroup");
    auto* undoRow = new QHBoxLayout(undo);
    tighten(undoRow);
    undoRow->setSpacing(8);
    auto* undoLabel = new QLabel(localized(L"Maximum undos:"), undo);
    m_undoQueueSize = new QLineEdit(undo);
    m_undoQueueSize->setObjectName("undoQueueSize");
    m_undoQueueSize->setFixedWidth(30);
    undoLabel->setBuddy(m_undoQueueSize);
    undoRow->addWidget(undoLabel);
    undoRow->addWidget(m_undoQueueSize);
    undoRow->addWidget(new QLabel(localized(L"(2-30 recommanded)", L"(2-30 recommended)"), undo), 1);
    layout->addWidget(undo);
    // Qt emits editingFinished on Return and also when the field loses the focus, so a wrong size
    // is reported as soon as the user moves on.
    connect(m_undoQueueSize, &QLineEdit::editingFinished, this, &TpQPreferencesGeneralTab::onUndoQueueSizeChanged);

    m_rotateCanvas = new QCheckBox(localized(L"Enable Roatate Canvas", L"Enable Rotate Canvas"));
    m_rotateCanvas->setObjectName("enableRotateCanvas");
    addGroup(layout, L"Graphics(After application restart)", {m_rotateCanvas});

    m_tiff = new QRadioButton(QStringLiteral("Tiff"));
    m_tiff->setObjectName("saveFormatTiff");
    m_psd = new QRadioButton(QStringLiteral("PSD"));
    m_psd->setObjectName("saveFormatPSD");
    // Radio buttons exclude each other only among siblings, so each pair needs a group box of its
    // own.
    addGroup(layout, L"Default Save Format", {m_tiff, m_psd});

    m_pageUpNext = new QRadioButton(localized(L"Opens next image"));
    m_pageUpNext->setObjectName("pageUpNext");
    m_pageUpPrevious = new QRadioButton(localized(L"Opens previous image"));
    m_pageUpPrevious->setObjectName("pageUpPrevious");
    addGroup(layout, L"Page Up", {m_pageUpNext, m_pageUpPrevious});

    m_defaultColorEditor = new QRadioButton(localized(L"Use default Color Editor"));
    m_defaultColorEditor->setObjectName("defaultColorEditor");
    m_systemColorEditor = new QRadioButton(localized(L"Use system Color Editor"));
    m_systemColorEditor->setObjectName("systemColorEditor");
    addGroup(layout, L"Color Editor", {m_defaultColorEditor, m_systemColorEditor});
}

void TpQPreferencesGeneralTab::loadSettings()
{
    if (!m_data)
        return;
    TpPreferences& preferences = TpApplication::theOne()->preferences();
    m_addImage->setChecked(*m_data->importImageIntoNewLayer);
    m_undoQueueSize->setText(QString::number(*m_data->undoQueueSize));
    // The setters below check one button of each pair and Qt clears the other: with
    // defaultSaveFormatIsTiff false, m_psd is checked and m_tiff goes off.
    m_rotateCanvas->setChecked(preferences.enableRotateCanvas());
    (*m_data->defaultSaveFormatIsTiff ? m_tiff : m_psd)->setChecked(true);
    (*m_data->pageUpIsPrevious ? m_pageUpPrevious : m_pageUpNext)->setChecked(true);
    (preferences.useSystemColorEditor() ? m_systemColorEditor : m_defaultColorEditor)->setChecked(true);
}

bool TpQPreferencesGeneralTab::saveSettings()
{
    // Without data the two settings held in TpPreferences are left alone as well.
    if (!m_data)
        return false;
    TpPreferences& preferences = TpApplication::theOne()->preferences();
    *m_data->importImageIntoNewLayer = m_addImage->isChecked();
    *m_data->undoQueueSize = m_undoQueueSize->text().toUInt(nullptr, 10);
    // The accessor yields a reference, so this assignment changes the live preference itself.
    preferences.enableRotateCanvas() = m_rotateCanvas->isChecked();
    *m_data->defaultSaveFormatIsTiff = m_tiff->isChecked();
    *m_data->pageUpIsPrevious = m_pageUpPrevious->isChecked();
    preferences.useSystemColorEditor() = m_systemColorEditor->isChecked();
    return true;
}

bool TpQPreferencesGeneralTab::validateInput()
{
    return isValidUndoQueueSize();
}

bool TpQPreferencesGeneralTab::isValidUndoQueueSize()
{
    // Text that is not a number, or an empty field, reads as 0 and goes to the controller's check
    // like any other size.
    const unsigned int size = QLocale().toUInt(m_undoQueueSize->text());
    unsigned int substitute = 0;
    qoString::IString message;
    if (TpPreferencesController::validateUndoQueueSize(size, substitute, message))
        return true;
    // The warning can take the focus from the field, which emits editingFinished again. The flag
    // keeps onUndoQueueSizeChanged from starting a second check and a second message meanwhile.
    m_showingMessage = true;
    TpPreferencesAlert::warn(L"Invalid Undo Queue Size", message);
    m_undoQueueSize->setText(QString::number(substitute));
    m_showingMessage = false;
    // Still false although the field now holds the substitute, so the caller stops and the user
    // sees the new value first.
    return false;
}

void TpQPreferencesGeneralTab::onUndoQueueSizeChanged()
{
    if (!m_showingMessage)
        isValidUndoQueueSize();
}
