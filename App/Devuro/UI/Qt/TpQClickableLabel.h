#pragma once

#include <QLabel>
#include <QPixmap>

// A label that can be clicked and that looks hovered (the style sheet selects
// on its property "labelHovered"); with the drop-down mark on, a corner mark
// shows while it is hovered.
class TpQClickableLabel : public QLabel
{
    Q_OBJECT
public:
    explicit TpQClickableLabel(QWidget* parent = nullptr);
    ~TpQClickableLabel() override;

    // Off: no clicks and no hover look.
    void setClickEnabled(bool enabled);
    void setHovered(bool hovered);
    // Off also drops the cached mark.
    void setDropdownEnabled(bool enabled);
    bool isHovered() const { return m_hovered; }

signals:
    void clicked();

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    const QPixmap& cornerMark();

    bool m_clickEnabled = true;
    bool m_dropdownEnabled = false;
    bool m_hovered = false;
    QPixmap m_corner; // for m_cornerRatio
    int m_cornerRatio = 0;
};
