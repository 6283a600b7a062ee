#include "SharedOilStrokes.h"

#include "foundation/SxResourcePack.h"
#include "foundation/SxRowBands.h"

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
            trace(*made);
        }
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
    if (canvas != nullptr)
        canvas->retain();
    return SxHeldImage<SxImageAlphaByte>(canvas.get());
}

std::vector<SxStroke> strokesRescaledTo(const OilStrokeList& list, int width, int height)
{
    const bool sameSize = (width == list.width && height == list.height) || list.width <= 0 || list.height <= 0;
    const PathPoint to((float) width, (float) height), from((float) list.width, (float) list.height);
    // Each stroke is copied and mapped on its own: a list of thousands is shared out in bands.
    std::vector<SxStroke> strokes(list.strokes.size());
    sx::forEachRowBand((int) strokes.size(), strokesPerBand, [&](int first, int end) {
        for (int i = first; i < end; ++i)
        {
            strokes[(size_t) i] = list.strokes[(size_t) i];
            if (! sameSize)
                strokes[(size_t) i].remapCoordinates(to, from);
        }
    });
    return strokes;
}
