#pragma once

#include <QFrame>

class TpQClickableLabel;
class TpQToggleButton;

// The title of a collapsible section: an arrow and the section's name; a
// press anywhere on it collapses or expands the section.
class TpQClickableSectionTitle : public QFrame
{
    Q_OBJECT
public:
    TpQClickableSectionTitle(int sectionId, QWidget* parent = nullptr);
    ~TpQClickableSectionTitle() override;

    void showSection(bool shown);
    void setTitleName(const QString& name);
    bool isCollapsed() const { return m_collapsed; }

signals:
    void sectionTitleClicked(int sectionId);

public slots:
    void onClicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    int m_sectionId;
    bool m_collapsed = false;
    TpQToggleButton* m_arrow; // a child
    TpQClickableLabel* m_label; // a child
};
