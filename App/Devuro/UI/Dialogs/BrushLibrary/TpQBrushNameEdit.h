#pragma once

#include <QLineEdit>

// A brush set's name in its panel: the full name kept apart from the text
// shown, which is cut at the right with an ellipsis to fit.  Editing shows
// the full name; leaving the field takes the text as the new name.
class TpQBrushNameEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit TpQBrushNameEdit(QWidget* parent = nullptr);

    void setName(const QString& name);
    const QString& getName() const { return m_name; }
    // The dynamic property "groupNameSelected" for the style sheet.
    void setSelected(bool selected);
    void setDisplayText(const QString& text);

signals:
    void selected();
    void focusOut();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QString m_name;
};
