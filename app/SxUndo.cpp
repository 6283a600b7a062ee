#include "SxUndo.h"

void SxUndo::push(const SxPropertySet& snapshot)
{
    ++index;
    if (index == slotCount)
    {
        index = slotCount - 1;
        snapshots.erase(snapshots.begin());
        snapshots.push_back(snapshot);
    }
    top = index;
    snapshots[(size_t) index] = snapshot;
}

void SxUndo::clear()
{
    snapshots.assign(slotCount, SxPropertySet());
    index = -1;
    top = -1;
}

const SxPropertySet* SxUndo::stepBack()
{
    --index;
    if (index < 0)
    {
        index = 0;
        return nullptr;
    }
    return restorable();
}

const SxPropertySet* SxUndo::stepForward()
{
    // At the newest snapshot there is nothing to redo, also when the history is full.
    if (index + 1 > top)
    {
        index = top;
        return nullptr;
    }
    ++index;
    return restorable();
}

const SxPropertySet* SxUndo::restorable()
{
    SxPropertySet& snapshot = snapshots[(size_t) index];
    return snapshot.getAllProperties().size() > 0 ? &snapshot : nullptr;
}
