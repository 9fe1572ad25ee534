#pragma once

#include <QColorDialog>
#include <QObject>
#include <QPointer>

class QColor;
class TpMacSystemColorEditorController;

// The platform colour panel behind the system colour editor: one modeless
// colour dialog, reporting every change as the user makes it.  Its close
// button hides it through the controller, and each move of it is stored as
// the colour editor's place.
class TpCocoaColorEditorDialog : public QObject
{
    Q_OBJECT
public:
    TpCocoaColorEditorDialog();
    ~TpCocoaColorEditorDialog() override;

    void setController(TpMacSystemColorEditorController* controller) { m_controller = controller; }
    void showWindow();
    bool isVisible() const;
    void hideWindow();
    // Reports back through colorChanged, which the controller's flag turns
    // away.
    void setColor(const QColor& colour);
    // At the stored place; never placed, by the canvas view, or centred on
    // the primary screen when that lies on no screen.
    void positionDialog();
    void updateUI() { positionDialog(); }
    QColorDialog* panel() const { return m_colorPanel; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void colorChanged(const QColor& colour);

    TpMacSystemColorEditorController* m_controller = nullptr; // not owned
    QPointer<QColorDialog> m_colorPanel;
};
