/*
 * Routes clicks on the arrow, clicks on the label and presses on the frame itself into onClicked,
 * which flips the collapsed state, turns the arrow to match and emits the section id. showSection
 * sets the same state from outside without emitting, so an owner can call it without hearing its
 * own change back.
 */
#include "TpQClickableSectionTitle.h"

#include <QHBoxLayout>

#include "TpQClickableLabel.h"
#include "TpQToggleButton.h"

TpQClickableSectionTitle::TpQClickableSectionTitle(int sectionId, QWidget* parent)
    : QFrame(parent), m_sectionId(sectionId), m_arrow(new TpQToggleButton(this)), m_label(new TpQClickableLabel(this))
{
    setObjectName(QStringLiteral("sectionTitleWidget"));
    m_arrow->setFixedSize(7, 7);
    m_arrow->setRep(new TpQIconRep("sectionArrowRep", L"BrushProperty_expand_arrow.png",
                                   L"BrushProperty_expand_arrow.png", L"BrushProperty_collapse_arrow.png",
                                   qoString::IString()));
    m_label->setObjectName(QStringLiteral("sectionTitle"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(22, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_arrow);
    layout->addWidget(m_label);
    connect(m_label, &TpQClickableLabel::clicked, this, &TpQClickableSectionTitle::onClicked);
    connect(m_arrow, &QPushButton::clicked, this, &TpQClickableSectionTitle::onClicked);
}

TpQClickableSectionTitle::~TpQClickableSectionTitle() = default;

void TpQClickableSectionTitle::showSection(bool shown)
{
    m_collapsed = !shown;
    // The arrow's pressed state means collapsed, so showSection(true) releases it.
    m_arrow->setPressed(m_collapsed);
}

void TpQClickableSectionTitle::setTitleName(const QString& name)
{
    m_label->setText(name);
}

void TpQClickableSectionTitle::onClicked()
{
    // The flip comes before the signal, so a receiver that calls isCollapsed() reads the new
    // state.
    m_collapsed = !m_collapsed;
    m_arrow->setPressed(m_collapsed);
    emit sectionTitleClicked(m_sectionId);
}

void TpQClickableSectionTitle::mousePressEvent(QMouseEvent*)
{
    onClicked();
}
