#pragma once
#include <vector>
#include "foundation/SxPropertySet.h"

// The history of the document's states, oldest first. index is the snapshot that matches the
// current state, top the last one redo may reach. A push after an undo discards the redo tail;
// a push that leaves the history over either bound drops the oldest snapshots (the newest always
// stays), so a long session cannot use up the memory.
//
// What a snapshot costs: the text of its pairs (and of its child sets), plus every image it holds.
// An image several snapshots share (an unchanged mask, a picture) is counted once.
class SxUndo
{
public:
    static constexpr int defaultMaximumSteps = 500;
    static constexpr juce::int64 defaultMaximumBytes = (juce::int64) 256 * 1024 * 1024;

    explicit SxUndo(int maximumSteps = defaultMaximumSteps, juce::int64 maximumBytes = defaultMaximumBytes);
    virtual ~SxUndo() = default;

    // False, and nothing changes, when the snapshot is the one at the index already: a change
    // that leaves everything as it was is no step.
    bool push(const SxPropertySet& snapshot);
    // Empty; index and top -1.
    void clear();

    // Moves the index back (not below 0) and gives the snapshot to restore there, or null
    // when there is nothing to restore (the index was already at the start, or the slot is empty).
    const SxPropertySet* stepBack();
    // Moves the index forward (not beyond top) and gives the snapshot there, or null when the
    // index already is at top.
    const SxPropertySet* stepForward();
    // The snapshot at the index, or null.
    const SxPropertySet* current() const;

    int getIndex() const noexcept { return index; }
    int getTop() const noexcept { return top; }
    int getNumSnapshots() const noexcept { return (int) snapshots.size(); }
    const SxPropertySet& getSlot(int slot) const { return snapshots[(size_t) slot]; }
    int getMaximumSteps() const noexcept { return maximumSteps; }
    juce::int64 getMaximumBytes() const noexcept { return maximumBytes; }
    // What the history holds now, as counted against the byte bound.
    juce::int64 getBytes() const;

    // The bytes of a snapshot's text: keys and values, its child sets' too; images not counted.
    static juce::int64 textBytesOf(const SxPropertySet& set);
    // Same pairs, same images (by identity) and same child sets.
    static bool sameContents(const SxPropertySet& a, const SxPropertySet& b);

private:
    const SxPropertySet* restorable();
    void dropOldestWhileOverBounds();

    std::vector<SxPropertySet> snapshots;
    std::vector<juce::int64> textBytes;
    int index = -1;
    int top = -1;
    int maximumSteps;
    juce::int64 maximumBytes;
};
