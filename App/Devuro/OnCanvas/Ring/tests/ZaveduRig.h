#pragma once

// The tool ring's tests: a headless canvas view of 500 × 300 points at a
// view scale of 1 or 2, the placeholder artwork (pictures may be replaced by
// name), and the seven tool-ring menus of a small factory whose commands the
// rig logs.  The ring made through it goes with it.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "PlaceholderArtwork.h"
#include "StandInViewNeighbours.h"
#include "TpDevuroZavedu.h"
#include "TpHeadlessRazereVivaController.h"
#include "TpMM.h"
#include "TpMMControls.h"
#include "TpMMDefinitionMgr.h"
#include "TpPenEvent.h"
#include "TpZaveduMMData.h"
#include "ilVQMemoryImg.h"
#include "qoUserPreferenceTypes.h"

// The menus of the full product, with their ring pictures.
class ZaveduFactory : public TpMMDefinitionMgr
{
public:
    qoString::IString getName(int index) override { return inRange(index) ? TpMM::keyOf(index) : L""; }
    qoString::IString getTooltip(int index) override { return inRange(index) ? kMenus[index].tooltip : L""; }
    // Index 3 gives EditMM.png for both normal and disabled, EditMM_over.png and
    // EditMM_pressed.png. An index out of range returns false and leaves the four strings as they
    // were.
    bool getOverlayeIcons(int index, qoString::IString& normal, qoString::IString& disabled,
                          qoString::IString& rolledOver, qoString::IString& pressed) override
    {
        if (!inRange(index))
            return false;
        const std::string base = kMenus[index].picture;
        normal = disabled = qoString::IString((base + ".png").c_str(), qoString::UTF8);
        rolledOver = qoString::IString((base + "_over.png").c_str(), qoString::UTF8);
        pressed = qoString::IString((base + "_pressed.png").c_str(), qoString::UTF8);
        return true;
    }
    // The caller provides room for eight ids. A 0 in the table is copied like any other entry, as
    // in the third place of menu 6.
    bool getCmdIds(int index, unsigned int* eightIds) override
    {
        if (!inRange(index))
            return false;
        for (int i = 0; i < 8; ++i)
            eightIds[i] = kMenus[index].cmds[i];
        return true;
    }

private:
    struct Menu
    {
        const wchar_t* tooltip;
        const char* picture;
        unsigned int cmds[8];
    };
    // Guards each read of kMenus, so the bound must change together with the array's length.
    static bool inRange(int index) { return index >= 0 && index < 7; }
    static constexpr Menu kMenus[7] = {
        {L"Tools | Views", "ToolsMM", {500, 502, 501, 607, 604, 606, 504, 605}},
        {L"Brushes", "BrushesMM", {517, 514, 516, 505, 509, 510, 513, 511}},
        {L"Colors", "ColoursMM", {558, 556, 570, 557, 566, 560, 584, 562}},
        {L"Edit", "EditMM", {589, 506, 503, 540, 534, 538, 537, 535}},
        {L"Files", "FileMM", {542, 543, 541, 587, 585, 550, 544, 551}},
        {L"Interface Controls", "NubMM", {552, 574, 578, 554, 582, 555, 576, 580}},
        {L"Interface Controls", "NubMMRight", {579, 575, 0, 583, 0, 581, 577, 0}},
    };
};

// The application as the menus see it: every command is enabled and logged.
class ZaveduHost : public TpMM::Host
{
public:
    // Keeps a reference, so the vector must outlive the host.
    explicit ZaveduHost(std::vector<int>& run) : m_run(run) {}
    bool hasCommandManager() override { return true; }
    bool onCommand(unsigned int cmdId) override
    {
        m_run.push_back(int(cmdId));
        return true;
    }
    bool isCommandEnabled(unsigned int) override { return true; }
    void loadZaveduPreferences() override {}
    void storeZaveduPreferences() override {}
    const TpRazereVivaController* canvasViewController() override { return nullptr; }
    qo::Reference<TpMMDefinitionMgr> definitionMgr() override
    {
        return qo::Reference<TpMMDefinitionMgr>(new ZaveduFactory());
    }

private:
    std::vector<int>& m_run;
};

class ZaveduRig
{
public:
    explicit ZaveduRig(float scale = 1, bool leftHanded = false) : m_view(500, 300, scale)
    {
        // The neighbours and the view must be given the same scale.
        m_viewNeighbours.m_viewScale = scale;
        // The artwork is in place before the menus are made, and the manager it replaces is kept
        // for the destructor to put back.
        m_previousResources = qoResourceManager::install(&m_artwork);
        *leftHandedPreference() = leftHanded;
        *qoUserPreferenceBool::sCreate(L"IsNub", false, 0) = false;
        // Cleared here and again in the destructor, so menu data of one rig does not reach the
        // next.
        TpZaveduMMData::sClear();
        m_menus = std::make_unique<TpMM>(std::make_unique<ZaveduHost>(m_run));
        m_menus->setupAllMenus(false);
    }
    ~ZaveduRig()
    {
        // The ring goes first, because it was given plain pointers to the view and the menus. The
        // artwork is uninstalled last, while m_artwork still exists.
        m_ring.reset();
        m_menus.reset();
        TpMMControls::removeAll();
        TpZaveduMMData::sClear();
        *leftHandedPreference() = false;
        qoResourceManager::install(m_previousResources);
    }
    ZaveduRig(const ZaveduRig&) = delete;
    ZaveduRig& operator=(const ZaveduRig&) = delete;

    // Hands out the preference's own storage, so the constructor and destructor can write through
    // it.
    static bool* leftHandedPreference() { return qoUserPreferenceBool::sCreate(L"Left Handed", false, 0); }

    // Made on first use and then kept; a new one is made if m_ring was reset in between.
    TpDevuroZavedu& ring()
    {
        if (!m_ring)
            m_ring = qo::Reference<TpDevuroZavedu>(new TpDevuroZavedu(&m_view, m_menus.get()));
        return *m_ring;
    }

    // A pen event at a point of the ring's picture, in its own pixels.
    TpPenEvent at(int x, int y)
    {
        // Adds the ring's position and half a pixel to hit the pixel's middle, then divides by the
        // scale to get points. With the ring at 0 and scale 2, x = 159 becomes 159.5 / 2 = 79.75.
        const float s = m_view.viewScale();
        return TpPenEvent((float(x) + float(ring().posX()) + 0.5f) / s, (float(y) + float(ring().posY()) + 0.5f) / s,
                          0.5f, 0, 90, 0, 0, TpPenEvent::kInputMouse, s);
    }

    // The view's tool tips and cursors since the last call.
    std::vector<std::string> takeViewLog()
    {
        // The view's whole log is taken, so lines of other kinds are dropped for good.
        std::vector<std::string> kept;
        for (const std::string& line : m_view.takeLog())
            if (line.rfind("showToolTip", 0) == 0 || line.rfind("hideToolTip", 0) == 0 ||
                line.rfind("setCursor", 0) == 0)
                kept.push_back(line);
        return kept;
    }
    std::vector<int> takeRun()
    {
        std::vector<int> run;
        // The swap leaves m_run empty but in place, so the host's reference to it stays valid.
        run.swap(m_run);
        return run;
    }

    PlaceholderArtwork m_artwork;
    qoResourceManager* m_previousResources = nullptr;
    StandInViewNeighbours m_viewNeighbours;
    TpHeadlessRazereVivaController m_view;
    // Declared before m_menus, and so destroyed after it, because the host inside the menus refers
    // to this vector.
    std::vector<int> m_run;
    std::unique_ptr<TpMM> m_menus;
    qo::Reference<TpDevuroZavedu> m_ring;
};
