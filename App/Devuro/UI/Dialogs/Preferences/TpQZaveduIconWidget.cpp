/*
 * Lays out the ten icon buttons under their headings and turns a click on one into overlaysPenDown
 * with its index. The constructor fills m_buttons in index order, and both setOverlayImage and
 * onButtonClick rely on that order: the position in the vector is the only link between a button
 * and its icon.
 */
#include "TpQZaveduIconWidget.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "TpQt.h"
#include "qoResourceManager.h"

namespace {

const int kColumns = 5;

QLabel* label(const wchar_t* key, const char* objectName, QWidget* parent)
{
    auto* text = new QLabel(
        TpQt::asQString(qoResourceManager::makeMeTheOne()->localizedString(qoString::IString(key))), parent);
    text->setObjectName(objectName);
    return text;
}

} // namespace

TpQZaveduIconWidget::TpQZaveduIconWidget(QWidget* parent) : QFrame(parent)
{
    setFixedWidth(300);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(label(L"Icons:", "preferencesLabelBold", this));
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(0);
    grid->setVerticalSpacing(10);
    grid->setAlignment(Qt::AlignTop);
    grid->setContentsMargins(0, 0, 0, 0);
    const wchar_t* const names[kColumns] = {L"Tools", L"Brushes", L"Colors", L"Edit", L"File"};
    for (int i = 0; i < kColumns; ++i) {
        QLabel* name = label(names[i], "MMCustomIconLabel", this);
        name->setMaximumWidth(60);
        grid->addWidget(name, 0, i, Qt::AlignHCenter);
    }
    grid->addWidget(label(L"Custom Icons", "MMCustomIconLabel", this), 2, 0, 1, kColumns, Qt::AlignHCenter);
    for (int i = 0; i < kIconCount; ++i) {
        auto* button = new QPushButton(this);
        button->setObjectName("MMCustomIconButton");
        connect(button, &QPushButton::clicked, this, &TpQZaveduIconWidget::onButtonClick);
        // Row 0 holds the names and row 2 the custom heading, so the buttons take rows 1 and 3:
        // index 7 lands in row 3, column 2.
        grid->addWidget(button, i < kColumns ? 1 : 3, i % kColumns, Qt::AlignHCenter);
        m_buttons.push_back(button);
    }
    column->addLayout(grid);
}

void TpQZaveduIconWidget::setOverlayImage(const QPixmap& pixmap, unsigned int index)
{
    if (index >= unsigned(m_buttons.size()))
        return;
    QPushButton* button = m_buttons[int(index)];
    // From pixels to points: a picture 96 pixels wide at density 2 makes a button 48 points wide.
    const QSize size = (QSizeF(pixmap.size()) / devicePixelRatioF()).toSize();
    button->setIcon(QIcon(pixmap));
    button->setFixedSize(size);
    button->setIconSize(size);
}

void TpQZaveduIconWidget::onButtonClick()
{
    // indexOf gives -1 for a sender that is not in the list, and then nothing is emitted.
    const int index = m_buttons.indexOf(qobject_cast<QPushButton*>(sender()));
    if (index >= 0)
        emit overlaysPenDown(unsigned(index));
}
