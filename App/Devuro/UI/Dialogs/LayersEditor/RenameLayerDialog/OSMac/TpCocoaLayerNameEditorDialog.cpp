/*
 * Builds and runs a modal window that edits a layer's name both as text and as a small drawing.
 * The constructor makes the widgets and stores the starting values; doModalAt then brings the
 * widgets in line with them, places the window, sets the channel lock to 0, shows the window,
 * fills the paint view and blocks in exec. Click handlers change a state field first and then
 * refresh widgets from it. The text and the drawing stay in their widgets until onOk collects
 * them, so cancelling has nothing to roll back. The caller reads the getters after doModalAt
 * returns, and the destructor puts the channel lock back.
 */
#include "TpCocoaLayerNameEditorDialog.h"

#include <algorithm>

#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

#include "PaintManager.h"
#include "TpCocoaSimpleRazereViva.h"
#include "TpModalResult.h"
#include "TpQt.h"
#include "ilZUZImage.h"
#include "qoResourceManager.h"

namespace {

// The view is the size of a default name image, in points.
const int kCanvasWidth = 172, kCanvasHeight = 66;
const unsigned kCanvasGrey = 0xffdadada;

// The English text is itself the lookup key, so changing a literal at a call site also changes
// which translation is asked for.
QString localized(const wchar_t* english)
{
    return TpQt::asQString(qoResourceManager::makeMeTheOne()->localizedString(qoString::IString(english)));
}

// The image at scale 1 and 2, for screens of either kind.
QIcon icon(const wchar_t* name, const wchar_t* name2x)
{
    QIcon joined;
    qoResourceManager* resources = qoResourceManager::makeMeTheOne();
    // An image that fails to load is skipped; if neither loads, the icon is empty and the button
    // still works.
    if (const auto image = resources->loadImage(qoString::IString(name), true))
        joined.addPixmap(TpQt::asQPixmap(image));
    if (const auto image = resources->loadImage(qoString::IString(name2x), true)) {
        QPixmap pixmap = TpQt::asQPixmap(image);
        // The ratio makes Qt count two pixels as one point, so a 32-pixel image is laid out as 16.
        // It is set before addPixmap because the icon takes its own copy.
        pixmap.setDevicePixelRatio(2);
        joined.addPixmap(pixmap);
    }
    return joined;
}

} // namespace

TpCocoaLayerNameEditorDialog::TpCocoaLayerNameEditorDialog(bool showTextName, bool showThumbnail,
                                                           const qoString::IString& name, ilZUZImage* image,
                                                           int stack, bool isLayerGroup)
    : m_paintCoreView(new TpCocoaSimpleRazereViva(this)),
      m_textNameOutlet(new QLineEdit(this)),
      m_showTextNameOutlet(new QToolButton(this)),
      m_showThumbnailOutlet(new QCheckBox(localized(L"Show Thumbnail"), this)),
      m_clearImageOutlet(new QPushButton(localized(L"Clear"), this)),
      m_lineOutlet(new QFrame(this)),
      m_image(image),
      m_isLayerGroup(isLayerGroup),
      m_layerStack(stack)
{
    setObjectName("m_window");
    setModal(true);
    setWindowTitle(localized(L"Name Layer"));
    m_paintCoreView->setObjectName("m_paintCoreView");
    m_paintCoreView->setFixedSize(kCanvasWidth, kCanvasHeight);
    m_textNameOutlet->setObjectName("m_textNameOutlet");
    m_showTextNameOutlet->setObjectName("m_showTextNameOutlet");
    m_showTextNameOutlet->setToolTip(localized(L"Show Name"));
    m_showThumbnailOutlet->setObjectName("m_showThumbnailOutlet");
    m_clearImageOutlet->setObjectName("m_clearImageOutlet");
    m_lineOutlet->setObjectName("m_lineOutlet");
    m_lineOutlet->setFrameShape(QFrame::HLine);
    m_lineOutlet->setFrameShadow(QFrame::Sunken);

    auto* layout = new QVBoxLayout(this);
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(m_showTextNameOutlet);
    nameRow->addWidget(m_textNameOutlet, 1);
    layout->addLayout(nameRow);
    layout->addWidget(m_lineOutlet);
    layout->addWidget(m_paintCoreView, 0, Qt::AlignHCenter);
    auto* drawingRow = new QHBoxLayout;
    drawingRow->addWidget(m_showThumbnailOutlet);
    drawingRow->addStretch();
    drawingRow->addWidget(m_clearImageOutlet);
    layout->addLayout(drawingRow);
    layout->addStretch();
    auto* cancel = new QPushButton(localized(L"Cancel"), this);
    cancel->setObjectName("m_cancel");
    // A focused push button with autoDefault takes over the Return key. With it off here, Return
    // still means OK while Cancel has the focus.
    cancel->setAutoDefault(false);
    auto* ok = new QPushButton(localized(L"OK"), this);
    ok->setObjectName("m_ok");
    ok->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cancel);
    buttons->addWidget(ok);
    layout->addLayout(buttons);

    connect(ok, &QPushButton::clicked, this, [this] { onOk(); });
    connect(cancel, &QPushButton::clicked, this, [this] { onCancel(); });
    connect(m_clearImageOutlet, &QPushButton::clicked, this, [this] { onClear(); });
    connect(m_showTextNameOutlet, &QToolButton::clicked, this, [this] { onShowTextName(); });
    // The signal is clicked, not toggled: updateThumbnailVisibleUI calls setChecked, which would
    // emit toggled and run the handler again.
    connect(m_showThumbnailOutlet, &QCheckBox::clicked, this, [this] { onShowThumbnail(); });

    // The flags are stored directly, without their setters, because setThumbnailVisible would also
    // act on the paint view, whose canvas does not exist yet. doModalAt applies both.
    m_textNameVisible = showTextName;
    m_thumbnailVisible = showThumbnail;
    setTextName(name);
}

TpCocoaLayerNameEditorDialog::~TpCocoaLayerNameEditorDialog()
{
    // Without a doModalAt run no lock was read, and writing the initial 0 would wipe the layer's
    // real one.
    if (m_channelLockSaved)
        PaintCore.SetChannelLock(m_layerChannelLock, -2, m_layerStack);
}

bool TpCocoaLayerNameEditorDialog::doModalAt(int x, int y)
{
    if (m_isLayerGroup) {
        // Hidden before show(), so they never flash up; Qt keeps an explicitly hidden child hidden
        // when its parent is shown.
        for (QWidget* drawing : {static_cast<QWidget*>(m_showThumbnailOutlet), static_cast<QWidget*>(m_paintCoreView),
                                 static_cast<QWidget*>(m_clearImageOutlet), static_cast<QWidget*>(m_lineOutlet),
                                 static_cast<QWidget*>(m_showTextNameOutlet)})
            drawing->hide();
        setWindowTitle(localized(L"Name Group"));
    }
    updateTextNameUI();
    updateTextNameVisibleUI();
    updateThumbnailVisibleUI();

    const int width = m_isLayerGroup ? kGroupWidth : kWidth;
    const int height = m_isLayerGroup ? kGroupHeight : kHeight;
    setFixedSize(width, height);
    // The work area of the point's screen holds the whole window.
    const QPoint at(x, y);
    QScreen* screen = QGuiApplication::screenAt(at);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    QPoint place = at;
    if (screen) {
        const QRect area = screen->availableGeometry();
        // QRect::right() is the last column inside, hence the + 1. With an area of 0 to 1439, x =
        // 1420 and width 260, the left edge becomes 1180 and the window ends at 1439. The max is
        // applied last, so in an area too small for the window the left and top edges win.
        place.setX(std::max(area.left(), std::min(x, area.right() + 1 - width)));
        place.setY(std::max(area.top(), std::min(y, area.bottom() + 1 - height)));
    }
    move(place);

    // Made before showCanvasImage below, which may pick this copy.
    makeLayerThumbnail();
    // Read before it is set to 0, since the destructor writes this value back.
    m_layerChannelLock = PaintCore.GetChannelLock(-2, m_layerStack);
    m_channelLockSaved = true;
    PaintCore.SetChannelLock(0, -2, m_layerStack);

    // The paint view makes its stack on its GL context, once shown.
    show();
    if (!m_isLayerGroup) {
        m_paintCoreView->createCanvas();
        m_paintCoreView->setBackgroundColor(kCanvasGrey);
        m_paintCoreView->setLocked(m_thumbnailVisible);
        showCanvasImage();
    }
    raise();
    activateWindow();
    m_textNameOutlet->setFocus();
    m_textNameOutlet->selectAll();
    return TpModalResult::formB(exec());
}

// Builds the copy once; a later call returns at once. It takes its size from the name image if
// there is one, so both pictures fill the view alike. With neither image the size is 0 by 0 and
// m_layerThumbnail stays null.
void TpCocoaLayerNameEditorDialog::makeLayerThumbnail()
{
    if (m_layerThumbnail)
        return;
    qo::Reference<ilVQMemoryImg> thumbnail = PaintCore.getLayerThumbnailImage(
        PaintCore.GetLayerHandle(PaintCore.GetCurrentLayer(m_layerStack), m_layerStack, true), m_layerStack, 1);
    ilSize size = m_image ? m_image->getSize() : thumbnail ? thumbnail->getSize() : ilSize(0, 0, 1, 4);
    if (size.x <= 0 || size.y <= 0)
        return;
    // The size may come from an image with another depth or channel count; the copy is one plane
    // of four channels regardless.
    size.z = 1;
    size.c = 4;
    m_layerThumbnail = new ilVQMemoryImg(size, ilUChar, ilInterleaved);
    m_layerThumbnail->fillTile3D(0, 0, 0, size.x, size.y, 1, nullptr, nullptr, nullptr);
    if (!thumbnail)
        return;
    const ilSize from = thumbnail->getSize();
    // Only the overlap is copied, from the origin and without scaling. A 100 by 80 thumbnail in a
    // 172 by 66 copy gives 100 by 66, and the columns from 100 on keep the fill.
    const int width = std::min(size.x, from.x), height = std::min(size.y, from.y);
    if (width > 0 && height > 0)
        m_layerThumbnail->copyTile3D(0, 0, 0, width, height, 1, thumbnail.get(), 0, 0, 0, nullptr, 1);
}

void TpCocoaLayerNameEditorDialog::showCanvasImage()
{
    m_paintCoreView->setImage(m_thumbnailVisible ? static_cast<ilZUZImage*>(m_layerThumbnail.get()) : m_image.get());
}

void TpCocoaLayerNameEditorDialog::onOk()
{
    // While the thumbnail is shown the view holds that picture, and reading it back would
    // overwrite the drawn name. A group's view never had a canvas made.
    if (!m_thumbnailVisible && m_image && !m_isLayerGroup)
        m_paintCoreView->getImage(m_image.get());
    m_layerTextName = TpQt::asIString(m_textNameOutlet->text());
    done(TpModalResult::kStop);
}

void TpCocoaLayerNameEditorDialog::onCancel() { done(TpModalResult::kAbort); }

// Clears the view alone; m_image changes when onOk reads the view back, so Cancel still undoes a
// Clear.
void TpCocoaLayerNameEditorDialog::onClear() { m_paintCoreView->clearWindow(); }

void TpCocoaLayerNameEditorDialog::onShowTextName() { setTextNameVisible(!m_textNameVisible); }

void TpCocoaLayerNameEditorDialog::onShowThumbnail()
{
    // The flag must change first, because showCanvasImage chooses the picture by it.
    setThumbnailVisible(m_showThumbnailOutlet->isChecked());
    showCanvasImage();
}

void TpCocoaLayerNameEditorDialog::setTextName(const qoString::IString& name)
{
    m_layerTextName = name;
    updateTextNameUI();
}

void TpCocoaLayerNameEditorDialog::updateTextNameUI() { m_textNameOutlet->setText(TpQt::asQString(m_layerTextName)); }

void TpCocoaLayerNameEditorDialog::setTextNameVisible(bool visible)
{
    m_textNameVisible = visible;
    updateTextNameVisibleUI();
}

void TpCocoaLayerNameEditorDialog::updateTextNameVisibleUI()
{
    m_textNameOutlet->setEnabled(m_textNameVisible);
    m_showTextNameOutlet->setIcon(m_textNameVisible ? icon(L"TextNameShow.png", L"TextNameShow@2x.png")
                                                    : icon(L"TextNameHide.png", L"TextNameHide@2x.png"));
}

// Changes the flag, the lock and the widgets but not the picture; onShowThumbnail follows it with
// showCanvasImage.
void TpCocoaLayerNameEditorDialog::setThumbnailVisible(bool visible)
{
    m_thumbnailVisible = visible;
    if (visible)
        m_paintCoreView->setLocked(true);
    else if (!m_isLayerGroup)
        m_paintCoreView->setLocked(false);
    updateThumbnailVisibleUI();
}

void TpCocoaLayerNameEditorDialog::updateThumbnailVisibleUI()
{
    m_showThumbnailOutlet->setChecked(m_thumbnailVisible);
    // Clear is off while the thumbnail is shown, as there is no drawing in the view to wipe.
    m_clearImageOutlet->setEnabled(!m_thumbnailVisible);
}

void TpCocoaLayerNameEditorDialog::setImage(ilZUZImage* image) { m_image = image; }

// QDialog calls this for Escape. onCancel ends in done(), not reject(), so the two do not call
// each other in a loop.
void TpCocoaLayerNameEditorDialog::reject() { onCancel(); }

void TpCocoaLayerNameEditorDialog::closeEvent(QCloseEvent* event)
{
    // The event is ignored because done() closes the dialog itself, with the cancel result.
    event->ignore();
    onCancel();
}
