#pragma once

#include "TpPaneController.h"

// The controller of the developer's test panes, which the tool bar shows
// with itself when the environment asks for them (kShowVariable).
class TpTestPaneController : public TpPaneController
{
public:
    // The environment variable that asks for the test panes.
    static constexpr const char* kShowVariable = "IKZ_SHOW_TEST_PANE";

    // Made on first use, as the test pane's controller; lives until the
    // process ends.
    static TpTestPaneController* instance();
    // Whether it was made, without making it.
    static bool exists();
    // Destroys the controller (tests).
    static void resetInstance();
    // The pane manager makes the two panes on their first request.
    static void registerPanes();
    // Whether the environment asks for the test panes.
    static bool wanted();

    TpTestPaneController();
    ~TpTestPaneController() override;

    TpPane* pane() override;
    virtual TpPane* testPane();
    // Made, not shown.
    virtual TpPane* testResizePane();
    void onClose() override;
};
