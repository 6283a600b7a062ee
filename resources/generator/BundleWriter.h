#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

using Bytes = std::vector<uint8_t>;

// The entries of one bundle as a producer makes them, in table order, and their folder on
// disk: one file per entry named after it, and "bundle.index" listing the names in table
// order, one per line. The bundle compiler turns such a folder into the C++ tables.
class BundleWriter
{
public:
    static constexpr const char* indexFileName = "bundle.index";

    // Appends an entry. Names are file names inside the folder: no "/", no line break, not
    // "." or "..", not the index's name, each once.
    void add(const std::string& name, Bytes content);
    // A built-in preset: name + ".jpg" (its JPEG thumbnail), then name + ".pre" (the preset file).
    void addPreset(const std::string& name, Bytes thumbnailJpeg, Bytes presetFile);

    // Writes the folder. Files whose content is unchanged are left alone and files of entries
    // that are gone are removed, so repeated runs change nothing on disk.
    void writeTo(const std::filesystem::path& folder) const;

private:
    struct Entry
    {
        std::string name;
        Bytes content;
    };

    std::vector<Entry> entries;
};

// Writes the file only when its content differs from what is there.
void writeFileIfChanged(const std::filesystem::path& file, const Bytes& content);
Bytes readWholeFile(const std::filesystem::path& file);
