#pragma once

class QWidget;
class QWindow;

// The platform window behind a Qt widget.
namespace TpQtMac {

// Makes Qt create the widget's platform window; null for a null widget or
// one without a window handle.
QWindow* nativeWindow(QWidget* widget);

} // namespace TpQtMac
