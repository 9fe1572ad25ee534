#pragma once

#include <QString>
#include <QStringList>

// Runs one of the desktop's helper programs (xdg-open, xdg-email) found on the
// PATH, with an argument list and no shell, and waits for its answer.  A helper
// that is still busy after the wait (a mail program it started in the
// foreground) keeps running and counts as having taken the request.
class TpDesktopTool
{
public:
    enum Outcome { kNotFound, kFailed, kAccepted };

    static constexpr int kWaitMilliseconds = 10000;

    static bool isAvailable(const QString& program);
    static Outcome run(const QString& program, const QStringList& arguments);
};
