/*
 * Checks that nativeWindow creates a widget's window handle on demand and answers null for null.
 */
#include <gtest/gtest.h>

#include <QWidget>
#include <QWindow>

#include "TpQtMac.h"

namespace {

TEST(NativeWindowTest, IsTheWidgetsWindowHandle)
{
    EXPECT_EQ(TpQtMac::nativeWindow(nullptr), nullptr);
    // Never shown, so only the call below can create its handle.
    QWidget window;
    EXPECT_EQ(window.windowHandle(), nullptr) << "made on demand";
    QWindow* native = TpQtMac::nativeWindow(&window);
    ASSERT_NE(native, nullptr);
    EXPECT_EQ(native, window.windowHandle());
}

} // namespace
