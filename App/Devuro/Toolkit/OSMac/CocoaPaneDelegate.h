#pragma once

#include <QObject>

namespace qoUI {
class CocoaPanelWindow;
}
class CocoaPaneImpl;

// What a pane's panel hears from the window system, passed to its
// implementation: its own moves and resizes, and its activation.  Closing it
// from outside is refused: panes close through the toolkit.
class CocoaPaneDelegate : public QObject
{
public:
    CocoaPaneDelegate(CocoaPaneImpl& panel, qoUI::CocoaPanelWindow& cocoaWindow);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CocoaPaneImpl& m_panel;
    qoUI::CocoaPanelWindow& m_cocoaWindow;
};
