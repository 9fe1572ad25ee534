#ifndef QTTESTSUPPORT_H
#define QTTESTSUPPORT_H

#include <functional>
#include <vector>

#include <QObject>
#include <QUrl>

// Every test of the program runs inside one QApplication, on the offscreen
// platform unless the environment names another.

// Runs the event loop for the given time.
void runEventLoopFor(int milliseconds);
// Runs the event loop until done() holds or the time is up; done() at the end.
bool runEventLoopUntil(const std::function<bool()>& done, int timeoutMilliseconds);

// Takes the URLs the program asks the desktop to open.
class UrlRecorder : public QObject
{
    Q_OBJECT
public:
    UrlRecorder();
    ~UrlRecorder() override;
    std::vector<QUrl> urls;

public slots:
    void open(const QUrl& url);
};

#endif
