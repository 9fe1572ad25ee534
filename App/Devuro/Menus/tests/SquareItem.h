#pragma once

#include "qoMarkImageItem.h"
#include "qoMarkMenu.h"

#include <string>
#include <vector>

// The tests' platform item: a square of 40 points that notes what it draws.
// The tests' qoMarkImageItem::create makes these.
class SquareItem : public qoMarkImageItem
{
public:
    using qoMarkImageItem::qoMarkImageItem;
    float width() const override { return 40.0f; }
    float height() const override { return 40.0f; }
    void drawSelf(qoMarkRender&, bool, float, float) override { note("item " + std::to_string(m_command)); }
    void drawShadowSelf(qoMarkRender&, bool, float, float) override { note("shadow " + std::to_string(m_command)); }

    static std::vector<std::string>* sm_drawLog;

private:
    static void note(const std::string& line)
    {
        if (sm_drawLog)
            sm_drawLog->push_back(line);
    }
};

// A menu that runs nothing and notes repaints and out-of-bounds changes; the
// tests' qoMarkMenu::create makes these.
class TestMenu : public qoMarkMenu
{
public:
    int commandSelectedByUser(float, float, bool) override { return 0; }
    void drawSelf(qoMarkRender&) override { drawn.push_back("menu"); }
    void clobberItem(const qoMarkItem* item) override { clobbered.push_back(item ? item->command() : 0); }
    void setOutOfBounds(bool outOfBounds) override
    {
        flagCalls.push_back(outOfBounds);
        qoMarkMenu::setOutOfBounds(outOfBounds);
    }

    std::vector<std::string> drawn;
    std::vector<int> clobbered;
    std::vector<bool> flagCalls;
};
