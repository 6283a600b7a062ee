#include <algorithm>
#include <cmath>
#include <cstring>
#include "SxImageAlphaByte.h"
#include "SxImageCopyRange.h"
#include "SxImageRegion.h"
#include "SxImageRgbaBytes.h"
#include "SxRowBands.h"
#include "SxToolkitPixels.h"

// Drawing through the toolkit, lines and circles, and the small operations of the image library.

namespace
{
    constexpr size_t pixelBytes = 4;

    juce::Colour toolkitColour(PackedColor c) noexcept
    {
        return juce::Colour(packed::red(c), packed::green(c), packed::blue(c), packed::alpha(c));
    }

    // The columns [first, end) of one row that a transparent fill and an outline of thickness t
    // along `outer` leave alone: the outline stays within t (and a pixel of smoothing) of each
    // side, and its rounded corners within the corner squares.
    struct UntouchedColumns
    {
        int first = 0, end = 0;
    };

    // How far the outline of thickness t reaches in from a side (with a pixel of smoothing each
    // way), and from a side within the corners.
    struct OutlineReach
    {
        float edge, rounded;
    };

    OutlineReach outlineReach(float t, float corner) noexcept
    {
        const float edge = std::max(t, 0.0f) + 2.0f;
        return { edge, edge + std::max(corner, 0.0f) };
    }

    UntouchedColumns untouchedColumnsOfRow(const juce::Rectangle<float>& outer, float t, float corner, int row) noexcept
    {
        const auto [edge, rounded] = outlineReach(t, corner);
        const float y = (float) row + 0.5f;
        const auto between = [](float a, float b) {
            return UntouchedColumns { (int) std::ceil(a), std::max((int) std::ceil(a), (int) std::floor(b)) };
        };
        if (y >= outer.getY() + rounded && y <= outer.getBottom() - rounded)
            return between(outer.getX() + edge, outer.getRight() - edge);
        if (y >= outer.getY() + edge && y <= outer.getBottom() - edge)
            return between(outer.getX() + rounded, outer.getRight() - rounded);
        return {};
    }

    // The rows and columns an opaque fill covers wholly and the outline of thickness t along
    // `outer` leaves alone: the middle of untouchedColumnsOfRow's rows that are clear of the
    // corners. Each of those pixels comes back from the toolkit as the fill colour itself.
    juce::Rectangle<int> wholeFillOf(const juce::Rectangle<float>& outer, float t, float corner) noexcept
    {
        // A line or corner that is not a size (negative, not a number, past any picture) leaves
        // the whole drawing to the toolkit.
        constexpr float largest = 1.0e6f;
        if (!(t >= 0.0f && t < largest && corner >= 0.0f && corner < largest))
            return {};
        const auto [edge, rounded] = outlineReach(t, corner);
        const int left = (int) std::ceil(outer.getX() + edge);
        const int right = std::max(left, (int) std::floor(outer.getRight() - edge));
        const int top = (int) std::ceil(outer.getY() + rounded - 0.5f);
        const int bottom = std::max(top, (int) std::floor(outer.getBottom() - rounded - 0.5f) + 1);
        return juce::Rectangle<int>::leftTopRightBottom(left, top, right, bottom);
    }

    // What the trip through premultiplied toolkit pixels does to a pixel nothing is drawn on.
    void roundTripInPlace(uint8_t* argb) noexcept
    {
        if (argb[0] == 255)
            return;
        uint8_t bgra[4];
        toolkitpixels::premultiplyToBgra(argb, bgra);
        toolkitpixels::unpremultiplyBgra(bgra, argb);
    }
}

//==============================================================================
void SxImageRgbaBytes::drawRectangle(const SxRectF& rect, PackedColor fillColour, PackedColor outlineColour,
                                     float cornerSize, float lineThickness)
{
    // The callers pass {c, c, width − 2, height − 2} and get a frame inset by c on all sides.
    const float x = rect.left, y = rect.top;
    const float w = (float) truncToInt((float) truncToInt(rect.right - rect.left + 1.0f) - rect.left + 1.0f);
    const float h = (float) truncToInt((float) truncToInt(rect.bottom - rect.top + 1.0f) - rect.top + 1.0f);
    const juce::Rectangle<float> outer(x, y, w, h);
    const float t = lineThickness;

    // Both forms draw inside the outer rectangle (the rounded outline is centred on the inset
    // edge), so only its pixels make the round trip through premultiplied toolkit pixels.
    const auto reach = juce::Rectangle<float>::leftTopRightBottom(std::min(x, x + w), std::min(y, y + h),
                                                                  std::max(x, x + w), std::max(y, y + h))
                           .getSmallestIntegerContainer()
                           .getIntersection({ 0, 0, width, height });
    if (data == nullptr || reach.isEmpty())
        return;

    // With a transparent fill only the frame's own pixels can change; those it cannot reach keep
    // to the round trip's arithmetic in place instead of crossing a whole-picture canvas. An
    // opaque fill's whole inside takes the fill colour, written here instead of by the toolkit on
    // one thread.
    const bool transparentFill = packed::alpha(fillColour) == 0;
    const bool opaqueFill = packed::alpha(fillColour) == 255;
    const juce::Rectangle<int> wholeFill = opaqueFill ? wholeFillOf(outer, t, cornerSize) : juce::Rectangle<int> {};
    const auto untouched = [&](int row) {
        if (transparentFill)
            return untouchedColumnsOfRow(outer, t, cornerSize, row);
        if (row >= wholeFill.getY() && row < wholeFill.getBottom())
            return UntouchedColumns { wholeFill.getX(), wholeFill.getRight() };
        return UntouchedColumns {};
    };
    // The conversions are per pixel, so they go in row bands: on a whole picture they cost more
    // than the drawing.
    const auto forEachRowPart = [&](auto&& reached, auto&& leftAlone) {
        sx::forEachRowBandOf(reach.getHeight(), reach.getWidth(), [&](int first, int end) {
            for (int j = first; j < end; ++j)
            {
                const UntouchedColumns alone = untouched(reach.getY() + j);
                const int from = std::clamp(alone.first - reach.getX(), 0, reach.getWidth());
                const int to = std::clamp(alone.end - reach.getX(), from, reach.getWidth());
                reached(j, 0, from);
                leftAlone(j, from, to);
                reached(j, to, reach.getWidth());
            }
        });
    };
    const auto pixelOf = [&](int j, int i) { return getLinePointer(reach.getY() + j) + (size_t) (reach.getX() + i) * pixelBytes; };

    juce::Image canvas(juce::Image::ARGB, reach.getWidth(), reach.getHeight(), false, juce::SoftwareImageType());
    {
        const juce::Image::BitmapData bitmap(canvas, juce::Image::BitmapData::writeOnly);
        forEachRowPart(
            [&](int j, int from, int to) {
                for (int i = from; i < to; ++i)
                    toolkitpixels::premultiplyToBgra(pixelOf(j, i), bitmap.getPixelPointer(i, j));
            },
            [&](int j, int from, int to) {
                for (int i = from; i < to; ++i)
                {
                    if (opaqueFill)
                        std::memcpy(pixelOf(j, i), &fillColour, pixelBytes);
                    else
                        roundTripInPlace(pixelOf(j, i));
                }
            });
    }

    {
        juce::Graphics g(canvas);
        g.setOrigin(-reach.getPosition());
        if (! wholeFill.isEmpty())
            g.excludeClipRegion(wholeFill);
        // A transparent fill blends nothing into premultiplied pixels; the toolkit would still
        // walk (and fault in) the whole inside on one thread.
        if (cornerSize > 0.0f)
        {
            const auto inset = juce::Rectangle<float>(x + t / 2.0f, y + t / 2.0f, w - t, h - t);
            if (! transparentFill)
            {
                g.setColour(toolkitColour(fillColour));
                g.fillRoundedRectangle(inset, cornerSize);
            }
            g.setColour(toolkitColour(outlineColour));
            g.drawRoundedRectangle(inset, cornerSize, t);
        }
        else
        {
            if (! transparentFill)
            {
                g.setColour(toolkitColour(fillColour));
                g.fillRect(outer);
            }
            g.setColour(toolkitColour(outlineColour));
            g.drawRect(outer, t);
        }
    }

    // The toolkit's own un-premultiplying, without a colour object a pixel.
    const juce::Image::BitmapData bitmap(canvas, juce::Image::BitmapData::readOnly);
    forEachRowPart(
        [&](int j, int from, int to) {
            for (int i = from; i < to; ++i)
                toolkitpixels::unpremultiplyBgra(bitmap.getPixelPointer(i, j), pixelOf(j, i));
        },
        [](int, int, int) {});
}

//==============================================================================
bool SxImageRgbaBytes::isEqualTo(const SxImageRgbaBytes& other) const noexcept
{
    if (width != other.width || height != other.height)
        return false;
    if (data == nullptr || other.data == nullptr)
        return data == other.data || getNumBytes() == 0;
    return std::memcmp(data, other.data, getNumBytes()) == 0;
}

void SxImageRgbaBytes::premultiplyInPlace() noexcept
{
    const size_t numBytes = data != nullptr ? getNumBytes() : 0;
    for (size_t i = 0; i < numBytes; i += pixelBytes)
    {
        const float k = (float) data[i] / 255.0f;
        for (size_t c = 1; c < pixelBytes; ++c)
            data[i + c] = (uint8_t) ((float) data[i + c] * k);
    }
}

void SxImageRgbaBytes::unpremultiplyInPlace() noexcept
{
    const size_t numBytes = data != nullptr ? getNumBytes() : 0;
    for (size_t i = 0; i < numBytes; i += pixelBytes)
    {
        uint8_t* p = data + i;
        if (p[0] == 0)
            p[1] = p[2] = p[3] = 0;
        else
            for (size_t c = 1; c < pixelBytes; ++c)
                p[c] = toolkitpixels::unpremultiplied(p[c], p[0]);
    }
}

void SxImageRgbaBytes::unpremultiplyReversed() noexcept
{
    unpremultiplyInPlace();
    const size_t numBytes = data != nullptr ? getNumBytes() : 0;
    for (size_t i = 0; i < numBytes; i += pixelBytes)
        std::swap(data[i + 1], data[i + 3]);
}

SxRectF SxImageRgbaBytes::getAlphaBoundsAbove(int threshold) const noexcept
{
    int left = width, top = height, right = 0, bottom = 0;
    bool found = false;

    for (int y = 0; y < height && data != nullptr; ++y)
    {
        const uint8_t* p = getLinePointer(y);
        for (int x = 0; x < width; ++x, p += pixelBytes)
        {
            if (p[0] <= threshold)
                continue;
            left = found ? std::min(left, x) : x;
            right = found ? std::max(right, x) : x;
            top = found ? top : y;
            bottom = y;
            found = true;
        }
    }
    return { (float) left, (float) top, (float) right, (float) bottom };
}

float SxImageRgbaBytes::getDirectionAngle(float x, float y) const noexcept
{
    const PackedColor p = getPixel(truncToInt(x), truncToInt(y));
    float vx = (float) packed::green(p) - (float) packed::alpha(p);
    float vy = (float) packed::red(p) - (float) packed::blue(p);
    const float length = std::sqrt(vx * vx + vy * vy);
    if (length > 0.0f)
        vx /= length, vy /= length;
    return std::atan2(vy, vx);
}

void SxImageRgbaBytes::copyChannelToAlphaImage(SxImageAlphaByte& mask, int channel) const noexcept
{
    jassert(channel >= 0 && channel < 4 && mask.width == width && mask.height == height);
    if (channel < 0 || channel > 3 || data == nullptr || mask.data == nullptr)
        return;

    const int columns = std::min(width, mask.width);
    sx::forEachRowBandOf(std::min(height, mask.height), columns, [&](int firstRow, int endRow) {
        for (int y = firstRow; y < endRow; ++y)
        {
            const uint8_t* in = getLinePointer(y) + channel;
            uint8_t* out = mask.getLinePointer(y);
            for (int x = 0; x < columns; ++x)
                out[x] = in[(size_t) x * pixelBytes];
        }
    });
}

void SxImageRgbaBytes::copyChannelFromAlphaImage(const SxImageAlphaByte& mask, int channel) noexcept
{
    jassert(channel >= 0 && channel < 4 && mask.width == width && mask.height == height);
    if (channel < 0 || channel > 3 || data == nullptr || mask.data == nullptr)
        return;

    const int columns = std::min(width, mask.width);
    sx::forEachRowBandOf(std::min(height, mask.height), columns, [&](int firstRow, int endRow) {
        for (int y = firstRow; y < endRow; ++y)
        {
            const uint8_t* in = mask.getLinePointer(y);
            uint8_t* out = getLinePointer(y) + channel;
            for (int x = 0; x < columns; ++x)
                out[(size_t) x * pixelBytes] = in[x];
        }
    });
}

void SxImageRgbaBytes::clearRect(const SxRectF& rect) noexcept
{
    jassert(regionLiesInside(rect, width, height));
    const auto span = spanInImage(rect, width, height);
    for (int y = span.top; y <= span.bottom; ++y)
        std::memset(getLinePointer(y) + (size_t) span.left * pixelBytes, 0, (size_t) span.getWidth() * pixelBytes);
}

//==============================================================================
void SxImageRgbaBytes::drawLine(const PathPoint& p0, const PathPoint& p1, PackedColor colour) noexcept
{
    if (data == nullptr)
        return;
    forEachLinePixel(p0.x, p0.y, p1.x, p1.y, width, height, [&](int x, int y) { setPixel(colour, x, y); });
}

namespace
{
    // The midpoint circle: calls step(dx, dy) for each octant step from (radius, 0) to the diagonal.
    template <typename Step>
    void forEachMidpointStep(int radius, Step step)
    {
        int dx = radius, dy = 0, error = 1 - radius;
        while (dx >= dy)
        {
            step(dx, dy);
            ++dy;
            if (error < 0)
                error += 2 * dy + 1;
            else
            {
                --dx;
                error += 2 * (dy - dx) + 1;
            }
        }
    }
}

void SxImageRgbaBytes::drawCircleOutline(const PathPoint& centre, float radius, PackedColor colour) noexcept
{
    const int cx = truncToInt(centre.x), cy = truncToInt(centre.y);
    const auto plot = [&](int x, int y) {
        if (contains(x, y)) // a circle crossing the border is cut, not written outside
            setPixel(colour, x, y);
    };

    forEachMidpointStep(truncToInt(radius), [&](int dx, int dy) {
        plot(cx + dx, cy + dy), plot(cx - dx, cy + dy), plot(cx + dx, cy - dy), plot(cx - dx, cy - dy);
        plot(cx + dy, cy + dx), plot(cx - dy, cy + dx), plot(cx + dy, cy - dx), plot(cx - dy, cy - dx);
    });
}

void SxImageRgbaBytes::fillCircle(const PathPoint& centre, float radius, PackedColor colour) noexcept
{
    const float cx = (float) truncToInt(centre.x), cy = (float) truncToInt(centre.y);
    const float r = (float) truncToInt(radius);
    const auto span = [&](float x0, float x1, float y) { drawLine(PathPoint(x0, y), PathPoint(x1, y), colour); };

    span(cx - r, cx + r, cy);
    drawLine(PathPoint(cx, cy - r), PathPoint(cx, cy + r), colour);
    forEachMidpointStep(truncToInt(radius), [&](int dx, int dy) {
        span(cx - (float) dx, cx + (float) dx, cy + (float) dy);
        span(cx - (float) dx, cx + (float) dx, cy - (float) dy);
        span(cx - (float) dy, cx + (float) dy, cy + (float) dx);
        span(cx - (float) dy, cx + (float) dy, cy - (float) dx);
    });
}

//==============================================================================
void SxImageRgbaBytes::resizeToFit(const SxRectF& rect)
{
    if (width <= 0 || height <= 0)
        return;

    const double boxWidth = rect.right - rect.left + 1.0, boxHeight = rect.bottom - rect.top + 1.0;
    const double scale = std::min({ boxWidth / width, boxHeight / height, 1.0 });
    if (!(scale > 0.0) || scale >= 1.0)
        return;

    resize(std::max(1, (int) (width * scale)), std::max(1, (int) (height * scale)), ResampleQuality::automatic);
}

void SxImageRgbaBytes::shrinkToRect(const SxRectF& rect)
{
    resizeToFit(rect);
}

void SxImageRgbaBytes::copyFromJuceImageRect(const juce::Image& image, const SxRectF& rect)
{
    if (data == nullptr || image.isNull() || image.getFormat() != juce::Image::ARGB)
        return;

    jassert(image.getWidth() == width && image.getHeight() == height);
    const auto span = clippedRegionSpan(&rect, std::min(width, image.getWidth()), std::min(height, image.getHeight()));
    const juce::Image::BitmapData bitmap(image, juce::Image::BitmapData::readOnly);

    for (int y = span.top; y <= span.bottom; ++y)
        for (int x = span.left; x <= span.right; ++x)
            toolkitpixels::unpremultiplyBgra(bitmap.getPixelPointer(x, y), getLinePointer(y) + (size_t) x * pixelBytes);
}

void SxImageRgbaBytes::copyAlphaRegionAsGrey(const SxImageAlphaByte& mask, const SxRectF& srcRect,
                                             const PathPoint& destPoint) noexcept
{
    if (data == nullptr || mask.data == nullptr)
        return;

    const auto range = copyRangeFor(mask.width, mask.height, srcRect, destPoint.x, destPoint.y, width, height);
    const auto& d = range.destination;
    for (int y = d.top; y <= d.bottom && !range.isEmpty(); ++y)
    {
        const uint8_t* in = mask.getLinePointer(y - range.offsetY);
        uint8_t* out = getLinePointer(y) + (size_t) d.left * pixelBytes;
        for (int x = d.left; x <= d.right; ++x, out += pixelBytes)
            std::memset(out, in[x - range.offsetX], pixelBytes);
    }
}

void SxImageRgbaBytes::tileTexture(const SxImageRgbaBytes& texture, float scale) noexcept
{
    if (data == nullptr || texture.data == nullptr || !(scale > 0.0f))
        return;

    for (int y = 0; y < height; ++y)
    {
        const float ty = std::fmod((float) y / scale, (float) texture.height);
        for (int x = 0; x < width; ++x)
            setPixel(texture.getInterpolatedPixel(std::fmod((float) x / scale, (float) texture.width), ty,
                                                  ResampleQuality::bilinear), x, y);
    }
}

void SxImageRgbaBytes::drawNinePartFrame(const SxImageRgbaBytes* const parts[9], float scale, const SxRectF& rect) noexcept
{
    const auto scaled = [&](const SxImageRgbaBytes* part, bool horizontal) {
        return part != nullptr ? (float) truncToInt((float) (horizontal ? part->width : part->height) * scale) : 0.0f;
    };

    // Corner sizes fix the columns and rows; edges and centre stretch between them.
    const float leftWidth = scaled(parts[0], true), rightWidth = scaled(parts[2], true);
    const float topHeight = scaled(parts[0], false), bottomHeight = scaled(parts[6], false);
    const float columns[4] = { rect.left, rect.left + leftWidth, rect.right - rightWidth + 1.0f, rect.right + 1.0f };
    const float rows[4] = { rect.top, rect.top + topHeight, rect.bottom - bottomHeight + 1.0f, rect.bottom + 1.0f };

    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
        {
            const SxImageRgbaBytes* part = parts[row * 3 + column];
            const SxRectF cell { columns[column], rows[row], columns[column + 1] - 1.0f, rows[row + 1] - 1.0f };
            if (part != nullptr && part->data != nullptr && cell.right >= cell.left && cell.bottom >= cell.top)
                drawImage(*part, SxRectF::ofImage(part->width, part->height), cell, ResampleQuality::bilinear);
        }
}
