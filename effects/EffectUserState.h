#pragma once
// What the user made on a layer (brush masks, spotlights, placed items, stroke lists) and the
// rule every family follows for it, in one place:
//
// - It belongs to the document's layer. Where a family shares it across the layers of its class,
//   the preset-thumbnail renderer's copies are layers of that class too, made and rendered on
//   another thread. A marked copy (Layer::isPreviewCopy, set before it gets an image or a
//   preset) never writes it and renders with it empty: no brushing, spotlights or items of the
//   user in a thumbnail.
// - A render reads a snapshot: a reference-counted hold on a state that nobody changes, taken
//   under the state's lock. An edit makes a new state and swaps it in, so a running render
//   keeps the one it took.
// - A render at another size (the full-size save) scales its own copy of a mask; it never
//   resizes the user's state in place.
// - Every write to what a render reads (settings, masks, items, ellipses, spotlights, clicks)
//   takes the lock the render reads it under, on the owner's terms: a bound control writes
//   through sx::writeBoundValue (a panel shown outside the owner's tab, such as a slide-in
//   panel, a popover or a tool strip, names its owner to find that lock); a brush dab goes
//   through the owner's stampIntoMask, which stamps under the family's lock; a tool edits
//   items under the owner's getItemsLock. What a render made is freed by the render side, or
//   marked stale and dropped at the next render.
#include <memory>
#include <mutex>
#include <utility>
#include "app/Layer.h"

template <typename State>
class EffectUserState
{
public:
    using Snapshot = std::shared_ptr<const State>;

    EffectUserState() : current(std::make_shared<const State>()) {}

    // Any thread. A preview copy is handed an empty state.
    Snapshot snapshot(const Layer& reader) const
    {
        if (reader.isPreviewCopy())
            return empty();
        const std::lock_guard<std::mutex> held(lock);
        return current;
    }

    // Message thread: change is called with a copy of the state to edit, which then replaces it.
    // False (nothing changed) for a preview copy.
    template <typename Change>
    bool edit(const Layer& writer, Change&& change)
    {
        if (writer.isPreviewCopy())
            return false;
        auto edited = std::make_shared<State>(*snapshot(writer));
        std::forward<Change>(change)(*edited);
        const std::lock_guard<std::mutex> held(lock);
        current = std::move(edited);
        return true;
    }

private:
    static Snapshot empty()
    {
        static const Snapshot nothing = std::make_shared<const State>();
        return nothing;
    }

    mutable std::mutex lock;
    Snapshot current;
};
