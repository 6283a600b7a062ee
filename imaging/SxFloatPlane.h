#pragma once
#include <cstdint>

// A plane of float values, rows contiguous. It frees its values only when it owns them.
struct FloatPlane
{
    float* values = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    bool ownsValues = false;

    FloatPlane() noexcept = default;
    FloatPlane(float* borrowed, int w, int h) noexcept : values(borrowed), width(w), height(h) {}
    FloatPlane(const FloatPlane&) = delete;
    FloatPlane& operator=(const FloatPlane&) = delete;
    ~FloatPlane() { if (ownsValues) delete[] values; }
};

// The value range of a plane. An empty plane keeps the start values 65535 and −65535.
struct FloatRange
{
    float minimum = 65535.0f;
    float maximum = -65535.0f;
    float scale = 1.0f;
    float reserved = 0.0f;
};

FloatRange findFloatRange(const FloatPlane& plane) noexcept;
