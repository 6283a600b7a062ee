// corvella_bundlec BUNDLE FOLDER OUTPUT: turns a bundle folder (one file per entry and
// "bundle.index" naming them in table order) into a C++ source file holding the bundle's
// tables: each entry a constant byte array, then the names, sizes and data tables in table
// order, and `const ResourceBundle resourceBundle_<BUNDLE>`. OUTPUT is rewritten only when its
// text changes, so an unchanged bundle is not compiled again.
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{
    using Bytes = std::vector<uint8_t>;
    namespace fs = std::filesystem;

    constexpr size_t bytesPerLine = 96;

    Bytes readFile(const fs::path& file)
    {
        std::ifstream in(file, std::ios::binary);
        if (! in)
            throw std::runtime_error("cannot read " + file.string());
        return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    std::vector<std::string> readIndex(const fs::path& folder)
    {
        std::ifstream in(folder / "bundle.index");
        if (! in)
            throw std::runtime_error("no bundle.index in " + folder.string());
        std::vector<std::string> names;
        for (std::string line; std::getline(in, line);)
            if (! line.empty())
                names.push_back(line);
        return names;
    }

    bool isIdentifier(const std::string& text)
    {
        if (text.empty() || std::isdigit((unsigned char) text[0]))
            return false;
        for (char c : text)
            if (! std::isalnum((unsigned char) c) && c != '_')
                return false;
        return true;
    }

    // Bytes as a string literal, which compiles far faster than a list of numbers: printable
    // ASCII as it is, everything else (and "?", so nothing reads as a trigraph) as three-digit
    // octal escapes, which cannot swallow a following digit.
    void writeLiteral(std::ostream& out, const uint8_t* bytes, size_t count)
    {
        static const char* const octal = "01234567";
        out << "    \"";
        for (size_t i = 0; i < count; ++i)
        {
            const uint8_t c = bytes[i];
            if (i > 0 && i % bytesPerLine == 0)
                out << "\"\n    \"";
            if (c >= 0x20 && c < 0x7f && c != '"' && c != '\\' && c != '?')
                out << (char) c;
            else
                out << '\\' << octal[(c >> 6) & 7] << octal[(c >> 3) & 7] << octal[c & 7];
        }
        out << "\"";
    }

    void writeName(std::ostream& out, const std::string& name)
    {
        const Bytes bytes(name.begin(), name.end());
        writeLiteral(out, bytes.data(), bytes.size());
    }

    std::string generate(const std::string& bundle, const fs::path& folder)
    {
        const std::vector<std::string> names = readIndex(folder);
        std::ostringstream out;
        out << "// Generated from the resource bundle folder " << folder.filename().string()
            << " by corvella_bundlec. Do not edit.\n#include \"SxResourceBundleTable.h\"\n\n";
        out << "extern const ResourceBundle resourceBundle_" << bundle << ";\n\n";

        if (names.empty())
        {
            out << "const ResourceBundle resourceBundle_" << bundle << " = { \"" << bundle << "\", 0, nullptr, nullptr, nullptr };\n";
            return out.str();
        }

        std::vector<size_t> sizes;
        out << "namespace\n{\n";
        for (size_t i = 0; i < names.size(); ++i)
        {
            const Bytes content = readFile(folder / names[i]);
            if (content.size() > (size_t) std::numeric_limits<int32_t>::max())
                throw std::runtime_error(names[i] + " is too large for a resource entry");
            sizes.push_back(content.size());
            out << "const uint8_t entry" << i << "[] =\n";
            writeLiteral(out, content.data(), content.size());
            out << ";\n\n";
        }

        out << "const char* const names[] = {\n";
        for (const std::string& name : names)
        {
            writeName(out, name);
            out << ",\n";
        }
        out << "};\n\nconst int32_t sizes[] = {\n";
        for (size_t size : sizes)
            out << "    " << size << ",\n";
        out << "};\n\nconst uint8_t* const data[] = {\n";
        for (size_t i = 0; i < names.size(); ++i)
            out << "    entry" << i << ",\n";
        out << "};\n}\n\n";

        out << "const ResourceBundle resourceBundle_" << bundle << " = { \"" << bundle << "\", " << names.size()
            << ", names, sizes, data };\n";
        return out.str();
    }

    void writeIfChanged(const fs::path& file, const std::string& text)
    {
        if (fs::exists(file))
        {
            const Bytes old = readFile(file);
            if (std::string(old.begin(), old.end()) == text)
                return;
        }
        fs::create_directories(file.parent_path());
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << text;
        if (! out)
            throw std::runtime_error("cannot write " + file.string());
    }
}

int main(int argc, char** argv)
{
    if (argc != 4)
    {
        std::fprintf(stderr, "usage: %s BUNDLE FOLDER OUTPUT\n", argv[0]);
        return 2;
    }

    try
    {
        if (! isIdentifier(argv[1]))
            throw std::runtime_error("the bundle name must be a C++ identifier");
        writeIfChanged(argv[3], generate(argv[1], argv[2]));
        return 0;
    }
    catch (const std::exception& e)
    {
        std::fprintf(stderr, "corvella_bundlec %s: %s\n", argv[1], e.what());
        return 1;
    }
}
