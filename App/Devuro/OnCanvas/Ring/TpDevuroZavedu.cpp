/*
 * Builds and runs an on-canvas ring of buttons that can shrink to a small nub, and keeps two
 * renderings of it side by side: index 0 at plain density, index 1 at double. Layout texts give
 * each button a centre and radius; parsing them moves the overlays and fills the hit regions, so
 * what is drawn and what takes a press come from the same numbers. Changes of hand, mode, colour,
 * tool or undo state alter the overlays first and then go through updatePanel, which composes the
 * image for the current density and gives it to the viewer. updatePanel also retries the link to
 * the current document's undo manager, whose signal in turn updates the undo and redo buttons.
 */
#include "TpDevuroZavedu.h"

#include <array>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <map>
#include <utility>
#include <vector>

#include "HDImageUtil.h"
#include "ImageBlender.h"
#include "TpColorIndicatorZaveduOverlay.h"
#include "TpDevuroDocument.h"
#include "TpDocumentManager.h"
#include "TpLSVBase.h"
#include "TpMM.h"
#include "TpMMDefinition.h"
#include "TpMMZaveduOverlay.h"
#include "TpRazereVivaController.h"
#include "TpToolIndicatorZaveduOverlay.h"
#include "TpZaveduImage.h"
#include "TpZaveduMMData.h"
#include "qoActionFactory.h"
#include "qoArray.h"
#include "qoDictionary.h"
#include "qoHotSpotOverlay.h"
#include "qoNumberValue.h"
#include "qoPlaybackManager.h"
#include "qoRTBFunction.h"
#include "qoResourceManager.h"
#include "qoUndoManager.h"
#include "qoUserPreferenceTypes.h"
#include "qoValue.h"

namespace {

// Where the buttons lie, in standard-density pixels from the picture's
// lower-left corner; a radius left out is 25.
const wchar_t* const kRingRight =
    L"Hotspot[MM0]=(55, 131,26);Hotspot[MM1]=(96, 111, 35);Hotspot[MM2]=(131,87);Hotspot[MM3]=(159,56);"
    L"Hotspot[MM4]=(179,18);Hotspot[MM5]=(6,  141,20);Hotspot[CurColor]=(17, 60,15);Hotspot[CurTool]=(16, 87,15);"
    L"Hotspot[Notification]=(16, 16,15);Hotspot[UndoButton]=(94, 16,15);Hotspot[RedoButton]=(128,16,13)";
// The right-hand text names MM5 and the left-hand one MM6. A name absent from the text in use is
// skipped by addHotSpotFromLayout, so just one of the two gets a hit region.
const wchar_t* const kRingLeft =
    L"Hotspot[MM0]=(196,131,26);Hotspot[MM1]=(154,111, 35);Hotspot[MM2]=(120,87);Hotspot[MM3]=(92, 56);"
    L"Hotspot[MM4]=(73, 18);Hotspot[MM6]=(245,141,20);Hotspot[CurColor]=(235,60,15);Hotspot[CurTool]=(234,87,15);"
    L"Hotspot[Notification]=(234, 16,15);Hotspot[UndoButton]=(120,16,15);Hotspot[RedoButton]=(154,16,13)";
// With the nub, the button under it is named MM5 or MM6 by hand, and setAsNub reads the picture's
// position from that same name's Offset entry.
const wchar_t* const kNubRight =
    L"Offset[MM5]=(0,0);Hotspot[MM5]=(6,  141, 20);Hotspot[UndoButton]=(94, 16,15);Hotspot[RedoButton]=(128,16,13)";
const wchar_t* const kNubLeft =
    L"Offset[MM6]=(0,0);Hotspot[MM6]=(245,141, 20);Hotspot[UndoButton]=(120,16,15);Hotspot[RedoButton]=(154,16,13)";

// A name's position here is its button index: setAsZavedu passes it on and buttonOverlay switches
// on it. The order must therefore agree with the constants kNotification to kRedo, and the seven
// menus must stay at 0 to 6.
const wchar_t* const kButtonNames[12] = {L"MM0",          L"MM1",      L"MM2",     L"MM3",        L"MM4",
                                         L"MM5",          L"MM6",      L"Notification", L"CurColor", L"CurTool",
                                         L"UndoButton",   L"RedoButton"};

// Works byte by byte on the UTF-8 text. The cast to unsigned char is needed because toupper is
// undefined for negative values, which bytes above 127 may be where char is signed.
std::string upper(const qoString::IString& text)
{
    std::string s = text.asUTF8();
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// The text after the first "=" that follows the key, or null without the key.
const char* valuesAfter(const std::string& text, const std::string& key)
{
    const size_t at = text.find(key);
    if (at == std::string::npos)
        return nullptr;
    // The callers' keys end in "=", so the search starts at the key itself and finds that very
    // sign. For "HOTSPOT[MM2]=" the result points at "(131,87);" and runs on to the end of the
    // layout text. It points into the caller's string and is valid only while that string lives
    // unchanged.
    const size_t equals = text.find('=', at);
    return equals == std::string::npos ? nullptr : text.c_str() + equals + 1;
}

// May give null, which the callers check for before using it.
qoResourceManager* resources() { return qoResourceManager::makeMeTheOne(); }

// The pictures of the ring, its undo and redo buttons, its notification and
// its tool indicator.
const wchar_t* const kRingPictures[4] = {L"DevuroZavedu.png", L"DevuroZavedu_L.png", L"Nub.png", L"Nub_L.png"};
// First index 0 is undo and 1 is redo; the constructor turns it into the overlay slot. The four
// names stand in the order in which the TpMMZaveduOverlay constructor takes its pictures.
const wchar_t* const kUndoRedoPictures[2][4] = {
    {L"undo_button.png", L"undo_button_dim.png", L"undo_button_over.png", L"undo_button_press.png"},
    {L"redo_button.png", L"redo_button_dim.png", L"redo_button_over.png", L"redo_button_press.png"}};
const wchar_t* const kNotificationPictures[2] = {L"Notification.png", L"Notification_over.png"};
const wchar_t* const kToolPictures[2] = {L"modeIndicator_pencil.png", L"currentTool_over.png"};

// The four pictures of marking menu i's button; empty names for those it has not.
std::array<qoString::IString, 4> menuPictures(int i)
{
    std::array<qoString::IString, 4> names;
    const auto& stored = TpZaveduMMData::sGet(TpMM::keyOf(i))->getOverlays();
    for (int k = 0; k < 4 && k < int(stored.size()); ++k)
        names[size_t(k)] = stored[k];
    return names;
}

using Decoded = std::map<std::pair<qoString::IString, int>, qo::Reference<ilVQMemoryImg>>;
// While a ring is made: its pictures at both densities, decoded ahead on
// several threads, as decoding them is most of what making the ring costs at
// every start.  Each is handed out once; any other is loaded when asked for.
Decoded* sDecoded = nullptr;

// Fills the map under the key (plain name, density). The "@2x" name is used only for loading, so
// load() can look up both densities by the plain name.
void decodeAhead(Decoded& decoded)
{
    std::vector<qoString::IString> names;
    for (const wchar_t* name : kRingPictures)
        names.emplace_back(name);
    for (int i = 0; i < 7; ++i)
        for (const qoString::IString& name : menuPictures(i))
            if (!name.isEmpty())
                names.push_back(name);
    for (const auto& button : kUndoRedoPictures)
        names.insert(names.end(), std::begin(button), std::end(button));
    names.insert(names.end(), std::begin(kNotificationPictures), std::end(kNotificationPictures));
    names.insert(names.end(), std::begin(kToolPictures), std::end(kToolPictures));
    // Without a manager the map stays empty, and load() falls through to its ordinary paths.
    qoResourceManager* r = resources();
    if (!r)
        return;
    // As load() asks for them: the plain names by the manager's rule, and
    // the "@2x" files by their exact names (a missing one is made from the
    // plain picture when asked for).
    std::vector<qoString::IString> dense;
    // Built in step with names, so that entry i of both result lists belongs to names[i] in the
    // loop below.
    for (const qoString::IString& name : names)
        dense.push_back(HDImageUtil::name2x(name));
    const std::vector<qo::Reference<ilVQMemoryImg>> plainImages = r->loadImages(names, false);
    const std::vector<qo::Reference<ilVQMemoryImg>> denseImages = r->loadImages(dense, true);
    // Pictures that failed to load are left out rather than stored as null, so load() tries them
    // again its own way. When two buttons name the same picture, emplace keeps the first entry and
    // ignores the second.
    for (size_t i = 0; i < names.size(); ++i) {
        if (plainImages[i])
            decoded.emplace(std::make_pair(names[i], 0), plainImages[i]);
        if (denseImages[i])
            decoded.emplace(std::make_pair(names[i], 1), denseImages[i]);
    }
}

// Takes the picture from the decoded map if one is set and has it, otherwise from the loaders. An
// empty name gives a null reference, which is how a menu button with fewer than four pictures
// passes null for the rest.
qo::Reference<ilVQMemoryImg> load(const qoString::IString& name, int density)
{
    if (name.isEmpty())
        return qo::Reference<ilVQMemoryImg>();
    if (sDecoded) {
        const auto found = sDecoded->find(std::make_pair(name, density));
        if (found != sDecoded->end()) {
            // The reference is copied out before the erase, which destroys the one held by the
            // map.
            qo::Reference<ilVQMemoryImg> image = found->second;
            sDecoded->erase(found);
            return image;
        }
    }
    if (density == 1)
        return HDImageUtil::loadImageHD(name);
    qoResourceManager* r = resources();
    return r ? r->loadImage(name, false) : qo::Reference<ilVQMemoryImg>();
}

// Turns a component from 0 to 1 into a byte, rounding to nearest: 0.5 gives 127.5 + 0.5 = 128. The
// mask only keeps the low byte and is no clamp; it is the snap that also brings values outside the
// range back to 0 or 1.
unsigned int channel(float v, bool snap)
{
    if (snap)
        v = v < 0.0001f ? 0.f : v > 0.9999f ? 1.f : v;
    return static_cast<unsigned int>(v * 255 + 0.5f) & 0xff;
}

// The reverse of channel(): byte 128 comes back as about 0.502, and converting that again gives
// 128.
float unchannel(unsigned int byte)
{
    const float v = static_cast<float>(byte & 0xff) / 255.f;
    return v < 0.0001f ? 0.f : v > 0.9999f ? 1.f : v;
}

} // namespace

// The order of steps matters. Showing the starting colour already runs updatePanel, which may
// connect to the undo manager and set the states of slots 6 to 9, so the images and the colour,
// undo and redo overlays must exist by then. In m_overlays, slots 0 and 1 are colour, 2 and 3
// tool, 4 and 5 notification, 6 and 7 undo, 8 and 9 redo, with the even slot of each pair at plain
// density.
TpDevuroZavedu::TpDevuroZavedu(TpRazereVivaController* controller, TpMM* menus)
    : m_controller(controller), m_menus(menus)
{
    Decoded decoded;
    decodeAhead(decoded);
    sDecoded = &decoded;
    // Declared after the map, so it is destroyed first: the global pointer is cleared before the
    // map goes, also when the constructor leaves by an exception.
    struct Forget {
        ~Forget() { sDecoded = nullptr; }
    } forget;
    const wchar_t* const* ring = kRingPictures;
    for (int d = 0; d < 2; ++d)
        m_images[d] = std::make_unique<TpZaveduImage>(load(ring[0], d).get(), load(ring[1], d).get(),
                                                      load(ring[2], d).get(), load(ring[3], d).get(), 0, nullptr);
    // Must be read before addMMOverlays, which hides menu button 5 or 6 according to it.
    m_leftHanded = *qoUserPreferenceBool::sCreate(L"Left Handed", false, 0);
    addMMOverlays();
    for (int d = 0; d < 2; ++d) {
        for (int b = 0; b < 2; ++b) {
            const auto* n = kUndoRedoPictures[b];
            auto button = std::make_unique<TpMMZaveduOverlay>(0, 0, load(n[0], d).get(), load(n[1], d).get(),
                                                              load(n[2], d).get(), load(n[3], d).get());
            // Both buttons start disabled; OnUndoQueueChange enables them once a document reports
            // something to undo or redo.
            button->SetState(TpZaveduOverlay::kDisabled);
            m_overlays[6 + 2 * b + d] = std::move(button);
        }
        auto notification = std::make_unique<TpToolIndicatorZaveduOverlay>(0, 0);
        notification->SetIcon(load(kNotificationPictures[0], d).get());
        notification->SetRollOverImage(load(kNotificationPictures[1], d).get());
        notification->SetState(TpZaveduOverlay::kHidden);
        m_overlays[4 + d] = std::move(notification);
        const auto name = [d](const wchar_t* n) { return d ? HDImageUtil::name2x(n) : qoString::IString(n); };
        m_overlays[d] = std::make_unique<TpColorIndicatorZaveduOverlay>(
            0, 0, name(L"CurrentColour.png"), name(L"CurrentColour_over.png"), name(L"CurrentColourMask.png"),
            name(L"CurrentColourTransparency.png"), name(L"CurrentColourTransparency_over.png"));
    }
    // The starting colour is shown, then recorded and applied like a user's
    // choice.
    if (m_controller)
        SetCurrentColor(m_controller->initialColor());
    // Read back from the overlay, so the recorded components carry its 8-bit rounding. Alpha is
    // not put into the action, just red, green and blue.
    const PaintColor colour = currentColor();
    qoValueOwner<qoDictionary> properties(new qoDictionary);
    auto* components = new qoArray;
    for (float c : {colour.r, colour.g, colour.b})
        components->addValue(new qoNumberValue(c));
    properties->setValueForKey(L"color", components);
    if (qoAction* action = qoActionFactory::instance()->createAction("ChangeColor", properties.get(), {}))
        qoPlaybackManager::instance()->addAction(action, true);

    for (int d = 0; d < 2; ++d) {
        auto indicator = std::make_unique<TpToolIndicatorZaveduOverlay>(0, 0);
        indicator->SetIcon(load(kToolPictures[0], d).get());
        indicator->SetRollOverImage(load(kToolPictures[1], d).get());
        m_overlays[2 + d] = std::move(indicator);
        m_images[d]->SetHandedness(m_leftHanded);
        for (int i : {4, 0, 2, 6, 8})
            m_images[d]->AddOverlay(m_overlays[i + d].get());
    }
    // The view's width has to be known before the final updatePanel, which places a left-handed
    // ring from it.
    if (m_controller) {
        m_viewHeight = m_controller->heightInPixel();
        m_viewWidth = m_controller->widthInPixel();
    }
    setAsZavedu();
    updatePanel();
}

TpDevuroZavedu::~TpDevuroZavedu()
{
    // Disconnecting first keeps the undo signal from calling into an object that is being taken
    // apart. The images were given bare overlay pointers, so each overlay is taken off while both
    // it and the image still exist.
    disconnectUndo();
    removeMMOverlays();
    for (int d = 0; d < 2; ++d)
        for (int i : {4, 0, 6, 8, 2})
            m_images[d]->RemoveOverlay(m_overlays[i + d].get());
    resetHotSpots();
}

int TpDevuroZavedu::density() { return HDImageUtil::isRazereVivaHD() ? 1 : 0; }

// Maps a button index and density to its overlay. The size check matters because the menu list is
// empty between removeMMOverlays and addMMOverlays; an index that names no button gives null.
TpZaveduOverlay* TpDevuroZavedu::buttonOverlay(unsigned int index, int d) const
{
    if (index <= 6)
        return index < m_menuOverlays[d].size() ? m_menuOverlays[d][index].get() : nullptr;
    switch (index) {
    case kNotification: return m_overlays[4 + d].get();
    case kCurColor: return m_overlays[0 + d].get();
    case kCurTool: return m_overlays[2 + d].get();
    case kUndo: return m_overlays[6 + d].get();
    case kRedo: return m_overlays[8 + d].get();
    default: return nullptr;
    }
}

// ---- layout ------------------------------------------------------------------

bool TpDevuroZavedu::getLayoutHotspot(const qoString::IString& layout, const wchar_t* name, unsigned int& x,
                                      unsigned int& y, unsigned int& r)
{
    const std::string text = upper(layout);
    const char* values = valuesAfter(text, "HOTSPOT[" + upper(name) + "]=");
    // The radius is preset to 25 and two parsed numbers are enough, so "(131,87)" yields radius 25
    // while "(55, 131,26)" yields 26. %u skips the blanks in front of a number. On failure x, y
    // and r are left untouched.
    unsigned int v[3] = {0, 0, 25};
    if (!values || std::sscanf(values, "(%u,%u,%u)", &v[0], &v[1], &v[2]) < 2)
        return false;
    x = v[0], y = v[1], r = v[2];
    return true;
}

// The texts write "Offset[…]"; the name is matched without regard to case,
// as for hot spots.
bool TpDevuroZavedu::getLayoutOffset(const qoString::IString& layout, const wchar_t* name, unsigned int& x,
                                     unsigned int& y)
{
    // Unlike a hot spot, a missing offset still sets the results, to (0,0), and setAsZavedu relies
    // on this.
    x = y = 0;
    const std::string text = upper(layout);
    const char* values = valuesAfter(text, "OFFSET[" + upper(name) + "]=");
    unsigned int v[2];
    if (!values || std::sscanf(values, "(%u,%u)", &v[0], &v[1]) != 2)
        return false;
    x = v[0], y = v[1];
    return true;
}

// Moves the named button's overlays and registers its press areas at both densities. A name the
// layout lacks changes nothing, so callers may pass names for both hands.
void TpDevuroZavedu::addHotSpotFromLayout(const qoString::IString& layout, const wchar_t* name,
                                          unsigned int buttonIndex)
{
    unsigned int x, y, r;
    if (!getLayoutHotspot(layout, name, x, y, r))
        return;
    unsigned int index = sm_noButton;
    for (unsigned int i = 0; i < 12; ++i)
        if (upper(kButtonNames[i]) == upper(name))
            index = i;
    // A hidden notification button takes no press: nothing shows where it is.
    const bool active = !(index == kNotification && !m_notificationShown);
    for (int d = 0; d < 2; ++d) {
        // Layout numbers are for plain density and are scaled by 1 or 2: MM2 at (131,87) with
        // radius 25 becomes (262,174) with radius 50. The centre is set even for an inactive
        // notification, so its overlay is already in place when shown.
        const unsigned int s = d + 1;
        if (TpZaveduOverlay* overlay = buttonOverlay(index, d))
            overlay->SetCenter(static_cast<int>(s * x), static_cast<int>(s * y));
        if (!active)
            continue;
        if (m_showHotSpots) {
            m_hotSpotOverlays[d].push_back(qoHotSpotOverlay::sCreate(s * x, s * y, s * r));
            m_images[d]->AddOverlay(m_hotSpotOverlays[d].back().get());
        }
        // Regions are registered under the button index plus one, so code that reads a hit back
        // has to subtract one.
        m_hotRegions[d].addHotSpot(buttonIndex + 1, static_cast<int>(s * x), static_cast<int>(s * y), s * r);
    }
}

void TpDevuroZavedu::placeAll(const qoString::IString& layout,
                              const std::vector<std::pair<const wchar_t*, unsigned int>>& names)
{
    // Old regions must go first, or those of the previous hand or mode would still take presses
    // beside the new ones.
    resetHotSpots();
    for (const auto& [name, index] : names)
        addHotSpotFromLayout(layout, name, index);
}

void TpDevuroZavedu::setAsZavedu()
{
    const qoString::IString layout(m_leftHanded ? kRingLeft : kRingRight);
    // Neither ring text has an Offset entry for this name, so the position becomes (0,0). That
    // also clears the x left over from a left-handed layout; updatePanel then sets x anew if the
    // hand is left.
    getLayoutOffset(layout, L"zavedu", m_posX, m_posY);
    std::vector<std::pair<const wchar_t*, unsigned int>> names;
    for (unsigned int i = 0; i < 12; ++i)
        names.emplace_back(kButtonNames[i], i);
    placeAll(layout, names);
    for (int d = 0; d < 2; ++d) {
        m_images[d]->SetHandedness(m_leftHanded);
        m_images[d]->SetAsZavedu();
    }
}

void TpDevuroZavedu::setAsNub()
{
    for (int d = 0; d < 2; ++d) {
        m_images[d]->SetHandedness(m_leftHanded);
        m_images[d]->SetAsNub();
    }
    const qoString::IString layout(m_leftHanded ? kNubLeft : kNubRight);
    getLayoutOffset(layout, m_leftHanded ? L"MM6" : L"MM5", m_posX, m_posY);
    // Just these four are placed, so the other buttons have no press area in nub mode. Undo and
    // redo keep theirs although setNubMode hides their overlays.
    placeAll(layout, {{L"MM5", 5}, {L"MM6", 6}, {L"UndoButton", kUndo}, {L"RedoButton", kRedo}});
}

void TpDevuroZavedu::resetHotSpots()
{
    for (int d = 0; d < 2; ++d) {
        m_hotRegions[d].reset();
        // The overlays are taken off the image before the list that holds them is cleared.
        for (const auto& overlay : m_hotSpotOverlays[d])
            m_images[d]->RemoveOverlay(overlay.get());
        m_hotSpotOverlays[d].clear();
    }
}

void TpDevuroZavedu::addMMOverlays()
{
    for (int d = 0; d < 2; ++d) {
        for (int i = 0; i < 7; ++i) {
            const std::array<qoString::IString, 4> names = menuPictures(i);
            auto button = std::make_unique<TpMMZaveduOverlay>(0, 0, load(names[0], d).get(), load(names[1], d).get(),
                                                              load(names[2], d).get(), load(names[3], d).get());
            // Menu button 5 belongs to the right-handed ring and 6 to the left-handed one; the
            // other is created all the same, so that the list has seven entries and indexes stay
            // fixed.
            if ((i == 5 && m_leftHanded) || (i == 6 && !m_leftHanded))
                button->SetState(TpZaveduOverlay::kHidden);
            m_menuOverlays[d].push_back(std::move(button));
        }
        for (const auto& button : m_menuOverlays[d])
            m_images[d]->AddOverlay(button.get());
    }
}

void TpDevuroZavedu::removeMMOverlays()
{
    for (int d = 0; d < 2; ++d) {
        for (const auto& button : m_menuOverlays[d])
            m_images[d]->RemoveOverlay(button.get());
        m_menuOverlays[d].clear();
    }
}

// New buttons are created at (0,0) and know nothing of nub mode, so they are hidden again if
// needed, and updatePosition then gives them their places.
void TpDevuroZavedu::reloadMMOverlays()
{
    removeMMOverlays();
    addMMOverlays();
    if (m_isNub)
        for (int d = 0; d < 2; ++d)
            for (const auto& button : m_menuOverlays[d])
                button->SetState(TpZaveduOverlay::kHidden);
    updatePosition();
}

void TpDevuroZavedu::updatePosition()
{
    if (m_controller) {
        m_viewHeight = m_controller->heightInPixel();
        m_viewWidth = m_controller->widthInPixel();
    }
    if (m_isNub)
        setAsNub();
    else
        setAsZavedu();
    updatePanel();
}

// Needs a filled menu list, since it indexes entries 5 and 6 without a check.
void TpDevuroZavedu::setMenuButtonsForHand(int d)
{
    m_menuOverlays[d][5]->SetState(m_leftHanded ? TpZaveduOverlay::kHidden : TpZaveduOverlay::kNormal);
    m_menuOverlays[d][6]->SetState(m_leftHanded ? TpZaveduOverlay::kNormal : TpZaveduOverlay::kHidden);
}

void TpDevuroZavedu::setHandedness(bool leftHanded)
{
    if (leftHanded == m_leftHanded)
        return;
    // Also written to the stored preference, which the constructor reads for the next ring.
    m_leftHanded = leftHanded;
    *qoUserPreferenceBool::sCreate(L"Left Handed", false, 0) = leftHanded;
    for (int d = 0; d < 2; ++d) {
        m_images[d]->SetHandedness(leftHanded);
        setMenuButtonsForHand(d);
    }
    if (m_isNub)
        setAsNub();
    else
        setAsZavedu();
    updatePanel();
}

void TpDevuroZavedu::setNubMode(bool nub)
{
    if (nub == m_isNub)
        return;
    // Set before anything is redrawn, because OnUndoQueueChange, reached through updatePanel,
    // drops the undo connection whenever this flag is set.
    m_isNub = nub;
    if (m_controller)
        *m_controller->m_isNub = nub;
    using S = TpZaveduOverlay;
    for (int d = 0; d < 2; ++d) {
        if (nub) {
            m_overlays[6 + d]->SetState(S::kHidden);
            m_overlays[8 + d]->SetState(S::kHidden);
        } else {
            // Uses the last known availability. If a change arrived during nub mode, the
            // connection was dropped then, and the updatePanel call at the end reconnects and
            // reads the document's present state.
            m_overlays[6 + d]->SetState(m_canUndo ? S::kNormal : S::kDisabled);
            m_overlays[8 + d]->SetState(m_canRedo ? S::kNormal : S::kDisabled);
        }
        // Leaving nub mode first shows all seven, then setMenuButtonsForHand hides the one for the
        // other hand; the reverse order would show both.
        for (const auto& button : m_menuOverlays[d])
            button->SetState(nub ? S::kHidden : S::kNormal);
        if (!nub)
            setMenuButtonsForHand(d);
        m_overlays[0 + d]->SetState(nub ? S::kHidden : S::kNormal);
        m_overlays[2 + d]->SetState(nub ? S::kHidden : S::kNormal);
        if (m_notificationShown)
            m_overlays[4 + d]->SetState(nub ? S::kHidden : S::kNormal);
    }
    if (nub)
        setAsNub();
    else
        setAsZavedu();
    updatePanel();
}

// The markers are created while the layout is applied, so the current layout is applied again to
// add or drop them.
void TpDevuroZavedu::showHotspotOverlay(bool show)
{
    m_showHotSpots = show;
    if (m_isNub)
        setAsNub();
    else
        setAsZavedu();
    updatePanel();
}

// ---- colour and tool -----------------------------------------------------------

void TpDevuroZavedu::SetCurrentColor(const PaintColor& c)
{
    const bool swizzled = PaintColor::IsColorSwizle();
    const unsigned int r = channel(c.r, swizzled), g = channel(c.g, swizzled), b = channel(c.b, swizzled);
    const unsigned int a = channel(c.a, swizzled);
    // Packs alpha in the top byte and green in the second; red and blue trade places with the
    // swizzle setting. For (1, 0.5, 0, 1) the bytes are 255, 128, 0 and 255, giving 0xFF0080FF
    // unswizzled and 0xFFFF8000 swizzled.
    const unsigned int word = (swizzled ? b | r << 16 : r | b << 16) | g << 8 | a << 24;
    // Compares packed bytes, so a colour that differs by less than the rounding counts as
    // unchanged, and the controller is not told of it.
    if (word == m_overlays[0]->GetBackgroundColor())
        return;
    if (m_controller)
        m_controller->setInitialColor(c);
    m_overlays[0]->SetBackgroundColor(word);
    m_overlays[1]->SetBackgroundColor(word);
    updatePanel();
}

// Must unpack in the same byte order as SetCurrentColor packs, or red and blue would be exchanged.
PaintColor TpDevuroZavedu::currentColor() const
{
    const unsigned int word = m_overlays[0]->GetBackgroundColor();
    const float low = unchannel(word), mid = unchannel(word >> 8), high = unchannel(word >> 16);
    const float a = unchannel(word >> 24);
    return PaintColor::IsColorSwizle() ? PaintColor(high, mid, low, a) : PaintColor(low, mid, high, a);
}

void TpDevuroZavedu::SetCurrentToolIcon(const qoString::IString& name)
{
    static_cast<TpToolIndicatorZaveduOverlay*>(m_overlays[2].get())->SetIcon(name);
    static_cast<TpToolIndicatorZaveduOverlay*>(m_overlays[3].get())->SetIcon(HDImageUtil::loadImageHD(name).get());
    updatePanel();
}

void TpDevuroZavedu::SetCurrentToolIcon(ilVQMemoryImg* icon, ilVQMemoryImg* iconHD)
{
    // A null plain icon leaves both densities as they were; the dense one is passed on without
    // such a check.
    if (!icon)
        return;
    static_cast<TpToolIndicatorZaveduOverlay*>(m_overlays[2].get())->SetIcon(icon);
    static_cast<TpToolIndicatorZaveduOverlay*>(m_overlays[3].get())->SetIcon(iconHD);
    updatePanel();
}

void TpDevuroZavedu::SetCurrentToolIconWithOutBK(const qoString::IString& name)
{
    qoResourceManager* r = resources();
    if (!r)
        return;
    // Draws the icon onto the outline picture from the (0,0) corner, limited to the size both
    // share, so a larger icon is cut. If the icon is missing the outline stays bare, and it is
    // still set as the indicator below.
    const auto over = [](ilVQMemoryImg* outline, ilVQMemoryImg* icon) {
        if (!outline || !icon)
            return;
        const ilSize a = outline->getSize(), b = icon->getSize();
        qo::Reference<ImageBlender> blender(new ImageBlender(outline));
        blender->SetBlendFunc(ImageBlender::kOver);
        blender->copyTile(0, 0, std::min(a.x, b.x), std::min(a.y, b.y), icon, 0, 0, nullptr);
    };
    qo::Reference<ilVQMemoryImg> outline = r->loadImage(L"modeIndicator_outline.png", false);
    qo::Reference<ilVQMemoryImg> outlineHD = r->loadImage(L"modeIndicator_outline@2x.png", false);
    qo::Reference<ilVQMemoryImg> icon = r->loadImage(name, false), iconHD = HDImageUtil::loadImageHD(name);
    if (outline) {
        over(outline.get(), icon.get());
        static_cast<TpToolIndicatorZaveduOverlay*>(m_overlays[2].get())->SetIcon(outline.get());
    }
    if (outlineHD) {
        over(outlineHD.get(), iconHD.get());
        static_cast<TpToolIndicatorZaveduOverlay*>(m_overlays[3].get())->SetIcon(outlineHD.get());
    }
    updatePanel();
}

// ---- undo and redo ---------------------------------------------------------------

void TpDevuroZavedu::updateUndoConnection()
{
    // Does nothing once connected. With no document or manager yet it simply returns, and the next
    // updatePanel tries again.
    if (m_undoConnection)
        return;
    TpDocumentManager* documents = TpDocumentManager::theOne();
    TpDevuroDocument* document = documents ? documents->currentDevuroDocument() : nullptr;
    qoUndo::Manager* manager = document ? document->undoManager() : nullptr;
    if (!manager)
        return;
    m_undoManager = manager;
    m_undoConnection = manager->sigChanged.addCallback(
        new qoRTB::FunctionArgMember<bool, TpDevuroZavedu>(this, &TpDevuroZavedu::OnUndoQueueChange), m_signalClient);
    // Brings the buttons up to date at once. The connection has to be stored before this call,
    // since it can lead back through updatePanel, which would otherwise connect a second time.
    OnUndoQueueChange(true);
}

// The connection and its manager are set and cleared together, so a non-null connection implies a
// manager to disconnect from.
void TpDevuroZavedu::disconnectUndo()
{
    if (m_undoConnection)
        m_undoManager->sigChanged.disconnect(m_undoConnection);
    m_undoConnection = nullptr;
    m_undoManager = nullptr;
}

void TpDevuroZavedu::OnUndoQueueChange(bool alive)
{
    if (!alive) {
        // The signal goes with its manager.
        m_undoConnection = nullptr;
        // Both pointers are just dropped here; calling disconnect would reach into a manager that
        // is going away.
        m_undoManager = nullptr;
        return;
    }
    // The nub shows no undo state, so it stops listening; m_canUndo and m_canRedo keep their last
    // values.
    if (m_isNub) {
        disconnectUndo();
        return;
    }
    TpDocumentManager* documents = TpDocumentManager::theOne();
    const TpDevuroDocument* document = documents ? documents->currentDevuroDocument() : nullptr;
    m_canUndo = document && document->undoAvailable();
    m_canRedo = document && document->doAvailable();
    bool changed = false;
    for (int i : {6, 8, 7, 9}) {
        const bool available = i < 8 ? m_canUndo : m_canRedo;
        const TpZaveduOverlay::OOState state = available ? TpZaveduOverlay::kNormal : TpZaveduOverlay::kDisabled;
        // Redrawing only on a real change spares needless composing and ends the loop from
        // updatePanel through updateUndoConnection back to here.
        if (m_overlays[i]->GetState() != state) {
            m_overlays[i]->SetState(state);
            changed = true;
        }
    }
    if (changed)
        updatePanel();
}

// ---- showing -----------------------------------------------------------------------

void TpDevuroZavedu::updatePanel()
{
    if (!m_undoConnection)
        updateUndoConnection();
    ilVQMemoryImg* composite = m_images[density()]->GetImage();
    const ilSize size = composite ? composite->getSize() : ilSize(0, 0, 1, 4);
    m_width = size.x;
    m_height = size.y;
    // A left-handed ring sits against the right edge: a view 1000 wide with a composite 250 wide
    // gives x = 750. This needs the composite's size, so the image is fetched first; for the right
    // hand the x from the layout stands.
    if (m_leftHanded)
        m_posX = static_cast<unsigned int>(m_viewWidth - m_width);
    ++m_panelUpdates;
    // Without a controller, viewer or composite nothing is shown, but size, position and the
    // update count have still been brought up to date.
    auto* viewer = m_controller ? static_cast<TpLSVBase*>(m_controller->getLayerStackViewer()) : nullptr;
    if (viewer && composite)
        viewer->setUIOverlay(composite, TpLSVBase::Offset(static_cast<int>(m_posX), static_cast<int>(m_posY)));
}
