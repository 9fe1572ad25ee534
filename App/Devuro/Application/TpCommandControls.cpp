/*
 * Builds the table of labelled commands once, on first use, and answers label and tooltip queries
 * from it by command id. Hotkey updates, for one command or for the whole table, go through one
 * helper that stores the new text and announces the command's id only when the text really
 * changed. Queries for an id without an entry give an empty string.
 */
#include "TpCommandControls.h"

#include "TpFeatureManager.h"
#include "TpHotkeyHandler.h"

namespace {

// The id becomes the map's key and must be unique; labels may repeat, as "Select" does for 506 and
// 742.
struct Entry
{
    int id;
    const wchar_t* label;
};

// The labelled commands; the quit entry is made from the product name.
const Entry kEntries[] = {
    {500, L"Actual Size"},
    {501, L"Fit to View"},
    {502, L"Zoom/Rotate/Move Canvas"},
    {503, L"Lasso Select"},
    {504, L"Layers"},
    {505, L"Switch between 2 brushes"},
    {506, L"Select"},
    {507, L"Select All"},
    {508, L"Deselect"},
    {513, L"Brush Palette"},
    {532, L"Undo"},
    {533, L"Redo"},
    {534, L"Clear"},
    {535, L"Copy"},
    {536, L"Copy Merged"},
    {537, L"Paste"},
    {538, L"Cut"},
    {540, L"Crop"},
    {541, L"New"},
    {542, L"Open..."},
    {543, L"Save"},
    {559, L"Color Editor"},
    {589, L"Move/Rotate/Scale Layer"},
    {590, L"Add Layer"},
    {593, L"Merge With Below"},
    {602, L"Add Text Layer"},
    {604, L"Ruler"},
    {605, L"Ellipse"},
    {606, L"Symmetry X"},
    {607, L"Symmetry Y"},
    {608, L"Line"},
    {609, L"Rectangle"},
    {610, L"Oval"},
    {611, L"Polyline"},
    {612, L"Free"},
    {622, L"Tavix Library"},
    {637, L"French Curve"},
    {638, L"Steady Stroke"},
    {683, L"Transform"},
    {684, L"Solid Fill"},
    {685, L"Linear Fill"},
    {686, L"Radial Fill"},
    {687, L"Flood Fill"},
    {688, L"Rectangle"},
    {689, L"Lasso"},
    {690, L"Perspective Guides"},
    {691, L"Draw style"},
    {736, L"Add Group"},
    {742, L"Select"},
    {743, L"Symmetry"},
    {749, L"Quick Transform"},
    {2000, L"Save As..."},
    {2002, L"Page Setup..."},
    {2003, L"Print..."},
    {2010, L"Preferences..."},
    {2020, L"Oval"},
    {2021, L"Polyline"},
    {2022, L"Magic Wand"},
    {2023, L"Invert Selection"},
    {2030, L"Radial Symmetry"},
    {2040, L"Color Picker"},
    {2041, L"Toggle Transparent Color"},
    {2050, L"Scale"},
    {2051, L"Distort"},
    {2080, L"Decrease brush size"},
    {2081, L"Increase brush size"},
    {2082, L"Change brush properties"},
    {2083, L"Change brush opacity"},
    {2084, L"Adjust brush slant"},
    {2100, L"Diagonal line"},
    {2101, L"Drawing without pressure"},
    {2110, L"Previous frame"},
    {2111, L"Next frame"},
    {2115, L"Add keyframe (on next frame)"},
    {2120, L"Previous keyframe"},
    {2121, L"Next keyframe"},
    {2125, L"Play/Stop"},
    {2155, L"Rotate canvas right"},
    {2156, L"Rotate canvas left"},
    {2500, L"Show/Hide Zavedu"},
    {2501, L"Toggle Title Bar on/off"},
    {2502, L"Show/Hide UI"},
    {2510, L"Toggle Brush Library"},
};

// Null for an unknown id. The pointer is borrowed: the map's reference keeps the entry alive.
const TpCommandControl* find(const std::map<TpCommandID, qo::Reference<TpCommandControl>>& controls, TpCommandID id)
{
    const auto found = controls.find(id);
    return found == controls.end() ? nullptr : found->second.get();
}

} // namespace

TpCommandControls& TpCommandControls::theOne()
{
    static TpCommandControls sTheOne;
    return sTheOne;
}

// Each entry localises its label as it is made, so the language must be settled before the first
// call of theOne().
TpCommandControls::TpCommandControls()
{
    initCommandControls();
}

void TpCommandControls::initCommandControls()
{
    for (const Entry& entry : kEntries)
        createCommandControl(TpCommandID(entry.id), 0, entry.label, qoString::IString());
    // The feature manager should exist by now: without it the product name is empty and the quit
    // label stays "Quit ()", since the table is filled only once.
    TpFeatureManager* features = TpFeatureManager::theOne();
    const qoString::IString product = features ? features->productName() : qoString::IString();
    qoString::IString quit;
    // The composed text as a whole, product name included, is the English label and thus the key
    // for the localised one.
    quit.format(L"%S (%S)", L"Quit", product.asWChar());
    createCommandControl(kCmdQuit, 0, quit, qoString::IString());
}

void TpCommandControls::createCommandControl(TpCommandID id, unsigned int, const qoString::IString& enLabel,
                                             const qoString::IString&)
{
    // The first entry for an id wins. Looking before making it also spares a repeated id the
    // allocation and the localisation.
    if (m_controls.find(id) == m_controls.end())
        m_controls.emplace(id, qo::Reference<TpCommandControl>(new TpCommandControl(id, enLabel)));
}

qoString::IString TpCommandControls::getCommandEnLabel(TpCommandID id) const
{
    const TpCommandControl* control = find(m_controls, id);
    return control ? control->enLabel() : qoString::IString();
}

qoString::IString TpCommandControls::getCommandLabel(TpCommandID id) const
{
    const TpCommandControl* control = find(m_controls, id);
    return control ? control->label() : qoString::IString();
}

qoString::IString TpCommandControls::getCommandTooltip(TpCommandID id) const
{
    // Does not use find() above, which gives a const entry: tooltip() may have to compose and
    // cache its text.
    const auto found = m_controls.find(id);
    return found == m_controls.end() ? qoString::IString() : found->second->tooltip();
}

// Both update paths end here. The text is stored even when quiet; quiet holds back only the
// notification. Setting the same text again sends nothing.
void TpCommandControls::changeHotkeyText(TpCommandControl& control, const qoString::IString& text, bool quiet)
{
    // The text is set first, so whoever receives the id already reads the new tooltip.
    if (control.setHotkeyText(text) && !quiet)
        send(control.id());
}

// Takes the text from the given key, not from the handler's own assignments as updateHotkeys does.
// The result says whether the command has an entry, not whether its text changed.
bool TpCommandControls::updateHotkey(TpCommandID id, int key, bool quiet)
{
    const auto found = m_controls.find(id);
    if (found == m_controls.end())
        return false;
    changeHotkeyText(*found->second, TpHotkeyHandler::getHotkeyString(key), quiet);
    return true;
}

// Reads every entry's text afresh from the hotkey handler. Unless quiet, one notification goes out
// per changed command, in ascending order of id: if 3 of the texts differ, 3 are sent.
void TpCommandControls::updateHotkeys(bool quiet)
{
    const TpHotkeyHandler& handler = *TpHotkeyHandler::makeMeTheOne();
    for (auto& entry : m_controls)
        changeHotkeyText(*entry.second, handler.getHotkeyString(entry.first, false), quiet);
}
