/*
 * Decodes a plug-in's property list, terminology and version resources into plain records, and
 * works out the filter case and whether an image mode is enabled. The three parsers share one
 * cursor that remembers failure: once a read runs past the end, later reads give zero or empty
 * text, so a parser can read a run of fields and test ok() afterwards. Each parser also insists
 * that no bytes are left over. On failure it fills in the error text and returns no record.
 */
#include "PluginResourceReader.h"

#include <map>

namespace
{
    class ResourceReader
    {
    public:
        ResourceReader(const uint8_t* bytes, size_t length) : data(bytes), size(length) {}

        bool ok() const noexcept { return good; }
        size_t position() const noexcept { return offset; }
        size_t remaining() const noexcept { return size - offset; }

        // Comparing count with what remains, instead of adding it to the offset first, cannot
        // overflow. A failed take leaves the offset where it was.
        const uint8_t* take(size_t count)
        {
            if (! good || count > remaining())
            {
                good = false;
                return nullptr;
            }
            const uint8_t* at = data + offset;
            offset += count;
            return at;
        }
        uint8_t u8()
        {
            const uint8_t* at = take(1);
            return at != nullptr ? *at : 0;
        }
        int16_t i16()
        {
            const uint8_t* at = take(2);
            // Low byte first: the bytes 34 12 give 0x1234, and FF FF gives -1.
            return at != nullptr ? (int16_t) (at[0] | (at[1] << 8)) : 0;
        }
        int32_t i32()
        {
            const uint8_t* at = take(4);
            // Each byte is widened to unsigned before its shift, so a top byte of 0x80 or more is
            // not shifted into the sign bit of an int.
            return at != nullptr ? (int32_t) ((uint32_t) at[0] | ((uint32_t) at[1] << 8) | ((uint32_t) at[2] << 16)
                                              | ((uint32_t) at[3] << 24))
                                 : 0;
        }
        uint32_t code() { return (uint32_t) i32(); }
        std::string pascal()
        {
            // One length byte comes before the text, with no padding after it. Text that is cut
            // short comes back empty and leaves the reader failed.
            const size_t length = u8();
            const uint8_t* at = take(length);
            return at != nullptr ? std::string((const char*) at, length) : std::string();
        }
        std::string zeroTerminated()
        {
            std::string text;
            // The terminator is consumed but not stored. When it is missing, u8() fails at the end
            // of the data, the loop stops, and the caller's ok() test rejects the resource.
            for (uint8_t c = u8(); good && c != 0; c = u8())
                text.push_back((char) c);
            return text;
        }

    private:
        const uint8_t* data;
        size_t size;
        size_t offset = 0;
        bool good = true;
    };

    // Works on a reader limited to one property's bytes. The braced lists below read their bytes
    // in written order, which the language guarantees for initialiser lists. An unknown key reads
    // nothing, so the caller's test for leftover bytes rejects it unless its length is 0.
    void readProperty(uint32_t key, ResourceReader& value, PluginPropertyList& list)
    {
        if (key == piFourCharCode("kind"))
            list.kind = value.code();
        else if (key == piFourCharCode("name"))
            list.name = value.pascal();
        else if (key == piFourCharCode("catg"))
            list.category = value.pascal();
        else if (key == piFourCharCode("vers"))
            list.version = value.i32();
        else if (key == piFourCharCode("8664"))
            list.entryPoint = value.zeroTerminated();
        else if (key == piFourCharCode("mode"))
            list.modeBytes = { value.u8(), value.u8() };
        else if (key == piFourCharCode("hstm"))
        {
            list.terminologyVersion = value.i32();
            list.terminologyClass = value.code();
            list.terminologyEvent = value.code();
            list.terminologyResource = value.i16();
            list.scope = value.zeroTerminated();
        }
        else if (key == piFourCharCode("enbl"))
            list.enableExpression = value.zeroTerminated();
        else if (key == piFourCharCode("ms32"))
        {
            // Height is stored before width.
            list.maxHeight = value.i32();
            list.maxWidth = value.i32();
        }
        else if (key == piFourCharCode("flly"))
            list.layerBytes = { value.u8(), value.u8(), value.u8(), value.u8() };
        else if (key == piFourCharCode("fici"))
            for (auto& filterCase : list.filterCases)
                filterCase = { value.u8(), value.u8(), value.u8(), value.u8() };
    }
}

std::string fourCharText(uint32_t code)
{
    // The highest byte becomes the first character, so 0x41424344 gives "ABCD".
    return { (char) (code >> 24), (char) (code >> 16), (char) (code >> 8), (char) code };
}

std::optional<PluginPropertyList> readPropertyList(const uint8_t* data, size_t size, juce::String& error)
{
    ResourceReader in(data, size);
    PluginPropertyList list;
    if (in.i16() != 1 || in.i32() != 0)
    {
        error = "not a property list of version 0";
        return std::nullopt;
    }
    const int32_t count = in.i32();
    for (int32_t i = 0; i < count && in.ok(); ++i)
    {
        const uint32_t vendor = in.code(), key = in.code();
        const int32_t id = in.i32(), length = in.i32();
        if (vendor != piFourCharCode("8BIM") || id != 0 || length < 0 || (size_t) length > in.remaining())
        {
            error = "property " + juce::String(i) + " is damaged";
            return std::nullopt;
        }
        const uint8_t* bytes = in.take((size_t) length);
        ResourceReader value(bytes, (size_t) length);
        readProperty(key, value, list);
        // A property has to use up exactly its stated length. A "vers" value of 6 bytes leaves 2
        // unread after i32() and is refused.
        if (! value.ok() || value.remaining() != 0)
        {
            error = juce::String("property '") + fourCharText(key) + "' has the wrong length";
            return std::nullopt;
        }
        list.keys.push_back(key);
        // Values are padded to a multiple of 4, and the stored length leaves the padding out:
        // length 5 skips 3 bytes, length 8 skips none. The padding must be there after the last
        // property too, or the final check fails.
        in.take((4 - (size_t) length % 4) % 4);
    }
    if (! in.ok() || in.remaining() != 0)
    {
        error = "the property list does not end where its properties do";
        return std::nullopt;
    }
    return list;
}

std::optional<PluginTerminology> readTerminology(const uint8_t* data, size_t size, juce::String& error)
{
    ResourceReader in(data, size);
    PluginTerminology t;
    // The chain stops at the first mismatch and leaves the cursor part way through the header. The
    // fields read after that mean nothing, but the record is then dropped at the end.
    const bool header = in.i16() == 1 && in.u8() == 1 && in.u8() == 0 && in.i16() == 0 && in.i16() == 0 && in.i16() == 1;
    t.suiteName = in.pascal();
    t.suiteDescription = in.pascal();
    t.suiteId = in.code();
    t.level = in.i16();
    t.suiteVersion = in.i16();
    t.eventCount = in.i16();
    t.eventName = in.pascal();
    t.eventDescription = in.pascal();
    t.eventClass = in.code();
    t.eventId = in.code();
    t.replyType = in.code();
    t.replyDescription = in.pascal();
    const int16_t replyFlags = in.i16();
    t.directType = in.code();
    t.directDescription = in.pascal();
    t.directFlags = { in.u8(), in.u8() };
    // The tail must be seven zero bytes. Reads past the end give zero as well, so this test relies
    // on in.ok() below to catch a tail that is too short.
    const bool empty = in.i16() == 0 && in.i16() == 0 && in.i16() == 0 && in.u8() == 0;
    t.size = size;
    if (! header || ! in.ok() || replyFlags != 0 || ! empty || in.remaining() != 0 || t.eventCount != 1)
    {
        error = "the terminology does not have one suite with one event";
        return std::nullopt;
    }
    return t;
}

std::string PluginVersionInfo::get(const std::string& name) const
{
    // The first of several equal names wins. A missing name and an empty value both come back as
    // empty text.
    for (const auto& [key, value] : strings)
        if (key == name)
            return value;
    return {};
}

std::optional<PluginVersionInfo> readVersionInfo(const uint8_t* data, size_t size, juce::String& error)
{
    ResourceReader in(data, size);
    PluginVersionInfo info;
    const bool known = in.i16() == 1;
    for (auto& part : info.fileVersion)
        part = in.i16();
    const int32_t count = in.i32();
    for (int32_t i = 0; i < count && in.ok(); ++i)
    {
        auto name = in.zeroTerminated();
        auto value = in.zeroTerminated();
        info.strings.emplace_back(std::move(name), std::move(value));
    }
    // A negative count skips the loop above, so it has to be refused here.
    if (! known || ! in.ok() || in.remaining() != 0 || count < 0)
    {
        error = "the version block is damaged";
        return std::nullopt;
    }
    return info;
}

int filterCaseFor(int16_t mode, int planes, bool hasSelection)
{
    const bool grey = mode == plugInModeGrayScale || mode == plugInModeGray16;
    // Planes beyond the colour planes count as transparency: 2 planes in a grey mode or 4 in RGB
    // have it, 1 and 3 do not. Modes that are not grey are all measured against three colour
    // planes.
    const bool transparency = planes > (grey ? 1 : 3);
    if (transparency)
        return hasSelection ? filterCaseEditableTransparencyWithSelection : filterCaseEditableTransparencyNoSelection;
    return hasSelection ? filterCaseFlatImageWithSelection : filterCaseFlatImageNoSelection;
}

bool isEnabledForMode(const std::string& expression, int16_t mode)
{
    static const std::map<std::string, int16_t> modeNames {
        { "BitmapMode", plugInModeBitmap }, { "GrayScaleMode", plugInModeGrayScale },
        { "IndexedMode", plugInModeIndexedColor }, { "RGBMode", plugInModeRGBColor },
        { "CMYKMode", plugInModeCMYKColor }, { "MultichannelMode", plugInModeMultichannel },
        { "LabMode", plugInModeLabColor }, { "Gray16Mode", plugInModeGray16 }, { "RGB48Mode", plugInModeRGB48 },
        { "RGB96Mode", plugInModeRGB96 }, { "Gray32Mode", plugInModeGray32 },
    };
    const juce::String text(expression);
    if (! text.startsWith("in (PSHOP_ImageMode,") || ! text.endsWith(")"))
        return false;
    // "in (PSHOP_ImageMode, RGBMode, LabMode)" is cut down to " RGBMode, LabMode", then split at
    // the comma and trimmed.
    auto names = juce::StringArray::fromTokens(text.fromFirstOccurrenceOf(",", false, false).dropLastCharacters(1), ",", "");
    names.trim();
    for (const auto& name : names)
    {
        const auto found = modeNames.find(name.toStdString());
        // An unknown name ends the search, so modes listed after it are not considered; a match
        // before it has already returned true.
        if (found == modeNames.end())
            return false;
        if (found->second == mode)
            return true;
    }
    return false;
}
