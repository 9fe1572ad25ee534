#pragma once

#include <memory>

#include <QMainWindow>
#include <QRect>

#include "qoUICocoaFactory.h"

// The pane framework on the Qt back end for one test: the factory, then the
// application's fake main window made and handed to it as at start-up, and a
// main window with a menu bar bound to it.  Everything goes before the
// QApplication would; the factory's end closes and deletes the panes.
class FrameworkQtToolkit
{
public:
    explicit FrameworkQtToolkit(const QRect& mainFrame = QRect(100, 100, 1200, 800));
    ~FrameworkQtToolkit();

    // The program's shutdown: the factory goes, and the panes with it.
    void shutDown();

    std::unique_ptr<qoUI::CocoaFactory> factory;
    std::unique_ptr<QMainWindow> mainWindow;
};
