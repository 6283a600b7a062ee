#pragma once
#include <vector>
#include "foundation/SxPropertySet.h"

// The short history of the edited effect's settings: five slots, oldest first. index is the
// slot that matches the current state, top the last slot redo may reach. A push after an undo
// overwrites the slot after the current one and so discards the redo tail; a push into a full
// history drops the oldest snapshot.
class SxUndo
{
public:
    static constexpr int slotCount = 5;

    SxUndo() { clear(); }
    virtual ~SxUndo() = default;

    void push(const SxPropertySet& snapshot);
    // Five empty slots; index and top -1.
    void clear();

    // Moves the index back (not below 0) and gives the snapshot to restore there, or null
    // when there is nothing to restore (the index was already at the start, or the slot is empty).
    const SxPropertySet* stepBack();
    // Moves the index forward (not beyond top) and gives the snapshot there, or null when the
    // index already is at top.
    const SxPropertySet* stepForward();

    int getIndex() const noexcept { return index; }
    int getTop() const noexcept { return top; }
    const SxPropertySet& getSlot(int slot) const { return snapshots[(size_t) slot]; }

private:
    const SxPropertySet* restorable();

    std::vector<SxPropertySet> snapshots;
    int index = -1;
    int top = -1;
};
