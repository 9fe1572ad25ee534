/*
 * Draws the marker-colour library into a bitmap, shows a flipped copy of it and turns mouse and
 * wheel input into selections, drags and bar changes. A change goes through handleColorChanged,
 * which either redraws the present bitmap or rebuilds the library with a new one; both end in
 * updateImage, and painting draws just the copy made there. Events arrive in Qt's coordinates and
 * are turned into the library's, whose y runs up, before press, drag, release or hover looks for a
 * hot spot and a tablet. The controller holds the selection and pressed state shared by these
 * steps, so it must be set before the library is initialised.
 */
#include "TpCocoaTavixLibraryImageView.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QToolTip>
#include <QWheelEvent>
#include <QtMath>

#include "TpBrushIconOverlay.h"
#include "TpBrushPresetIconManager.h"
#include "TpColor.h"
#include "TpCurrentColorInfoView.h"
#include "TpDevuroToolManager.h"
#include "TpTavixColorBar.h"
#include "TpTavixGroup.h"
#include "TpTavixImageIconGenerator.h"
#include "TpTavixLibraryController.h"
#include "TpTavixLibraryImage.h"
#include "TpTavixPreset.h"
#include "TpTavixPresets.h"

namespace {

// Presses on a family or complementary bar count only over its 138 units.
bool onBar(int x)
{
    return x >= 5 && x <= 141;
}

// The QImage first wraps the bitmap's own memory; mirroring makes a separate copy, so later
// drawing in the bitmap doesn't touch what is returned. With the ratio set, 256 pixels at scale 2
// are drawn 128 units wide. A null bitmap gives a null image.
QImage shown(ilVQMemoryImg* bitmap, int scale)
{
    if (!bitmap)
        return QImage();
    const ilSize size = bitmap->getSize();
    // Rows of the library run from the bottom.
    QImage image = QImage(bitmap->getData(), size.x, size.y, size.x * 4, QImage::Format_RGBA8888_Premultiplied)
                       .mirrored(false, true);
    image.setDevicePixelRatio(scale);
    return image;
}

} // namespace

TpCocoaTavixLibraryImageView::TpCocoaTavixLibraryImageView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("tavixLibraryImageView"));
    // Without tracking, Qt sends moves only while a button is down, and hovering would go unseen.
    setMouseTracking(true);
}

TpCocoaTavixLibraryImageView::~TpCocoaTavixLibraryImageView() = default;

int TpCocoaTavixLibraryImageView::viewScale() const
{
    // Rounds to a whole scale of at least 1: a ratio of 1.25 gives 1, and 1.5 gives 2.
    return std::max(1, static_cast<int>(devicePixelRatioF() + 0.5));
}

QSize TpCocoaTavixLibraryImageView::contentSize() const
{
    // A stand-by size for the time before initTavixImage has made a library to measure.
    if (!m_tavixImage)
        return QSize(128, 1000);
    return QSize(m_tavixImage->contentWidth(), m_tavixImage->visibleContentHeight());
}

void TpCocoaTavixLibraryImageView::initTavixImage()
{
    // Dereferences the controller, so it must be set by now. The library is laid out before
    // buildImage, which takes the bitmap's size from it, and is drawn once it has that bitmap.
    m_tavixImage = std::make_unique<TpTavixLibraryImage>(*m_controller, viewScale());
    m_tavixImage->InitTavixLibrary();
    buildImage();
    m_tavixImage->refresh();
    updateImage();
}

void TpCocoaTavixLibraryImageView::buildImage()
{
    const int width = m_tavixImage->imageWidth(), height = m_tavixImage->visibleImageHeight();
    // An empty library could measure zero; the bitmap is still at least one pixel each way.
    m_bitmap = new ilVQMemoryImg(ilSize(std::max(width, 1), std::max(height, 1), 1, 4), ilUChar, ilInterleaved);
    m_tavixImage->SetImage(m_bitmap.get());
}

void TpCocoaTavixLibraryImageView::updateImage()
{
    if (!m_tavixImage)
        return;
    // The library draws first and the flipped copy is taken after it: a change in the bitmap
    // reaches the screen only through this step.
    m_tavixImage->ForceUpdate(viewScale());
    m_shown = shown(m_tavixImage->GetImage().get(), viewScale());
    setFixedSize(contentSize());
    update();
}

// With rebuild false the library is just redrawn. With rebuild true it is laid out anew, which can
// change its size, so it also gets a new bitmap and the window is asked to fit itself. Does
// nothing before initTavixImage.
void TpCocoaTavixLibraryImageView::handleColorChanged(bool rebuild)
{
    if (!m_tavixImage)
        return;
    if (rebuild) {
        ++m_rebuilds;
        // This resets the library object, not the pointer to it, so references to the image held
        // by callers such as pressed() stay valid.
        m_tavixImage->reset();
        buildImage();
        m_tavixImage->refresh();
        m_controller->applySelectedColor();
        m_controller->notifyNeedsResize();
    }
    updateImage();
}

void TpCocoaTavixLibraryImageView::rebuildForScale()
{
    // Cleared first, so that a further change of scale during the rebuild can queue another. The
    // new scale is noted before rebuilding, or the next paint would ask for the same rebuild
    // again.
    m_rebuildQueued = false;
    m_oldViewScale = viewScale();
    m_tavixImage->setViewScale(m_oldViewScale);
    handleColorChanged(true);
    // Drawn once more a moment later, once the window has its new size.
    QTimer::singleShot(50, this, [this] { update(); });
}

void TpCocoaTavixLibraryImageView::paintEvent(QPaintEvent*)
{
    ++m_paints;
    QPainter painter(this);
    painter.drawImage(QPoint(0, 0), m_shown);
    // A new scale is rebuilt after this paint, never inside it.
    if (m_tavixImage && m_oldViewScale != viewScale() && !m_rebuildQueued) {
        // Several paints may come before the queued call runs; the flag lets one rebuild through.
        // With this view as its context, the call is dropped if the view is destroyed first.
        m_rebuildQueued = true;
        QMetaObject::invokeMethod(this, [this] { rebuildForScale(); }, Qt::QueuedConnection);
    }
}

QPoint TpCocoaTavixLibraryImageView::libraryPoint(const QPoint& qt) const
{
    // In a library 500 high, a point 120 below the top becomes y = 380 from the bottom. The x is
    // the same in both.
    return QPoint(qt.x(), contentSize().height() - qt.y());
}

void TpCocoaTavixLibraryImageView::addToolTipRect(int x, int y, int width, int height, const QString& text)
{
    if (text.isEmpty())
        return;
    // The rectangle comes with y from the bottom and is kept in Qt's terms: y 100 and height 20 in
    // a library 500 high give a top of 500 - 120 = 380. The content height is read now, so a tip
    // belongs to the library's size at the time it is added.
    m_toolTips.push_back({QRect(x, contentSize().height() - (y + height), width, height), text});
}

bool TpCocoaTavixLibraryImageView::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        const QPoint at = static_cast<QHelpEvent*>(event)->pos();
        for (const Tip& tip : m_toolTips)
            if (tip.rect.contains(at)) {
                // The first tip containing the point wins, even if others overlap it. Given the
                // rectangle, Qt hides the tip once the pointer leaves it.
                QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), tip.text, this, tip.rect);
                return true;
            }
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    return QWidget::event(event);
}

// Asks for an existing tool manager without making one; where there is none, the pen counts as
// real.
bool TpCocoaTavixLibraryImageView::penIsFake() const
{
    const TpDevuroToolManager* tools = TpDevuroToolManager::existing();
    return tools && tools->isFakePenDown();
}

void TpCocoaTavixLibraryImageView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_tavixImage || penIsFake())
        return;
    m_buttonDown = true;
    pressed(libraryPoint(event->pos()));
}

void TpCocoaTavixLibraryImageView::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_tavixImage)
        return;
    const QPoint at = libraryPoint(event->pos());
    if (m_buttonDown)
        dragged(at, event->modifiers());
    else if (!penIsFake())
        hovered(at);
}

void TpCocoaTavixLibraryImageView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_tavixImage || !m_buttonDown)
        return;
    // A release counts only after a press taken by this view. The flag is cleared even when the
    // pen is fake, so later moves are hovers and not drags.
    m_buttonDown = false;
    if (!penIsFake())
        released(libraryPoint(event->pos()));
}

// Selects what lies under the point and readies the drag cursors, then lets tabs and bars act on
// the press. An id or tablet of -1 means none there; with both at -1 the press is ignored.
void TpCocoaTavixLibraryImageView::pressed(const QPoint& at)
{
    TpTavixLibraryImage& image = *m_tavixImage;
    TpTavixLibraryController& controller = *m_controller;
    const int id = image.getHotSpotId(at.x(), at.y());
    const int tablet = image.getTabletIndex(at.x(), at.y());
    if (id == -1 && tablet == -1)
        return;
    controller.setPressedColorId(id);
    controller.setSelected(id, tablet);
    // Reads the selected id back from the controller, so it has to follow setSelected.
    prepareCursor();
    const bool pressedOne = image.SetPressedMenu(tablet, id);
    if (pressedOne || controller.m_complementaryPressed) {
        if (controller.m_groupTabPressed) {
            image.ResetTavixButton(tablet, id);
            handleColorChanged(true);
        } else if (controller.m_groupColorBarPressed) {
            if (!onBar(at.x()))
                return;
            // The bar's last x is remembered, so pressing the same spot again costs no rebuild.
            if (at.x() != controller.m_colorBarX) {
                controller.m_colorBarX = at.x();
                image.ResetTavixButton(tablet, id);
                handleColorChanged(true);
            }
        } else if (controller.m_complementaryPressed) {
            if (!onBar(at.x()))
                return;
            controller.m_complementaryBarX = at.x();
            image.ResetTavixButton(tablet, id);
            handleColorChanged(true);
        }
    }
    if (image.ResetTavixButton(tablet, id)) {
        handleColorChanged(true);
        // Set after the rebuild, which resets the library image; updateImage below then draws it.
        image.SetRollOverGroup(tablet);
    }
    updateImage();
}

void TpCocoaTavixLibraryImageView::dragged(const QPoint& at, Qt::KeyboardModifiers modifiers)
{
    TpTavixLibraryImage& image = *m_tavixImage;
    TpTavixLibraryController& controller = *m_controller;
    const int id = image.getHotSpotId(at.x(), at.y());
    const int tablet = image.getTabletIndex(at.x(), at.y());
    // Over the standard tablet SetPressedMenu isn't even called, unless a family bar is being
    // dragged; elsewhere the image is redrawn when it returns true.
    if (!(tablet == TpTavixLibraryImage::kStandardTablet && !controller.m_groupColorBarPressed) &&
        image.SetPressedMenu(tablet, id))
        updateImage();
    image.SetRollOverGroup(tablet);
    // A colour that may be dragged takes the whole move, and no bar follows it. Shift is read on
    // every move, so the cursor can change in the middle of a drag.
    if (controller.isSelectedAllowDraged()) {
        m_isTavixColorDragging = true;
        setCursor(modifiers & Qt::ShiftModifier ? m_copyBrushCursor : m_cursor);
        return;
    }
    // Each new x on the bar rebuilds the library; moves straight up or down keep x and are
    // skipped.
    if (controller.m_groupColorBarPressed && onBar(at.x()) && at.x() != controller.m_colorBarX) {
        controller.m_colorBarX = at.x();
        image.ResetTavixButton(tablet, id);
        handleColorChanged(true);
    }
}

void TpCocoaTavixLibraryImageView::released(const QPoint& at)
{
    TpTavixLibraryImage& image = *m_tavixImage;
    TpTavixLibraryController& controller = *m_controller;
    if (m_isTavixColorDragging) {
        unsetCursor();
        m_isTavixColorDragging = false;
    }
    const int id = image.getHotSpotId(at.x(), at.y());
    const int tablet = image.getTabletIndex(at.x(), at.y());
    const QSize content = contentSize();
    // A release on an empty spot within the content, edges included, ends here. One outside it
    // goes on even with both at -1, so that changeSelected hears of it.
    if (id == -1 && tablet == -1 && at.x() >= 0 && at.x() <= content.width() && at.y() >= 0 &&
        at.y() <= content.height())
        return;
    // A negative tablet always passes, tablet 0 never does, and those above 0 must allow editing.
    if (tablet < 0 || (tablet > 0 && image.isAllowEdit(tablet)))
        controller.changeSelected(id, tablet);
    // The id is asked for again, since changeSelected may have altered it.
    if (!image.isColorBarID(controller.getSelectedColorId()))
        image.SetPressedMenu(tablet, controller.getSelectedColorId());
    image.SetRollOverGroup(tablet);
    controller.m_groupTabPressed = controller.m_groupColorBarPressed = controller.m_complementaryPressed = false;
    updateImage();
}

void TpCocoaTavixLibraryImageView::hovered(const QPoint& at)
{
    TpTavixLibraryImage& image = *m_tavixImage;
    const int id = image.getHotSpotId(at.x(), at.y());
    TpCurrentColorInfoView* info = image.getCurrentColorInfoView();
    if (TpTavixColorBar* bar = info ? info->getComplemantaryColorBar() : nullptr) {
        if (bar->isColorBarSelected(id)) {
            if (!onBar(at.x()))
                return;
            const int index = bar->getSelectColorBarIndex(at.x());
            // Many x positions share one bar index, so the image is redrawn only when the index
            // changes.
            if (index != bar->hovered()) {
                bar->setHovered(index);
                updateImage();
            }
        } else {
            bar->setHovered(-1);
        }
    }
    if (image.SetRollOverMenu(image.getHotSpot(id)))
        updateImage();
}

void TpCocoaTavixLibraryImageView::wheelEvent(QWheelEvent* event)
{
    if (!m_tavixImage || penIsFake())
        return;
    // One notch of 120 gives 5; a delta of 4 or less does nothing.
    const int d = event->angleDelta().y() / 24;
    TpTavixPresets& presets = m_controller->presets();
    TpTavixGroup* tab = presets.getCurrentTabGroup();
    if (d == 0 || !tab)
        return;
    // One event moves at most one sub-group, whatever its size: a delta of 240 gives 10 and still
    // steps by 1. Turning up goes to the next, down to the previous, and neither wraps at the
    // ends.
    const int i = tab->getSelectIndex(), n = tab->GetChildCount();
    int step = 0;
    if (i > 0 && d < -4)
        step = -1;
    else if (d > 4 && i < n - 1)
        step = 1;
    if (step == 0)
        return;
    presets.selectSubGroupByIndex(i + step, nullptr);
    handleColorChanged(true);
}

// Prepares the plain and the Shift cursor on a press, so that a drag can switch between them
// without drawing. An early return leaves the earlier cursors in place.
void TpCocoaTavixLibraryImageView::prepareCursor()
{
    const int id = m_controller->getSelectedColorId();
    if (!m_controller->isAllowDragOut(id))
        return;
    const int s = viewScale();
    qo::Reference<ilVQMemoryImg> swatch;
    if (const TpBrushIconOverlay* overlay = m_tavixImage->getHotSpot(id))
        swatch = overlay->GetImage(TpBrushIconOverlay::kNormal);
    // With no hot spot image to reuse, the swatch is generated from the current preset's colour,
    // labelled with its base name or, if that is empty, its name.
    if (!swatch) {
        const TpTavixPreset* selected = m_controller->presets().currentPreset();
        if (!selected)
            return;
        TpTavixImageIconGenerator generator(
            qoString::IString(L"palette_tavix_normal_mask.png"), qoString::IString(L"palette_tavix_color.png"),
            qoString::IString(L"palette_tavix_color_rollover.png"),
            qoString::IString(L"palette_tavix_color_pressed.png"), s);
        swatch = generator.getNormalImage(TpColor::GetPacked(selected->GetColor()),
                                          selected->GetBaseName().isEmpty() ? selected->GetName()
                                                                            : selected->GetBaseName());
    }
    if (!swatch)
        return;
    const QImage swatchImage = shown(swatch.get(), s).copy();
    // If the copy-brush picture can't be loaded, both cursors show the plain swatch.
    QImage copy = swatchImage;
    qo::Reference<ilVQMemoryImg> copyBase = TpBrushPresetIconManager::makeMeTheOne()->loadImage(
        qoString::IString(L"palette_CopyBrush.png"));
    if (copyBase) {
        copy = shown(copyBase.get(), s).copy();
        QPainter painter(&copy);
        painter.drawImage(QPoint(0, 0), swatchImage);
    }
    // Both have the same hot spot, and the swatch is drawn at the copy picture's top left, so it
    // doesn't jump under the pointer when Shift is pressed.
    m_cursor = QCursor(QPixmap::fromImage(swatchImage), 16, 16);
    m_copyBrushCursor = QCursor(QPixmap::fromImage(copy), 16, 16);
}
