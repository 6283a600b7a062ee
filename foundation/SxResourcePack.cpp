#include "SxResourcePack.h"
#include "SxImageCodec.h"
#include "SxProgramDataFolder.h"
#include <cstring>
#include <mutex>
#include <unordered_map>
#include "SxImageAlphaByte.h"
#include "SxImageCache.h"
#include "SxImageLoaderFormats.h"
#include "SxImageRgbaBytes.h"
#include "SxPropertySet.h"
#include "SxStoredBytesMask.h"

namespace
{
    // The pack list is filled by the first lookup and read by the GUI and render threads; the
    // lock keeps a reload on one thread from tearing the list another one is searching.
    struct PackRegistry
    {
        std::mutex lock;
        // Named from the start; the rest of a pack is read from its index text (held until then)
        // the first time a lookup reaches it, as a process asks for a few of the many packs.
        std::vector<ResourcePack> packs;
        std::vector<juce::String> packTexts;
        std::vector<bool> packRead;
        int version = 0;
        juce::String editionKey = ResourcePackFormat::defaultEditionKey;
        ResourcePackStreamSource source;
        // Counts the changes of pack; the decoded-image caches key their entries by it.
        uint64_t generation = 0;
    };

    PackRegistry& registry()
    {
        static PackRegistry instance;
        return instance;
    }

    // The location of one entry in the file, found under the registry's lock.
    struct EntryRange
    {
        int32_t location = 0;
        int32_t size = 0;
        bool scrambled = false;
    };

    bool entryMatches(const juce::String& requested, const juce::String& stored)
    {
        return requested == stored || requested == resourceNameWithoutExtension(stored);
    }

    // The index stores 64-bit fields of which only the low 32 bits, taken as signed, count.
    int readLow32(juce::InputStream& stream)
    {
        return (int) (int32_t) (uint32_t) (uint64_t) stream.readInt64();
    }

    // The pairs of one pack's entry list as a property set restores them, hashed: a list is
    // read by key, and a big one would take the square of its length.
    std::unordered_map<juce::String, juce::String> entryPairs(const juce::XmlElement& plist)
    {
        std::unordered_map<juce::String, juce::String> pairs;
        forEachPlistPair(plist, [&pairs](const juce::String& key, const juce::String& value) { pairs[key] = value; });
        if (pairs.count("propertyImageCount") == 0 && pairs.count("propertyAlphaImageCount") == 0)
            return pairs;
        // The set takes attached pictures' pairs out as it restores them: what it keeps counts.
        SxPropertySet set;
        set.restoreFromPlist(plist);
        const juce::StringPairArray& kept = set.getAllProperties();
        pairs.clear();
        for (int i = 0; i < kept.size(); ++i)
            pairs[kept.getAllKeys()[i]] = kept.getAllValues()[i];
        return pairs;
    }

    // An entry list in the form the index is written in (an optional header, then <plist><dict>
    // and <key>…</key><string>…</string> pairs of plain text, nothing between the tags), read
    // without the markup parser's tree. False for any other text, and for a list with attached
    // pictures: those the parser reads.
    bool readPlainEntryList(const juce::String& value, std::unordered_map<juce::String, juce::String>& pairs)
    {
        const char* p = value.toRawUTF8();
        const char* const end = p + value.getNumBytesAsUTF8();
        const auto skip = [&p, end](const char* text) {
            const size_t length = std::strlen(text);
            if ((size_t) (end - p) < length || std::memcmp(p, text, length) != 0)
                return false;
            p += length;
            return true;
        };
        // The text up to the closing tag as the parser takes it: it would decode an entity,
        // turn a carriage return into a new line and drop text that is only white space.
        const auto readText = [&](const char* closingTag, juce::String& read) {
            const char* const start = p;
            for (; p < end && *p != '<'; ++p)
                if (*p == '&' || *p == '\r')
                    return false;
            read = juce::String::fromUTF8(start, (int) (p - start));
            return (read.isEmpty() || read.containsNonWhitespaceChars()) && skip(closingTag);
        };
        if (skip("<?xml"))
        {
            const char* const close = std::strstr(p, "?>");
            if (close == nullptr)
                return false;
            // White space before the document's element counts for nothing.
            for (p = close + 2; p < end && (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r'); ++p) {}
        }
        if (! skip("<plist><dict>"))
            return false;
        while (! skip("</dict></plist>"))
        {
            juce::String key, stored;
            if (! skip("<key>") || ! readText("</key>", key) || ! skip("<string>") || ! readText("</string>", stored))
                return false;
            pairs[key] = stored;
        }
        return p == end && pairs.count("propertyImageCount") == 0 && pairs.count("propertyAlphaImageCount") == 0;
    }

    ResourcePack packFromIndexValue(const juce::String& key, const juce::String& value)
    {
        ResourcePack pack;
        pack.name = key;

        std::unordered_map<juce::String, juce::String> entries;
        if (! readPlainEntryList(value, entries))
        {
            auto xml = parsePlistText(value);
            if (xml == nullptr)
            {
                pack.alias = value;
                return pack;
            }
            entries = entryPairs(*xml);
        }
        const auto text = [&entries](const juce::String& wanted) {
            const auto found = entries.find(wanted);
            return found != entries.end() ? found->second : juce::String();
        };
        // Each entry has a name key, so the pairs bound a count read from the file.
        pack.count = juce::jlimit(0, (int) entries.size(), text("Count").getIntValue());
        for (int i = 0; i < pack.count; ++i)
        {
            const juce::String n(i);
            pack.entryNames.add(text("Name" + n));
            pack.locations.push_back(text("Location" + n).getIntValue());
            pack.sizes.push_back(text("Size" + n).getIntValue());
        }
        return pack;
    }

    SxPropertySet readIndexSet()
    {
        SxPropertySet index;
        auto stream = openResourcePackStream();
        if (stream == nullptr || ! stream->setPosition(0))
            return index;

        const int indexOffset = readLow32(*stream);
        if (indexOffset < 8 || ! stream->setPosition(indexOffset))
            return index;

        const int indexLength = readLow32(*stream);
        const auto available = stream->getTotalLength() - stream->getPosition();
        if (indexLength <= 0 || (available >= 0 && indexLength > available))
            return index;

        juce::MemoryBlock block;
        if (stream->readIntoMemoryBlock(block, indexLength) != (size_t) indexLength)
            return index;

        juce::MemoryInputStream body(block, false);
        index.readFromStream(body);
        return index;
    }

    // The whole pack, read now if no lookup has reached it before; under the registry's lock.
    const ResourcePack& readPack(const ResourcePack& candidate)
    {
        auto& r = registry();
        const size_t i = (size_t) (&candidate - r.packs.data());
        if (! r.packRead[i])
        {
            r.packs[i] = packFromIndexValue(candidate.name, r.packTexts[i]);
            r.packTexts[i] = {};
            r.packRead[i] = true;
        }
        return r.packs[i];
    }

    void forgetPacks()
    {
        registry().packs.clear();
        registry().packTexts.clear();
        registry().packRead.clear();
    }

    // Loads the index under the lock when the list is empty.
    void ensureIndexLoaded(std::unique_lock<std::mutex>& held)
    {
        if (! registry().packs.empty())
            return;
        held.unlock();
        loadResourcePackIndex();
        held.lock();
    }

    template <typename Function>
    auto withPacks(Function&& function)
    {
        std::unique_lock<std::mutex> held(registry().lock);
        ensureIndexLoaded(held);
        return function(registry().packs);
    }

    bool findEntry(const juce::String& pack, const juce::String& entry, EntryRange& range)
    {
        return withPacks([&](const std::vector<ResourcePack>& packs) {
            for (const auto& candidate : packs)
            {
                if (candidate.name != pack)
                    continue;
                const ResourcePack& read = readPack(candidate);
                for (int k = 0; k < read.count; ++k)
                {
                    if (entryMatches(entry, read.entryNames[k]))
                    {
                        range = { read.locations[(size_t) k], read.sizes[(size_t) k], registry().version > 0 };
                        return true;
                    }
                }
            }
            return false;
        });
    }

    // The entry's bytes; empty when it is missing or not wholly inside the file.
    juce::MemoryBlock readEntryBytes(const juce::String& pack, const juce::String& entry, bool& found)
    {
        found = false;
        EntryRange range;
        if (! findEntry(pack, entry, range) || range.location < 0 || range.size < 0)
            return {};

        auto stream = openResourcePackStream();
        if (stream == nullptr)
            return {};
        const auto total = stream->getTotalLength();
        if (total >= 0 && (juce::int64) range.location + range.size > total)
            return {};
        if (! stream->setPosition(range.location))
            return {};

        juce::MemoryBlock bytes;
        if (range.size > 0 && stream->readIntoMemoryBlock(bytes, range.size) != (size_t) range.size)
            return {};
        if (range.scrambled)
            scrambleStoredBytes(static_cast<uint8_t*>(bytes.getData()), bytes.getSize());
        found = true;
        return bytes;
    }

    juce::StringArray tokenize(const juce::String& text)
    {
        juce::StringArray tokens;
        tokens.addTokens(text, " \t\r\n", "\"");
        tokens.removeEmptyStrings();
        for (auto& token : tokens)
            token = token.unquoted();
        return tokens;
    }

    SxColorImageCache& packColourCache()
    {
        static SxColorImageCache cache;
        return cache;
    }

    SxGrayImageCache& packGreyCache()
    {
        static SxGrayImageCache cache;
        return cache;
    }

    // A cached picture is the one of the pack in use: after a change of pack the same name
    // is decoded again under a key of its own. The earlier pack's pictures stay until exit, so
    // a pointer handed out before the change never dangles (packs change at start-up and
    // between tests, not while pictures are in use).
    juce::String cacheKey(const juce::String& pack, const juce::String& entry)
    {
        uint64_t generation = 0;
        {
            const std::lock_guard<std::mutex> held(registry().lock);
            generation = registry().generation;
        }
        return juce::String((juce::int64) generation) + "|" + pack + "|" + entry;
    }
}

void setResourcePackEditionKey(const juce::String& editionKey)
{
    const std::lock_guard<std::mutex> held(registry().lock);
    registry().editionKey = editionKey;
    forgetPacks();
    registry().version = 0;
    ++registry().generation;
}

void setResourcePackStreamSource(ResourcePackStreamSource source)
{
    const std::lock_guard<std::mutex> held(registry().lock);
    registry().source = std::move(source);
    forgetPacks();
    registry().version = 0;
    ++registry().generation;
}

juce::File getResourcePackFile()
{
    juce::String editionKey;
    {
        const std::lock_guard<std::mutex> held(registry().lock);
        editionKey = registry().editionKey;
    }
    return SxProgramDataFolder::getFolder().getChildFile(juce::File::createLegalFileName(editionKey + ResourcePackFormat::fileExtension));
}

std::unique_ptr<juce::InputStream> openResourcePackStream()
{
    ResourcePackStreamSource source;
    {
        const std::lock_guard<std::mutex> held(registry().lock);
        source = registry().source;
    }
    if (source)
        return source();
    return std::make_unique<juce::FileInputStream>(getResourcePackFile());
}

void loadResourcePackIndex()
{
    const SxPropertySet index = readIndexSet();
    const auto& pairs = const_cast<SxPropertySet&>(index).getAllProperties();

    std::vector<ResourcePack> packs((size_t) pairs.size());
    std::vector<juce::String> texts((size_t) pairs.size());
    for (int i = 0; i < pairs.size(); ++i)
    {
        packs[(size_t) i].name = pairs.getAllKeys()[i];
        texts[(size_t) i] = pairs.getAllValues()[i];
    }

    const std::lock_guard<std::mutex> held(registry().lock);
    registry().version = index.getIntValue(ResourcePackFormat::versionKey, 0);
    registry().packs = std::move(packs);
    registry().packTexts = std::move(texts);
    registry().packRead.assign(registry().packs.size(), false);
}

int getResourcePackVersion()
{
    const std::lock_guard<std::mutex> held(registry().lock);
    return registry().version;
}

void readResourcePackEntry(const juce::String& pack, const juce::String& entry, uint8_t*& data, int32_t& size)
{
    bool found = false;
    const auto bytes = readEntryBytes(pack, entry, found);
    if (! found)
        return;
    data = new uint8_t[juce::jmax((size_t) 1, bytes.getSize())];
    if (bytes.getSize() > 0)
        memcpy(data, bytes.getData(), bytes.getSize());
    size = (int32_t) bytes.getSize();
}

int getResourcePackEntryCount(const juce::String& pack)
{
    return withPacks([&](const std::vector<ResourcePack>& packs) {
        for (const auto& candidate : packs)
            if (candidate.name == pack)
                return readPack(candidate).count;
        return 0;
    });
}

juce::StringArray getResourcePackEntryNames(const juce::String& pack, bool withExtension)
{
    return withPacks([&](const std::vector<ResourcePack>& packs) {
        juce::StringArray names;
        for (const auto& candidate : packs)
        {
            if (candidate.name != pack)
                continue;
            for (const auto& name : readPack(candidate).entryNames)
                names.add(withExtension ? name : resourceNameWithoutExtension(name));
            break;
        }
        return names;
    });
}

juce::StringArray getResourcePackNames()
{
    return withPacks([](const std::vector<ResourcePack>& packs) {
        juce::StringArray names;
        for (const auto& candidate : packs)
            if (readPack(candidate).count > 0)
                names.add(candidate.name);
        return names;
    });
}

juce::Image loadResourceJuceImage(const juce::String& pack, const juce::String& entry)
{
    bool found = false;
    const auto bytes = readEntryBytes(pack, entry, found);
    if (! found || bytes.getSize() == 0)
        return {};
    return SxImageCodec::decodePicture(bytes.getData(), bytes.getSize());
}

SxImageRgbaBytes* loadResourceImage(const juce::String& pack, const juce::String& entry)
{
    const auto image = loadResourceJuceImage(pack, entry);
    return image.isValid() ? new SxImageRgbaBytes(image) : nullptr;
}

SxImageAlphaByte* loadResourceAlphaImage(const juce::String& pack, const juce::String& entry)
{
    const SxHeldImage<SxImageRgbaBytes> colour(loadResourceImage(pack, entry));
    return colour != nullptr ? new SxImageAlphaByte(*colour) : nullptr;
}

void loadResourceData(const juce::String& pack, const juce::String& entry, juce::MemoryBlock& block)
{
    bool found = false;
    auto bytes = readEntryBytes(pack, entry, found);
    if (found)
        block = std::move(bytes);
}

SxImageRgbaBytes* getCachedResourceImage(const juce::String& pack, const juce::String& entry)
{
    return packColourCache().getOrDecode(cacheKey(pack, entry), [&] { return loadResourceImage(pack, entry); });
}

SxImageAlphaByte* getCachedResourceAlphaImage(const juce::String& pack, const juce::String& entry)
{
    return packGreyCache().getOrDecode(cacheKey(pack, entry), [&] { return loadResourceAlphaImage(pack, entry); });
}

juce::String getResourcePackOption(const juce::String& name, const juce::String& key)
{
    const auto packName = name + "_optionData";
    const auto alias = withPacks([&](const std::vector<ResourcePack>& packs) {
        for (const auto& candidate : packs)
            if (candidate.name == packName)
                return readPack(candidate).alias;
        return juce::String();
    });

    const auto tokens = tokenize(alias);
    for (int i = 0; i + 1 < tokens.size(); ++i)
        if (tokens[i] == key)
            return tokens[i + 1];
    return {};
}

juce::String resourceNameWithoutExtension(const juce::String& name)
{
    const auto afterFolder = name.fromLastOccurrenceOf("\\", false, false);
    return afterFolder.containsChar('.') ? afterFolder.upToLastOccurrenceOf(".", false, false) : afterFolder;
}
