#include "GPUSpriteRenderLock.h"

std::recursive_mutex& spriteRenderLock()
{
    // Built on first use, so no static initialiser can reach it before it exists, and kept
    // until the process exits.
    static std::recursive_mutex lock;
    return lock;
}
