#pragma once
// The oil paintings' process-wide state: the stroke list every oil layer paints (traced once
// per picture, reordered for each seed), the seed it was shuffled with, and the canvas texture. Preview,
// preset-thumbnail and full-size renders run on different threads, and the woodblock styles
// empty the list from theirs, so every access goes through the locks here. A render takes a
// snapshot of the list (a held, never-changed list that carries the size it was traced at) and
// paints a rescaled copy of it; nobody rescales or edits a list in place.
#include <functional>
#include <memory>
#include <mutex>
#include <vector>
#include <juce_core/juce_core.h>
#include "colour/strokes/SxStroke.h"
#include "foundation/SxImageAlphaByte.h"
#include "foundation/SxImageRgbaBytes.h"
#include "foundation/SxSmartPtr.h"

// Strokes as traced from a picture of width × height; generation names the tracing, so a
// painting made from one list can tell when the list has been replaced.
struct OilStrokeList
{
    std::vector<SxStroke> strokes;
    int width = 0, height = 0;
    uint64_t generation = 0;
    // The seed the strokes were shuffled with, and what they were traced from (empty when the
    // tracer does not say, and then the list is never reordered).
    int seed = 0;
    juce::String source;
};

class SharedOilStrokes
{
public:
    using Snapshot = std::shared_ptr<const OilStrokeList>;
    // Traces a new list into the given one (strokes, width, height).
    using Trace = std::function<void(OilStrokeList&)>;
    // Makes the new list from the one a seed change set aside, when tracing again would only
    // reorder its strokes; false when it cannot (another picture), and the list is traced.
    using Reorder = std::function<bool(const OilStrokeList& setAside, OilStrokeList&)>;

    static SharedOilStrokes& instance();

    // Any thread: forgets the list, so the next render traces a new one.
    void empty();

    // Forgets the list when it was shuffled with another seed, then remembers the seed; the
    // list forgotten is set aside for the next obtain to reorder. Returns whether it was forgotten.
    bool useSeed(int seed);

    // The current list; when there is none, reorder makes it from the list set aside, else trace
    // makes it (under the lock, so two renders that find it missing trace once). Nothing stays
    // set aside afterwards.
    Snapshot obtain(const Trace& trace, const Reorder& reorder = {});

    // The current list, or null; never traces.
    Snapshot peek() const;

    // The "Canvas" entry of "Oil_Effect_General", inverted (255 − v), loaded on first use and
    // kept; null while the pack lacks it (a later call tries again).
    SxHeldImage<SxImageAlphaByte> canvasTexture();

private:
    SharedOilStrokes() = default;

    mutable std::mutex lock;
    Snapshot list, setAside;
    int seed = -1;
    uint64_t generations = 0;
    // The canvas has a lock of its own: a render may ask for it while another traces.
    std::mutex canvasLock;
    SxHeldImage<SxImageAlphaByte> canvas;
};

// The list's strokes ready to paint on the colours' picture with a brush of brushSize: points
// and diameters mapped from the list's size to the picture's (remapCoordinates), each stroke
// coloured from the pixel under its middle (sampleStrokeColor), then its points resampled for
// the brush (resampledForOilBrush). No copy of the mapped points is kept: at full size they
// are tens of megabytes, which were copied and freed again before the painting could start.
std::vector<SxStroke> strokesToPaint(const OilStrokeList& list, const SxImageRgbaBytes& colours, float brushSize);
