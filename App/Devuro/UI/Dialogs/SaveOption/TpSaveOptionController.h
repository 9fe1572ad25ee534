#pragma once

#include <memory>

#include "WindowsPort.h"
#include "qoIString.h"

class TpDevuroWindowController;

namespace qoUI {
class Window;
}

// The save panel's format settings, free of the platform: for the native
// single-file format the size its mobile-compatible file is fitted into,
// kept in the preference "Save for iOS Resolution" (0 to 3 a device size,
// 4 the canvas size); other formats defer to the image codecs.
class TpSaveOptionController : public WindowsPort::SaveOptions
{
public:
    ~TpSaveOptionController() override;
    // Runs the format's dialog; true when the user accepted.
    virtual bool showDialog(const qoString::IString& format, qoUI::Window* parent) = 0;
    // Ends the modal run with OK (true) or Cancel.
    virtual void exitModal(bool ok) = 0;

    // The platform's controller with its dialog built.
    static std::unique_ptr<TpSaveOptionController> create(TpDevuroWindowController* window);

    int getResolution() const { return *m_resolution; }
    void setResolution(int resolution) { *m_resolution = resolution; }
    // The current document takes the stored choice for its next saves.
    void onOK();
    void onCancel() { exitModal(false); }

    // The save panel's settings button, with no parent.
    void showDialog(const qoString::IString& typeName) override { showDialog(typeName, nullptr); }

    static bool isNativeFormat(const qoString::IString& format);

protected:
    explicit TpSaveOptionController(TpDevuroWindowController* window);

    TpDevuroWindowController* m_window; // not owned, may be null
    int* m_resolution;                   // the preference's value
};
