#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>
#include <juce_graphics/juce_graphics.h>

class SxImageRgbaBytes;
class SxImageAlphaByte;

// The resource pack file beside the program: many named packs of named entries (textures,
// washes, brush atlases and their plists, shared presets), each entry a byte range of the file.
//
// Layout, little-endian: int64 index offset X at 0; at X an int64 index length L, then L bytes of
// a property-set stream (plain or compressed). Each index key names a pack whose value is the
// plist text of a set with "Count" and "Name"/"Location"/"Size" + i; a value that is not XML is a
// pack without entries whose alias is that text. With "binaryFileVersion" above 0 the entries'
// bytes are stored scrambled with the stored-bytes mask.
//
// The index is read on the first lookup and again on every lookup while it is empty, so a missing
// pack file is simply looked for again. Missing packs and entries are not errors: lookups give
// null, 0 or empty lists and the callers carry on.
struct ResourcePack
{
    int count = 0;
    juce::String name;
    juce::StringArray entryNames;
    std::vector<int32_t> sizes;
    std::vector<int32_t> locations;
    juce::String alias;
};

namespace ResourcePackFormat
{
    constexpr const char* versionKey = "binaryFileVersion";
    constexpr const char* fileExtension = ".bin";
    constexpr const char* defaultEditionKey = "Fullkit";
}

// Where the pack comes from. By default the file edition key + ".bin" in the program's data folder (SxProgramDataFolder.h);
// a source, when set, supplies the stream instead (tests, or a program that embeds its pack).
// Setting either forgets the loaded index.
using ResourcePackStreamSource = std::function<std::unique_ptr<juce::InputStream>()>;
void setResourcePackEditionKey(const juce::String& editionKey);
void setResourcePackStreamSource(ResourcePackStreamSource source);
juce::File getResourcePackFile();

// A new stream owned by the caller; a file stream even when the file is missing (it reads nothing).
std::unique_ptr<juce::InputStream> openResourcePackStream();
// Reads the index and replaces the pack list and the version.
void loadResourcePackIndex();
// The index's "binaryFileVersion", 0 until an index with one is read.
int getResourcePackVersion();

// The entry's bytes in a new array (the caller frees it with delete[]). Data and size are left
// untouched when nothing matches or the entry lies beyond the end of the pack file. An entry
// matches by its stored name or by its name without extension; pack names match exactly.
void readResourcePackEntry(const juce::String& pack, const juce::String& entry, uint8_t*& data, int32_t& size);
int getResourcePackEntryCount(const juce::String& pack);
juce::StringArray getResourcePackEntryNames(const juce::String& pack, bool withExtension);
// Packs with at least one entry, in index order.
juce::StringArray getResourcePackNames();

juce::Image loadResourceJuceImage(const juce::String& pack, const juce::String& entry);
// New images owned by the caller, or null.
SxImageRgbaBytes* loadResourceImage(const juce::String& pack, const juce::String& entry);
SxImageAlphaByte* loadResourceAlphaImage(const juce::String& pack, const juce::String& entry);
// Replaces the block's content with the entry's bytes; unchanged when the entry is missing.
void loadResourceData(const juce::String& pack, const juce::String& entry, juce::MemoryBlock& block);
// Kept in caches of their own under pack + entry, decoded again after a change of pack; the
// caller must not free them.
SxImageRgbaBytes* getCachedResourceImage(const juce::String& pack, const juce::String& entry);
SxImageAlphaByte* getCachedResourceAlphaImage(const juce::String& pack, const juce::String& entry);
// The token after the first token equal to key in the alias of the pack name + "_optionData".
juce::String getResourcePackOption(const juce::String& name, const juce::String& key);

// The text after the last backslash, cut at its last "." ("paper-01.jpg" → "paper-01").
juce::String resourceNameWithoutExtension(const juce::String& name);
