/*
 * Holds the tool bar's button definitions in two forms: a map from id to item, filled from a fixed
 * table, and an ordered list of what the bar shows, taken from the feature manager. Both refer to
 * the same item objects, so a tooltip changed through the list is also seen by lookups in the map.
 * The constructor fills the map first, then the list, then applies the bound hot keys. Later
 * hot-key changes go through the same update and notify listeners with the item's id.
 */
#include "TpToolItems.h"

#include <memory>

#include "TpFeatureManager.h"
#include "TpHotkeyHandler.h"
#include "qoResourceManager.h"

namespace {

std::unique_ptr<TpToolItems>& instance()
{
    static std::unique_ptr<TpToolItems> registry;
    return registry;
}

qoString::IString localized(const wchar_t* text)
{
    return qoResourceManager::makeMeTheOne()->localizedString(qoString::IString(text));
}

} // namespace

TpToolItems& TpToolItems::theOne()
{
    // Built on first use, and again on the first use after resetInstance, which invalidates
    // references handed out earlier.
    std::unique_ptr<TpToolItems>& registry = instance();
    if (!registry)
        registry.reset(new TpToolItems());
    return *registry;
}

void TpToolItems::resetInstance()
{
    instance().reset();
}

TpToolItems::TpToolItems()
{
    buildToolMap();
    addItems();
    if (const TpHotkeyHandler* hotkeys = TpHotkeyHandler::makeMeTheOne()) {
        // The flag holds back notifications while every binding is applied in one sweep;
        // afterwards a changed tooltip is sent singly.
        m_updatingAll = true;
        // A command with several keys shows its first, and one with none passes 0.
        for (const auto& [command, keys] : hotkeys->commandMap())
            updateToolTipByCmdId(command, keys.empty() ? 0 : keys.front());
        m_updatingAll = false;
    }
}

TpToolItems::~TpToolItems() = default;

void TpToolItems::createItem(unsigned int id, unsigned int flags, TpCommandID command,
                             const qoString::IString& imageName, const qoString::IString& tooltip)
{
    // Separators stay out of the map, so addItem finds nothing for them and makes a blank entry
    // instead.
    if (id == unsigned(kSeparator))
        return;
    m_items[id] = new TpToolItem(id, command, tooltip, imageName, flags);
}

// The English tooltip is the key for the localised text. The shortcuts written in it are starting
// values: for items on the bar, the constructor then runs the tooltip through the hot-key update.
void TpToolItems::buildToolMap()
{
    struct Entry
    {
        ToolID id;
        const wchar_t* image;
        const wchar_t* tooltip;
        unsigned int flags;
        TpCommandID command;
    };
    // The new selection tool is the one in use.
    static const Entry kEntries[] = {
        {kUndo, L"tool_undo", L"Undo (Ctrl+Z)", 11, kCmdUndo},
        {kRedo, L"tool_redo", L"Redo (Ctrl+Y)", 11, kCmdRedo},
        {kSelect, L"tool_select", L"Select", 32, kCmdSelectToo},
        {kDeselect, L"select_deselect", L"Deselect (Ctrl+D)", 11, kCmdDeselect},
        {kCrop, L"tool_transformcrop", L"Crop (C)", 33, kCmdCrop},
        {kZoomRotateMoveCanvas, L"tool_panzoom", L"Zoom/Rotate/Move Canvas (Spacebar)", 32, kCmdZoomRotateMoveCanvas},
        {kAddTextLayer, L"tool_layer_text_new", L"Add Text Layer", 11, kCmdAddTextLayer},
        {kMoveRotateScaleLayer, L"tool_transformlayer", L"Move/Rotate/Scale Layer (V)", 32, kCmdTransformLayer},
        {kLassoSelect, L"tool_lasso", L"Lasso Select (L)", 32, kCmdLassoSelect},
        {kQuickTransform, L"tool_quick_transformlayer", L"Quick Transform", 32, kCmdQuickTransform},
        {kTransform, L"tool_warp", L"Transform", 32, kCmdTransform},
        {kRuler, L"tool_ruler", L"Ruler (R)", 72, kCmdRuler},
        {kEllipse, L"tool_ellipse", L"Ellipse (E)", 72, kCmdEllipse},
        {kFrenchCurve, L"tool_french_curve", L"French Curve (F)", 72, kCmdFrenchCurve},
        {kPerspectiveGuides, L"tool_vanishing_point", L"Perspective Guides (P)", 72, kCmdPerspectiveGuides},
        {kSymmetry, L"tool_symmetry", L"Symmetry", 72, kCmdSymmetry},
        {kFreeShape, L"tool_no_shapes", L"Free", 20, kCmdFree},
        {kSteadyStroke, L"tool_smooth", L"Steady Stroke", 20, kCmdSteadyStroke},
        {kLine, L"tool_line", L"Line", 20, kCmdLine},
        {kRectangle, L"tool_rectangle", L"Rectangle", 20, kCmdRectangleShape},
        {kPolyline, L"tool_polyline", L"Polyline", 20, kCmdPolyline},
        {kOval, L"tool_oval", L"Oval", 20, kCmdOval},
        {kDrawStyle, L"tool_styles", L"Draw style", 20, kCmdDrawStyle},
        {kFloodFill, L"tool_floodFill", L"Flood Fill", 32, kCmdFloodFill},
        {kLayers, L"tool_layerEditor", L"Layers", 10, kCmdLayers},
        {kBrushPalette, L"tool_brushEditor", L"Brush Palette", 10, kCmdBrushPalette},
        {kColorEditor, L"tool_colorEditor", L"Color Editor", 10, kCmdColorEditor},
        {kTavixLibrary, L"tool_tavixLibrary", L"Tavix Library", 10, kCmdTavixLibrary},
    };
    for (const Entry& entry : kEntries)
        createItem(entry.id, entry.flags, entry.command, qoString::IString(entry.image), localized(entry.tooltip));
}

// A known id shares the map's object. Anything else, such as a separator, gets a new blank item
// with no command, image or flags, so the list keeps one entry per id and the positions stay in
// step with the feature manager's.
void TpToolItems::addItem(unsigned int id)
{
    auto found = m_items.find(id);
    if (found != m_items.end())
        m_list.push_back(found->second);
    else
        m_list.push_back(new TpToolItem(id, kCmdNone, qoString::IString(), qoString::IString(), 0));
}

void TpToolItems::addItems()
{
    const TpFeatureManager* features = TpFeatureManager::theOne();
    // Without a feature manager the list stays empty, while lookups by id still work from the map.
    if (!features)
        return;
    const qo::vector<ToolID>& ids = features->getToolItems();
    m_list.reserve(m_list.size() + ids.size());
    for (ToolID id : ids)
        addItem(unsigned(id));
}

void TpToolItems::getImagesAt(int index, qoString::IString& icon, qoString::IString& over,
                              qoString::IString& pressed) const
{
    // The index is not checked; the caller must keep it within the list.
    const TpToolItem& item = *m_list[index];
    getImages(item.id(), item.flags(), item.imageName(), icon, over, pressed);
}

// The base name gets its extension here: "tool_undo" gives "tool_undo.png". An empty name, as
// blank items have, leaves all three results empty.
void TpToolItems::getImages(unsigned int, unsigned int flags, const qoString::IString& imageName,
                            qoString::IString& icon, qoString::IString& over, qoString::IString& pressed) const
{
    icon = over = pressed = qoString::IString();
    if (imageName.isEmpty())
        return;
    icon = imageName;
    icon.append(L".png");
    over = qoString::IString(L"bk_tool_over.png");
    pressed = qoString::IString(L"bk_tool_press.png");
    // The tests run in order of priority. A button that can be disabled keeps the ordinary pressed
    // picture whatever its other flags say; a momentary one uses its own icon, and command and
    // stroke-style buttons use the active background.
    if (flags & kCanDisable)
        return;
    if (flags & kMomentary)
        pressed = icon;
    else if (flags & (kCommandButton | kStrokeStyle))
        pressed = qoString::IString(L"bk_tool_active.png");
}

// Returns null for an unknown id or a separator. The getters below turn that into an empty
// tooltip, kCmdNone or 0, the same values a blank list item carries.
const TpToolItem* TpToolItems::registered(unsigned int id) const
{
    auto found = m_items.find(id);
    return found == m_items.end() ? nullptr : found->second.get();
}

qoString::IString TpToolItems::getToolTipById(unsigned int id) const
{
    const TpToolItem* item = registered(id);
    return item ? item->tooltip() : qoString::IString();
}

TpCommandID TpToolItems::getCmdIdById(unsigned int id) const
{
    const TpToolItem* item = registered(id);
    return item ? item->command() : kCmdNone;
}

unsigned int TpToolItems::getFlagsById(unsigned int id) const
{
    const TpToolItem* item = registered(id);
    return item ? item->flags() : 0;
}

// Searches the list, not the map, so an item that is not on the bar keeps its old tooltip. The
// search ends at the first item with the command, changed or not.
void TpToolItems::updateToolTipByCmdId(TpCommandID command, int hotKey)
{
    for (const qo::Reference<TpToolItem>& item : m_list) {
        if (item->command() != command)
            continue;
        const qoString::IString text = TpHotkeyHandler::updateHotkeyString(item->tooltip(), true, hotKey);
        // Listeners hear only of a real change, so binding the same key again sends nothing.
        if (text != item->tooltip()) {
            item->setTooltip(text);
            if (!m_updatingAll)
                send(item->id());
        }
        return;
    }
}
