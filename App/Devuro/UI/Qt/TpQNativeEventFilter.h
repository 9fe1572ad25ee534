#pragma once

#include <QObject>

// The pointer messages a colour item of the colour editor listens for; the
// platform layer that would send them has nothing to send here.
class TpQNativeEventFilter : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    ~TpQNativeEventFilter() override;

signals:
    void pointerDown(void* message);
    void pointerUp(void* message);
    void pointerMove(void* message);
    void captureChanged(void* message);
};
