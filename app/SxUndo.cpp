/*
 * Keeps a linear history in two parallel vectors, the snapshots and the byte size of each one's
 * text, so every insertion or removal must touch both. A push cuts the redo tail, appends, trims
 * from the front and only then sets index and top. The step methods just move the index and hand
 * out a pointer into the vector, which the next push or clear may invalidate. Text is measured
 * once at push, while images are counted anew at each size check because snapshots share them.
 */
#include "SxUndo.h"

#include "foundation/SxImageAlphaByte.h"
#include "foundation/SxImageRgbaBytes.h"

#include <set>

namespace
{
    juce::int64 pairBytes(const SxPropertySet& set)
    {
        const auto& pairs = const_cast<SxPropertySet&>(set).getAllProperties(); // only read
        juce::int64 bytes = 0;
        for (int i = 0; i < pairs.size(); ++i)
            bytes += (juce::int64) (pairs.getAllKeys()[i].getNumBytesAsUTF8() + pairs.getAllValues()[i].getNumBytesAsUTF8());
        return bytes;
    }

    // Every image the set and its children hold, each once, with its pixel bytes.
    void collectImages(const SxPropertySet& set, std::set<const void*>& seen, juce::int64& bytes)
    {
        // An image is known by its address, and insert reports true only the first time, so a
        // picture held by three snapshots adds its bytes once. At 4 bytes a pixel, 100 x 50 adds
        // 20,000; the alpha images below add 5,000 for that size.
        for (const auto& name : set.getImageNames())
            if (const auto* image = set.getImage(name); image != nullptr && seen.insert(image).second)
                bytes += (juce::int64) image->width * image->height * 4;
        for (const auto& name : set.getAlphaImageNames())
            if (const auto* image = set.getAlphaImage(name); image != nullptr && seen.insert(image).second)
                bytes += (juce::int64) image->width * image->height;
        for (const auto& name : set.getChildSetNames())
            if (const auto* child = set.findChildSet(name))
                collectImages(*child, seen, bytes);
    }

    // The name lists must match in order too. Images are compared by pointer, so a copy with equal
    // pixels counts as different.
    template <typename GetImage>
    bool sameImages(const juce::StringArray& namesA, const juce::StringArray& namesB, GetImage&& a, GetImage&& b)
    {
        if (namesA != namesB)
            return false;
        for (const auto& name : namesA)
            if (a(name) != b(name))
                return false;
        return true;
    }
}

SxUndo::SxUndo(int steps, juce::int64 bytes) : maximumSteps(juce::jmax(1, steps)), maximumBytes(juce::jmax((juce::int64) 0, bytes))
{
    clear();
}

bool SxUndo::push(const SxPropertySet& snapshot)
{
    if (const auto* now = current(); now != nullptr && sameContents(*now, snapshot))
        return false;
    // A change after an undo: what redo could reach is gone.
    const size_t kept = (size_t) juce::jmax(0, index + 1);
    // With five snapshots and the index at 2, three are kept and slots 3 and 4 go.
    if (snapshots.size() > kept)
    {
        snapshots.erase(snapshots.begin() + (std::ptrdiff_t) kept, snapshots.end());
        textBytes.erase(textBytes.begin() + (std::ptrdiff_t) kept, textBytes.end());
    }
    snapshots.push_back(snapshot);
    textBytes.push_back(textBytesOf(snapshot));
    dropOldestWhileOverBounds();
    // Set after the trimming, because erasing from the front shifts the slots: with a bound of 3,
    // a fourth push ends at index 2, not 3.
    index = top = (int) snapshots.size() - 1;
    return true;
}

void SxUndo::dropOldestWhileOverBounds()
{
    // The byte total is recounted each round, since dropping a snapshot frees an image only when
    // no later one holds it.
    while (snapshots.size() > 1 && ((int) snapshots.size() > maximumSteps || getBytes() > maximumBytes))
    {
        snapshots.erase(snapshots.begin());
        textBytes.erase(textBytes.begin());
    }
}

void SxUndo::clear()
{
    snapshots.clear();
    textBytes.clear();
    index = -1;
    top = -1;
}

const SxPropertySet* SxUndo::stepBack()
{
    --index;
    if (index < 0)
    {
        // An empty history also ends up here, moving the index from -1 to 0; current() still gives
        // null because it checks the size.
        index = 0;
        return nullptr;
    }
    return restorable();
}

const SxPropertySet* SxUndo::stepForward()
{
    // At the newest snapshot there is nothing to redo.
    if (index + 1 > top)
    {
        index = top;
        return nullptr;
    }
    ++index;
    return restorable();
}

const SxPropertySet* SxUndo::current() const
{
    return index >= 0 && index < (int) snapshots.size() ? &snapshots[(size_t) index] : nullptr;
}

// Gives null for a snapshot without pairs of its own, even though the step has already moved the
// index.
const SxPropertySet* SxUndo::restorable()
{
    const SxPropertySet* snapshot = current();
    return snapshot != nullptr && const_cast<SxPropertySet*>(snapshot)->getAllProperties().size() > 0 ? snapshot : nullptr;
}

juce::int64 SxUndo::getBytes() const
{
    juce::int64 bytes = 0;
    for (const auto text : textBytes)
        bytes += text;
    std::set<const void*> seen;
    for (const auto& snapshot : snapshots)
        collectImages(snapshot, seen, bytes);
    return bytes;
}

juce::int64 SxUndo::textBytesOf(const SxPropertySet& set)
{
    juce::int64 bytes = pairBytes(set);
    // A child's name counts as text as well: a child "mask" holding the pair a=1 adds 4 + 2 bytes.
    for (const auto& name : set.getChildSetNames())
        if (const auto* child = set.findChildSet(name))
            bytes += (juce::int64) name.getNumBytesAsUTF8() + textBytesOf(*child);
    return bytes;
}

bool SxUndo::sameContents(const SxPropertySet& a, const SxPropertySet& b)
{
    if (const_cast<SxPropertySet&>(a).getAllProperties() != const_cast<SxPropertySet&>(b).getAllProperties())
        return false;
    const auto colour = [](const SxPropertySet& set) { return [&set](const juce::String& name) { return (const void*) set.getImage(name); }; };
    const auto alpha = [](const SxPropertySet& set) { return [&set](const juce::String& name) { return (const void*) set.getAlphaImage(name); }; };
    if (! sameImages(a.getImageNames(), b.getImageNames(), colour(a), colour(b))
        || ! sameImages(a.getAlphaImageNames(), b.getAlphaImageNames(), alpha(a), alpha(b))
        || a.getChildSetNames() != b.getChildSetNames())
        return false;
    // The child names are known to be equal by now, so looking up a's names covers b's children
    // too.
    for (const auto& name : a.getChildSetNames())
    {
        const auto *childA = a.findChildSet(name), *childB = b.findChildSet(name);
        if (childA == nullptr || childB == nullptr || ! sameContents(*childA, *childB))
            return false;
    }
    return true;
}
