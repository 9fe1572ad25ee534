#pragma once

#include <memory>

#include <QIcon>

#include "TpQNineSliceRep.h"
#include "TpQWindow.h"
#include "qoIString.h"
#include "qoReference.h"

class TpQIconButton;
class TpQVerticalWindowResizeGrip;
class TpQVerticalWindowTitle;

// The look the floating panels share: a title strip with the window's name
// and, while floating, a close button; the content; a bottom resize bar; and
// around the content a nine-slice background whose artwork follows the dock
// state (floating, docked at a left or at a right edge).  The background is
// painted only outside the content, from one cached icon rebuilt only when
// the size, the dock state or the scale changed.
class TpQVerticalResizableWindow : public TpQWindow
{
    Q_OBJECT
public:
    explicit TpQVerticalResizableWindow(QWidget* parent = nullptr);
    ~TpQVerticalResizableWindow() override;

    // The resource key of the window's name, shown by updateTitle.
    void setTitle(const qoString::IString& key);
    void updateTitle();
    // The border around the content.
    int frameBorderSize() const { return 1; }

    bool handleDocked(qoUI::DockAttribute* dock, bool docked) override;
    bool isHLeftResizeGrip(QPoint& globalPos) override;
    bool isHRightResizeGrip(QPoint& globalPos) override;

    TpQVerticalWindowTitle* title() const { return m_title; }
    TpQIconButton* closeButton() const { return m_closeButton; }
    TpQVerticalWindowResizeGrip* resizeGrip() const { return m_resizeGrip; }
    TpQNineSliceRep* currentRep() const { return m_currentRep.get(); }
    TpQNineSliceRep* floatingRep() const { return m_floatingRep.get(); }
    TpQNineSliceRep* dockRightRep() const { return m_dockRightRep.get(); }
    TpQNineSliceRep* dockLeftRep() const { return m_dockLeftRep.get(); }

protected:
    // Other artwork for one of the three backgrounds: the normal, over,
    // pressed and disabled images and the slice insets in x and in y.
    void setFolatRepParam(const qoString::IString (&images)[4], const unsigned int (&x)[2],
                          const unsigned int (&y)[2]);
    void setDockRightRepParam(const qoString::IString (&images)[4], const unsigned int (&x)[2],
                              const unsigned int (&y)[2]);
    void setDockLeftRepParam(const qoString::IString (&images)[4], const unsigned int (&x)[2],
                             const unsigned int (&y)[2]);

    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void init() override;
    void doMove(QPointF windowPos, QPointF screenPos) override;

protected slots:
    bool moveGripEventFilter(QObject* grip, QEvent* event) override;
    void onTitleBarHoverChanged(bool hover);

private:
    void initTitleBar();
    void updateRep(const QSize& size);
    void initBackground();

    std::unique_ptr<QIcon> m_backgroundIcon;
    TpQIconButton* m_closeButton = nullptr;
    TpQVerticalWindowTitle* m_title = nullptr;
    TpQVerticalWindowResizeGrip* m_resizeGrip = nullptr;
    qo::Reference<TpQNineSliceRep> m_currentRep;
    qo::Reference<TpQNineSliceRep> m_floatingRep;
    qo::Reference<TpQNineSliceRep> m_dockRightRep;
    qo::Reference<TpQNineSliceRep> m_dockLeftRep;
    qoString::IString m_titleKey;
};
