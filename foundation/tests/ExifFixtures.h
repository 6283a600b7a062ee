#pragma once
// Builders of EXIF blocks and JPEG header streams, for the metadata reader's tests and fuzzer.
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace ExifFixtures
{
    using Bytes = std::vector<uint8_t>;

    // A TIFF-structured EXIF block under construction: byte order mark, 42, the offset of the
    // first directory (8 unless changed), then whatever is appended.
    struct TiffBlock
    {
        explicit TiffBlock(bool bigEndianOrder) : bigEndian(bigEndianOrder)
        {
            bytes = { bigEndian ? uint8_t('M') : uint8_t('I'), bigEndian ? uint8_t('M') : uint8_t('I') };
            append16(42);
            append32(8);
        }

        Bytes encode16(uint16_t v) const
        {
            return bigEndian ? Bytes { uint8_t(v >> 8), uint8_t(v) } : Bytes { uint8_t(v), uint8_t(v >> 8) };
        }
        Bytes encode32(uint32_t v) const
        {
            Bytes b { uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v) };
            return bigEndian ? b : Bytes(b.rbegin(), b.rend());
        }
        void put(size_t at, const Bytes& b)
        {
            if (bytes.size() < at + b.size())
                bytes.resize(at + b.size());
            std::memcpy(bytes.data() + at, b.data(), b.size());
        }
        void append(const Bytes& b) { bytes.insert(bytes.end(), b.begin(), b.end()); }
        void append16(uint16_t v) { append(encode16(v)); }
        void append32(uint32_t v) { append(encode32(v)); }
        void setFirstDirectory(uint32_t offset) { put(4, encode32(offset)); }
        uint32_t size() const { return (uint32_t) bytes.size(); }

        bool bigEndian;
        Bytes bytes;
    };

    // One directory entry. Values of up to 4 bytes sit in the entry; longer ones are appended
    // after the directory, unless `rawField` is set: the 4-byte field is then `field` verbatim.
    struct Entry
    {
        uint16_t tag = 0;
        uint16_t format = 0;
        uint32_t count = 0;
        Bytes value;
        bool rawField = false;
        uint32_t field = 0;
    };

    inline Entry shortEntry(const TiffBlock& b, uint16_t tag, uint16_t value) { return { tag, 3, 1, b.encode16(value) }; }
    inline Entry longEntry(const TiffBlock& b, uint16_t tag, uint32_t value) { return { tag, 4, 1, b.encode32(value) }; }
    inline Entry rawEntry(uint16_t tag, uint16_t format, uint32_t count, uint32_t field)
    {
        return { tag, format, count, {}, true, field };
    }
    inline Entry asciiEntry(uint16_t tag, const std::string& text)
    {
        Bytes value(text.begin(), text.end());
        value.push_back(0);
        return { tag, 2, (uint32_t) value.size(), value };
    }
    inline Entry undefinedEntry(uint16_t tag, const Bytes& value) { return { tag, 7, (uint32_t) value.size(), value }; }
    inline Entry rationalEntry(const TiffBlock& b, uint16_t tag, const std::vector<std::pair<uint32_t, uint32_t>>& values)
    {
        Entry e { tag, 5, (uint32_t) values.size(), {} };
        for (const auto& [numerator, denominator] : values)
        {
            const Bytes n = b.encode32(numerator), d = b.encode32(denominator);
            e.value.insert(e.value.end(), n.begin(), n.end());
            e.value.insert(e.value.end(), d.begin(), d.end());
        }
        return e;
    }

    // Appends a directory (its link 0) and the values that do not fit in their entries;
    // returns the directory's offset.
    inline uint32_t addDirectory(TiffBlock& b, const std::vector<Entry>& entries)
    {
        const uint32_t start = b.size();
        uint32_t valueOffset = start + 2 + 12 * (uint32_t) entries.size() + 4;
        b.append16((uint16_t) entries.size());
        Bytes outOfLine;
        for (const Entry& e : entries)
        {
            b.append16(e.tag);
            b.append16(e.format);
            b.append32(e.count);
            if (e.rawField)
                b.append32(e.field);
            else if (e.value.size() <= 4)
            {
                Bytes slot = e.value;
                slot.resize(4, 0);
                b.append(slot);
            }
            else
            {
                b.append32(valueOffset + (uint32_t) outOfLine.size());
                outOfLine.insert(outOfLine.end(), e.value.begin(), e.value.end());
            }
        }
        b.append32(0);
        b.append(outOfLine);
        return start;
    }

    // Points the link after a directory's entries at another offset.
    inline void setNextDirectory(TiffBlock& b, uint32_t directory, uint32_t target)
    {
        const uint32_t count = b.bigEndian ? (b.bytes[directory] << 8) | b.bytes[directory + 1]
                                           : b.bytes[directory] | (b.bytes[directory + 1] << 8);
        b.put(directory + 2 + 12 * count, b.encode32(target));
    }

    // Rewrites the 4-byte field of entry `index` of a directory.
    inline void setEntryField(TiffBlock& b, uint32_t directory, uint32_t index, uint32_t field)
    {
        b.put(directory + 2 + 12 * index + 8, b.encode32(field));
    }

    // "Exif", two zero bytes and the block: the payload of an APP1 section.
    inline Bytes exifPayload(const TiffBlock& b)
    {
        Bytes payload { 'E', 'x', 'i', 'f', 0, 0 };
        payload.insert(payload.end(), b.bytes.begin(), b.bytes.end());
        return payload;
    }

    // One section: 0xFF, the marker, the big-endian length (payload + 2), the payload.
    inline Bytes section(uint8_t marker, const Bytes& payload)
    {
        const size_t length = payload.size() + 2;
        Bytes s { 0xFF, marker, uint8_t(length >> 8), uint8_t(length) };
        s.insert(s.end(), payload.begin(), payload.end());
        return s;
    }

    // A JPEG header stream: start of image, the given sections, an empty start of scan and a
    // few bytes of "image data".
    inline Bytes jpegHeader(const std::vector<Bytes>& sections)
    {
        Bytes jpeg { 0xFF, 0xD8 };
        for (const Bytes& s : sections)
            jpeg.insert(jpeg.end(), s.begin(), s.end());
        const Bytes scan = section(0xDA, {});
        jpeg.insert(jpeg.end(), scan.begin(), scan.end());
        jpeg.insert(jpeg.end(), { 0x12, 0x34, 0xFF, 0xD9 });
        return jpeg;
    }

    inline Bytes jpegWithExif(const TiffBlock& b) { return jpegHeader({ section(0xE1, exifPayload(b)) }); }

    //==============================================================================
    // Seeds for robustness runs: a varied set of well-formed and damaged header streams.
    inline std::vector<Bytes> makeSeedInputs()
    {
        std::vector<Bytes> seeds;
        for (bool bigEndian : { false, true })
        {
            TiffBlock b(bigEndian);
            // A Canon maker note in Intel order: one entry (tag 4, 20 shorts at offset 0).
            const Bytes maker { 1, 0, 4, 0, 3, 0, 20, 0, 0, 0, 0, 0, 0, 0 };
            const uint32_t ifd0 = addDirectory(b, { asciiEntry(0x010F, "Canon"), asciiEntry(0x0110, "Model X"),
                                                    shortEntry(b, 0x0112, 6), rationalEntry(b, 0x011A, { { 300, 1 } }),
                                                    shortEntry(b, 0x0128, 2), longEntry(b, 0x8769, 0),
                                                    longEntry(b, 0x8825, 0) });
            const uint32_t exif = addDirectory(b, { asciiEntry(0x9003, "2020:01:02 03:04:05"),
                                                    rationalEntry(b, 0x829A, { { 1, 250 } }),
                                                    rationalEntry(b, 0x920A, { { 50, 1 } }),
                                                    undefinedEntry(0x9286, Bytes { 'A', 'S', 'C', 'I', 'I', 0, 0, 0, 'h', 'i', ' ', ' ' }),
                                                    longEntry(b, 0xA002, 4000),
                                                    rationalEntry(b, 0xA20E, { { 4000, 36 } }), shortEntry(b, 0xA210, 4),
                                                    rawEntry(0x927C, 7, (uint32_t) maker.size(), 0) });
            const uint32_t gps = addDirectory(b, { asciiEntry(1, "N"), rationalEntry(b, 2, { { 52, 1 }, { 22, 1 }, { 3140, 100 } }),
                                                   asciiEntry(3, "E"), rationalEntry(b, 4, { { 4, 1 }, { 53, 1 }, { 2, 10 } }),
                                                   Entry { 5, 1, 1, { 1 } }, rationalEntry(b, 6, { { 1234, 10 } }) });
            const uint32_t ifd1 = addDirectory(b, { rationalEntry(b, 0x011A, { { 72, 1 } }), longEntry(b, 0x0201, 0),
                                                    longEntry(b, 0x0202, 16) });
            setEntryField(b, ifd0, 5, exif);
            setEntryField(b, ifd0, 6, gps);
            setNextDirectory(b, ifd0, ifd1);
            const uint32_t makerNote = b.size();
            b.append(maker);
            setEntryField(b, exif, 7, makerNote);
            setEntryField(b, ifd1, 1, b.size());
            b.append(Bytes(16, 0xAB));

            seeds.push_back(jpegHeader({ section(0xE0, { 'J', 'F', 'I', 'F', 0, 1, 1, 1, 0, 72, 0, 72, 0, 0 }),
                                         section(0xE1, exifPayload(b)), section(0xFE, { 'h', 'e', 'l', 'l', 'o', '\r', '\n' }),
                                         section(0xC0, { 8, 0, 30, 0, 40, 3, 1, 0x22, 0, 2, 0x11, 1, 3, 0x11, 1 }) }));
        }

        Bytes quantisation { 0 };
        for (int i = 0; i < 64; ++i)
            quantisation.push_back(uint8_t(1 + i));
        seeds.push_back(jpegHeader({ section(0xDB, quantisation), section(0xE1, { 'h', 't', 't', 'p', ':', '/', '/' }),
                                     section(0xED, { 'P', 'h', 'o', 't', 'o' }) }));
        seeds.push_back({ 0xFF, 0xD8, 0xFF, 0xFF, 0xFF, 0xE0, 0x00 });
        return seeds;
    }

    // A small deterministic generator for mutation runs (the same sequence on every machine).
    class Mutator
    {
    public:
        explicit Mutator(uint32_t seed) : state(seed * 2654435761u + 1u) {}

        uint32_t next()
        {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            return state;
        }

        // Flips, overwrites with edge values, inserts, deletes or truncates a few bytes.
        Bytes mutate(Bytes input)
        {
            const uint32_t edits = 1 + next() % 8;
            for (uint32_t e = 0; e < edits && ! input.empty(); ++e)
            {
                const size_t at = next() % input.size();
                switch (next() % 6)
                {
                    case 0: input[at] ^= uint8_t(1u << (next() % 8)); break;
                    case 1: input[at] = uint8_t(next()); break;
                    case 2: input[at] = (next() & 1) != 0 ? 0xFF : 0x00; break;
                    case 3: input.insert(input.begin() + (long) at, uint8_t(next())); break;
                    case 4: input.erase(input.begin() + (long) at); break;
                    default: input.resize(at); break;
                }
            }
            return input;
        }

    private:
        uint32_t state;
    };
}
