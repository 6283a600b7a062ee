#pragma once
// The brushing that takes an effect away again on painted parts of the picture, shared by every
// layer of a family (HDR, rain, snow, soft glow, the vector cartoon's outline): one mask (0 keeps
// the effect, 255 removes it), the brush size and opacity, and which of the two brushes was
// chosen last.
//
// It belongs to the document. A preview copy (Layer::isPreviewCopy) neither replaces nor reads
// it, so the thumbnail renderer's fresh copies never wipe or show the user's brushing. Dabs
// (GUI thread) and region composites (render threads) both take the state's lock, and a render
// at another size composites through a scaled copy, never the user's mask resized in place.
#include <atomic>
#include <mutex>
#include "app/Layer.h"
#include "effects/BrushToolStrip.h"
#include "foundation/SxImageAlphaByte.h"
#include "foundation/SxImageRgbaBytes.h"
#include "foundation/SxPropertySet.h"
#include "foundation/SxSmartPtr.h"

// The family's mask and its lock, without the brush values: every family whose brushing takes
// an effect away (the vector cartoon's outline too) stamps, clears and composites through it.
class BrushAwayMask
{
public:
    // The name an undo snapshot keeps the mask under.
    explicit BrushAwayMask(const char* undoName = "brushAwayMask") : undoMaskName(undoName) {}

    // A new source image: an empty mask of its size replaces the old one. Not for preview copies.
    void newSource(const Layer& layer, int width, int height);
    // No picture: no mask either. Not for preview copies.
    void drop(const Layer& layer);
    // Takes all brushing away (the mask stays, all 0).
    void clear(const Layer& layer);
    // The strip's restore button: all brushing away, and the main component recomposes the whole
    // picture from the layer's two rendered ones, without an undo step.
    void restoreAll(const Layer& layer);
    // A change of the strip's size, opacity or restore control, answered here (none of them is
    // an undo step or a new render); false for any other control.
    bool handleStripControl(BrushToolStrip& strip, const Layer& layer, juce::Component* control);
    bool hasMask(const Layer& reader) const;
    // Whether any pixel of the mask is brushed at all.
    bool hasBrushing(const Layer& reader) const;

    // Undo: a snapshot written in memory (SxPropertySet::MemorySnapshot) shares the mask as it
    // is; loading a set that holds one puts it back. Presets and files hold none and leave the
    // brushing alone. Nothing for a preview copy.
    void saveForUndo(const Layer& layer, SxPropertySet& set) const;
    void loadFromUndo(const Layer& layer, const SxPropertySet& set);

    // Runs dab(mask) under the lock; false when there is no mask or the writer is a preview copy.
    template <typename Dab>
    bool paint(const Layer& writer, Dab&& dab)
    {
        if (writer.isPreviewCopy())
            return false;
        const std::lock_guard<std::mutex> held(lock);
        if (mask == nullptr)
            return false;
        // An undo snapshot keeps the mask it shares: the dab goes onto a copy of its own.
        if (mask->getReferenceCount() > 1)
            mask.reset(mask->clone());
        dab(*mask);
        return true;
    }

    // The mask the brush tools stamp into, on the GUI thread, which alone replaces it. A family
    // whose layers route their tools' dabs through paint (SxBrushToolCallback::stampIntoMask)
    // never has a render read half a dab. Null for a preview copy or without a mask.
    SxImageAlphaByte* maskForTools(const Layer& writer) const;

    // Puts unbrushed over result through the mask inside rect. Nothing (false) for a preview
    // copy, without a mask, or when the mask's size is not the result's.
    bool composite(const Layer& reader, SxImageRgbaBytes& result, const SxImageRgbaBytes& unbrushed,
                   const SxRectF& rect) const;
    // The mask scaled (bilinear) to the size; null for a preview copy or without a mask.
    SxHeldImage<SxImageAlphaByte> scaledCopy(const Layer& reader, int width, int height) const;

private:
    mutable std::mutex lock;
    SxHeldImage<SxImageAlphaByte> mask;
    const char* undoMaskName;
};

// The brush values (size, opacity, the tool chosen last) are the base's, for the family's tool strip.
class BrushAwayState : public BrushToolValues, public BrushAwayMask
{
public:
    static constexpr float initialBrushSize = 40.0f;
    static constexpr float initialBrushOpacity = 0.5f;

    // Without brushOnFirst the family's first tool strip selects no tool.
    explicit BrushAwayState(bool brushOnFirst = true) noexcept
        : BrushToolValues(initialBrushSize, initialBrushOpacity, brushOnFirst) {}

    // What every construction of a family layer does.
    void resetBrush() noexcept;
};

// One layer's side of the family's brushing during a full-size render: a copy of the mask
// scaled to the full size, taken when the render begins and dropped when it ends, so the
// user's mask is never resized. Outside a full-size render it answers from the family's mask.
class BrushAwayFullSize
{
public:
    void begin(const BrushAwayMask& family, const Layer& reader, const SxImageRgbaBytes* fullImage);
    void end() noexcept;

    // Whether a render now composites through a mask.
    bool hasMask(const BrushAwayMask& family, const Layer& reader) const;
    // Puts unbrushed over result through the mask of the render under way inside rect; nothing
    // when that mask is missing or its size is not the result's.
    void composite(const BrushAwayMask& family, const Layer& reader, SxImageRgbaBytes& result,
                   const SxImageRgbaBytes& unbrushed, const SxRectF& rect) const;

private:
    SxHeldImage<SxImageAlphaByte> mask;
    bool active = false;
};
