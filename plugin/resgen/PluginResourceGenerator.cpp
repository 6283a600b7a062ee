// corvella_plugin_resgen <output .cpp> <menu name> <terminology name> <handling> <scope GUID>
//                       <product name>
// Writes the plug-in property list, the scripting terminology and the version block of one
// deliverable as byte arrays in a C++ source that the deliverable's module compiles in, with the
// table the module hands to hosts. All multi-byte values are little-endian; four-character codes
// are stored as little-endian integers, that is with their bytes reversed.
#include "plugin/sdk/PluginInterface.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace
{
    constexpr int16_t resourceId = 16000;
    constexpr const char* category = "Corvane";
    constexpr const char* enablingExpression = "in (PSHOP_ImageMode, RGBMode, GrayScaleMode, RGB48Mode, Gray16Mode)";
    // The hand-over format keeps 16-bit edges: no larger image is offered to the plug-in.
    constexpr int32_t largestImageSide = 32767;
    constexpr int filterCases = 7;

    class Bytes
    {
    public:
        void u8(uint8_t value) { data.push_back(value); }
        void i16(int16_t value)
        {
            u8((uint8_t) value);
            u8((uint8_t) ((uint16_t) value >> 8));
        }
        void i32(int32_t value)
        {
            for (int shift = 0; shift < 32; shift += 8)
                u8((uint8_t) ((uint32_t) value >> shift));
        }
        void code(const char (&fourChars)[5]) { i32((int32_t) piFourCharCode(fourChars)); }
        void pascal(const std::string& text)
        {
            u8((uint8_t) text.size());
            for (char c : text)
                u8((uint8_t) c);
        }
        void zeroTerminated(const std::string& text)
        {
            for (char c : text)
                u8((uint8_t) c);
            u8(0);
        }
        void append(const Bytes& other) { data.insert(data.end(), other.data.begin(), other.data.end()); }
        void padTo4()
        {
            while (data.size() % 4 != 0)
                u8(0);
        }
        size_t size() const { return data.size(); }
        const std::vector<uint8_t>& bytes() const { return data; }

    private:
        std::vector<uint8_t> data;
    };

    struct Deliverable
    {
        std::string menuName, terminologyName, guid;
        uint8_t handling;
        std::string productName;
    };

    class PropertyList
    {
    public:
        void add(const char (&key)[5], const Bytes& value)
        {
            properties.code("8BIM");
            properties.code(key);
            properties.i32(0);
            properties.i32((int32_t) value.size());
            properties.append(value);
            properties.padTo4();
            ++count;
        }

        Bytes resource() const
        {
            Bytes list;
            list.i16(1);
            list.i32(0);
            list.i32(count);
            list.append(properties);
            return list;
        }

    private:
        Bytes properties;
        int32_t count = 0;
    };

    Bytes filterCaseInformation(uint8_t handling)
    {
        Bytes cases;
        for (int filterCase = 1; filterCase <= filterCases; ++filterCase)
        {
            const bool withoutSelection = filterCase == filterCaseFlatImageNoSelection
                                       || filterCase == filterCaseEditableTransparencyNoSelection
                                       || filterCase == filterCaseProtectedTransparencyNoSelection;
            cases.u8(handling);
            cases.u8(handling);
            // Works with blank data and filters the layer mask; with a selection also writes outside it.
            cases.u8(withoutSelection ? 0x06 : 0x0E);
            cases.u8(0);
        }
        return cases;
    }

    Bytes propertyList(const Deliverable& d)
    {
        PropertyList list;
        Bytes value;
        const auto next = [&value]() -> Bytes& { value = Bytes(); return value; };

        next().code("8BFM");
        list.add("kind", value);
        next().pascal(d.menuName);
        list.add("name", value);
        next().pascal(category);
        list.add("catg", value);
        next().i32(0x00040000);
        list.add("vers", value);
        next().zeroTerminated("PluginMain");
        list.add("8664", value);
        next().u8(0x50);
        value.u8(0x00);
        list.add("mode", value);
        next().i32(0);
        value.code("Corv");
        value.code("Corv");
        value.i16(resourceId);
        value.zeroTerminated(d.guid);
        list.add("hstm", value);
        next().zeroTerminated(enablingExpression);
        list.add("enbl", value);
        next().i32(largestImageSide);
        value.i32(largestImageSide);
        list.add("ms32", value);
        next().i32(0x80);
        list.add("flly", value);
        list.add("fici", filterCaseInformation(d.handling));
        return list.resource();
    }

    Bytes terminology(const Deliverable& d)
    {
        Bytes aete;
        aete.i16(1);
        aete.u8(1);   // format version 1.0
        aete.u8(0);
        aete.i16(0);   // language
        aete.i16(0);   // script
        aete.i16(1);   // suites
        aete.pascal(category);
        aete.pascal(d.terminologyName);
        aete.code("Corv");
        aete.i16(1);   // level
        aete.i16(1);   // version
        aete.i16(1);   // events
        aete.pascal(d.terminologyName);
        aete.pascal(d.terminologyName);
        aete.code("Corv");
        aete.code("Corv");
        aete.code("null");   // reply
        aete.pascal("");
        aete.i16(0);
        aete.code("#ImR");   // direct parameter: an image reference
        aete.pascal("");
        aete.u8(0xB0);
        aete.u8(0x00);
        aete.i16(0);   // parameters
        aete.i16(0);   // classes
        aete.i16(0);   // comparison operators
        aete.u8(0);
        return aete;
    }

    // The version block: Int16 1, the file version as four Int16 (1.0.0.0), the string count
    // (Int32), then each string's name and value, zero-terminated.
    Bytes versionBlock(const Deliverable& d)
    {
        const std::string version = "Version : Check Corvella Version";
        const std::pair<std::string, std::string> strings[] = {
            { "CompanyName", "Corvane, LLC" },  { "FileDescription", "a Corvane Plugin" },
            { "FileVersion", version },         { "InternalName", "Corvane" },
            { "OriginalFilename", d.productName + ".8bf" }, { "ProductName", d.productName },
            { "ProductVersion", version },
        };
        Bytes block;
        block.i16(1);
        for (int16_t part : { 1, 0, 0, 0 })
            block.i16(part);
        block.i32((int32_t) std::size(strings));
        for (const auto& [name, value] : strings)
        {
            block.zeroTerminated(name);
            block.zeroTerminated(value);
        }
        return block;
    }

    void writeArray(std::ostream& out, const char* name, const Bytes& bytes)
    {
        out << "const uint8_t " << name << "[] = {";
        for (size_t i = 0; i < bytes.size(); ++i)
            out << (i % 16 == 0 ? "\n    " : " ") << (int) bytes.bytes()[i] << ",";
        out << "\n};\n";
    }

    bool isGuid(const std::string& text)
    {
        if (text.size() != 36)
            return false;
        for (size_t i = 0; i < text.size(); ++i)
        {
            const char c = text[i];
            const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
            if (dash ? c != '-' : ! ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F')))
                return false;
        }
        return true;
    }
}

int main(int argc, char* argv[])
{
    if (argc != 7)
    {
        std::cerr << "usage: corvella_plugin_resgen <output .cpp> <menu name> <terminology name> <handling> <GUID> "
                     "<product name>\n";
        return 2;
    }
    const Deliverable d { argv[2], argv[3], argv[5], (uint8_t) std::atoi(argv[4]), argv[6] };
    if (! isGuid(d.guid) || d.menuName.size() > 255 || d.terminologyName.size() > 255
        || (d.handling != filterDataHandlingNone && d.handling != filterDataHandlingWhiteMat))
    {
        std::cerr << "corvella_plugin_resgen: bad deliverable settings for \"" << d.menuName << "\"\n";
        return 1;
    }

    std::ostringstream out;
    out << "// Generated by corvella_plugin_resgen from the deliverables table; do not edit.\n"
        << "#include \"plugin/sdk/PluginInterface.h\"\n\nnamespace\n{\n";
    writeArray(out, "propertyList", propertyList(d));
    writeArray(out, "terminology", terminology(d));
    writeArray(out, "version", versionBlock(d));
    out << "}\n\nextern const PIResourceEntry generatedPluginResources[] = {\n"
        << "    { piFourCharCode(\"PIPL\"), " << resourceId << ", propertyList, sizeof propertyList },\n"
        << "    { piFourCharCode(\"AETE\"), " << resourceId << ", terminology, sizeof terminology },\n"
        << "    { piFourCharCode(\"VERS\"), 1, version, sizeof version },\n"
        << "    { 0, 0, nullptr, 0 },\n};\n";

    // Written only when it changed, so an unchanged table rebuilds nothing.
    const std::string text = out.str();
    {
        std::ifstream existing(argv[1], std::ios::binary);
        std::stringstream old;
        old << existing.rdbuf();
        if (existing && old.str() == text)
            return 0;
    }
    std::ofstream file(argv[1], std::ios::binary | std::ios::trunc);
    file << text;
    file.close();
    if (! file)
    {
        std::cerr << "corvella_plugin_resgen: cannot write " << argv[1] << "\n";
        return 1;
    }
    return 0;
}
