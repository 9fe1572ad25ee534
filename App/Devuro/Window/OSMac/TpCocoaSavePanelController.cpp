#include "TpCocoaSavePanelController.h"

#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include "qoNSString.h"
#include "qoResourceManager.h"

bool TpCocoaSavePanelController::NameTabToFormats::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || !m_formats.isEnabled() || !m_formats.isVisible())
        return QObject::eventFilter(watched, event);
    const QKeyEvent& key = static_cast<const QKeyEvent&>(*event);
    if (key.key() != Qt::Key_Tab || (key.modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return QObject::eventFilter(watched, event);
    m_formats.setFocus(Qt::TabFocusReason);
    return true;
}

namespace {

QString localized(const qoString::IString& text)
{
    return qoNSString::stringWithIString(qoResourceManager::makeMeTheOne()->localizedString(text));
}

} // namespace

TpCocoaSavePanelController::TpCocoaSavePanelController(QFileDialog& panel, bool forOpen, bool forExport,
                                                       int exportKind, bool forAnimation,
                                                       const qoString::IString& defaultTitle,
                                                       WindowsPort::SaveOptions* saveOptionController)
    : m_panel(panel), m_forOpen(forOpen), m_saveOptionController(saveOptionController)
{
    // Open panels set their own file types.
    if (forOpen)
        return;
    m_formats = TpSaveFormats::forPanel(forExport, forAnimation, exportKind);
    for (const TpSaveFormat& format : m_formats)
        m_filters << nameFilter(format);
    if (!m_filters.isEmpty())
        m_panel.setNameFilters(m_filters);

    m_settingsButton = new QPushButton(localized(qoString::IString(L"Settings...")), &m_panel);
    m_settingsButton->setObjectName(QStringLiteral("settingsButton"));
    // The non-native panel's grid ends with the file type row; the button
    // goes below it, at the right.
    if (QGridLayout* grid = qobject_cast<QGridLayout*>(m_panel.layout()))
        grid->addWidget(m_settingsButton, grid->rowCount(), grid->columnCount() - 1);
    // The format list and then the button follow the name field in the tab
    // chain, as in the grid.  Once a name is typed, the panel's name field
    // sends Tab on to the Save button, past the list: the field's Tab is
    // taken here to go to the list.
    QLineEdit* name = m_panel.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    QComboBox* types = m_panel.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    if (name && types) {
        QWidget::setTabOrder(name, types);
        QWidget::setTabOrder(types, m_settingsButton);
        m_nameTab = std::make_unique<NameTabToFormats>(*types);
        name->installEventFilter(m_nameTab.get());
    }
    QObject::connect(m_settingsButton, &QPushButton::clicked, [this] { settingsButtonPressed(); });
    m_filterSelection = QObject::connect(&m_panel, &QFileDialog::filterSelected, [this](const QString& filter) {
        fileFormatSelected(m_filters.indexOf(filter));
    });

    const int first = TpSaveFormats::defaultEntry(m_formats, forAnimation, defaultTitle);
    if (first >= 0)
        m_panel.selectNameFilter(m_filters[first]);
    fileFormatSelected(first);
}

TpCocoaSavePanelController::~TpCocoaSavePanelController()
{
    QObject::disconnect(m_filterSelection);
    m_nameTab.reset();
    delete m_settingsButton;
}

QString TpCocoaSavePanelController::nameFilter(const TpSaveFormat& format)
{
    QStringList patterns;
    for (const qoString::IString& extension : format.m_extensions)
        patterns << QStringLiteral("*.") + qoNSString::stringWithIString(extension);
    return localized(format.m_title) + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
}

void TpCocoaSavePanelController::fileFormatSelected(int index)
{
    if (index < 0 || size_t(index) >= m_formats.size())
        return;
    const TpSaveFormat& format = m_formats[size_t(index)];
    m_selected = index;
    m_fileTypeName = format.m_typeName;
    m_isPSTiff = format.m_psdInTiff;
    m_panel.setDefaultSuffix(qoNSString::stringWithIString(format.m_extensions.front()));
    if (m_settingsButton)
        m_settingsButton->setEnabled(m_saveOptionController && !m_fileTypeName.isEmpty() &&
                                     m_saveOptionController->hasSaveOption(m_fileTypeName));
}

void TpCocoaSavePanelController::settingsButtonPressed()
{
    if (m_saveOptionController && !m_fileTypeName.isEmpty() && m_saveOptionController->hasSaveOption(m_fileTypeName))
        m_saveOptionController->showDialog(m_fileTypeName);
}

QString TpCocoaSavePanelController::chosenFile()
{
    if (!m_forOpen)
        fileFormatSelected(m_filters.indexOf(m_panel.selectedNameFilter()));
    const QStringList files = m_panel.selectedFiles();
    if (files.isEmpty())
        return QString();
    QString file = files.front();
    if (m_forOpen || m_selected < 0)
        return file;
    const TpSaveFormat& format = m_formats[size_t(m_selected)];
    const QString suffix = QFileInfo(file).suffix();
    for (const qoString::IString& extension : format.m_extensions)
        if (!suffix.isEmpty() && suffix.compare(qoNSString::stringWithIString(extension), Qt::CaseInsensitive) == 0)
            return file;
    return file + QLatin1Char('.') + qoNSString::stringWithIString(format.m_extensions.front());
}

void TpCocoaSavePanel::accept()
{
    if (m_choice) {
        const QStringList typed = selectedFiles();
        const QString file = m_choice->chosenFile();
        // The whole path goes straight into the name field: selecting a
        // file that exists waits for the folder's listing, and the file's
        // name alone would put it in the panel's folder instead of one typed
        // with it.
        QLineEdit* name = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (!typed.isEmpty() && !file.isEmpty() && file != typed.front() && name)
            name->setText(file);
    }
    QFileDialog::accept();
}
