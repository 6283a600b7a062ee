#pragma once
#include <cstdint>
#include <cstring>
#include <juce_core/juce_core.h>

// Minimum and maximum of two numbers, each exactly the comparison stated: the kernels rely
// on which argument wins a tie or a NaN (minFloat(NaN, 1) is 1, minFloat(1, NaN) is NaN).
inline int minInt(int a, int b) noexcept { return a > b ? b : a; }
inline int maxInt(int a, int b) noexcept { return a > b ? a : b; }
inline float minFloat(float a, float b) noexcept { return a < b ? a : b; }
inline float maxFloat(float a, float b) noexcept { return a > b ? a : b; }
inline double minDouble(double a, double b) noexcept { return a < b ? a : b; }
inline double maxDouble(double a, double b) noexcept { return a > b ? a : b; }

// x with its sign bit cleared (NaN stays NaN, -0 becomes 0).
inline float absFloat(float x) noexcept
{
    uint32_t bits;
    std::memcpy(&bits, &x, sizeof(bits));
    bits &= 0x7fffffffu;
    std::memcpy(&x, &bits, sizeof(bits));
    return x;
}

// The number of logical processors, asked of the system once and then kept.
int getCpuCount();
// Total physical memory in megabytes (rounded up by one).
int getPhysicalMemoryMB();
// This platform is never a tablet, so the application keeps the upright orientation only.
constexpr bool isTabletDevice() noexcept { return false; }

// Two independent stopwatches of the wall clock, in milliseconds. The general one times GUI
// work, the render one the render road; each thread times its own work.
void startTiming();
void startRenderTiming();
// Writes label + "Total : " + the seconds since startTiming to the current logger (or the
// debugger output when none is set).
void logElapsedTime(const juce::String& label);
// The same against startRenderTiming.
void logRenderElapsedTime(const juce::String& label);
// Reads the clock and records nothing: marks a point of interest for a profiler.
void checkpointTiming(const juce::String& label);

// The plain class name of a run-time type name: a g++ mangled name is demangled first, every
// "class " (in any letter case) is removed and any namespace is dropped, so
// stripClassPrefix(typeid(layer).name()) gives "Watercolor" for corvella::Watercolor.
// Stored as "ClassName" and used as a key of the GPU programs.
juce::String stripClassPrefix(const juce::String& typeName);
