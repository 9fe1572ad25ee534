#pragma once

#include <memory>

#include "TpSaveOptionController.h"

class TpCocoaSaveOptionDialog;

// The save options over their Qt dialog, which is built once and reused for
// each showing.  The formats JPEG, PNG and BMP have a system type code; the
// codecs offer no settings dialog for any code.
class TpMacSaveOptionController : public TpSaveOptionController
{
public:
    explicit TpMacSaveOptionController(TpDevuroWindowController* window);
    ~TpMacSaveOptionController() override;

    bool hasSaveOption(const qoString::IString& format) const override;
    bool showDialog(const qoString::IString& format, qoUI::Window* parent) override;
    using TpSaveOptionController::showDialog;
    // Ends the modal run with code 1 (OK) or 0 (Cancel).
    void exitModal(bool ok) override;

    int canvasWidth() const { return m_canvasWidth; }
    int canvasHeight() const { return m_canvasHeight; }
    // For the tests.
    TpCocoaSaveOptionDialog& dialog() const { return *m_dialog; }

    // The format's system type code, 0 for none.
    static unsigned typeCode(const qoString::IString& format);

private:
    std::unique_ptr<TpCocoaSaveOptionDialog> m_dialog;
    int m_canvasWidth = 0;
    int m_canvasHeight = 0;
};
