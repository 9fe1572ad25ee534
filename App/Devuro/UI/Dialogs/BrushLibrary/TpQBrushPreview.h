#pragma once

#include <functional>

#include <QFrame>
#include <QTimer>

#include "ilVQMemoryImg.h"
#include "qoIString.h"
#include "qoReference.h"

class QLabel;

// The strip at the top of the brush library: the current brush's icon, its
// name and its set on the left, a 100 by 100 stamp of it in the painting
// colour on the right.  The stamp is rendered at most once per 100 ms burst
// of changes.
class TpQBrushPreview : public QFrame
{
    Q_OBJECT
public:
    static constexpr int kHeight = 130;
    static constexpr int kStampSize = 100;
    static constexpr int kUpdateDelay = 100;
    // What the labels lose against the strip's width: the margins and the
    // stamp.
    static constexpr int kFixedWidth = 20 + 15 + kStampSize + 20;

    // Renders the current brush's stamp at a size in pixels; the brush
    // editor's, installed by the program.
    using StampRenderer = std::function<qo::Reference<ilVQMemoryImg>(int width, int height)>;
    static void setStampRenderer(StampRenderer renderer);

    explicit TpQBrushPreview(QWidget* parent = nullptr);

    static int brushPreviewHeight() { return kHeight; }

    void setBrush(unsigned int brushId);
    void setBrushName();
    void setBrushSetName();
    void scheduleUpdate();
    void setPreviewWidth(int width);
    unsigned int brushId() const { return m_brushId; }

    QLabel* iconLabel() const { return m_icon; }
    QLabel* nameLabel() const { return m_name; }
    QLabel* setLabel() const { return m_set; }
    QLabel* stampLabel() const { return m_stamp; }
    QTimer& updateTimer() { return m_updateTimer; }

public slots:
    void updatePreview();

private:
    void build();
    qreal ratio() const;

    qoString::IString m_brushName;
    qoString::IString m_setLine;
    QTimer m_updateTimer;
    bool m_built = false;
    QLabel* m_icon = nullptr;
    QLabel* m_name = nullptr;
    QLabel* m_set = nullptr;
    QLabel* m_stamp = nullptr;
    unsigned int m_brushId = 0;
};
