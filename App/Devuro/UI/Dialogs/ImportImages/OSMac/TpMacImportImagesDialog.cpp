/*
 * Shows the file panel for the image import and passes its events to the delegate, which decides
 * what the sequence box shows. The panel is built on the first doShow(), and until then the box
 * setters do nothing and the getters report no files and no sequence. Selection changes and clicks
 * go out to the delegate, and its answers come back through the setters.
 */
#include "TpMacImportImagesDialog.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QFileInfo>
#include <QItemSelectionModel>

#include "TpDialogControls.h"
#include "TpQt.h"

using TpDialogControls::localized;

std::unique_ptr<TpImportImagesDialog> TpImportImagesDialog::createInstance(TpImportImagesDialogDelegate* delegate)
{
    return std::make_unique<TpMacImportImagesDialog>(delegate);
}

TpMacImportImagesDialog::TpMacImportImagesDialog(TpImportImagesDialogDelegate* delegate)
    : TpImportImagesDialog(delegate)
{
}

TpMacImportImagesDialog::~TpMacImportImagesDialog() = default;

void TpMacImportImagesDialog::makePanel()
{
    m_panel = std::make_unique<QFileDialog>();
    m_panel->setObjectName("ImportImages");
    m_panel->setOption(QFileDialog::DontUseNativeDialog);
    m_panel->setAcceptMode(QFileDialog::AcceptOpen);
    m_panel->setFileMode(QFileDialog::ExistingFiles);
    m_panel->setWindowTitle(localized(L"Import Images"));
    // The file system here tells case apart; a camera's "IMG.JPG" is a JPEG.
    m_panel->setNameFilter(localized(L"Images") + " (*.jpg *.jpeg *.jpe *.png *.psd)");
    m_panel->setFilter(m_panel->filter() & ~QDir::CaseSensitive);

    // The panel owns the box as its parent; m_btSequence only points to it and is valid as long as
    // the panel.
    m_btSequence = new QCheckBox(localized(L"Image Sequence"), m_panel.get());
    m_btSequence->setObjectName("btSequence");
    // clicked comes from the user alone, not from setChecked(), so when the delegate sets the box
    // through setImageSequence() it does not get its own change back as a choice.
    QObject::connect(m_btSequence, &QCheckBox::clicked, [this](bool on) { delegate()->onCheckImageSequence(on); });
    // Rows count from zero, so rowCount() is the first free row, under the panel's own controls.
    if (auto* grid = qobject_cast<QGridLayout*>(m_panel->layout()))
        grid->addWidget(m_btSequence, grid->rowCount(), 0, 1, grid->columnCount());

    // The file list reports each selection change; currentChanged only the
    // file under the cursor.
    for (QAbstractItemView* view : m_panel->findChildren<QAbstractItemView*>())
        if (view->objectName() == "listView" || view->objectName() == "treeView")
            QObject::connect(view->selectionModel(), &QItemSelectionModel::selectionChanged,
                             [this] { delegate()->onSelectionChanged(); });
}

bool TpMacImportImagesDialog::doShow()
{
    if (!m_panel)
        makePanel();
    const qoString::IString& folder = delegate()->initialDirectory();
    // An empty folder name leaves the panel in the directory it already shows.
    if (!folder.isEmpty())
        m_panel->setDirectory(TpQt::asQString(folder));
    // No selection signal has come yet, so this call gives the box its state and text before the
    // panel appears.
    delegate()->onSelectionChanged();
    return m_panel->exec() == QDialog::Accepted;
}

void TpMacImportImagesDialog::getSelectedFiles(std::vector<qoString::IString>& files)
{
    if (!m_panel)
        return;
    // The panel can also report a folder as selected; only existing files are passed on.
    for (const QString& file : m_panel->selectedFiles())
        if (QFileInfo(file).isFile())
            files.push_back(TpQt::asIString(file));
}

void TpMacImportImagesDialog::setImageSequenceEnabled(bool enabled)
{
    if (m_btSequence)
        m_btSequence->setEnabled(enabled);
}

bool TpMacImportImagesDialog::getImageSequence()
{
    return m_btSequence && m_btSequence->isChecked();
}

void TpMacImportImagesDialog::setImageSequence(bool on)
{
    if (m_btSequence)
        m_btSequence->setChecked(on);
}

void TpMacImportImagesDialog::setImageSequencePrompt(const qoString::IString& prompt)
{
    if (m_btSequence)
        m_btSequence->setText(TpQt::asQString(prompt));
}
