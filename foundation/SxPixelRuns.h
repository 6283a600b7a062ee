#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>

// A per-pixel step that a pass runs on each run of A, R, G, B pixels it has just written, while
// they are still in the cache: the step's own walk over the picture is saved. Runs of one pass
// never overlap, and the step may be called from several threads at once.
using SxPixelRunStep = std::function<void(uint8_t* argb, size_t count)>;
