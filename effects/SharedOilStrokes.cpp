/*
 * Keeps one traced stroke list for the whole process and turns it into strokes ready to paint. A
 * seed change moves the list aside, and the next obtain rebuilds it by reordering or, failing
 * that, by tracing. Lists are handed out as shared pointers to const, so a render keeps its
 * snapshot alive after the list is replaced. strokesToPaint takes no lock and reads only the list
 * it is given.
 */
#include "SharedOilStrokes.h"

#include "foundation/SxResourcePack.h"
#include "foundation/SxRowBands.h"
#include "colour/strokes/SxOilStrokes.h"
#include "imaging/SxOilStrokePainting.h"

namespace
{
    constexpr int strokesPerBand = 1024;
}

SharedOilStrokes& SharedOilStrokes::instance()
{
    static SharedOilStrokes shared;
    return shared;
}

void SharedOilStrokes::empty()
{
    const std::lock_guard<std::mutex> held(lock);
    list.reset();
    setAside.reset();
}

bool SharedOilStrokes::useSeed(int newSeed)
{
    const std::lock_guard<std::mutex> held(lock);
    const bool changed = newSeed != seed;
    // A second seed change before the next obtain finds no list, and this test keeps it from
    // overwriting the one already set aside with null.
    if (changed && list != nullptr)
        setAside = std::move(list);
    seed = newSeed;
    return changed;
}

SharedOilStrokes::Snapshot SharedOilStrokes::obtain(const Trace& trace, const Reorder& reorder)
{
    const std::lock_guard<std::mutex> held(lock);
    Snapshot before = std::move(setAside);
    if (list == nullptr)
    {
        auto made = std::make_shared<OilStrokeList>();
        if (before == nullptr || ! reorder || ! reorder(*before, *made))
        {
            // Its strokes go before the tracer's scratch comes.
            before.reset();
            *made = OilStrokeList();
            // Runs with the lock held, and std::mutex is not recursive: a tracer that called
            // obtain, peek, empty or useSeed here would deadlock.
            trace(*made);
        }
        // Reordered lists get a new number too. Counting starts at 1, and empty does not reset it,
        // so numbers don't repeat.
        made->generation = ++generations;
        list = std::move(made);
    }
    return list;
}

SharedOilStrokes::Snapshot SharedOilStrokes::peek() const
{
    const std::lock_guard<std::mutex> held(lock);
    return list;
}

SxHeldImage<SxImageAlphaByte> SharedOilStrokes::canvasTexture()
{
    const std::lock_guard<std::mutex> held(canvasLock);
    if (canvas == nullptr)
    {
        // A copy of the decoded canvas the displacement reads too: the texture is decoded once.
        if (const SxImageAlphaByte* decoded = getCachedResourceAlphaImage("Oil_Effect_General", "Canvas"))
        {
            canvas.reset(decoded->clone());
            canvas->invert(nullptr);
        }
    }
    // The extra reference is for the returned holder; the member keeps its own.
    if (canvas != nullptr)
        canvas->retain();
    return SxHeldImage<SxImageAlphaByte>(canvas.get());
}

std::vector<SxStroke> strokesToPaint(const OilStrokeList& list, const SxImageRgbaBytes& colours, float brushSize)
{
    const bool rescaled = (colours.width != list.width || colours.height != list.height) && list.width > 0
                          && list.height > 0;
    const PathPoint to((float) colours.width, (float) colours.height), from((float) list.width, (float) list.height);
    const auto made = [&](const SxStroke& traced, Path& scratch) {
        SxStroke stroke(Path(), traced.colour, traced.opacity);
        stroke.diameter = traced.diameter;
        stroke.softness = traced.softness;
        stroke.style = traced.style;
        // Mapped and sampled in the scratch's block, which then goes back to the scratch for the
        // next stroke.
        scratch.clearQuick();
        scratch.addArray(traced.points);
        std::swap(stroke.points, scratch);
        if (rescaled)
            stroke.remapCoordinates(to, from);
        // Must follow the remap, since the colour is looked up in the coordinates of the colours'
        // picture.
        sampleStrokeColor(colours, stroke);
        Path resampled = resampledForOilBrush(stroke.points, brushSize);
        std::swap(stroke.points, scratch);
        stroke.points = std::move(resampled);
        return stroke;
    };
    // Each stroke is made on its own: a list of thousands is shared out in bands, whose strokes
    // share one scratch path.
    std::vector<SxStroke> strokes(list.strokes.size());
    // The vector already has its full size, so bands write separate elements without a lock and
    // the painting order stays the list's.
    sx::forEachRowBand((int) strokes.size(), strokesPerBand, [&](int first, int end) {
        Path scratch;
        for (int i = first; i < end; ++i)
            strokes[(size_t) i] = made(list.strokes[(size_t) i], scratch);
    });
    return strokes;
}
