#include "SxPropertySet.h"
#include <cstring>
#include "SxImageAlphaByte.h"
#include "SxImageRgbaBytes.h"

namespace
{
    // The keys under which one kind of attached image is stored among the string values.
    struct AttachedImageKeys
    {
        const char* count;
        const char* data;
        const char* path;
    };

    constexpr AttachedImageKeys colourImageKeys { "propertyImageCount", "propertyImage", "propertyPath" };
    constexpr AttachedImageKeys alphaImageKeys { "propertyAlphaImageCount", "propertyAlphaImage", "propertyAlphaPath" };

    juce::String indexed(const char* text, int index)
    {
        return juce::String(text) + juce::String(index);
    }

    template <typename Image>
    void storeImages(const SxAttachedImageList<Image>& list, SxPropertySet& target, const AttachedImageKeys& keys)
    {
        if (list.size() == 0)
            return;

        target.setIntValue(keys.count, list.size());
        for (int i = 0; i < list.size(); ++i)
        {
            list.getImage(i)->saveToPropertySet(target, indexed(keys.data, i), false);
            target.setStringValue(indexed(keys.path, i), list.getName(i));
        }
    }

    template <typename Image>
    void restoreImages(SxPropertySet& set, SxAttachedImageList<Image>& list, const AttachedImageKeys& keys)
    {
        // Each stored image needs its own data key, so the pairs bound a count read from a file.
        const int count = juce::jmin(set.getIntValue(keys.count, 0), set.getAllProperties().size());

        for (int i = 0; i < count; ++i)
        {
            const auto pathKey = indexed(keys.path, i);
            if (auto* image = Image::loadFromPropertySet(set, indexed(keys.data, i), false))
            {
                // Data that cannot be decoded loads as an empty image, which carries nothing.
                if (! image->isEmpty())
                    list.add(image, set.getValue(pathKey));
                image->release(); // the list holds the only reference it needs
            }
            set.removeValue(pathKey);
        }
    }

    // Nested elements beyond this depth cannot be a plist and would overflow the stack of the
    // toolkit's recursive parser; such text is refused before parsing.
    constexpr int maxXmlNesting = 256;

    // Scans the markup bytes of XML text (all markup is ASCII, which UTF-8 never uses inside
    // a multi-byte character), counting open elements.
    class XmlNestingScan
    {
    public:
        explicit XmlNestingScan(const juce::String& text)
            : begin(text.toRawUTF8()), end(begin + text.getNumBytesAsUTF8()) {}

        bool exceeds(int maxDepth) const
        {
            int depth = 0;
            for (auto* tag = find(begin, '<'); tag != nullptr;)
            {
                const char* close = endOfMarkup(tag);
                if (close == nullptr)
                    return false; // unterminated markup: the parser refuses it without recursing

                const char next = tag[1];
                if (next == '/')
                    --depth;
                else if (next != '?' && next != '!' && close[-1] != '/' && ++depth > maxDepth)
                    return true;

                tag = find(close + 1, '<');
            }
            return false;
        }

    private:
        const char* find(const char* from, char c) const
        {
            return from < end ? static_cast<const char*>(std::memchr(from, c, (size_t) (end - from))) : nullptr;
        }

        const char* findText(const char* from, const char* text) const
        {
            const auto length = std::strlen(text);
            for (auto* p = find(from, text[0]); p != nullptr; p = find(p + 1, text[0]))
                if ((size_t) (end - p) >= length && std::memcmp(p, text, length) == 0)
                    return p + length - 1;
            return nullptr;
        }

        bool startsWith(const char* p, const char* text) const
        {
            const auto length = std::strlen(text);
            return (size_t) (end - p) >= length && std::memcmp(p, text, length) == 0;
        }

        // The '>' that ends the markup starting at tag, honouring comments, CDATA sections
        // and quoted attribute values.
        const char* endOfMarkup(const char* tag) const
        {
            if (startsWith(tag, "<!--"))
                return findText(tag + 4, "-->");
            if (startsWith(tag, "<![CDATA["))
                return findText(tag + 9, "]]>");

            char quote = 0;
            for (auto* p = tag + 1; p < end; ++p)
            {
                if (quote != 0)
                    quote = (*p == quote) ? 0 : quote;
                else if (*p == '"' || *p == '\'')
                    quote = *p;
                else if (*p == '>')
                    return p;
            }
            return nullptr;
        }

        const char* begin;
        const char* end;
    };

    juce::XmlElement* firstElementChild(const juce::XmlElement& parent)
    {
        for (auto* child : parent.getChildIterator())
            if (! child->isTextElement())
                return child;
        return nullptr;
    }

    juce::XmlElement* nextElementSibling(juce::XmlElement* element)
    {
        auto* next = element->getNextElement();
        while (next != nullptr && next->isTextElement())
            next = next->getNextElement();
        return next;
    }
}

std::unique_ptr<juce::XmlElement> parsePlistText(const juce::String& text)
{
    if (text.isEmpty() || XmlNestingScan(text).exceeds(maxXmlNesting))
        return nullptr;
    return juce::parseXML(text);
}

void forEachPlistPair(const juce::XmlElement& plist,
                      const std::function<void(const juce::String& key, const juce::String& value)>& pair)
{
    auto* dict = firstElementChild(plist);
    if (dict == nullptr)
        return;
    // Key and value alternate; element names are not checked, so any value element reads as
    // text, and a key without a value gets the empty string.
    for (auto* keyElement = firstElementChild(*dict); keyElement != nullptr;)
    {
        auto* valueElement = nextElementSibling(keyElement);
        pair(keyElement->getAllSubText(), valueElement != nullptr ? valueElement->getAllSubText() : juce::String());
        keyElement = valueElement != nullptr ? nextElementSibling(valueElement) : nullptr;
    }
}

std::unique_ptr<juce::XmlElement> SxPropertySet::createPlistXml() const
{
    const juce::ScopedLock scopedLock(getLock());

    // The images are stored into a copy so that this set keeps only its own values.
    SxPropertySet copy(*this);
    storeImages(images, copy, colourImageKeys);
    storeImages(alphaImages, copy, alphaImageKeys);

    auto plist = std::make_unique<juce::XmlElement>("plist");
    auto* dict = plist->createNewChildElement("dict");

    const auto& pairs = copy.getAllProperties();
    for (int i = 0; i < pairs.size(); ++i)
    {
        dict->createNewChildElement("key")->addTextElement(pairs.getAllKeys()[i]);
        dict->createNewChildElement("string")->addTextElement(pairs.getAllValues()[i]);
    }
    return plist;
}

void SxPropertySet::restoreFromPlist(const juce::XmlElement& element)
{
    const juce::ScopedLock scopedLock(getLock());
    auto& pairs = getAllProperties();
    pairs.clear();

    forEachPlistPair(element, [&pairs](const juce::String& key, const juce::String& value) { pairs.set(key, value); });

    restoreImages(*this, images, colourImageKeys);
    restoreImages(*this, alphaImages, alphaImageKeys);

    if (pairs.size() > 0)
        propertyChanged();
}

void SxPropertySet::setPropertySetValue(const juce::String& key, const SxPropertySet& set)
{
    const auto text = set.createPlistXml()->toString(juce::XmlElement::TextFormat().singleLine());
    setStringValue(key, text);
}

SxPropertySet SxPropertySet::getPropertySetValue(const juce::String& key) const
{
    SxPropertySet result;
    if (auto xml = parsePlistText(getValue(key)))
        result.restoreFromPlist(*xml);
    return result;
}
