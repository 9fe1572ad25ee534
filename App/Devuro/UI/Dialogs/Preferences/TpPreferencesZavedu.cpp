/*
 * Edits the tool ring on two levels: button icons change in a private picture until they are
 * saved, while commands go straight into the live menus. init() loads the images, makes the icon
 * choices and builds the buttons from the stored definitions. A press on the picture selects a
 * menu, which in turn rebuilds the hot spots of that menu's items; icon and command picks then
 * apply to that selection. The button index ties together the overlay list, the hot spots, the
 * live menus and the stored definitions, so its order must stay the same in all of them.
 */
#include "TpPreferencesZavedu.h"

#include <cstdio>
#include <string>

#include "TpMM.h"
#include "TpMMControls.h"
#include "TpMMZaveduOverlay.h"
#include "TpMarkingMenu.h"
#include "TpPenEvent.h"
#include "TpSandboxService.h"
#include "TpZaveduImage.h"
#include "TpZaveduMMData.h"
#include "qoMarkItem.h"
#include "qoMarkMenu.h"
#include "qoResourceManager.h"

namespace {

using State = TpZaveduOverlay::OOState;

// Where the ring buttons sit: centre and radius in picture points, y up.
const wchar_t* const kLayout =
    L"Hotspot[MM0]=(55, 131,26);Hotspot[MM1]=(96, 111, 35);Hotspot[MM2]=(131,87);Hotspot[MM3]=(159,56);"
    L"Hotspot[MM4]=(179,18);Hotspot[MM5]=(6,  141,20);Hotspot[CurColor]=(17, 60,15);Hotspot[CurTool]=(16, 87,15);"
    L"Hotspot[Notification]=(16, 16,15);Hotspot[UndoButton]=(104,16,15);Hotspot[RedoButton]=(128,16,13)";
// Used where a layout entry gives no radius: MM2's (131,87) yields two numbers and so gets 25.
const unsigned int kDefaultRadius = 25;

// The position here is the icon number that SetMMOverlay takes. An entry is a file name trunk:
// ToolsMM stands for ToolsMM.png, also used for the disabled state, ToolsMM_over.png and
// ToolsMM_pressed.png. The list must fill kIconCount, since a missing entry would be a null
// pointer handed to png().
const wchar_t* const kIcons[TpPreferencesZavedu::kIconCount] = {
    L"ToolsMM", L"BrushesMM", L"ColoursMM", L"EditMM", L"FileMM",
    L"Generic1MM", L"Generic2MM", L"Generic3MM", L"Generic4MM", L"Generic5MM",
};

// The command list: group headers (9011 to 9019) and their commands.
const unsigned int kHeaderTools = 9016;
const unsigned int kPreviousImage = 587, kNextImage = 585;
// The sequence decides the rows that GetCmdsInfo gives out. 9019 stands last because the custom
// brushes are appended after the whole list and so land beneath it.
const unsigned int kListed[] = {
    9011, 541, 542, 543, 544, 587, 585,
    9012, 532, 533, 538, 535, 536, 537, 534, 506, 503, 507, 508,
    9013, 539, 540, 545, 546, 547, 548, 549, 550, 551, 552, 553, 554, 555,
    9014, 502, 501, 500,
    9015, 504, 590, 736, 592, 591, 594, 593, 595, 596, 598, 597, 600, 601, 599, 694, 695, 602, 603, 589, 749,
    9016, 687, 513, 505, 604, 605, 637, 606, 607, 2030, 612, 638, 608, 609, 610, 611,
    9017, 559, 556, 558, 557, 564, 562, 561, 560, 563, 565, 566, 567, 568, 569, 570, 571, 572, 573, 584,
    629, 630, 631, 632, 633, 634, 635, 636,
    9018, 574, 576, 578, 580, 582, 583,
    9019,
};

// Images load at the picture's density.
EHDMode modeFor(float scale)
{
    return scale > 1.0f ? kHighResolution : kNormalResolution;
}

qoString::IString png(const wchar_t* trunk, const wchar_t* suffix)
{
    return qoString::IString((std::wstring(trunk) + suffix + L".png").c_str());
}

// A stored definition may hold fewer than four names; a state without one gets an empty name
// instead of a read past the end.
qoString::IString nameOf(const qo::vector<qoString::IString>& names, int index)
{
    return index < names.size() ? names[index] : qoString::IString();
}

// A button needs an overlay of its own, as it carries its own centre and state; the icon choice
// stays in its list and can be given to several buttons.
std::unique_ptr<TpMMZaveduOverlay> overlayFrom(const TpMMZaveduOverlay& model)
{
    return std::make_unique<TpMMZaveduOverlay>(
        0, 0, model.GetImageFilenameForState(TpZaveduOverlay::kNormal),
        model.GetImageFilenameForState(TpZaveduOverlay::kDisabled),
        model.GetImageFilenameForState(TpZaveduOverlay::kRolledOver),
        model.GetImageFilenameForState(TpZaveduOverlay::kPressed));
}

int rounded(float coordinate)
{
    return int(coordinate + 0.5f);
}

} // namespace

// Construction already touches the live menus: the first ring menu has its item selection cleared
// and its item 0 selected.
TpPreferencesZavedu::TpPreferencesZavedu(TpMM* menus) : m_menus(menus)
{
    setPressedMenuItem(0);
    init();
}

TpPreferencesZavedu::~TpPreferencesZavedu()
{
    uninit();
}

void TpPreferencesZavedu::init()
{
    // The picture stands for the whole set: uninit() drops it along with the overlays, so its
    // presence means that everything is built.
    if (m_zaveduImage)
        return;
    const qoScopedHDMode hd(modeFor(m_scale));
    qoResourceManager* resources = qoResourceManager::makeMeTheOne();
    const auto load = [resources](const wchar_t* name) { return resources->loadImage(name, false); };
    const qo::Reference<ilVQMemoryImg> ring = load(L"DevuroZavedu.png"), ringLeft = load(L"DevuroZavedu_L.png"),
                                       nub = load(L"Nub.png"), nubLeft = load(L"Nub_L.png");
    m_zaveduImage = std::make_unique<TpZaveduImage>(ring.get(), ringLeft.get(), nub.get(), nubLeft.get(), 0, nullptr);
    for (const wchar_t* icon : kIcons)
        m_iconOverlays.push_back(std::make_unique<TpMMZaveduOverlay>(0, 0, png(icon, L""), png(icon, L""),
                                                                     png(icon, L"_over"), png(icon, L"_pressed")));
    // The buttons are added to the picture, so it must exist by now; marking the selected one as
    // pressed must in turn wait for the buttons. The selection outlives uninit(), so a rebuild
    // presses the same button again.
    buildButtons();
    setPressedMenu(m_selectedMM);
}

void TpPreferencesZavedu::uninit()
{
    // The picture goes first because it refers to the button overlays by plain pointer, while
    // m_mmOverlays owns them.
    m_zaveduImage.reset();
    m_mmOverlays.clear();
    m_iconOverlays.clear();
    m_zaveduRegion.reset();
}

// Appends to the overlay list and the ring's hot spots, so both must be empty on entry. The four
// names are, in order, normal, disabled, rolled over and pressed.
void TpPreferencesZavedu::buildButtons()
{
    for (unsigned int i = 0; i < kButtonCount; ++i) {
        const qo::vector<qoString::IString>& names = TpZaveduMMData::sGet(TpMM::keyOf(int(i)))->getOverlays();
        m_mmOverlays.push_back(std::make_unique<TpMMZaveduOverlay>(0, 0, nameOf(names, 0), nameOf(names, 1),
                                                                   nameOf(names, 2), nameOf(names, 3)));
    }
    // Added in button order, because SaveZaveduOverlays reads the picture's overlay i back as
    // button i.
    for (const auto& overlay : m_mmOverlays)
        m_zaveduImage->AddOverlay(overlay.get());
    qoString::IString layout(kLayout);
    // placeButton searches for an upper-case key, so "Hotspot[MM0]=" has to become "HOTSPOT[MM0]="
    // to be found.
    layout.toUpperCase();
    const std::wstring text = layout.asWChar();
    const char* const names[kButtonCount] = {"MM0", "MM1", "MM2", "MM3", "MM4", "MM5"};
    for (unsigned int i = 0; i < kButtonCount; ++i)
        placeButton(names[i], i, text);
}

// A button whose entry is absent or has fewer than two numbers gets neither a centre nor a hot
// spot. The centre is scaled to the picture's density while the hot spot keeps the layout's
// points: at scale 2, MM1's (96, 111, 35) is centred at 192, 222 and has its hot spot at 96, 111
// with radius 35.
void TpPreferencesZavedu::placeButton(const char* name, unsigned int index, const std::wstring& layout)
{
    const std::wstring key = L"HOTSPOT[" + std::wstring(name, name + std::char_traits<char>::length(name)) + L"]=";
    const size_t at = layout.find(key);
    if (at == std::wstring::npos)
        return;
    unsigned int x = 0, y = 0, radius = kDefaultRadius;
    // %u skips leading blanks, so "(6,  141,20)" reads as 6, 141 and 20; a blank before a comma
    // would end the scan.
    const int read = std::swscanf(layout.c_str() + at + key.size(), L"(%u,%u,%u)", &x, &y, &radius);
    if (read < 2)
        return;
    if (read == 2)
        radius = kDefaultRadius;
    m_mmOverlays[index]->SetCenter(int(float(x) * m_scale + 0.5f), int(float(y) * m_scale + 0.5f));
    m_zaveduRegion.addHotSpot(index, int(x), int(y), radius);
}

ilVQMemoryImg* TpPreferencesZavedu::GetImage(float scale)
{
    if (scale != m_scale)
        uninit();
    // Must be set before init(), which picks the image density and the button centres from it.
    // With an unchanged scale init() returns at once.
    m_scale = scale;
    init();
    return m_zaveduImage->GetImage();
}

ilVQMemoryImg* TpPreferencesZavedu::GetOverlayImage(unsigned int index)
{
    if (index >= m_iconOverlays.size())
        return nullptr;
    return m_iconOverlays[index]->GetImage().get();
}

TpMMZaveduOverlay* TpPreferencesZavedu::button(unsigned int index) const
{
    return index < m_mmOverlays.size() ? m_mmOverlays[index].get() : nullptr;
}

qoMarkMenu* TpPreferencesZavedu::GetSelectedMM() const
{
    qoMarkingMenu* menu = m_menus ? m_menus->getMM(int(m_selectedMM)) : nullptr;
    return menu ? menu->markingMenu() : nullptr;
}

// An index past the buttons leaves none pressed but is still stored as the selection.
void TpPreferencesZavedu::setPressedMenu(unsigned int index)
{
    for (const auto& overlay : m_mmOverlays)
        overlay->SetState(TpZaveduOverlay::kNormal);
    if (index < m_mmOverlays.size())
        m_mmOverlays[index]->SetState(TpZaveduOverlay::kPressed);
    // Stored before the next two calls, since both find their menu through GetSelectedMM().
    m_selectedMM = index;
    rebuildItemRegion();
    setPressedMenuItem(0);
}

void TpPreferencesZavedu::rebuildItemRegion()
{
    // Cleared even when there is no menu, so that the previous menu's items can no longer be hit.
    m_itemRegion.reset();
    qoMarkMenu* menu = GetSelectedMM();
    if (!menu)
        return;
    // The hot spot's id is the item's index, which OnMMItemsPenDown hands on as the selection; an
    // empty slot gets a spot without area. The rectangles are copies, so they hold only until the
    // menu's items move.
    for (int i = 0; i < menu->itemCount(); ++i) {
        if (const qoMarkItem* item = menu->item(i))
            m_itemRegion.addHotSpot(unsigned(i), int(item->left()), int(item->bottom()), int(item->width()),
                                    int(item->height()));
        else
            m_itemRegion.addHotSpot(unsigned(i), 0, 0, 0, 0);
    }
}

void TpPreferencesZavedu::setPressedMenuItem(unsigned int index)
{
    qoMarkMenu* menu = GetSelectedMM();
    if (!menu)
        return;
    for (int i = 0; i < menu->itemCount(); ++i)
        if (qoMarkItem* item = menu->item(i))
            item->setSelectionState(0);
    menu->selectItem(int(index));
}

bool TpPreferencesZavedu::OnPenDown(const TpPenEvent& event)
{
    const int id = m_zaveduRegion.whichHotSpot(rounded(event.m_x), rounded(event.m_y));
    // A button without a live menu cannot be selected by a press, so without menus the selection
    // stays where it is.
    if (id < 0 || !m_menus || !m_menus->getMM(id))
        return false;
    setPressedMenu(unsigned(id));
    return true;
}

bool TpPreferencesZavedu::OnMMItemsPenDown(const TpPenEvent& event)
{
    if (!GetSelectedMM())
        return false;
    const int id = m_itemRegion.whichHotSpot(rounded(event.m_x), rounded(event.m_y));
    // A miss gives a negative id, which survives the trip through unsigned and reaches selectItem
    // as the same negative number, after the items' selection was cleared.
    setPressedMenuItem(unsigned(id));
    return true;
}

bool TpPreferencesZavedu::OnOverlaysPenDown(unsigned int icon)
{
    return SetMMOverlay(m_selectedMM, icon);
}

// Swaps in a new overlay rather than changing the old one. The hot spot is tied to the button's
// index and needs no update. A menu number past the built buttons changes nothing and answers
// true.
bool TpPreferencesZavedu::SetMMOverlay(unsigned int menu, unsigned int icon)
{
    if (menu == kButtonCount - 1 || icon >= m_iconOverlays.size())
        return false;
    if (menu >= m_mmOverlays.size())
        return true;
    const qoScopedHDMode hd(modeFor(m_scale));
    std::unique_ptr<TpMMZaveduOverlay> replacement = overlayFrom(*m_iconOverlays[icon]);
    TpMMZaveduOverlay* old = m_mmOverlays[menu].get();
    // The copy starts at 0, 0, so it takes over the place that placeButton worked out.
    replacement->SetCenter(old->centerX(), old->centerY());
    // The old overlay must leave the picture before the move into m_mmOverlays below, which
    // destroys it.
    m_zaveduImage->ReplaceOverlay(old, replacement.get());
    replacement->SetOwner__(m_zaveduImage.get());
    m_mmOverlays[menu] = std::move(replacement);
    m_mmOverlays[menu]->SetState(TpZaveduOverlay::kPressed);
    return true;
}

void TpPreferencesZavedu::OnSelectedRowChange(unsigned int command)
{
    qoMarkingMenu* menu = m_menus ? m_menus->getMM(int(m_selectedMM)) : nullptr;
    qoMarkMenu* radial = menu ? menu->markingMenu() : nullptr;
    qoMarkItem* item = radial ? radial->currentItem() : nullptr;
    if (!item)
        return;
    item->setCommand(int(command));
    // Only a TpMarkingMenu shows an icon beside the command; another kind of menu just takes the
    // command.
    if (auto* marking = dynamic_cast<TpMarkingMenu*>(menu))
        marking->setIcon(marking->locationForCurrentItem(), command);
}

// Takes the file names from the picture's overlays, not from m_mmOverlays, and does nothing once
// uninit() has dropped the picture.
void TpPreferencesZavedu::SaveZaveduOverlays()
{
    if (!m_zaveduImage)
        return;
    for (unsigned int i = 0; i < kButtonCount && int(i) < m_zaveduImage->overlayCount(); ++i) {
        const auto* overlay = dynamic_cast<const TpMMZaveduOverlay*>(m_zaveduImage->GetOverlay(int(i)));
        if (!overlay)
            continue;
        TpZaveduMMData::sGet(TpMM::keyOf(int(i)))
            ->setOverlays(overlay->GetImageFilenameForState(TpZaveduOverlay::kNormal),
                          overlay->GetImageFilenameForState(TpZaveduOverlay::kDisabled),
                          overlay->GetImageFilenameForState(TpZaveduOverlay::kRolledOver),
                          overlay->GetImageFilenameForState(TpZaveduOverlay::kPressed));
    }
}

// The stored definitions come first, because buildButtons reads the icon names from them; in the
// other order the picture would show the old icons again. Without live menus there is no factory
// source, so the picture merely returns to the stored icons and unsaved picks are lost.
void TpPreferencesZavedu::OnReset()
{
    const qoScopedHDMode hd(modeFor(m_scale));
    if (m_menus) {
        for (int i = 0; i < TpMM::sm_menuCount; ++i) {
            TpMMDefinition factory;
            m_menus->setMMDefinitionWithFactoryDefaults(i, &factory);
            const qo::vector<qoString::IString>& names = factory.getOverlays();
            TpZaveduMMData::sGet(TpMM::keyOf(i))
                ->setOverlays(nameOf(names, 0), nameOf(names, 1), nameOf(names, 2), nameOf(names, 3));
        }
    }
    if (m_zaveduImage) {
        // Taken out of the picture before the list is cleared, or it would keep pointers to
        // destroyed overlays.
        for (const auto& overlay : m_mmOverlays)
            m_zaveduImage->RemoveOverlay(overlay.get());
        m_mmOverlays.clear();
        m_zaveduRegion.reset();
        buildButtons();
        m_zaveduImage->MarkDirty();
    }
    if (m_menus)
        m_menus->resetMMsToFactoryDefaults();
}

// The result is a member refilled on every call, so a reference from an earlier call shows the new
// contents and iterators into it do not survive.
const qo::map<unsigned int, TpMMCmdInfo>& TpPreferencesZavedu::GetCmdsInfo()
{
    qo::map<unsigned int, TpMMCmdInfo> table;
    TpMMControls::sGetCmdsText(table);
    m_cmdsInfo.clear();
    int order = 0;
    // An id missing from the table uses up no row: with 9011, 541 and 543 known but 542 not, they
    // get rows 0, 1 and 2.
    const auto take = [&](unsigned int id) {
        const auto found = table.find(id);
        if (found == table.end())
            return;
        TpMMCmdInfo info = found.value();
        info.order = order++;
        m_cmdsInfo[id] = info;
    };
    const bool sandboxed = TpSandboxService::makeMeTheOne()->isSandboxServiceAvailable();
    for (unsigned int id : kListed) {
        if (sandboxed && (id == kPreviousImage || id == kNextImage))
            continue;
        take(id);
        // The stock brushes follow their header directly, ahead of 687 and the rest of that group;
        // those that do not exist are left out.
        if (id == kHeaderTools) {
            std::vector<unsigned int> brushes;
            TpMMControls::getStockBrushCmds(brushes);
            for (unsigned int brush : brushes)
                if (TpMMControls::brushCmdExists(brush))
                    take(brush);
        }
    }
    for (auto it = table.begin(); it != table.end(); ++it)
        if (it.key() >= TpMMControls::kFirstCustomBrush)
            take(it.key());
    return m_cmdsInfo;
}
