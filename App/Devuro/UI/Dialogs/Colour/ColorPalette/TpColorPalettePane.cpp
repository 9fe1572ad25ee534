/*
 * Holds the picker and two colour libraries in a window of two by two cells and ties them to the
 * controller. initItems() builds the parts and connectEvents() sends their signals to the
 * controller, whose answers come back through the update methods. When a library is shown or
 * hidden, updatePaneContainers() moves the parts between cells and resizes the window, working
 * from m_arrangement and m_pickerCell as the last call left them. Once the pointer leaves, a timer
 * fades the window and then has the controller close it, unless the pointer returns.
 */
#include "TpColorPalettePane.h"

#include <vector>

#include "ImageBlender.h"
#include "TpButton.h"
#include "TpColorLibraryLayout.h"
#include "TpColorPaletteController.h"
#include "TpColorPaletteLayout.h"
#include "TpColorTransparencyButton.h"
#include "TpPaletteImages.h"
#include "TpPaneMgr.h"
#include "TpPaneUtil.h"
#include "qoUIFactory.h"
#include "qoUIFakeMainWindow.h"
#include "qoUIImage.h"
#include "qoUIImageUtil.h"
#include "qoUILayoutItemVisitContext.h"
#include "qoUIMouseEvent.h"
#include "qoUINumEditBox.h"
#include "qoUITimer.h"
#include "qoUIWindowLayout.h"
#include "qoUIWindowLayoutUtil.h"
#include "qoUIWindowRootLayout.h"

namespace G = TpColorPaletteGeometry;

namespace {

using Layout = qoUI::WindowLayout;

// The main window's frame, the screen point pane positions are measured from.
qoUI::Rectangle mainFrame()
{
    // Without a factory or a main window a default rectangle is returned, so callers need no test
    // of their own.
    qoUI::Factory* factory = qoUI::Factory::getInstance();
    qoUI::FakeMainWindow* main = factory ? factory->fakeMainWindow() : nullptr;
    return main ? main->getFrame() : qoUI::Rectangle();
}

G::Frame frameOf(const qoUI::Rectangle& r)
{
    return {r.x(), r.y(), r.width(), r.height()};
}

} // namespace

void TpColorPalettePane::registerPane()
{
    TpPaneMgr::instance().registerCreator(TpPaneMgr::kColorPalettePane, [] {
        return qo::Reference<TpPane>(new TpColorPalettePane(TpColorPaletteController::theOne()));
    });
    // Made at the first showing, once the toolkit stands; gone with the
    // other panes at the end.
    TpColorPaletteController::theOne()->setViewSource([](bool make) -> TpColorPaletteView* {
        // With make false only a pane that already exists is returned, so asking does not create
        // one. The cast passes a null pane on as null.
        TpPaneMgr& panes = TpPaneMgr::instance();
        TpPane* pane = make ? panes.colorPalettePane() : panes.existingPane(TpPaneMgr::kColorPalettePane);
        return dynamic_cast<TpColorPalettePane*>(pane);
    });
}

TpColorPalettePane::TpColorPalettePane(TpColorPaletteController* controller)
    : m_controller(controller), m_fadingTimer(std::make_unique<qoUI::Timer>(G::kFadeTickSeconds))
{
    // One start has to give many ticks, as onFadingTimer() counts them to find the step. The timer
    // is not started before onLeave().
    m_fadingTimer->setRepeating(true);
    m_fadingTimer->sigFired.addCallback(
        new qoRTB::FunctionArgMember<qoUI::Timer*, TpColorPalettePane>(this, &TpColorPalettePane::onFadingTimer),
        m_client);
}

TpColorPalettePane::~TpColorPalettePane() = default;

// ---- building ------------------------------------------------------------------

void TpColorPalettePane::onInit()
{
    // The base goes first, then the items, and only then the layout's calculation, which needs
    // them in place. The frame is one cell in size, since at first only the picker shows.
    TpPane::onInit();
    initItems();
    rootLayout()->calcAndUpdateLayoutRect();
    // Until the first showing places it: centred over the main window.
    const qoUI::Rectangle main = mainFrame();
    setFrame(qoUI::Rectangle(main.x() + main.width() / 2 - G::kCellWidth, main.y() + main.height() / 2,
                             G::kCellWidth, G::kCellHeight));
}

void TpColorPalettePane::initItems()
{
    // The picker marks the building as done, so a second call does not make the items or connect
    // the signals twice.
    if (m_picker)
        return;
    // The picker hands this box to its regulator for typed opacities. It is one point in size here
    // and is hidden once the window exists.
    m_editBox = new qoUI::NumEditBox("TpColorPalettePane.EditBox", this);
    m_editBox->setFrame(qoUI::Rectangle(0, 0, 1, 1));

    qoUI::WindowRootLayout* root = rootLayout();
    root->setPlacementKind(Layout::kVertical);
    m_lowerRow = new Layout("ColorPalette.Cube1And2.Layout", Layout::kHorizontal);
    m_upperRow = new Layout("ColorPalette.Cube3And4.Layout", Layout::kHorizontal);
    const char* const names[4] = {"ColorPaletteL.Cube1.Layout", "ColorPaletteL.Cube2.Layout",
                                  "ColorPalette.Cube3.Layout", "ColorPalette.Cube4.Layout"};
    for (int i = 0; i < 4; ++i) {
        m_cells[size_t(i)] = new Layout(names[i], Layout::kHorizontal);
        m_cells[size_t(i)]->setSize(G::kCellWidth, G::kCellHeight);
        // Cells 0 and 1 form the lower row, 2 and 3 the upper, and odd ones stand on the right.
        // Cell 3 lies at x 150 in the upper row, whose own y is 175, as y grows upwards.
        m_cells[size_t(i)]->setPos(i % 2 ? G::kCellWidth : 0.0, 0.0);
        (i < 2 ? m_lowerRow : m_upperRow)->addItem(m_cells[size_t(i)].get());
    }
    for (Layout* row : {m_lowerRow.get(), m_upperRow.get()}) {
        row->setSize(2 * G::kCellWidth, G::kCellHeight);
        row->setPos(0.0, row == m_lowerRow.get() ? 0.0 : G::kCellHeight);
        root->addItem(row);
    }
    // The root spans all four cells, 300 by 350, although the window's frame may show just one of
    // them.
    root->setSize(2 * G::kCellWidth, 2 * G::kCellHeight);

    m_picker = new TpColorPaletteLayout("ColorPalette.Palette.Layout", m_editBox.get(), this);
    m_picker->setPos(0, 0);
    // Without a controller the pointer is accepted at any time.
    m_picker->setInputGate([this] { return !m_controller || m_controller->canAcceptMouseEvent(); });
    m_cells[0]->addItem(m_picker.get());
    // The libraries are made hidden and put in no cell; updatePaneContainers() adds them once they
    // are visible.
    m_flat = new TpColorLibraryLayout(L"ColorPalette.ColorFlatLib.Layout", this, true);
    m_gradient = new TpColorLibraryLayout(L"ColorPalette.ColorGradientLib.Layout", this, true);
    for (TpColorLibraryLayout* library : {m_flat.get(), m_gradient.get()}) {
        library->setSize(G::kCellWidth, G::kCellHeight)->setPos(0, 0);
        library->setVisible(false);
    }
    // This must describe what the cells really hold, here the picker alone in cell 0, because
    // updatePaneContainers() changes only the cells that differ from it.
    m_arrangement = G::arrangementFor(G::kPicker);
    m_pickerCell = 0;
    if (m_controller) {
        m_flat->setChipsImage(m_controller->getFlatColorChipsImage());
        m_gradient->setChipsImage(m_controller->getGradientColorChipsImage());
    }
    // Comes last, since it connects signals that belong to the picker and the libraries made
    // above.
    connectEvents();
}

void TpColorPalettePane::connectEvents()
{
    TpColorPaletteController* c = m_controller;
    // With no controller nothing is connected, so the colour handlers below are not reached from
    // the picker and can use m_controller without a test.
    if (!c)
        return;
    using Chip = qoRTB::FunctionArgMember<int, TpColorPaletteController>;
    using Colour = qoRTB::FunctionArgMember<const PaintColor&, TpColorPalettePane>;
    m_flat->saveChip.addCallback(new Chip(c, &TpColorPaletteController::onSaveColor), m_client);
    m_flat->chipClicked.addCallback(new Chip(c, &TpColorPaletteController::onUpdateActiveColor), m_client);
    m_flat->chipPressed.addCallback(new Chip(c, &TpColorPaletteController::onPressColorChip), m_client);
    m_gradient->chipPressed.addCallback(new Chip(c, &TpColorPaletteController::onPressGradientColorChip), m_client);
    m_gradient->saveChip.addCallback(new Chip(c, &TpColorPaletteController::onSaveGradientColor), m_client);
    m_gradient->chipClicked.addCallback(new Chip(c, &TpColorPaletteController::onUpdateActiveGradientColor),
                                        m_client);
    using Void = qoRTB::FunctionVoidMember<TpColorPaletteController>;
    m_picker->pickerClicked.addCallback(new Void(c, &TpColorPaletteController::onButtonColorPicker), m_client);
    m_picker->libSwitchClicked.addCallback(new Void(c, &TpColorPaletteController::onButtonColorLib), m_client);
    m_picker->transparencyClicked.addCallback(new Void(c, &TpColorPaletteController::onButtonColorTransparency),
                                              m_client);
    // The colour signals go through the pane because the controller takes one call with a flag:
    // true for the chosen colour, false for one still changing.
    m_picker->colorSelected.addCallback(new Colour(this, &TpColorPalettePane::onColorSelected), m_client);
    m_picker->colorChanging.addCallback(new Colour(this, &TpColorPalettePane::onColorChanging), m_client);
    m_picker->colorFirstChanging.addCallback(new Colour(this, &TpColorPalettePane::onColorFirstChanging), m_client);
    // Chip serves here merely as the callback type with one int; the value is the opacity in
    // percent.
    m_picker->opacityChanged.addCallback(new Chip(c, &TpColorPaletteController::onColorOpacityChanged), m_client);
    m_picker->opacityEditing.addCallback(
        new qoRTB::FunctionArgMember<bool, TpColorPalettePane>(this, &TpColorPalettePane::setOpacityEditing),
        m_client);
}

void TpColorPalettePane::onColorSelected(const PaintColor& colour)
{
    m_controller->onUpdateColor(colour, true);
}

void TpColorPalettePane::onColorChanging(const PaintColor& colour)
{
    m_controller->onUpdateColor(colour, false);
}

void TpColorPalettePane::onColorFirstChanging(const PaintColor&)
{
    // The colour is not passed on: this call only tells the controller that a gesture has begun to
    // change it.
    m_controller->updateColorTransparencyButton(true);
}

void TpColorPalettePane::onWindowCreated(qoUI::Window* window)
{
    TpPane::onWindowCreated(window);
    // The window can be created before initItems() has made the box, hence the test.
    if (m_editBox)
        m_editBox->show(false);
}

// ---- the controller's updates --------------------------------------------------

void TpColorPalettePane::updateColorChip(int chip, const qo::Reference<ilVQMemoryImg>& image)
{
    m_flat->setChipImage(chip, image);
}

void TpColorPalettePane::updateGradientColorChip(int chip, const qo::Reference<ilVQMemoryImg>& image)
{
    m_gradient->setChipImage(chip, image);
}

void TpColorPalettePane::updateFlatColorCursor(const qo::Reference<ilVQMemoryImg>& image)
{
    m_flat->updateCursor(image);
}

void TpColorPalettePane::updateGradientColorCursor(const qo::Reference<ilVQMemoryImg>& image)
{
    m_gradient->updateCursor(image);
}

void TpColorPalettePane::resetColorChips()
{
    // Fetches the picture of the chips from the controller again and redraws the library, where
    // updateColorChip() hands over a single chip's image.
    m_flat->setChipsImage(m_controller->getFlatColorChipsImage());
    updateItem(m_flat.get(), false, false);
}

void TpColorPalettePane::resetGradientColorChips()
{
    m_gradient->setChipsImage(m_controller->getGradientColorChipsImage());
    updateItem(m_gradient.get(), false, false);
}

void TpColorPalettePane::updateColorPalette(const PaintColor& colour)
{
    m_picker->setColor(colour);
}

void TpColorPalettePane::updateColorTransparencyButton(const PaintColor& colour)
{
    m_picker->setColorForTransparencyBtn(colour);
}

void TpColorPalettePane::updateColorOpacity(int percent)
{
    m_picker->setOpacity(percent);
}

void TpColorPalettePane::setColorOpacityRegulatorStyle(int style)
{
    m_picker->setColorOpacityRegulatorStyle(style);
}

void TpColorPalettePane::setColorFlatChipsLayoutVisible(bool visible)
{
    // Changes only the flag. updatePaneContainers() has to follow to give the library a cell and
    // the window its new size.
    m_flat->setVisible(visible);
}

void TpColorPalettePane::setColorGradientChipsLayoutVisible(bool visible)
{
    m_gradient->setVisible(visible);
}

bool TpColorPalettePane::isColorGradientChipsLayoutVisible() const
{
    // May be asked before the items are built; the answer is then false.
    return m_gradient && m_gradient->isVisible();
}

// ---- placing and arranging --------------------------------------------------------

void TpColorPalettePane::updatePanePosition(double x, double y)
{
    const qoUI::Rectangle main = mainFrame();
    qoUI::Rectangle work;
    // If the screen's work area is not known, the main window's frame bounds the placing instead.
    if (!getWorkScreenFrame(work))
        work = main;
    // x and y are measured from the main window's corner: with that at (100, 50), a request for
    // (20, 30) asks for the screen point (120, 80). pickerOrigin() then settles the place with
    // regard to the work area.
    const G::Offset origin = G::pickerOrigin(main.x() + x, main.y() + y, frameOf(work));
    const qoUI::Rectangle now = getFrame();
    setFrame(qoUI::Rectangle(origin.dx, origin.dy, now.width(), now.height()));
}

qoUI::WindowLayoutItem* TpColorPalettePane::partItem(int part) const
{
    // Turns a cell's entry in an arrangement into the item it stands for; an entry that names no
    // part gives null, which the caller takes as an empty cell.
    switch (part) {
    case G::kPicker: return m_picker.get();
    case G::kFlatLibrary: return m_flat.get();
    case G::kGradientLibrary: return m_gradient.get();
    default: return nullptr;
    }
}

void TpColorPalettePane::updatePaneContainers(bool fromSwitch)
{
    const qoUI::Rectangle frame = getFrame();
    qoUI::Rectangle work;
    // With the pane's own frame as the work area both tests for room below come out false: its y +
    // 175 is not less than y, and a width of 150 or 300 does not exceed 300.
    if (!getWorkScreenFrame(work))
        work = frame;
    const bool flat = m_flat->isVisible(), gradient = m_gradient->isVisible();
    // A whole cell must fit under the window, with some space to spare. Over a work area starting
    // at y 0, a frame at y 200 has room, as 175 < 200, and one at 175 has not.
    const bool roomBelow = work.y() + G::kCellHeight < frame.y();
    // Counts two cells from the window's left edge: with a work area ending at x 1000, a frame at
    // 699 has room and one at 700 has not.
    const bool roomRight = work.x() + work.width() > frame.x() + 2 * G::kCellWidth;
    // The same key chooses both the cells and the places within them, so the two cannot disagree.
    const int key = G::arrangementKey(flat, roomBelow, gradient, roomRight);
    const G::Arrangement next = G::arrangementFor(key);
    for (size_t i = 0; i < m_cells.size(); ++i) {
        if (next.cells[i] == m_arrangement.cells[i])
            continue;
        // The pane keeps its own reference to the part, so taking it out of a cell does not
        // destroy it.
        if (qoUI::WindowLayoutItem* leaving = partItem(m_arrangement.cells[i]))
            m_cells[i]->removeItem(leaving);
        if (qoUI::WindowLayoutItem* coming = partItem(next.cells[i]))
            m_cells[i]->addItem(coming);
    }
    for (int part : {int(G::kPicker), int(G::kFlatLibrary), int(G::kGradientLibrary)}) {
        const G::Offset place = G::partPlace(part, key);
        partItem(part)->setPos(place.dx, place.dy);
    }
    // Needs the picker's old cell as well as the new one, so m_pickerCell and m_arrangement are
    // overwritten only after this call.
    const G::Frame placed =
        G::arrangedFrame({frame.x(), frame.y()}, m_pickerCell, next.pickerCell, flat, gradient, fromSwitch);
    m_arrangement = next;
    m_pickerCell = next.pickerCell;
    setFrame(qoUI::Rectangle(placed.x, placed.y, placed.width, placed.height));
    updateItem(rootLayout(), false, true);
}

// ---- fading out after the pointer left ---------------------------------------------

bool TpColorPalettePane::onLeave()
{
    // A typed opacity keeps the pane while the pointer is away.
    if (m_opacityEditing)
        return false;
    // A second leave while the fading runs does not set the count back.
    if (!m_fading) {
        m_fading = true;
        m_fadeTicks = 0;
        m_fadingTimer->start();
    }
    return TpPane::onLeave();
}

void TpColorPalettePane::onFadingTimer(qoUI::Timer*)
{
    // The count is raised first, so the first tick asks for step 1.
    const G::FadeStep step = G::fadeAfter(++m_fadeTicks);
    if (step.close) {
        // Stopped before the controller is told, which also puts the opacity back to 1, so the
        // next showing does not begin faded.
        stopFading();
        if (m_controller)
            m_controller->onClose();
        return;
    }
    // While the step's opacity is still 1 there is nothing to redraw, and the pane stays as it is.
    if (step.opacity < 1) {
        setWindowOpacity(float(step.opacity));
        refresh();
    }
}

void TpColorPalettePane::stopFading()
{
    m_fadingTimer->stop();
    m_fading = false;
    m_fadeTicks = 0;
    // Does not refresh by itself: the closing path has no need of it, and breakFadingOut() asks
    // for it as the pane stays in view.
    setWindowOpacity(1);
}

void TpColorPalettePane::breakFadingOut()
{
    // Called for pointer hits whether or not the pane is fading, so it returns early to spare a
    // redraw.
    if (!m_fading)
        return;
    stopFading();
    refresh();
}

bool TpColorPalettePane::handleHitOverOnItem(qoUI::MouseEvent& event, qoUI::WindowLayoutItem* item)
{
    // The fading is broken off when the base did not handle the hit; the event counts as taken
    // either way.
    if (!TpPane::handleHitOverOnItem(event, item))
        breakFadingOut();
    return true;
}

bool TpColorPalettePane::handleHitLeaveItem(qoUI::MouseEvent* event, qoUI::WindowLayoutItem* item)
{
    TpPane::handleHitLeaveItem(event, item);
    return true;
}

// ---- the pointer ------------------------------------------------------------------

bool TpColorPalettePane::handleMouseEvent(qoUI::MouseEvent& event)
{
    // The base has the first choice. What it leaves goes to the layout's items, and the event
    // counts as taken if one of them is returned.
    if (TpPane::handleMouseEvent(event))
        return true;
    return qoUIWindowLayoutUtil::forwardEvent(*rootLayout(), &event) != nullptr;
}

bool TpColorPalettePane::handleMouseWheel(qoUI::WheelEvent&)
{
    // The wheel is reported as taken though nothing scrolls.
    return true;
}

void TpColorPalettePane::onActive(bool)
{
    refresh();
}

bool TpColorPalettePane::handleWindowScaleFactorChanged(qoUI::Window* window, float factor)
{
    TpPane::handleWindowScaleFactorChanged(window, factor);
    // The scale can change before the items exist; there are then no pictures to reload.
    if (!m_picker)
        return true;
    // Dropping the cached picture makes libraryFrame() load it again at the next drawing.
    m_libraryFrame = nullptr;
    // Loading comes before updating, here and for the transparency button: loadImage() makes new
    // layers, and updatePaletteImage() then composes the colour into them.
    m_picker->loadImage();
    m_picker->updatePaletteImage();
    m_picker->refreshColorTransparencyImage();
    m_picker->updateColorTransparencyImage();
    for (TpColorLibraryLayout* library : {m_flat.get(), m_gradient.get()})
        library->resetReps();
    if (m_controller) {
        m_flat->setChipsImage(m_controller->getFlatColorChipsImage());
        m_gradient->setChipsImage(m_controller->getGradientColorChipsImage());
    }
    return true;
}

ilVQMemoryImg* TpColorPalettePane::libraryFrame()
{
    // Loaded at the first need and then kept. If the loading fails the reference stays empty, so
    // the next call tries again. The pane owns the picture, and the pointer holds until a scale
    // change drops it.
    if (!m_libraryFrame)
        m_libraryFrame = TpPaletteImages::load(L"color_palette_colors_bkg.png");
    return m_libraryFrame.get();
}

void TpColorPalettePane::onVisitEnd(qoUI::ILayoutItemVisitContext* ctx)
{
    // The base finishes first, so the frame drawn below lies over the libraries' own contents.
    TpPane::onVisitEnd(ctx);
    if (ctx->kind() != qoUI::ILayoutItemVisitContext::kUpdate)
        return;
    // The cast rests on the test of the kind just above.
    auto& update = *static_cast<qoUI::WindowUpdateContext*>(ctx);
    if (!update.image())
        return;
    // Each damaged part of a library, with the library's region it lies in.
    struct Part {
        qoUI::Rectangle region, part;
    };
    std::vector<Part> parts;
    for (TpColorLibraryLayout* library : {m_flat.get(), m_gradient.get()}) {
        qoUI::Rectangle region;
        if (!library || !library->isVisible() || !TpPaneUtil::itemRegion(this, library, region))
            continue;
        // No damaged rectangles means the whole library is drawn.
        if (update.dirtyRects().empty())
            parts.push_back({region, region});
        for (const qoUI::Rectangle& dirty : update.dirtyRects()) {
            qoUI::Rectangle common;
            // Only the damaged overlap is kept: blending the frame again over pixels that were not
            // repainted would make its translucent parts denser.
            if (region.intersect(dirty, common))
                parts.push_back({region, common});
        }
    }
    // The picture is not loaded unless some visible library needs drawing.
    ilVQMemoryImg* frame = parts.empty() ? nullptr : libraryFrame();
    if (!frame)
        return;
    qo::Reference<ImageBlender> blender(new ImageBlender(update.image()->memImg()));
    blender->SetBlendFunc(ImageBlender::kOver);
    const int f = TpPaletteImages::hdFactor();
    for (const Part& p : parts) {
        // The source is measured from the library's corner, in pixels. At a factor of 2, a region
        // at (150, 0) with a damaged part at (160, 20), 30 by 10, gives a source at (20, 40), 60
        // by 20; the position passed on is the region's corner, (300, 0).
        const qoUI::Rectangle source((p.part.x() - p.region.x()) * f, (p.part.y() - p.region.y()) * f,
                                     p.part.width() * f, p.part.height() * f);
        qoUIImageUtil::drawImage(blender.get(), frame, int(p.region.x()) * f, int(p.region.y()) * f, source);
    }
}
