#pragma once

#include <QTabWidget>

// A tab widget with the set's two-tab bar.
class TpQTabWidget : public QTabWidget
{
    Q_OBJECT
public:
    explicit TpQTabWidget(QWidget* parent = nullptr);
    ~TpQTabWidget() override;
};
