#pragma once

#include <QApplication>

// One application for the program's tests, on the platform the environment
// names (offscreen in CI); it lives until the process ends, as Qt's platform
// objects expect (torn down with the statics, they are left behind).
inline QApplication& markTestApp()
{
    static int argc = 1;
    static char name[] = "marktests";
    static char* argv[] = {name, nullptr};
    static QApplication* const app = new QApplication(argc, argv);
    return *app;
}
