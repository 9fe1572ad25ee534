/*
 * Answers questions about the seven ring menus from one constant table, where a menu's index is
 * its row. Each query checks the index first and returns an empty text or false outside 0 to 6.
 */
#include "TpFullFeatureMMDefMgr.h"

namespace {

struct FactoryMenu {
    const wchar_t* tooltip;
    const wchar_t* pictureBase; // the ring button's pictures: base.png, base_over.png, base_pressed.png
    unsigned int cmds[8];
};

// Keep the number of rows equal to sm_menuCount: a missing row would be filled with null text
// pointers and still pass isMenu.
const FactoryMenu kMenus[TpFullFeatureMMDefMgr::sm_menuCount] = {
    {L"Tools | Views", L"ToolsMM", {500, 502, 501, 607, 604, 606, 504, 605}},
    {L"Brushes", L"BrushesMM", {517, 514, 516, 505, 509, 510, 513, 511}},
    {L"Colors", L"ColoursMM", {558, 556, 570, 557, 566, 560, 584, 562}},
    {L"Edit", L"EditMM", {589, 506, 503, 540, 534, 538, 537, 535}},
    {L"Files", L"FileMM", {542, 543, 541, 587, 585, 550, 544, 551}},
    {L"Interface Controls", L"NubMM", {552, 574, 578, 554, 582, 555, 576, 580}},
    {L"Interface Controls", L"NubMMRight", {579, 575, 0, 583, 0, 581, 577, 0}},
};

bool isMenu(int index)
{
    return index >= 0 && index < TpFullFeatureMMDefMgr::sm_menuCount;
}

// Does not check the index, so callers test isMenu first. Row 0 with "_over.png" gives
// "ToolsMM_over.png".
qoString::IString picture(int index, const wchar_t* suffix)
{
    return qoString::plus(qoString::IString(kMenus[index].pictureBase), qoString::IString(suffix));
}

} // namespace

qoString::IString TpFullFeatureMMDefMgr::getName(int index)
{
    qoString::IString name;
    if (isMenu(index))
        name.format(L"MM%d", index);
    return name;
}

qoString::IString TpFullFeatureMMDefMgr::getTooltip(int index)
{
    return isMenu(index) ? qoString::IString(kMenus[index].tooltip) : qoString::IString();
}

bool TpFullFeatureMMDefMgr::getOverlayeIcons(int index, qoString::IString& normal, qoString::IString& disabled,
                                             qoString::IString& rolledOver, qoString::IString& pressed)
{
    if (!isMenu(index))
        return false;
    normal = picture(index, L".png");
    // There is no picture of its own for the disabled state.
    disabled = normal;
    rolledOver = picture(index, L"_over.png");
    pressed = picture(index, L"_pressed.png");
    return true;
}

bool TpFullFeatureMMDefMgr::getCmdIds(int index, unsigned int* eightIds)
{
    if (!isMenu(index) || !eightIds)
        return false;
    // The caller's array must have room for eight ids; entries of 0 are copied like the others.
    for (int i = 0; i < 8; ++i)
        eightIds[i] = kMenus[index].cmds[i];
    return true;
}

bool TpFullFeatureMMDefMgr::isCustomizable() const
{
    return true;
}
