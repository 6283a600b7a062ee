/*
 * Gathers named entries by pack in memory and lays them out as one file: the entries' bytes first,
 * then an index of where each one lies. The index offset at the very start is known only once the
 * entries are written, so it is filled in last. Producers register themselves through static
 * objects, and produceAll runs them into separate writers before joining the results through the
 * same checks as a direct add.
 */
#include "PackWriter.h"
#include <algorithm>
#include <juce_core/juce_core.h>
#include <stdexcept>
#include "ParallelMake.h"
#include "SxStoredBytesMask.h"

namespace
{
    void writeZeroTerminated(juce::MemoryOutputStream& out, const juce::String& text)
    {
        // The byte count leaves out the terminator, so the zero is written separately.
        out.write(text.toRawUTF8(), text.getNumBytesAsUTF8());
        out.writeByte(0);
    }

    // The same plist shape the program's property sets read: plist > dict > key/string pairs.
    juce::String entryListPlist(const std::vector<std::pair<juce::String, juce::String>>& pairs)
    {
        juce::XmlElement plist("plist");
        auto* dict = plist.createNewChildElement("dict");
        for (const auto& [key, value] : pairs)
        {
            dict->createNewChildElement("key")->addTextElement(key);
            dict->createNewChildElement("string")->addTextElement(value);
        }
        return plist.toString(juce::XmlElement::TextFormat().singleLine());
    }

    // serialize passes names on as C strings, so a zero inside one would cut it short in the
    // index.
    bool isLegalEntryName(const std::string& name)
    {
        return ! name.empty() && name.find_first_of("\n\r") == std::string::npos && name.find('\0') == std::string::npos;
    }
}

// Both checks throw before anything is stored, so a refused entry leaves the writer as it was. The
// same entry name may appear in different packs.
void PackWriter::add(const std::string& pack, const std::string& entry, Bytes content)
{
    if (pack.empty() || ! isLegalEntryName(entry))
        throw std::invalid_argument("illegal pack entry '" + pack + "/" + entry + "'");

    auto found = std::find_if(packs.begin(), packs.end(), [&](const Pack& p) { return p.name == pack; });
    // Inserting can move the vector's storage, so the iterator is taken again from insert.
    if (found == packs.end())
        found = packs.insert(packs.end(), Pack { pack, {} });
    for (const Entry& existing : found->entries)
        if (existing.name == entry)
            throw std::invalid_argument("pack entry '" + pack + "/" + entry + "' added twice");
    found->entries.push_back({ entry, std::move(content) });
}

// Contents are copied, and an entry present in both writers throws; those joined before it stay.
void PackWriter::append(const PackWriter& other)
{
    for (const Pack& pack : other.packs)
        for (const Entry& entry : pack.entries)
            add(pack.name, entry.name, entry.content);
}

void PackWriter::addPreset(const std::string& pack, const std::string& name, Bytes presetFile)
{
    add(pack, name + ".pre", std::move(presetFile));
}

Bytes PackWriter::serialize(int version) const
{
    juce::MemoryOutputStream out;
    out.writeInt64(0); // patched with the index offset below

    std::vector<std::pair<juce::String, juce::String>> index;
    index.emplace_back("binaryFileVersion", juce::String(version));
    for (const Pack& pack : packs)
    {
        std::vector<std::pair<juce::String, juce::String>> list;
        list.emplace_back("Count", juce::String((int) pack.entries.size()));
        for (size_t i = 0; i < pack.entries.size(); ++i)
        {
            // A copy is scrambled, so the writer keeps the plain bytes and can be serialized
            // again.
            Bytes stored = pack.entries[i].content;
            if (version > 0)
                scrambleStoredBytes(stored.data(), stored.size());
            const juce::String n((int) i);
            list.emplace_back("Name" + n, juce::String::fromUTF8(pack.entries[i].name.c_str()));
            // Read before the bytes are written and counted from the start of the file: the first
            // entry lies at 8, after the offset.
            list.emplace_back("Location" + n, juce::String((juce::int64) out.getPosition()));
            list.emplace_back("Size" + n, juce::String((int) stored.size()));
            out.write(stored.data(), stored.size());
        }
        index.emplace_back(juce::String::fromUTF8(pack.name.c_str()), entryListPlist(list));
    }
    // Positions only grow, so checking the end of the last entry covers every location and size.
    if (out.getPosition() > 0x7fffffff)
        throw std::length_error("resource pack larger than 2 GB: its index holds 32-bit locations");

    // Built apart from the file because its length has to be written ahead of it.
    juce::MemoryOutputStream body;
    body.writeInt((int) index.size());
    for (const auto& [key, value] : index)
    {
        writeZeroTerminated(body, key);
        writeZeroTerminated(body, value);
    }

    // Points at the index's length field, not at its first key.
    const auto indexOffset = (juce::int64) out.getPosition();
    out.writeInt64((juce::int64) body.getDataSize());
    out.write(body.getData(), body.getDataSize());

    Bytes file(static_cast<const uint8_t*>(out.getData()), static_cast<const uint8_t*>(out.getData()) + out.getDataSize());
    // Least significant byte first, as writeInt64 writes: offset 0x1234 becomes 34 12 and six
    // zeros.
    for (int i = 0; i < 8; ++i)
        file[(size_t) i] = (uint8_t) ((uint64_t) indexOffset >> (8 * i));
    return file;
}

void PackWriter::writeTo(const std::string& file, int version) const
{
    writeFileIfChanged(file, serialize(version));
}

namespace
{
    // Created on first use, so static producers in other source files can register whatever order
    // they are initialised in.
    std::vector<PackProducer::Function>& packProducers()
    {
        static std::vector<PackProducer::Function> registered;
        return registered;
    }
}

PackProducer::PackProducer(Function produceEntries)
{
    packProducers().push_back(produceEntries);
}

void PackProducer::produceAll(PackWriter& out)
{
    // Each producer fills a writer of its own, side by side; the writers join in registration
    // order, so the pack holds exactly what the producers one after another would have added.
    const std::vector<Function>& producers = packProducers();
    // A producer's exception comes out of this call once all threads have ended, before anything
    // has been added to out.
    const std::vector<PackWriter> parts = makeSideBySide<PackWriter>((int) producers.size(), [&](int i) {
        PackWriter part;
        producers[(size_t) i](part);
        return part;
    });
    // Producers may add to the same pack, but a name that two of them share throws here.
    for (const PackWriter& part : parts)
        out.append(part);
}
