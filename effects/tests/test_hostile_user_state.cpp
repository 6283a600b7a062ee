// What the user made on a picture, as a damaged or hostile file holds it: every number of the
// spotlights, clicks, placed items and mask a style stores beside its settings, down to the
// sets nested in them, at each hostile value, and each stored block cut short. The style loads
// it inside what its render takes and renders (the address and undefined-behaviour checks of
// the sanitizer build watch the render).
#include "OndelleTestSupport.h"
#include "UserStateFixtures.h"

#include "app/EffectRegistration.h"
#include "app/LayerCallback.h"
#include "foundation/SxPropertySet.h"
#include "foundation/tests/HostileStoredValues.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <iterator>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

namespace
{
    const juce::StringPairArray& pairsOf(const SxPropertySet& set)
    {
        return const_cast<SxPropertySet&>(set).getAllProperties();
    }

    bool isNumber(const juce::String& text) { return text.isNotEmpty() && text.containsOnly("0123456789.-+eE"); }

    // A stored block: the byte count, a full stop, then the bytes in base 64.
    bool isBlock(const juce::String& text)
    {
        const juce::String count = text.upToFirstOccurrenceOf(".", false, false);
        return text.containsChar('.') && count.isNotEmpty() && count.containsOnly("0123456789") && text.length() > count.length() + 4;
    }

    bool isNestedSet(const juce::String& text) { return text.startsWith("<?xml") && juce::parseXML(text) != nullptr; }

    // One damage to the stored set: the path of nested keys down to the key, and the new text.
    struct Damage
    {
        std::vector<juce::String> path;
        juce::String text;
        std::string name;
    };

    SxPropertySet damaged(const SxPropertySet& set, const std::vector<juce::String>& path, size_t depth, const juce::String& text)
    {
        SxPropertySet copy(set);
        if (depth + 1 == path.size())
        {
            copy.setStringValue(path[depth], text);
            return copy;
        }
        const auto xml = juce::parseXML(set.getValue(path[depth]));
        SxPropertySet nested;
        nested.restoreFromPlist(*xml);
        copy.setPropertySetValue(path[depth], damaged(nested, path, depth + 1, text));
        return copy;
    }

    // Every number at the hostile value, every block cut inside its last bytes, in the sets
    // nested in the set too; keys the plain save holds as they are are the settings, which
    // other tests try (a key the user state changed, such as a mask's nested set, is its own).
    void collectDamages(const SxPropertySet& set, const SxPropertySet* plain, std::vector<juce::String> path,
                        const hostile::StoredValue& value, std::vector<Damage>& out)
    {
        const auto& pairs = pairsOf(set);
        for (int i = 0; i < pairs.size(); ++i)
        {
            const juce::String key = pairs.getAllKeys()[i], text = pairs.getAllValues()[i];
            if (plain != nullptr && plain->containsKey(key) && plain->getValue(key) == text)
                continue;
            auto at = path;
            at.push_back(key);
            const std::string name = juce::StringArray(at.data(), (int) at.size()).joinIntoString("/").toStdString();
            if (isNestedSet(text))
            {
                SxPropertySet nested;
                nested.restoreFromPlist(*juce::parseXML(text));
                collectDamages(nested, nullptr, at, value, out);
            }
            else if (isNumber(text))
                out.push_back({ at, value.text, name + " = " + value.name });
            else if (isBlock(text) && juce::String(value.name) == "-1")
            {
                // Once per block: the bytes cut one word and one byte short.
                juce::MemoryBlock bytes;
                bytes.fromBase64Encoding(text);
                for (const size_t cut : { (size_t) 4, (size_t) 1 })
                    if (bytes.getSize() > cut)
                    {
                        juce::MemoryBlock shorter(bytes.getData(), bytes.getSize() - cut);
                        out.push_back({ at, shorter.toBase64Encoding(), name + " cut by " + std::to_string(cut) });
                    }
            }
        }
    }

    // One render as the preset-thumbnail renderer asks for it: at the picture's own size.
    const SxImageRgbaBytes* renderThumbnail(Layer& style, SxImageRgbaBytes& picture)
    {
        RenderRequest request = OndelleTest::requestFor(picture);
        request.presetThumbnail = 1;
        style.setNeedsRender(true);
        const SxImageRgbaBytes* result = nullptr;
        EXPECT_NO_THROW(result = style.getResult(request));
        return result;
    }

    size_t renderStride(size_t damages, double renderSeconds)
    {
#if defined(__SANITIZE_ADDRESS__)
        constexpr double budgetSeconds = 10.0;
#else
        constexpr double budgetSeconds = 8.0;
#endif
        return std::max<size_t>(1, (size_t) std::ceil((double) damages * renderSeconds / budgetSeconds));
    }

    int valueIndex(const hostile::StoredValue& value)
    {
        for (size_t i = 0; i < std::size(hostile::storedValues); ++i)
            if (hostile::storedValues[i].name == value.name)
                return (int) i;
        return 0;
    }

    std::vector<const char*> stylesWithUserState()
    {
        // By family, the first style of each: the readers are the family's.
        return { "BlackWhite", "Tesserin_Plane", "SlatewiseEffect", "Comic", "OilRealism", "Soft_Glow", "StylizedWatercolor" };
    }
}

class HostileUserState : public OndelleTest,
                         public ::testing::WithParamInterface<std::tuple<const char*, hostile::StoredValue>>
{
};

TEST_P(HostileUserState, LoadsInsideWhatTheRenderTakesAndRenders)
{
    const char* className = std::get<0>(GetParam());
    const hostile::StoredValue& value = std::get<1>(GetParam());
    auto picture = makePicture(48, 36);
    userstate::Window window(*picture);
    std::unique_ptr<Layer> style(EffectRegistration::createLayerOfClass(className));
    ASSERT_NE(style, nullptr) << className;
    style->setLayerCallback(&window);
    style->setSourceImage(picture.get(), false);
    SxPropertySet plain;
    style->saveProperties(plain, nullptr);
    ASSERT_TRUE(userstate::addTo(*style, *picture)) << className << " keeps nothing of the user's";
    SxPropertySet stored;
    style->saveProperties(stored, nullptr);

    // What the user state adds to the plain save, or changes in it (a spotlight's place, the
    // mask's set).
    std::vector<Damage> damages;
    collectDamages(stored, &plain, {}, value, damages);
    ASSERT_FALSE(damages.empty());

    // Every damage is loaded; renders take a part of a second each (the chalk board's
    // photograph is chalked at 1501 pixels), so each hostile value renders every n-th damage
    // from its own start, and the values together render every damage of a style whose n is
    // at most their count.
    const auto started = std::chrono::steady_clock::now();
    renderThumbnail(*style, *picture);
    const double renderSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    const size_t stride = renderStride(damages.size(), renderSeconds);
    const size_t first = (size_t) valueIndex(value) % stride;
    for (size_t i = 0; i < damages.size(); ++i)
    {
        const Damage& damage = damages[i];
        SCOPED_TRACE(std::string(className) + ": " + damage.name);
        std::unique_ptr<Layer> loaded(EffectRegistration::createLayerOfClass(className));
        loaded->setLayerCallback(&window);
        loaded->setSourceImage(picture.get(), false);
        EXPECT_NO_THROW(loaded->loadProperties(damaged(stored, damage.path, 0, damage.text), nullptr));
        if (i % stride == first)
            EXPECT_NE(renderThumbnail(*loaded, *picture), nullptr);
        loaded->setLayerCallback(nullptr);
    }
    // The comics keep their items in one list for the process: a load without items empties it.
    style->loadProperties(plain, nullptr);
    style->setLayerCallback(nullptr);
}

namespace
{
    // Test names take letters, digits and underscores only.
    std::string readerTestName(const ::testing::TestParamInfo<std::tuple<const char*, hostile::StoredValue>>& param)
    {
        std::string name = std::string(std::get<0>(param.param)) + "_";
        for (const char* c = std::get<1>(param.param).name; *c != 0; ++c)
            name += std::isalnum((unsigned char) *c) ? *c : (*c == '-' ? 'm' : '_');
        return name;
    }
}

INSTANTIATE_TEST_SUITE_P(EveryReader, HostileUserState,
                         ::testing::Combine(::testing::ValuesIn(stylesWithUserState()), ::testing::ValuesIn(hostile::storedValues)),
                         readerTestName);
