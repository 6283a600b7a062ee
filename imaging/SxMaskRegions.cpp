/*
 * Finds the 4-connected regions of a byte mask and uses their count to reduce a mask to a few
 * black and white shapes. labelMaskRegions scans the area row by row and hands each pixel that
 * reaches the threshold and is still labelled 0 to fillRegion, which writes the label over the
 * connected pixels. The label plane is thus both the result and the record of visited pixels.
 * simplifyMaskRegions counts the regions of a binarised copy through the same labelling and writes
 * back only when the count fits.
 */
#include "SxMaskRegions.h"
#include <algorithm>
#include "SxImageAlphaByte.h"
#include "SxMedianFilter.h"

namespace
{
    constexpr size_t mostBoxes = 1000;

    struct Cell
    {
        int x, y;
    };

    IntRect clippedArea(const SxImageAlphaByte& mask, const IntRect* area) noexcept
    {
        // Edges are inclusive. An area wholly outside the mask gives left > right or top > bottom,
        // so the caller's loops run zero times.
        IntRect r { 0, 0, mask.width - 1, mask.height - 1 };
        if (area != nullptr)
            r = { std::max(area->left, 0), std::max(area->top, 0), std::min(area->right, mask.width - 1),
                  std::min(area->bottom, mask.height - 1) };
        return r;
    }

    // Scanline fill of the region connected to the seed with the label, growing the box. The
    // number of pops is bounded by the pixel count, so a fill always ends.
    SxRectF fillRegion(const SxImageAlphaByte& mask, ShortPlane& labels, Cell seed, int threshold, uint16_t label)
    {
        SxRectF box;
        const auto open = [&](int x, int y) {
            return mask.getLinePointer(y)[x] >= threshold && labels.row(y)[x] == 0;
        };
        std::vector<Cell> stack { seed };
        const size_t mostPops = (size_t) mask.width * (size_t) mask.height;
        for (size_t pops = 0; !stack.empty() && pops < mostPops; ++pops)
        {
            const Cell c = stack.back();
            stack.pop_back();
            // Another span may have labelled this pixel since it was pushed, so it is tested
            // again.
            if (!open(c.x, c.y))
                continue;
            int left = c.x, right = c.x;
            while (left > 0 && open(left - 1, c.y))
                --left;
            while (right + 1 < mask.width && open(right + 1, c.y))
                ++right;
            // Labelling the span before its neighbours are searched closes it to open(), so later
            // spans cannot push it again.
            std::fill(labels.row(c.y) + left, labels.row(c.y) + right + 1, label);
            box.left = std::min(box.left, (float) left);
            box.right = std::max(box.right, (float) right);
            box.top = std::min(box.top, (float) c.y);
            box.bottom = std::max(box.bottom, (float) c.y);
            for (int ny : { c.y - 1, c.y + 1 })
            {
                if (ny < 0 || ny >= mask.height)
                    continue;
                // Only the first pixel of each open run is pushed, as the pop widens it both ways:
                // beside a span 2 to 7 with 2, 3 and 6 open, 2 and 6 are pushed.
                for (int x = left; x <= right; ++x)
                    if (open(x, ny) && (x == left || !open(x - 1, ny)))
                        stack.push_back({ x, ny });
            }
        }
        return box;
    }
}

void labelMaskRegions(const SxImageAlphaByte& mask, ShortPlane* labels, std::vector<SxRectF>& boxes,
                      std::vector<PathPoint>& seeds, int threshold, bool label, const IntRect* area)
{
    if (mask.isEmpty())
        return;
    const IntRect r = clippedArea(mask, area);
    ShortPlane own;
    if (labels == nullptr && label)
    {
        own = ShortPlane(mask.width, mask.height);
        labels = &own;
    }
    if (labels != nullptr && (labels->width != mask.width || labels->height != mask.height))
        return; // a plane of another size cannot hold this mask's labels

    if (!label)
    {
        SxRectF box;
        for (int y = r.top; y <= r.bottom; ++y)
            for (int x = r.left; x <= r.right; ++x)
                if (mask.getLinePointer(y)[x] >= threshold)
                {
                    box.expandToIncludePoint(PathPoint((float) x, (float) y));
                    if (labels != nullptr)
                        labels->row(y)[x] = 1;
                }
        // A left edge still at its empty value means that no pixel reached the threshold.
        if (box.left != SxRectF::emptyLow)
            boxes.push_back(box);
        return;
    }

    // 0 means unlabelled, so labels begin at 1; the box limit keeps them within 1000, which fits
    // uint16_t.
    uint16_t next = 1;
    for (int y = r.top; y <= r.bottom; ++y)
        for (int x = r.left; x <= r.right; ++x)
        {
            if (mask.getLinePointer(y)[x] < threshold || labels->row(y)[x] != 0)
                continue;
            // Boxes the caller already had in the vector count towards the limit too.
            if (boxes.size() >= mostBoxes)
                return;
            // Only the seed has to lie in the area: the fill follows the region across the whole
            // mask, so its box can extend past the area.
            boxes.push_back(fillRegion(mask, *labels, { x, y }, threshold, next++));
            seeds.emplace_back((float) x, (float) y);
        }
}

namespace
{
    size_t regionCount(const SxImageAlphaByte& mask)
    {
        std::vector<SxRectF> boxes;
        std::vector<PathPoint> seeds;
        labelMaskRegions(mask, nullptr, boxes, seeds, 200, true);
        return boxes.size();
    }
}

bool simplifyMaskRegions(SxImageAlphaByte& mask, int mostRegions)
{
    if (mask.isEmpty())
        return false;
    SxImageAlphaByte copy(mask);
    const size_t count = (size_t) copy.width * (size_t) copy.height;
    for (size_t i = 0; i < count; ++i)
        copy.data[i] = copy.data[i] >= 128 ? 255 : 0;
    // A mask that reaches every edge is taken as background with holes: its holes are the regions.
    if (copy.getBoundsAbove(200) == SxRectF::ofImage(copy.width, copy.height))
        copy.invert();

    size_t regions = regionCount(copy);
    const auto allowed = (size_t) std::max(mostRegions, 0);
    if (regions > allowed)
    {
        // The radius is 5/1024 of the longer side, truncated: 2048 pixels give 10, fewer than 205
        // give 0.
        medianFilterAlpha(copy, copy, (int) ((float) std::max(copy.width, copy.height) * 0.0009765625f * 5.0f));
        regions = regionCount(copy);
    }
    if (regions == 0 || regions > allowed)
        return false;
    // If the copy was inverted above, it is written back that way, with the former holes white.
    mask.copyPixelsFrom(copy);
    return true;
}
