#pragma once

#include <QDialog>

#include "ilVQMemoryImg.h"
#include "qoIString.h"
#include "qoReference.h"

class QCheckBox;
class QCloseEvent;
class QFrame;
class QLineEdit;
class QPushButton;
class QToolButton;
class TpCocoaSimpleRazereViva;
class ilZUZImage;

// The rename dialog's window: the text name with its show switch, a small
// paint view on which the name is drawn (or the layer's thumbnail is shown,
// not to be drawn on), the show-thumbnail box and Clear.  For a group only
// the text name is there, under the title "Name Group".  The current
// layer's channel lock is off while the dialog lives and comes back after.
// Escape and the close box cancel.
class TpCocoaLayerNameEditorDialog : public QDialog
{
public:
    // The window's size in points, and a group's.
    static const int kWidth = 260, kHeight = 230;
    static const int kGroupWidth = kWidth - 38, kGroupHeight = 110;

    // image: the name image the drawing is read back into, shared; may be
    // null.  stack: the layer stack whose current layer is renamed.
    TpCocoaLayerNameEditorDialog(bool showTextName, bool showThumbnail, const qoString::IString& name,
                                 ilZUZImage* image, int stack, bool isLayerGroup);
    ~TpCocoaLayerNameEditorDialog() override;

    // Shows the window with its top-left at screen point (x, y), moved to
    // stay inside that screen's work area, and runs it; true for OK.
    bool doModalAt(int x, int y);

    void onOk();
    void onCancel();
    void onClear();
    void onShowTextName();
    void onShowThumbnail();

    qoString::IString getTextName() const { return m_layerTextName; }
    bool isTextNameVisible() const { return m_textNameVisible; }
    bool isThumbnailVisible() const { return m_thumbnailVisible; }
    void setTextName(const qoString::IString& name);
    void setTextNameVisible(bool visible);
    void setThumbnailVisible(bool visible);
    void setImage(ilZUZImage* image);

    // For the tests.
    TpCocoaSimpleRazereViva* paintView() const { return m_paintCoreView; }
    ilVQMemoryImg* layerThumbnail() const { return m_layerThumbnail.get(); }

    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void updateTextNameUI();
    void updateTextNameVisibleUI();
    void updateThumbnailVisibleUI();
    // The layer's thumbnail at scale 1, at the name image's size (the
    // thumbnail's own without one), transparent where it does not reach.
    void makeLayerThumbnail();
    // The thumbnail copy or the name image into the paint view.
    void showCanvasImage();

    TpCocoaSimpleRazereViva* m_paintCoreView;
    QLineEdit* m_textNameOutlet;
    QToolButton* m_showTextNameOutlet;
    QCheckBox* m_showThumbnailOutlet;
    QPushButton* m_clearImageOutlet;
    QFrame* m_lineOutlet;
    qo::Reference<ilZUZImage> m_image;
    qo::Reference<ilVQMemoryImg> m_layerThumbnail;
    bool m_textNameVisible = false;
    bool m_thumbnailVisible = false;
    bool m_isLayerGroup;
    qoString::IString m_layerTextName;
    int m_layerStack;
    bool m_channelLockSaved = false;
    unsigned m_layerChannelLock = 0;
};
