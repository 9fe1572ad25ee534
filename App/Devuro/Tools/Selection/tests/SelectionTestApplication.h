#pragma once

#include <QGuiApplication>

// The Qt application of the selection tests, offscreen unless a platform is
// set, made at first use and kept until the process ends, as the program
// keeps its own.
inline QGuiApplication& selectionTestApplication()
{
    static int argc = 1;
    static char name[] = "SelectionTests";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    return *app;
}
