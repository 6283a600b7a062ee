#pragma once
#include <algorithm>
#include <cstdint>
#include <vector>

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

// A plane of 16-bit values, rows contiguous, zero-filled when made; it owns its values.
struct ShortPlane
{
    std::vector<uint16_t> values;
    int32_t width = 0;
    int32_t height = 0;

    ShortPlane() noexcept = default;
    ShortPlane(int w, int h) : values((size_t) std::max(w, 0) * (size_t) std::max(h, 0), 0), width(w), height(h) {}
    uint16_t* row(int y) noexcept { return values.data() + (size_t) y * (size_t) width; }
};

// Inclusive integer bounds; kernels clip them to the plane or image they work on.
struct IntRect
{
    int left = 0, top = 0, right = 0, bottom = 0;
};
