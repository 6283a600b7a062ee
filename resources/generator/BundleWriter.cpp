/*
 * Collects a bundle's named entries in memory and then makes a folder on disk match them. Adding
 * an entry throws on an illegal or repeated name, so writeTo can use each name directly as a file
 * name. It writes the entries and the index first and deletes leftovers last.
 */
#include "BundleWriter.h"
#include <fstream>
#include <iterator>
#include <set>
#include <stdexcept>

namespace
{
    bool isLegalEntryName(const std::string& name)
    {
        // The index lists one name per line, so a line break inside a name would split it into
        // two.
        return ! name.empty() && name != "." && name != ".." && name != BundleWriter::indexFileName
            && name.find_first_of("/\n\r") == std::string::npos && name.find('\0') == std::string::npos;
    }
}

void BundleWriter::add(const std::string& name, Bytes content)
{
    if (! isLegalEntryName(name))
        throw std::invalid_argument("illegal resource entry name '" + name + "'");
    for (const Entry& entry : entries)
        if (entry.name == name)
            throw std::invalid_argument("resource entry '" + name + "' added twice");
    entries.push_back({ name, std::move(content) });
}

void BundleWriter::addPreset(const std::string& name, Bytes thumbnailJpeg, Bytes presetFile)
{
    add(name + ".jpg", std::move(thumbnailJpeg));
    add(name + ".pre", std::move(presetFile));
}

void BundleWriter::writeTo(const std::filesystem::path& folder) const
{
    std::filesystem::create_directories(folder);

    std::string index;
    std::set<std::string> names;
    for (const Entry& entry : entries)
    {
        writeFileIfChanged(folder / entry.name, entry.content);
        index += entry.name + "\n";
        names.insert(entry.name);
    }
    writeFileIfChanged(folder / indexFileName, Bytes(index.begin(), index.end()));

    for (const auto& file : std::filesystem::directory_iterator(folder))
    {
        const std::string name = file.path().filename().string();
        // The index is not an entry, so it has to be spared by name here.
        if (name != indexFileName && names.count(name) == 0)
            std::filesystem::remove(file.path());
    }
}

Bytes readWholeFile(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (! in)
        throw std::runtime_error("cannot read " + file.string());
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void writeFileIfChanged(const std::filesystem::path& file, const Bytes& content)
{
    // Comparing sizes first avoids reading a file whose length already differs.
    if (std::filesystem::exists(file) && std::filesystem::file_size(file) == content.size() && readWholeFile(file) == content)
        return;

    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(content.data()), (std::streamsize) content.size());
    // A failed open also ends here, since a stream that did not open stays in its failed state
    // through the write.
    if (! out)
        throw std::runtime_error("cannot write " + file.string());
}
