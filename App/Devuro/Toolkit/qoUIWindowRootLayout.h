#pragma once

#include "qoReference.h"
#include "qoUINativeCommonControl.h"
#include "qoUIWindowLayout.h"
#include "qoVector.h"

namespace qoUI {

// The root of a window's layout tree, "window.layout.root": its frame is the
// window's frame on the screen, its own margins pad the content, and its
// position does not count in hit tests.  It keeps the native controls made in
// the window alive as long as the tree.
class WindowRootLayout : public WindowLayout
{
public:
    WindowRootLayout();
    ~WindowRootLayout() override;

    bool isRootLayout() const override { return true; }

    void addNativeControl(NativeCommonControl* control);
    // The first reference to the control; nothing when it is not listed.
    void removeNativeControl(NativeCommonControl* control);
    const qo::vector<qo::Reference<NativeCommonControl>>& nativeControls() const { return m_controls; }

private:
    qo::vector<qo::Reference<NativeCommonControl>> m_controls;
};

} // namespace qoUI
