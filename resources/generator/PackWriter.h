#pragma once
#include <string>
#include <vector>
#include "BundleWriter.h"

// The program's resource pack file, written in the format the program reads: an int64 index
// offset, the entries' bytes (scrambled with the stored-bytes mask when the version is above 0),
// then an int64 index length and the index as a plain property-set stream. Each index key is a
// pack's name whose value is the plist text of "Count" and "Name"/"Location"/"Size" + i.
//
// Packs appear in the order of their first entry, entries in the order they were added.
class PackWriter
{
public:
    static constexpr int scrambledVersion = 1;

    // Throws on an empty pack name, an illegal entry name or an entry added twice.
    void add(const std::string& pack, const std::string& entry, Bytes content);
    // A shared preset: name + ".pre".
    void addPreset(const std::string& pack, const std::string& name, Bytes presetFile);
    // Every entry of the other writer, as if added here in its order.
    void append(const PackWriter& other);

    Bytes serialize(int version = scrambledVersion) const;
    void writeTo(const std::string& file, int version = scrambledVersion) const;

private:
    struct Entry
    {
        std::string name;
        Bytes content;
    };
    struct Pack
    {
        std::string name;
        std::vector<Entry> entries;
    };

    std::vector<Pack> packs;
};

// The code that adds an effect family's textures, washes, brush atlases or shared presets to the
// pack, registered while the generator starts. A file in generator/packs/ defines
//     static const PackProducer textures([](PackWriter& out) { out.add("Papers", "paper-01.jpg", …); });
// New files are picked up without editing the build.
class PackProducer
{
public:
    using Function = void (*)(PackWriter& out);

    explicit PackProducer(Function produceEntries);

    // Every producer in registration order (link order, fixed for a given build); they run side
    // by side, each into a writer of its own, so a producer must share nothing it changes.
    static void produceAll(PackWriter& out);
};
