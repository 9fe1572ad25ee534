#pragma once

#include <QList>
#include <QPushButton>

#include "qoIString.h"

// A brush's button in a brush set's grid: the brush it shows, the set it
// belongs to and its place there.  While the brush is dragged away its icon
// is hidden.  The brush windows give it its pictures and properties.
class TpQBrushItem : public QPushButton
{
    Q_OBJECT
public:
    TpQBrushItem(unsigned int brushId, const qoString::IString& setName, int setIndex, QWidget* parent = nullptr);
    ~TpQBrushItem() override;

    unsigned int brushId() const { return m_brushId; }
    const qoString::IString& setName() const { return m_setName; }
    int setIndex() const { return m_setIndex; }

    void hideBrush();
    void showBrush();
    bool isBrushHidden() const { return m_brushHidden; }
    // Reads the brush's properties again (its name and picture).
    virtual void loadBrushProperties();

    // Puts the buttons back in the order of their places in the set.
    static void sortBrushItems(QList<TpQBrushItem*>& items);

private:
    unsigned int m_brushId;
    qoString::IString m_setName;
    int m_setIndex;
    bool m_brushHidden = false;
};
