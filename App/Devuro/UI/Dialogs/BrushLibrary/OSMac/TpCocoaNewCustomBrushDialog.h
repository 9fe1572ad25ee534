#pragma once

#include <QDialog>

#include "qoIString.h"

class QButtonGroup;
class QPushButton;
class QRadioButton;

// The new-custom-brush dialog: radio buttons told apart by their tags (99 a
// copy of the current brush, 0 to 7 a new brush of a media type) and the
// buttons Create, Cancel and Import.  Import asks for a brush-set file and,
// with one chosen, ends the dialog with success at once.
class TpCocoaNewCustomBrushDialog : public QDialog
{
public:
    static constexpr int kCopyTag = 99;
    static constexpr int kTypeCount = 8;
    // getMediaType() of a tag outside 0 to 7.
    static constexpr int kNoMedia = -1;

    explicit TpCocoaNewCustomBrushDialog(QWidget* parent = nullptr);

    // The media type of a tag, kNoMedia outside 0 to 7; the tag of a media
    // type, 0 for one not offered.
    static int mediaTypeOfTag(int tag);
    static int tagOfMediaType(int mediaType);

    void setCurrentBrush(bool copy) { m_currentBrush = copy; }
    bool getCurrentBrush() const { return m_currentBrush; }
    // A tag.
    void setMediaType(int tag) { m_mediaType = tag; }
    // The media type of the chosen tag.
    int getMediaType() const { return mediaTypeOfTag(m_mediaType); }
    qoString::IString getCustomBrushesFile() const { return m_customBrushesFile; }
    void setCurrentBrushDisabled(bool disabled) { m_disableCurrentBrush = disabled; }

    // Selects the stored choice and runs the dialog; false when cancelled.
    bool doModal();

    QRadioButton* button(int tag) const;
    QPushButton* createButton() const { return m_create; }
    QPushButton* cancelButton() const { return m_cancel; }
    QPushButton* importButton() const { return m_import; }

private:
    void onTypeChanged(int tag);
    void onImport();

    QButtonGroup* m_typeMatrix;
    QPushButton* m_create;
    QPushButton* m_cancel;
    QPushButton* m_import;
    bool m_currentBrush = false;
    int m_mediaType = 0;
    qoString::IString m_customBrushesFile;
    bool m_disableCurrentBrush = false;
};
