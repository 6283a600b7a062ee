#pragma once

namespace SxPlatform
{
    // The toolkit looks up a few window-manager atoms (WM_STATE, _NET_WM_STATE and others) only
    // if they already exist and then uses them unchecked; on a display without a window manager
    // nobody has made them and the first window fails. This makes them, on a connection of its
    // own that stays open so the server keeps them. Call it before the toolkit opens its display;
    // later calls do nothing. False when no X display can be opened.
    bool ensureWindowManagerAtoms();
}
