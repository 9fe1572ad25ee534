#pragma once

#include <QFrame>
#include <QVector>

class QPushButton;

// The icons a ring button may take: the five of the factory menus over the
// five custom ones, each a button that reports its index.
class TpQZaveduIconWidget : public QFrame
{
    Q_OBJECT

public:
    static constexpr int kIconCount = 10;

    explicit TpQZaveduIconWidget(QWidget* parent);

    // The button of icon index shows the picture at the widget's density.
    void setOverlayImage(const QPixmap& pixmap, unsigned int index);
    const QVector<QPushButton*>& buttons() const { return m_buttons; }

signals:
    void overlaysPenDown(unsigned int index);

private slots:
    void onButtonClick();

private:
    QVector<QPushButton*> m_buttons;
};
