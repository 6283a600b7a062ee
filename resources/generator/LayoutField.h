#pragma once
// A slowly changing field of a generated sheet, worked out once at the whole points of its
// layout (width × height layout pixels, plus one more row and column) and read between them:
// the large marks of a picture drawn many times finer than they are laid out.
#include <algorithm>
#include <functional>
#include <vector>

class LayoutField
{
public:
    LayoutField(int width, int height, const std::function<double(double x, double y)>& value)
        : w(width), h(height), values((size_t) (width + 1) * (size_t) (height + 1))
    {
        for (int y = 0; y <= h; ++y)
            for (int x = 0; x <= w; ++x)
                values[index(x, y)] = value(x, y);
    }

    // Bilinear between the four points round (x, y), clamped to the layout.
    double at(double x, double y) const noexcept
    {
        const int x0 = std::clamp((int) x, 0, w - 1), y0 = std::clamp((int) y, 0, h - 1);
        const double fx = std::clamp(x - x0, 0.0, 1.0), fy = std::clamp(y - y0, 0.0, 1.0);
        const double top = values[index(x0, y0)] + (values[index(x0 + 1, y0)] - values[index(x0, y0)]) * fx;
        const double bottom = values[index(x0, y0 + 1)] + (values[index(x0 + 1, y0 + 1)] - values[index(x0, y0 + 1)]) * fx;
        return top + (bottom - top) * fy;
    }

private:
    size_t index(int x, int y) const noexcept { return (size_t) y * (size_t) (w + 1) + (size_t) x; }

    int w, h;
    std::vector<double> values;
};
