/*
 * Fills the strip in two stages: setBrush puts up the icon and texts at once, and a single-shot
 * timer then fits the texts again and fetches the stamp. The labels are created by the first
 * setBrush, so the methods that can run earlier check for them. The stamp comes from one renderer
 * shared by all strips of the process; without one, the delayed pass ends after the texts.
 */
#include "TpQBrushPreview.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "TpBrushLibraryBrushes.h"
#include "TpBrushLibraryText.h"
#include "TpQt.h"

namespace {

TpQBrushPreview::StampRenderer& stampRenderer()
{
    static TpQBrushPreview::StampRenderer renderer;
    return renderer;
}

} // namespace

void TpQBrushPreview::setStampRenderer(StampRenderer renderer)
{
    stampRenderer() = std::move(renderer);
}

TpQBrushPreview::TpQBrushPreview(QWidget* parent) : QFrame(parent)
{
    setFixedHeight(kHeight);
    // The panel window is translucent: the strip paints its own ground.
    setAutoFillBackground(true);
    m_updateTimer.setSingleShot(true);
    m_updateTimer.setInterval(kUpdateDelay);
    connect(&m_updateTimer, &QTimer::timeout, this, &TpQBrushPreview::updatePreview);
}

void TpQBrushPreview::build()
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* left = new QVBoxLayout();
    left->setContentsMargins(20, 20, 0, 0);
    left->setSpacing(0);
    left->setAlignment(Qt::AlignTop);
    m_icon = new QLabel(this);
    m_icon->setFixedSize(40, 40);
    m_name = new QLabel(this);
    m_name->setObjectName(QStringLiteral("previewLableBrush"));
    m_name->setFixedHeight(27);
    m_set = new QLabel(this);
    m_set->setObjectName(QStringLiteral("previewLableBrushSet"));
    m_set->setFixedHeight(21);
    left->addWidget(m_icon);
    left->addSpacing(1);
    left->addWidget(m_name);
    left->addSpacing(1);
    left->addWidget(m_set);
    layout->addLayout(left);
    layout->setAlignment(left, Qt::AlignTop);

    auto* right = new QHBoxLayout();
    right->setContentsMargins(15, 15, 20, 15);
    m_stamp = new QLabel(this);
    m_stamp->setObjectName(QStringLiteral("libraryStampPreviewLabel"));
    m_stamp->setFixedSize(kStampSize, kStampSize);
    right->addWidget(m_stamp, 0, Qt::AlignCenter);
    layout->addLayout(right);
    m_built = true;
}

qreal TpQBrushPreview::ratio() const
{
    return window()->devicePixelRatioF();
}

void TpQBrushPreview::setBrush(unsigned int brushId)
{
    if (!m_built)
        build();
    const qreal r = ratio();
    TpBrushLibraryBrushes& brushes = TpBrushLibraryBrushes::current();
    QPixmap icon = TpQt::asQPixmap(brushes.loadIcon(brushId, r > 1));
    // Nothing of the previous brush has been replaced yet: its icon, texts and id stay, and no
    // update is scheduled.
    if (icon.isNull())
        return;
    // At a ratio of 2 an icon of 80 pixels then covers the label's 40 points.
    icon.setDevicePixelRatio(r);
    m_icon->setPixmap(icon);
    m_brushName = brushes.getBrushDisplayName(brushId);
    setBrushName();
    m_setLine = libraryText(L"Brush Set");
    m_setLine.append(L": ");
    const int64_t set = brushes.getGroupIndex(brushId);
    // A negative index must not reach the unsigned cast, which would make it a huge set number;
    // the line then ends after its colon.
    if (set >= 0)
        m_setLine.append(brushes.getGroupDisplayName(uint64_t(set)));
    setBrushSetName();
    m_brushId = brushId;
    scheduleUpdate();
}

void TpQBrushPreview::setBrushName()
{
    if (!m_name)
        return;
    // Cut without an ellipsis: a name is read from its start.
    QString text = TpQt::asQString(m_brushName);
    const QFontMetrics metrics(m_name->font());
    // Drops one character at a time, and ends with an empty text if not even the first fits.
    while (!text.isEmpty() && metrics.horizontalAdvance(text) > m_name->width())
        text.chop(1);
    m_name->setText(text);
}

void TpQBrushPreview::setBrushSetName()
{
    if (!m_set)
        return;
    const QString line = TpQt::asQString(m_setLine);
    const QFontMetrics metrics(m_set->font());
    const int width = m_set->width();
    if (metrics.horizontalAdvance(line) <= width) {
        m_set->setText(line);
        return;
    }
    const QString dots = QStringLiteral("..");
    QString start = line;
    // The dots' width is part of the sum, so the joined text fits; if the label is too narrow for
    // that, the dots stand alone.
    while (!start.isEmpty() && metrics.horizontalAdvance(start) + metrics.horizontalAdvance(dots) > width)
        start.chop(1);
    m_set->setText(start + dots);
}

void TpQBrushPreview::scheduleUpdate()
{
    // A running timer is not restarted, so steady changes cannot put the stamp off: calls at 0, 40
    // and 90 ms give one update at about 100.
    if (!m_updateTimer.isActive())
        m_updateTimer.start();
}

void TpQBrushPreview::updatePreview()
{
    if (!m_built)
        return;
    // setPreviewWidth changes the label widths without touching their texts, so the texts are cut
    // to the present width here.
    setBrushName();
    setBrushSetName();
    if (!stampRenderer())
        return;
    const qreal r = ratio();
    QPixmap stamp =
        TpQt::asQPixmap(stampRenderer()(int(m_stamp->width() * r), int(m_stamp->height() * r)));
    stamp.setDevicePixelRatio(r);
    m_stamp->setPixmap(stamp);
}

void TpQBrushPreview::setPreviewWidth(int width)
{
    if (m_name) {
        // A strip 363 wide leaves 363 - 155 = 208 for each text.
        m_name->setFixedWidth(width - kFixedWidth);
        m_set->setFixedWidth(width - kFixedWidth);
    }
    setFixedWidth(width);
}
