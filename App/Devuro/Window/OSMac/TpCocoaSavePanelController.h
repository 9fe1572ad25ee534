#pragma once

#include <memory>
#include <vector>

#include <QComboBox>
#include <QFileDialog>
#include <QMetaObject>
#include <QString>
#include <QStringList>

#include "TpSaveFormats.h"
#include "WindowsPort.h"
#include "qoIString.h"

class QPushButton;

// The format choice of a save or export panel: the panel's name filters are
// the format list, the selected filter decides the allowed extensions, the
// default suffix and which writer the document is saved with (the PSD-in-TIFF
// entry shares ".tif" with TIFF and is told apart only by its filter), and a
// "Settings..." button beside them opens the selected format's save options
// when it has any.  An open panel gets nothing.  Lives no longer than its
// panel, which it does not own.
class TpCocoaSavePanelController
{
public:
    TpCocoaSavePanelController(QFileDialog& panel, bool forOpen, bool forExport, int exportKind, bool forAnimation,
                               const qoString::IString& defaultTitle, WindowsPort::SaveOptions* saveOptionController);
    ~TpCocoaSavePanelController();
    TpCocoaSavePanelController(const TpCocoaSavePanelController&) = delete;
    TpCocoaSavePanelController& operator=(const TpCocoaSavePanelController&) = delete;

    // The entry at that index of the list becomes the chosen format; an index
    // outside the list changes nothing.
    void fileFormatSelected(int index);
    // Runs the chosen format's save options.
    void settingsButtonPressed();

    const std::vector<TpSaveFormat>& formats() const { return m_formats; }
    // -1 while no entry is chosen.
    int selectedFormat() const { return m_selected; }
    const qoString::IString& fileTypeName() const { return m_fileTypeName; }
    bool isPSTiff() const { return m_isPSTiff; }
    // Null for an open panel.
    QPushButton* settingsButton() const { return m_settingsButton; }

    // The panel's chosen file with an extension the format of the panel's
    // selected filter allows (that format becomes the chosen one): a name
    // with another extension, or none, gets the format's first one.
    QString chosenFile();
    // The name filter that stands for an entry.
    static QString nameFilter(const TpSaveFormat& format);

private:
    // Moves the name field's Tab to the format list.
    class NameTabToFormats : public QObject
    {
    public:
        explicit NameTabToFormats(QComboBox& formats) : m_formats(formats) {}
        bool eventFilter(QObject* watched, QEvent* event) override;

    private:
        QComboBox& m_formats; // the panel's child
    };

    QFileDialog& m_panel;
    bool m_forOpen;
    WindowsPort::SaveOptions* m_saveOptionController; // not owned
    std::vector<TpSaveFormat> m_formats;
    QStringList m_filters;
    int m_selected = -1;
    qoString::IString m_fileTypeName;
    bool m_isPSTiff = false;
    QPushButton* m_settingsButton = nullptr; // the panel's child while this lives
    QMetaObject::Connection m_filterSelection;
    std::unique_ptr<NameTabToFormats> m_nameTab; // null for an open panel
};

// A save panel whose confirmed name gets the chosen format's extension before
// the panel asks about replacing a file, so that the question is about the
// file that will be written.
class TpCocoaSavePanel : public QFileDialog
{
public:
    void setFormatChoice(TpCocoaSavePanelController* choice) { m_choice = choice; }

protected:
    void accept() override;

private:
    TpCocoaSavePanelController* m_choice = nullptr; // not owned
};
