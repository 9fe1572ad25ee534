#pragma once

#include <memory>
#include <vector>

#include <QCursor>
#include <QImage>
#include <QWidget>

#include "ilVQMemoryImg.h"
#include "qoReference.h"

class TpTavixLibraryController;
class TpTavixLibraryImage;

// The widget that shows the marker-colour library picture and turns the
// pointer and the wheel into the library's presses, drags, drops and
// hovers.  Library points have y up: y = content height - y of Qt.
class TpCocoaTavixLibraryImageView : public QWidget
{
    Q_OBJECT
public:
    explicit TpCocoaTavixLibraryImageView(QWidget* parent = nullptr);
    ~TpCocoaTavixLibraryImageView() override;

    void setController(TpTavixLibraryController* controller) { m_controller = controller; }
    void initTavixImage();
    // The library drawn again; rebuilt first with rebuild.  Painting never
    // posts a colour: only a changed selection does.
    void handleColorChanged(bool rebuild);
    // The library's size in view units.
    QSize contentSize() const;
    int viewScale() const;
    TpTavixLibraryImage* libraryImage() const { return m_tavixImage.get(); }
    const QImage& shownImage() const { return m_shown; }

    // Library rectangles, y up.
    void addToolTipRect(int x, int y, int width, int height, const QString& text);
    void removeAllToolTips() { m_toolTips.clear(); }
    int toolTipCount() const { return static_cast<int>(m_toolTips.size()); }
    int rebuilds() const { return m_rebuilds; }
    int paints() const { return m_paints; }
    bool isDragging() const { return m_isTavixColorDragging; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void buildImage();
    void updateImage();
    void rebuildForScale();
    void prepareCursor();
    bool penIsFake() const;
    QPoint libraryPoint(const QPoint& qt) const;
    void pressed(const QPoint& at);
    void dragged(const QPoint& at, Qt::KeyboardModifiers modifiers);
    void released(const QPoint& at);
    void hovered(const QPoint& at);

    struct Tip
    {
        QRect rect;
        QString text;
    };

    TpTavixLibraryController* m_controller = nullptr; // not owned
    std::unique_ptr<TpTavixLibraryImage> m_tavixImage;
    qo::Reference<ilVQMemoryImg> m_bitmap;
    QImage m_shown;
    int m_oldViewScale = 0;
    bool m_rebuildQueued = false;
    bool m_isTavixColorDragging = false;
    bool m_buttonDown = false;
    QCursor m_cursor;
    QCursor m_copyBrushCursor;
    std::vector<Tip> m_toolTips;
    int m_rebuilds = 0;
    int m_paints = 0;
};
