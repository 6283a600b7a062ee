/*
 * Keeps typed values as text in the inherited pairs, with images and child sets held beside them.
 * The typed setters end in setText, and a per-thread scope count decides how floats and doubles
 * are spelled. Copying a set copies its children recursively, while names and children stay
 * matched by index.
 */
#include "SxPropertySet.h"
#include "SxImageAlphaByte.h"
#include "SxImageRgbaBytes.h"
#include "SxNumberText.h"

#include <charconv>

SxPropertySet::SxPropertySet()
    : juce::PropertySet(false)
{
}

SxPropertySet::SxPropertySet(const SxPropertySet& other)
    : juce::PropertySet(other),
      images(other.images),
      alphaImages(other.alphaImages)
{
    // The children are held by unique_ptr, so they have to be cloned one by one.
    copyChildSetsFrom(other);
}

SxPropertySet& SxPropertySet::operator=(const SxPropertySet& other)
{
    if (this != &other)
    {
        // The base assignment comes last because it notifies: whoever reacts to it finds the
        // images and children already replaced.
        images.copyFrom(other.images);
        alphaImages.copyFrom(other.alphaImages);
        copyChildSetsFrom(other);
        // The pairs, the fallback set and the case rule, then the change notification.
        juce::PropertySet::operator=(other);
    }
    return *this;
}

SxPropertySet::~SxPropertySet() = default;

void SxPropertySet::copyChildSetsFrom(const SxPropertySet& other)
{
    // The copies are finished before the old children go, so an allocation that throws leaves the
    // present children and names as they were.
    std::vector<std::unique_ptr<SxPropertySet>> copies;
    copies.reserve(other.childSets.size());
    for (const auto& child : other.childSets)
        copies.push_back(std::make_unique<SxPropertySet>(*child));

    childSets = std::move(copies);
    childSetNames = other.childSetNames;
}

void SxPropertySet::setText(const juce::String& key, const juce::String& text)
{
    // The toolkit ignores an empty key too, but asserts on it in debug builds.
    if (key.isNotEmpty())
        setValue(key, text);
}

void SxPropertySet::setStringValue(const juce::String& key, const juce::String& text)
{
    setText(key, text);
}

void SxPropertySet::setIntValue(const juce::String& key, int value)
{
    setText(key, juce::String(value));
}

namespace
{
    // A count rather than a flag lets scopes nest: when an inner one ends, 2 drops to 1 and exact
    // text stays on.
    thread_local int memorySnapshotScopes = 0;

    template <typename Number>
    juce::String exactNumberText(Number value)
    {
        // The shortest round-trip form of a double takes at most 24 characters, so the conversion
        // cannot run out of room.
        char text[40];
        const auto result = std::to_chars(text, text + sizeof(text), value);
        // to_chars writes no terminating zero, so the length must be passed.
        return juce::String(text, (size_t) (result.ptr - text));
    }
}

SxPropertySet::MemorySnapshot::MemorySnapshot() noexcept { ++memorySnapshotScopes; }
SxPropertySet::MemorySnapshot::~MemorySnapshot() { --memorySnapshotScopes; }
bool SxPropertySet::MemorySnapshot::active() noexcept { return memorySnapshotScopes > 0; }

void SxPropertySet::setFloatValue(const juce::String& key, float value)
{
    setText(key, MemorySnapshot::active() ? exactNumberText(value) : toFloatText(value));
}

void SxPropertySet::setDoubleValue(const juce::String& key, double value)
{
    setText(key, MemorySnapshot::active() ? exactNumberText(value) : toNumberText(value));
}

void SxPropertySet::setBoolValue(const juce::String& key, bool value)
{
    setText(key, value ? "1" : "0");
}

void SxPropertySet::setColourValue(const juce::String& key, PackedColor colour)
{
    setIntValue(key + ".r", packed::red(colour));
    setIntValue(key + ".g", packed::green(colour));
    setIntValue(key + ".b", packed::blue(colour));
    setIntValue(key + ".a", packed::alpha(colour));
}

PackedColor SxPropertySet::getColourValue(const juce::String& key, PackedColor defaultColour) const
{
    const auto component = [&](const char* suffix, uint8_t fallback)
    {
        // The cast keeps the low eight bits: a stored 300 comes back as 44.
        return (uint8_t) getIntValue(key + suffix, fallback);
    };
    return packed::make(component(".a", packed::alpha(defaultColour)),
                        component(".r", packed::red(defaultColour)),
                        component(".g", packed::green(defaultColour)),
                        component(".b", packed::blue(defaultColour)));
}

void SxPropertySet::addChildSet(const SxPropertySet& set, const juce::String& name)
{
    // Names compare case-sensitively, so "Mask" and "mask" are two children.
    if (childSetNames.contains(name))
        return;

    // Child and name are appended together, since lookups use the name's index to find the child.
    childSets.push_back(std::make_unique<SxPropertySet>(set));
    childSetNames.add(name);
}

SxPropertySet SxPropertySet::getChildSet(const juce::String& name) const
{
    const int index = childSetNames.indexOf(name);
    if (index < 0)
        return {};
    return *childSets[(size_t) index];
}

// The pointer survives later addChildSet calls, which move only the owning pointers, but assigning
// to this set destroys the child it points to.
const SxPropertySet* SxPropertySet::findChildSet(const juce::String& name) const
{
    const int index = childSetNames.indexOf(name);
    return index >= 0 ? childSets[(size_t) index].get() : nullptr;
}

void SxPropertySet::addImage(SxImageRgbaBytes* image, const juce::String& name)
{
    images.add(image, name);
}

void SxPropertySet::removeImage(SxImageRgbaBytes* image)
{
    images.remove(image);
}

SxImageRgbaBytes* SxPropertySet::getImage(const juce::String& name) const
{
    return images.get(name);
}

// Alpha images have their own list, so one name can hold both a colour and an alpha image.
void SxPropertySet::addAlphaImage(SxImageAlphaByte* image, const juce::String& name)
{
    alphaImages.add(image, name);
}

void SxPropertySet::removeAlphaImage(SxImageAlphaByte* image)
{
    alphaImages.remove(image);
}

SxImageAlphaByte* SxPropertySet::getAlphaImage(const juce::String& name) const
{
    return alphaImages.get(name);
}
