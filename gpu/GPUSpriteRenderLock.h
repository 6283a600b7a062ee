#pragma once
#include <mutex>

// The one process-wide lock under which brush sprites are rendered. A renderer keeps state of
// its own on the shared GL context between dabs, so a whole sprite render (a stylized
// watercolour render, a brush-mask run) holds the lock from start to end and takes it before
// it acquires the context.
//
// The lock is recursive: a render that holds it may start a nested sprite run (a brush mask
// generated inside an effect's render) on the same thread without deadlocking itself.
std::recursive_mutex& spriteRenderLock();

// Holds the sprite render lock for the scope.
using ScopedSpriteRenderLock = std::lock_guard<std::recursive_mutex>;
