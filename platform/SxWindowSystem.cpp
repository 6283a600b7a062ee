/*
 * Opens a separate X connection, creates a fixed list of atoms on it and holds it in a static for
 * the rest of the process.
 */
#include "SxWindowSystem.h"

#include <X11/Xlib.h>

#include <memory>

namespace
{
    struct DisplayCloser
    {
        void operator()(Display* display) const { XCloseDisplay(display); }
    };

    // Every atom the toolkit asks for without creating it.
    constexpr const char* lookedUpAtoms[] = { "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "_NET_WM_PING",
                                              "WM_CHANGE_STATE", "WM_STATE", "_NET_WM_WINDOW_TYPE",
                                              "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN" };

    std::unique_ptr<Display, DisplayCloser> openWithAtoms()
    {
        std::unique_ptr<Display, DisplayCloser> display(XOpenDisplay(nullptr));
        if (display != nullptr)
        {
            // False for only_if_exists makes the server create a missing atom instead of returning
            // None.
            for (const auto* name : lookedUpAtoms)
                XInternAtom(display.get(), name, False);
            XSync(display.get(), False);
        }
        return display;
    }
}

namespace SxPlatform
{
    bool ensureWindowManagerAtoms()
    {
        // Initialised once, and a failure is kept as well: later calls return false without trying
        // the display again.
        static const auto atomKeeper = openWithAtoms();
        return atomKeeper != nullptr;
    }
}
