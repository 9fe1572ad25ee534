#pragma once

#include <QApplication>

// One application for the program's tests, on the platform the environment
// names (offscreen in CI).
inline QApplication& markTestApp()
{
    static int argc = 1;
    static char name[] = "marktests";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    return app;
}
