#pragma once

// A tool that takes held keys while it is current: Option (9000), Shift
// (9001), Escape, Return and the arrow and page keys (9003 to 9010).  Each
// answers whether the tool handled the key.
class ITpToolStateKeyHandler
{
public:
    virtual ~ITpToolStateKeyHandler();
    virtual bool onStateKeyDown(int command) = 0;
    virtual bool onStateKeyUp(int command) = 0;
};
