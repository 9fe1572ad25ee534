/*
 * Turns what a tool does to its options panel into plain data that a test can compare.
 * Constructing the object installs it as the current panel and destroying it installs null, so it
 * has to exist before the tool is initialised. The adding calls append a line of text to the item
 * list and note the pressed state, and a reset first tells the delegate and then empties both and
 * drops the regulator. A test plays the user by calling the delegate that the tool has set.
 */
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "TpToolOptionsPanelController.h"

// The tool options bar as the guides' tools fill it, installed while it
// lives: what each control was added with, which toggles are pressed, and
// the last regulator's settings.
class RecordingOptionsBar : public TpToolOptionsPanelController
{
public:
    class Regulator : public TpToolOptionRegulator
    {
    public:
        // The maximum comes first in the call but last in the text: (200, 0) gives "0..200".
        void setMaxMinValue(int max, int min) override { m_range = std::to_string(min) + ".." + std::to_string(max); }
        void setDefaultValue(int value) override { m_value = value; }
        void enable(bool on) override { m_enabled = on; }
        void setUpdateHUD(bool on) override { m_hud = on; }
        void setHUDString(const qoString::IString&) override {}
        std::string m_range;
        // Starts at -1, below a slider range such as 0..200, so a default that was never set shows
        // up.
        int m_value = -1;
        bool m_enabled = false;
        // Starts true, so a tool's setUpdateHUD(false) can be told from no call at all.
        bool m_hud = true;
    };

    RecordingOptionsBar() { install(this); }
    ~RecordingOptionsBar() override { install(nullptr); }
    void setDelegate(IToolOptionsPanelDelegate* delegate) override { m_delegate = delegate; }
    IToolOptionsPanelDelegate* getDelegate() const override { return m_delegate; }
    void reset() override
    {
        // The delegate hears of the reset while the items and the regulator still exist; they go
        // only afterwards.
        if (m_delegate)
            m_delegate->onReset();
        m_items.clear();
        m_pressed.clear();
        m_regulator.reset();
    }
    void show() override { m_shown = true; }
    void hide() override { m_shown = false; }
    void addSeperator() override { m_items.push_back("-"); }
    // "id tooltip image gGROUP", " on" when pressed.
    void addToggleButton(unsigned id, const qoString::IString& tip, const qoString::IString& image, bool on,
                         int group, const qoString::IString&) override
    {
        m_items.push_back(std::to_string(id) + " " + tip.asUTF8() + " " + image.asUTF8() + " g" +
                          std::to_string(group) + (on ? " on" : ""));
        m_pressed[id] = on;
    }
    // This form leaves the images and the " on" mark out of the item text, so the pressed state is
    // found only in m_pressed.
    void addToggleButton(unsigned id, const qoString::IString& tip, const qoString::IString&,
                         const qoString::IString&, bool on) override
    {
        m_items.push_back(std::to_string(id) + " " + tip.asUTF8());
        m_pressed[id] = on;
    }
    // "id name".
    TpToolOptionRegulator* addRegulator(unsigned id, const qoString::IString& name,
                                        const qoString::IString&) override
    {
        m_items.push_back(std::to_string(id) + " " + name.asUTF8());
        // The bar owns the regulator. Adding another one or resetting the bar destroys it, and the
        // pointer returned earlier is then dead.
        m_regulator = std::make_unique<Regulator>();
        return m_regulator.get();
    }
    // Changes the map alone; an item's " on" still tells how the button was when it was added.
    void setButtonPressed(unsigned id, bool on) override { m_pressed[id] = on; }

    // The controls' ids in order, "-" for a separator.
    std::string ids() const
    {
        std::string out;
        // Cuts each item at its first space. A separator has none, so find() gives npos and
        // substr() keeps the whole "-".
        for (const std::string& item : m_items)
            out += (out.empty() ? "" : " ") + item.substr(0, item.find(' '));
        return out;
    }

    IToolOptionsPanelDelegate* m_delegate = nullptr;
    std::vector<std::string> m_items;
    std::map<unsigned, bool> m_pressed;
    std::unique_ptr<Regulator> m_regulator;
    bool m_shown = false;
};
