#pragma once
#include <functional>
#include <memory>
#include <vector>
#include <juce_core/juce_core.h>
#include "SxAttachedImageList.h"
#include "SxImageTypes.h"

class SxImageRgbaBytes;
class SxImageAlphaByte;

// The system's key/value store: a toolkit property set (case-sensitive string keys and
// string values, in insertion order) with attached colour images, attached alpha images and
// in-memory child sets. Persistent forms: the plist element tree (pairs and attached images)
// and the stream body, plain or "CPRP"-compressed (pairs only). Child sets are never written.
class SxPropertySet : public juce::PropertySet
{
public:
    // The "CPRP" tag of the compressed stream form, read as a little-endian int32.
    static constexpr int compressedStreamTag = 0x50525043;
    // The "PROP" tag of the plain file form.
    static constexpr int plainFileTag = 0x504f5250;
    // Buffer of the stream reader's view and first capacity of its value reader.
    static constexpr int streamBufferSize = 231072;

    SxPropertySet();
    SxPropertySet(const SxPropertySet& other);
    SxPropertySet& operator=(const SxPropertySet& other);
    ~SxPropertySet() override;

    // Typed setters: the value is stored as text; an empty key is ignored.
    void setStringValue(const juce::String& key, const juce::String& text);
    void setIntValue(const juce::String& key, int value);
    // Six significant digits, scientific notation for very small or large magnitudes; more
    // where six would not read back as the same float (toFloatText). While a MemorySnapshot
    // lives, the shortest text that reads back as the same float.
    void setFloatValue(const juce::String& key, float value);
    // As setFloatValue, for a double.
    void setDoubleValue(const juce::String& key, double value);

    // While one lives on this thread, the sets written there make an in-memory snapshot that
    // must give back bit for bit what was saved (undo): numbers keep every digit, and owners may
    // hold their pictures as attached images (shared, never changed in place afterwards) instead
    // of encoding them. Files never see it: their six digits stay as they are.
    class MemorySnapshot
    {
    public:
        MemorySnapshot() noexcept;
        ~MemorySnapshot();
        static bool active() noexcept;
        JUCE_DECLARE_NON_COPYABLE(MemorySnapshot)
    };
    // "1" or "0".
    void setBoolValue(const juce::String& key, bool value);

    // Four int values under key + ".r", ".g", ".b", ".a".
    void setColourValue(const juce::String& key, PackedColor colour);
    // Each component falls back to the default colour's.
    PackedColor getColourValue(const juce::String& key, PackedColor defaultColour) const;

    // A nested set stored as one line of plist XML text, with the XML header.
    void setPropertySetValue(const juce::String& key, const SxPropertySet& set);
    // The nested set stored under the key; empty when the key is missing or not a plist.
    SxPropertySet getPropertySetValue(const juce::String& key) const;

    // In-memory child sets, held by value. An add under a name that is present does nothing.
    void addChildSet(const SxPropertySet& set, const juce::String& name);
    // A copy of the named child, or an empty set.
    SxPropertySet getChildSet(const juce::String& name) const;
    int getNumChildSets() const noexcept { return (int) childSets.size(); }
    const juce::StringArray& getChildSetNames() const noexcept { return childSetNames; }
    // The named child itself (no copy), or null.
    const SxPropertySet* findChildSet(const juce::String& name) const;

    // Attached images: the set retains what it attaches and releases what it removes.
    void addImage(SxImageRgbaBytes* image, const juce::String& name);
    void removeImage(SxImageRgbaBytes* image);
    SxImageRgbaBytes* getImage(const juce::String& name) const;
    const juce::StringArray& getImageNames() const noexcept { return images.getNames(); }

    void addAlphaImage(SxImageAlphaByte* image, const juce::String& name);
    void removeAlphaImage(SxImageAlphaByte* image);
    SxImageAlphaByte* getAlphaImage(const juce::String& name) const;
    const juce::StringArray& getAlphaImageNames() const noexcept { return alphaImages.getNames(); }

    // plist > dict > alternating key and string elements, the attached images stored as
    // compressed text values. The caller owns the element.
    std::unique_ptr<juce::XmlElement> createPlistXml() const;
    // Replaces the string pairs by the dictionary of the element (its first child) and
    // attaches the images stored in it.
    void restoreFromPlist(const juce::XmlElement& element);

    // The stream body: int32 count, then each key and value as zero-terminated UTF-8.
    void writeToStream(juce::OutputStream& stream) const;
    // "CPRP", then the body through a zlib compressor; the stream stays open for more data.
    void writeCompressedToStream(juce::OutputStream& stream) const;
    // Adds the pairs of either form read from the stream's position. The stream is left
    // wherever the reader's buffer stopped, possibly beyond the body: callers that keep data
    // after the body find it by its offset. True only when the body was whole: its count read,
    // that many pairs each with both terminators and, compressed, the zlib stream ended with a
    // matching checksum. A damaged body still leaves the pairs read so far; callers that must
    // not apply half a body read into a fresh set and drop it.
    bool readFromStream(juce::InputStream& stream);

    // The uncompressed body.
    juce::MemoryBlock writeToMemory() const;
    // "CPRP" and the body at zlib level 9, or "PROP" and the plain body; written to a
    // temporary file that then replaces the target. False when any step fails.
    bool saveToFile(const juce::File& file, bool compress) const;
    // A set read from a file written by saveToFile; null when the file cannot be read.
    static std::unique_ptr<SxPropertySet> loadFromFile(const juce::File& file);

private:
    void setText(const juce::String& key, const juce::String& text);
    // The toolkit offers the pairs through a non-const accessor only.
    const juce::StringPairArray& getPairs() const noexcept { return const_cast<SxPropertySet*>(this)->getAllProperties(); }
    void writeBody(juce::OutputStream& stream) const;
    void writeCompressed(juce::OutputStream& stream, int compressionLevel) const;
    bool readPairs(juce::InputStream& stream, int count);
    void copyChildSetsFrom(const SxPropertySet& other);

    SxAttachedImageList<SxImageRgbaBytes> images;
    SxAttachedImageList<SxImageAlphaByte> alphaImages;
    std::vector<std::unique_ptr<SxPropertySet>> childSets;
    juce::StringArray childSetNames;
};

// Reads UTF-8 bytes up to a zero byte (consumed, not kept) or the end of the stream. The
// buffer starts at firstCapacity bytes once the text outgrows a small start and then grows
// geometrically, so very long values (images as text) read in linear time. Malformed UTF-8
// is repaired (U+FFFD for each bad byte): the toolkit's strings must never hold it.
juce::String readZeroTerminatedString(juce::InputStream& stream, size_t firstCapacity);

// XML text parsed into an element tree; null when it is empty, not XML, or nested too deeply
// for the toolkit's recursive parser.
std::unique_ptr<juce::XmlElement> parsePlistText(const juce::String& text);
// Calls pair(key, value) for each pair of a plist's top dictionary, in stored order, with the
// text restoreFromPlist reads (a repeated key comes again; the set keeps its last value).
void forEachPlistPair(const juce::XmlElement& plist,
                      const std::function<void(const juce::String& key, const juce::String& value)>& pair);
// The same, telling through terminated whether the text ended at a zero byte rather than at
// the end of the stream.
juce::String readZeroTerminatedString(juce::InputStream& stream, size_t firstCapacity, bool* terminated);
