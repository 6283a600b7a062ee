/*
 * Checks that ensureWindowManagerAtoms can be called twice and leaves the window manager atoms on
 * the display, as seen from a separate connection.
 */
#include "SxWindowSystem.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <cstdlib>

TEST(WindowManagerAtoms, ExistAfterwardsOnTheDisplay)
{
    if (std::getenv("DISPLAY") == nullptr)
        GTEST_SKIP() << "no X display";

    ASSERT_TRUE(SxPlatform::ensureWindowManagerAtoms());
    EXPECT_TRUE(SxPlatform::ensureWindowManagerAtoms()) << "a second call keeps the first connection";

    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    // Passing True makes XInternAtom look names up without creating them.
    for (const char* name : { "WM_STATE", "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN", "WM_PROTOCOLS" })
        EXPECT_NE(XInternAtom(display, name, True), (Atom) None) << name;
    XCloseDisplay(display);
}
