#pragma once
// Ellipses placed over the picture with the ellipse tool, as lists that renders read while the
// message thread edits them, stored under the same keys by every family that keeps them: the
// spotlights of the black-and-white styles (outside of which the render fades to black), the
// detail areas of the portrait styles and the sharp areas of the soft glow styles.
#include <memory>
#include <mutex>
#include <vector>
#include "foundation/SxGeometry.h"

class LayerCallback;
class SxImageAlphaByte;
class SxPropertySet;

namespace spotlights
{
    // The ellipse tool's limit, and what a stored count is held to.
    constexpr int maxEllipses = 4;
    // Saved positions are stretched to this frame, so a reload on another size keeps each
    // spotlight's place relative to the picture.
    constexpr float savedFrameSide = 1000.0f;

    // The ellipse tool marks the ellipses it edits.
    inline bool isSelected(const EllipseShape& ellipse) noexcept { return ellipse.ellipseSelected; }
    inline void setSelected(EllipseShape& ellipse, bool selected) noexcept { ellipse.ellipseSelected = selected; }

    // A list of spotlights and the size of the picture their coordinates belong to.
    struct SpotlightSet
    {
        std::vector<EllipseShape> ellipses;
        float frameWidth = savedFrameSide, frameHeight = savedFrameSide;
    };

    // The ellipses stretched from the set's frame to another size, their cached values fresh.
    std::vector<EllipseShape> scaledTo(const SpotlightSet& set, float width, float height);

    // One spotlight list: edited on one thread (the message thread for the list the layers
    // share, the preview thread for a preview copy's own), read by renders on others through
    // a snapshot taken under the lock, so a render never sees the list half edited.
    class SpotlightList
    {
    public:
        using Snapshot = std::shared_ptr<const SpotlightSet>;

        SpotlightList() : published(std::make_shared<const SpotlightSet>()) {}

        // Any thread.
        Snapshot snapshot() const
        {
            const std::lock_guard<std::mutex> held(lock);
            return published;
        }

        // The editing thread: the list the ellipse tool edits in place; publish() after.
        SpotlightSet& editable() noexcept { return working; }

        // The editing thread: change the list, then hand renders the result.
        template <typename Change>
        void edit(Change&& change)
        {
            change(working);
            publish();
        }

        void publish()
        {
            auto copy = std::make_shared<const SpotlightSet>(working);
            const std::lock_guard<std::mutex> held(lock);
            published = std::move(copy);
        }

    private:
        SpotlightSet working;
        mutable std::mutex lock;
        Snapshot published;
    };

    // The darkening weight of every pixel of the mask: 0 inside the spotlights' flat cores,
    // rising smoothly to 255 at their rims (each enlarged by 1.15, hardness 0.325) and beyond;
    // several spotlights are united. Each pixel carries a ±1.5 level dither drawn from its
    // position, so bands on any number of threads give the same mask. Ellipses whose radii
    // are zero or not finite are left out: false, and the mask untouched, when none is left
    // (nothing to darken around).
    bool buildSpotlightMask(const std::vector<EllipseShape>& ellipses, SxImageAlphaByte& mask);

    // The stored keys: the first ellipse under "ellipseXValue" … "mOrientation", then
    // "numberEllipses", then the others with their index appended. Written from copies
    // stretched to the 1000 × 1000 frame; nothing for an empty set.
    void save(const SpotlightSet& set, SxPropertySet& properties);
    // The stored ellipses in the 1000 × 1000 frame, stretched to the size. The first is kept
    // only when both its radii are non-zero; at most maxEllipses are read.
    SpotlightSet load(const SxPropertySet& properties, float width, float height);

    // The size a layer places its ellipses on: the document's work image, else the source
    // image's size, else the saved frame.
    PathPoint referenceSize(LayerCallback* callback, int sourceWidth, int sourceHeight);
    // A selected ellipse at the centre of the work image (else the source), its radii the
    // picture's sides divided by radiusDivisor (integer division), hardness 0.4, turned by up to
    // ±0.1 radians unless the host wants it straight; false without a picture.
    bool makeCentredEllipse(LayerCallback* callback, int sourceWidth, int sourceHeight, int radiusDivisor,
                            EllipseShape& ellipse);
    // The list holding only the ellipse (nothing when there is none), framed in the size.
    void resetTo(SpotlightList& list, const EllipseShape* ellipse, const PathPoint& size);
}
