#pragma once

class ilVQMemoryImg;

// Printing the canvas view and the page set-up, behind the File menu.
class TpPrintManager
{
public:
    // Made on first call and kept until the process ends.
    static TpPrintManager* theOne();

    virtual ~TpPrintManager();
    // Prints what the current canvas view shows; the image is not used.
    // Nothing without a canvas view.
    virtual void onPrint(ilVQMemoryImg* image) = 0;
    virtual void onPageSetup() = 0;

protected:
    TpPrintManager() = default;

    static TpPrintManager* sm_theOne;
};
