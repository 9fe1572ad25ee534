#pragma once

#include <memory>

#include <QColor>
#include <QFont>
#include <QString>
#include <QTimer>

class QLabel;
class QPoint;
class QScreen;

// A floating tool-tip window: it appears after a show delay below and to the
// right of the mouse, goes after a hide delay (fading out, unless told not to),
// and hides itself when left alone for the idle timeout.  Main thread only.
class qoCocoaToolTip
{
public:
    enum State { kHidden = 0, kShown = 1, kWaitingToShow = 2, kWaitingToHide = 3, kFading = 4 };

    static std::unique_ptr<qoCocoaToolTip> toolTipWithString(const QString& text);
    static std::unique_ptr<qoCocoaToolTip> toolTipWithString(const QString& text, const QFont& attributes);
    // Text in the platform's rich-text markup.
    static std::unique_ptr<qoCocoaToolTip> toolTipWithAttributedString(const QString& richText);

    static double defaultAlphaValue() { return 0.9; }
    static QColor defaultBackgroundColor() { return QColor::fromRgbF(1.0, 0.96, 0.76, 1.0); }
    static QFont defaultStringAttributes();
    static double defaultShowDelay() { return 1.5; }
    static double defaultHideDelay() { return 0.5; }
    static double defaultIdleTimeout() { return 2.0; }

    qoCocoaToolTip();
    ~qoCocoaToolTip();
    qoCocoaToolTip(const qoCocoaToolTip&) = delete;
    qoCocoaToolTip& operator=(const qoCocoaToolTip&) = delete;

    // The window takes the text's size; a showing tool tip keeps its top and
    // right edges.
    void setString(const QString& text);
    void setString(const QString& text, const QFont& attributes);
    void setAttributedString(const QString& richText);
    void setBackgroundColor(const QColor& colour);
    // Seconds.
    void setShowDelay(double seconds) { m_showDelay = seconds; }
    void setHideDelay(double seconds) { m_hideDelay = seconds; }
    void setIdleTimeout(double seconds) { m_idleTimeout = seconds; }
    void setFadesWhenHidden(bool fades) { m_fadesWhenHidden = fades; }

    // Show after the show delay (at once when already up), hide after the hide
    // delay, or start fading out.
    void show();
    void hide();
    void fade();

    // Targets of the tool tip's own timer, which passes itself; sent directly
    // (timer null) each acts at once: hide(nullptr) removes the tool tip.
    void show(const QTimer* timer);
    void hide(const QTimer* timer);
    void fade(const QTimer* timer);
    void idle(const QTimer* timer);

    State state() const { return State(m_state); }
    QLabel* window() const { return m_window.get(); }

private:
    enum Target { kNoTarget, kShowTarget, kHideTarget, kFadeTarget, kIdleTarget };

    void schedule(Target target, double seconds, bool repeats);
    void stopTimer();
    void startFading();
    void closeWindow();
    void sizeToText();
    void timerFired();
    static QScreen* screenAt(const QPoint& point);

    std::unique_ptr<QLabel> m_window;
    int m_state = kHidden;
    QTimer m_timer;
    Target m_timerTarget = kNoTarget;
    double m_showDelay;
    double m_hideDelay;
    double m_idleTimeout;
    bool m_fadesWhenHidden = true;
    double m_alpha;
};
