// What the user sets is what comes back. For every registered style, each control of its panel
// is set, through the control itself, to its lowest choice, its highest and one between; then
// the settings and the picture must survive a save and a reopen (a preset or a project loaded
// into a fresh layer of the style) and an undo and a redo (which restore snapshots through the
// same load). Beside the controls, what the user made on the picture (spotlights, clicks,
// placed items, mask strokes and outlines) is added first, so every save carries it too.
// A second test holds every stored number a control writes to what the controls reach.
#include "OndelleTestSupport.h"
#include "EveryStyleClass.h"
#include "UserStateFixtures.h"

#include "app/EffectRegistration.h"
#include "app/Layer.h"
#include "app/LayerCallback.h"
#include "app/SxUndo.h"
#include "foundation/SxPropertySet.h"
#include "foundation/SxSystemRandom.h"
#include "pickers/GenericImageList.h"
#include "pickers/SxLabelSegmentController.h"
#include "widgets/SxColorPicker.h"
#include "widgets/SxColorSelector.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <iterator>
#include <tuple>
#include <vector>

namespace
{
    // One control of a panel and the choices the test makes with it, in the control's own terms.
    struct Control
    {
        juce::String name;
        juce::Component* component = nullptr;
        std::vector<juce::String> choices;
        std::function<void(size_t)> choose;
    };

    juce::String nameOf(juce::Component& component)
    {
        for (auto* c = &component; c != nullptr; c = c->getParentComponent())
            if (c->getName().isNotEmpty())
                return c->getName();
        return "(unnamed)";
    }

    std::vector<juce::String> labelsOf(std::initializer_list<double> values)
    {
        std::vector<juce::String> labels;
        for (double v : values)
            labels.push_back(juce::String(v, 4));
        return labels;
    }

    void addSlider(juce::Slider& slider, std::vector<Control>& controls)
    {
        const double low = slider.getMinimum(), high = slider.getMaximum();
        const std::vector<double> values { low, high, low + (high - low) * 0.5 };
        // A slider that already shows the value (a stored 0.0012 shows as 0 in steps of 0.01)
        // would not move, and its binding would keep the stored number: it is moved off first,
        // quietly, as a drag would pass through other values.
        controls.push_back({ nameOf(slider), &slider, labelsOf({ values[0], values[1], values[2] }),
                             [&slider, values, low, high](size_t i) {
                                 slider.setValue(values[i] == low ? high : low, juce::dontSendNotification);
                                 slider.setValue(values[i], juce::sendNotificationSync);
                             } });
    }

    void addIndexed(const juce::String& name, juce::Component& component, int count, std::function<void(int)> select,
                    std::vector<Control>& controls)
    {
        if (count <= 0)
            return;
        const std::vector<int> indexes { 0, count - 1, (count - 1) / 2 };
        controls.push_back({ name, &component,
                             { "first", "last (" + juce::String(count - 1) + ")", "middle (" + juce::String((count - 1) / 2) + ")" },
                             [select, indexes](size_t i) { select(indexes[i]); } });
    }

    void addColourPicker(SxColorPicker& picker, std::vector<Control>& controls)
    {
        const juce::Colour colours[] = { juce::Colour(0, 0, 0), juce::Colour(255, 255, 255),
                                         juce::Colour((juce::uint8) 128, 64, 192, (juce::uint8) 128) };
        controls.push_back({ nameOf(picker), &picker, { "black", "white", "half-transparent violet" },
                             [&picker, colours](size_t i) {
                                 picker.getSelector().setCurrentColour(colours[i], juce::sendNotificationSync);
                             } });
    }

    // Every control a user can set on the page, depth first.
    void collectControls(juce::Component& component, std::vector<Control>& controls)
    {
        if (auto* slider = dynamic_cast<juce::Slider*>(&component))
            return addSlider(*slider, controls);
        if (auto* segments = dynamic_cast<SxLabelSegmentController*>(&component))
            return addIndexed(nameOf(*segments), *segments, segments->getSegments().getSegmentNames().size(),
                              [segments](int i) { segments->segmentSelected(i, nullptr); }, controls);
        if (auto* combo = dynamic_cast<juce::ComboBox*>(&component))
            return addIndexed(nameOf(*combo), *combo, combo->getNumItems(),
                              [combo](int i) { combo->setSelectedItemIndex(i, juce::sendNotificationSync); }, controls);
        if (auto* picker = dynamic_cast<SxColorPicker*>(&component))
            return addColourPicker(*picker, controls);
        if (auto* list = dynamic_cast<GenericImageList*>(&component))
        {
            addIndexed(nameOf(*list), *list, list->itemCount,
                       [list](int i) {
                           list->selectedIndex = i;
                           list->handleAsyncUpdate();
                       },
                       controls);
            return;
        }
        if (auto* button = dynamic_cast<juce::Button*>(&component); button != nullptr && button->getClickingTogglesState())
        {
            controls.push_back({ nameOf(*button), button, { "off", "on", "off again" }, [button](size_t i) {
                                    button->setToggleState(i == 1, juce::sendNotificationSync);
                                } });
            return;
        }
        for (auto* child : component.getChildren())
            collectControls(*child, controls);
    }

    // The set as text, one "key = value" a line in key order, so a difference reads as one.
    std::string describe(const SxPropertySet& set)
    {
        juce::StringArray lines;
        const auto& pairs = const_cast<SxPropertySet&>(set).getAllProperties();
        for (int i = 0; i < pairs.size(); ++i)
            lines.add(pairs.getAllKeys()[i] + " = " + pairs.getAllValues()[i]);
        lines.sort(false);
        return lines.joinIntoString("\n").toStdString();
    }

    // How many pixels differ and by how much at most, for the message.
    std::string differences(const SxImageRgbaBytes& a, const SxImageRgbaBytes& b)
    {
        if (a.width != b.width || a.height != b.height)
            return ": the sizes differ";
        int count = 0, largest = 0;
        for (int y = 0; y < a.height; ++y)
            for (int x = 0; x < a.width; ++x)
                if (a.getPixel(x, y) != b.getPixel(x, y))
                {
                    ++count;
                    const PackedColor p = a.getPixel(x, y), q = b.getPixel(x, y);
                    for (const int d : { packed::alpha(p) - packed::alpha(q), packed::red(p) - packed::red(q),
                                         packed::green(p) - packed::green(q), packed::blue(p) - packed::blue(q) })
                        largest = std::max(largest, std::abs(d));
                }
        return ": " + std::to_string(count) + " pixels differ, by up to " + std::to_string(largest);
    }

    SxPropertySet saved(const Layer& style, bool forUndo)
    {
        SaveOptions options;
        options.nestedSets = forUndo ? 1 : 0;
        SxPropertySet set;
        style.saveProperties(set, &options);
        if (forUndo)
            set.setStringValue("currentEffectName", style.getDisplayName());
        return set;
    }
}

// A style as the window holds it: linked to the window's work image, given the picture.
class StyleInWindow : public OndelleTest
{
protected:
    void SetUp() override
    {
        // A new style and its items draw their first look at random: every run starts from the
        // same draws, so that a look which does not come back fails every time.
        setSystemRandomSeed(1);
        picture = makePicture(56, 40);
        window = std::make_unique<userstate::Window>(*picture);
    }

    std::unique_ptr<Layer> makeStyle(const char* className) const
    {
        std::unique_ptr<Layer> style(EffectRegistration::createLayerOfClass(className));
        if (style != nullptr)
        {
            style->setLayerCallback(window.get());
            style->setSourceImage(picture.get(), false);
        }
        return style;
    }

    // The picture, with every random draw of the render from a fixed start.
    SxHeldImage<SxImageRgbaBytes> render(Layer& style) const
    {
        RenderRequest request = requestFor(*picture);
        request.presetThumbnail = 1; // painted at the picture's own size: the test stays quick
        setSystemRandomSeed(7);
        style.setNeedsRender(true);
        const SxImageRgbaBytes* result = style.getResult(request);
        return SxHeldImage<SxImageRgbaBytes>(result != nullptr ? result->clone() : nullptr);
    }

    static std::vector<Control> controlsOf(Layer& style)
    {
        style.createControls();
        std::vector<Control> controls;
        for (auto* page : style.getControlComponents())
            collectControls(*page, controls);
        return controls;
    }

    SxHeldImage<SxImageRgbaBytes> picture;
    std::unique_ptr<userstate::Window> window;
};

// A style's controls are tried in slices (every n-th control), each slice a test of its own,
// so that no test runs long: the styles whose renders or loads rebuild large pictures (the chalk
// photograph, the watercolours' washes) take more slices.
struct StyleSlice
{
    const char* className;
    int slice, slices;
};

std::vector<StyleSlice> everyStyleSlice()
{
    static const char* const slowStyles[] = { "SlatewiseEffect", "AbstractWaterColor", "StylizedWatercolor" };
    std::vector<StyleSlice> slices;
    for (const char* className : everyStyleClass())
    {
        const bool slow = std::any_of(std::begin(slowStyles), std::end(slowStyles),
                                      [className](const char* name) { return juce::String(name) == className; });
        const int count = slow ? 16 : 4;
        for (int i = 0; i < count; ++i)
            slices.push_back({ className, i, count });
    }
    return slices;
}

class RoundTrip : public StyleInWindow, public ::testing::WithParamInterface<StyleSlice>
{
protected:
    const char* className() const { return GetParam().className; }

    static void expectSame(const SxPropertySet& expected, const SxPropertySet& actual, const char* road)
    {
        EXPECT_EQ(describe(expected), describe(actual)) << "the settings after " << road;
    }

    // The sanitizer builds compare the settings only: they check the memory of the same code
    // paths, and the renders there would take minutes.
    static void expectSamePicture(const SxImageRgbaBytes* expected, const SxImageRgbaBytes* actual, const char* road)
    {
        if (! comparesPictures)
            return;
        ASSERT_NE(expected, nullptr);
        ASSERT_NE(actual, nullptr) << road;
        EXPECT_TRUE(samePixels(*expected, *actual)) << "the picture after " << road << differences(*expected, *actual);
    }

    SxHeldImage<SxImageRgbaBytes> renderIfCompared(Layer& style) const
    {
        return comparesPictures ? render(style) : SxHeldImage<SxImageRgbaBytes>();
    }

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    static constexpr bool comparesPictures = false;
#else
    static constexpr bool comparesPictures = true;
#endif
};

TEST_P(RoundTrip, EveryControlsLowestHighestAndMiddleChoiceSurvivesReopenUndoAndRedo)
{
    std::unique_ptr<Layer> style = makeStyle(className());
    ASSERT_NE(style, nullptr) << className();
    const SxPropertySet plain = saved(*style, false);
    userstate::addTo(*style, *picture);
    const std::vector<Control> all = controlsOf(*style);
    ASSERT_FALSE(all.empty()) << className() << " has no controls the test can set";
    std::vector<const Control*> controls;
    for (size_t i = (size_t) GetParam().slice; i < all.size(); i += (size_t) GetParam().slices)
        controls.push_back(&all[i]);
    if (controls.empty())
        GTEST_SKIP() << className() << " has fewer controls than slices";

    // Saves follow renders, as in the window: a style may keep what its render worked out.
    SxHeldImage<SxImageRgbaBytes> pictureBefore = renderIfCompared(*style);
    SxPropertySet before = saved(*style, false);
    SxUndo undo;
    undo.push(saved(*style, true));
    const SaveOptions nested { 1 };
    for (const Control* each : controls)
        for (size_t choice = 0; choice < each->choices.size(); ++choice)
        {
            const Control& control = *each;
            SCOPED_TRACE(juce::String(className()) + ": \"" + control.name + "\" at " + control.choices[choice]);
            if (! control.component->isEnabled())
                continue; // out of the user's reach in this state
            control.choose(choice);
            const SxHeldImage<SxImageRgbaBytes> shown = renderIfCompared(*style);
            const SxPropertySet set = saved(*style, false);
            // A choice that leaves the style as it was is no undo step (nothing to undo).
            const bool stepped = undo.push(saved(*style, true));

            // Saved and opened again, in a fresh layer of the style.
            std::unique_ptr<Layer> reopened = makeStyle(className());
            reopened->loadProperties(set, nullptr);
            const SxHeldImage<SxImageRgbaBytes> reopenedPicture = renderIfCompared(*reopened);
            expectSame(set, saved(*reopened, false), "a reopen");
            expectSamePicture(shown.get(), reopenedPicture.get(), "a reopen");
            reopened.reset();

            // Undo restores the state before the change, redo the change.
            if (const SxPropertySet* previous = stepped ? undo.stepBack() : nullptr)
            {
                style->loadProperties(*previous, &nested);
                const SxHeldImage<SxImageRgbaBytes> undone = renderIfCompared(*style);
                expectSame(before, saved(*style, false), "an undo");
                expectSamePicture(pictureBefore.get(), undone.get(), "an undo");
            }
            if (const SxPropertySet* next = stepped ? undo.stepForward() : nullptr)
            {
                style->loadProperties(*next, &nested);
                const SxHeldImage<SxImageRgbaBytes> redone = renderIfCompared(*style);
                expectSame(set, saved(*style, false), "a redo");
                expectSamePicture(shown.get(), redone.get(), "a redo");
            }
            style->updateControls();
            before = set;
            pictureBefore = SxHeldImage<SxImageRgbaBytes>(shown.get() != nullptr ? shown->clone() : nullptr);
            if (HasFatalFailure())
                return;
        }
    // The comics keep their items in one list for the process: a load without items empties it.
    style->loadProperties(plain, nullptr);
    style->deactivate();
}

// Loading never goes beyond what the controls reach: each stored number a control writes,
// stored at ±10³⁰, loads inside the values that the controls' ends gave it. A load range wider
// than the control's would let a file set what no user can, which only shows as flat black or
// transparent pictures; where a style's own drawing reaches further (randomize's small
// negative paint shifts), the range it keeps is named below.
class LoadRange : public StyleInWindow, public ::testing::WithParamInterface<const char*>
{
};

TEST_P(LoadRange, StoredNumbersLoadInsideWhatTheControlsReach)
{
    std::unique_ptr<Layer> style = makeStyle(GetParam());
    ASSERT_NE(style, nullptr) << GetParam();
    const std::vector<Control> controls = controlsOf(*style);

    // The values each stored number takes as every control goes through its choices.
    std::map<juce::String, std::pair<double, double>> reached;
    const auto note = [&reached](const SxPropertySet& set) {
        const auto& pairs = const_cast<SxPropertySet&>(set).getAllProperties();
        for (int i = 0; i < pairs.size(); ++i)
        {
            const juce::String value = pairs.getAllValues()[i];
            if (value.isEmpty() || ! value.containsOnly("0123456789.-+eE"))
                continue;
            const double v = value.getDoubleValue();
            auto [at, fresh] = reached.try_emplace(pairs.getAllKeys()[i], v, v);
            at->second = { std::min(at->second.first, v), std::max(at->second.second, v) };
        }
    };
    const SxPropertySet start = saved(*style, false);
    note(start);
    juce::StringArray controlled;
    // Disabled controls too: what their bindings can write is what matters here.
    for (const auto& control : controls)
        for (size_t choice = 0; choice < control.choices.size(); ++choice)
        {
            const SxPropertySet before = saved(*style, false);
            control.choose(choice);
            const SxPropertySet after = saved(*style, false);
            note(after);
            const auto& pairs = const_cast<SxPropertySet&>(after).getAllProperties();
            for (int i = 0; i < pairs.size(); ++i)
                if (before.getValue(pairs.getAllKeys()[i]) != pairs.getAllValues()[i])
                    controlled.addIfNotAlreadyThere(pairs.getAllKeys()[i]);
        }

    // Ranges a style keeps beyond its control (its drawing or its older keys reach them).
    struct Wider { const char* className; const char* key; double lowest, highest; };
    static const Wider wider[] = {
        // The shift is stored + 0.5; a missing key loads −0.5 and randomize draws below 0.
        { "RozevPintoraOil", "hueShift", 0.0, 1.5 },
        { "TexturedOil", "hueShift", 0.0, 1.5 },
        // Davedude keeps the cartoon's keys; only its row leaves out the image-colour outline.
        { "GreyStepped", "outlineMode", 0.0, 2.0 },
    };
    const SxPropertySet base = saved(*style, false);
    for (const auto& key : controlled)
    {
        auto [lowest, highest] = reached[key];
        for (const auto& w : wider)
            if (juce::String(GetParam()) == w.className && key == w.key)
                lowest = std::min(lowest, w.lowest), highest = std::max(highest, w.highest);
        for (const char* extreme : { "1e30", "-1e30" })
        {
            SxPropertySet set(base);
            set.setValue(key, extreme);
            std::unique_ptr<Layer> loaded = makeStyle(GetParam());
            loaded->loadProperties(set, nullptr);
            const juce::String text = saved(*loaded, false).getValue(key);
            if (text == extreme)
                break; // a name, kept as text
            const double value = text.getDoubleValue();
            const double slack = 1.0e-6 * std::max(1.0, std::abs(highest - lowest));
            EXPECT_TRUE(value >= lowest - slack && value <= highest + slack)
                << GetParam() << " " << key << " = " << extreme << " loads as " << value << ", the controls reach "
                << lowest << " … " << highest;
        }
    }
    style->deactivate();
}

namespace
{
    // Test names take letters and digits only.
    std::string lettersAndDigits(const char* text)
    {
        std::string name;
        for (const char* c = text; *c != 0; ++c)
            if (std::isalnum((unsigned char) *c))
                name += *c;
        return name;
    }

    std::string styleTestName(const ::testing::TestParamInfo<const char*>& param) { return lettersAndDigits(param.param); }

    std::string sliceTestName(const ::testing::TestParamInfo<StyleSlice>& param)
    {
        return lettersAndDigits(param.param.className) + "Slice" + std::to_string(param.param.slice);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryStyle, RoundTrip,
                         ::testing::ValuesIn(everyStyleSlice()), sliceTestName);
INSTANTIATE_TEST_SUITE_P(EveryStyle, LoadRange, ::testing::ValuesIn(everyStyleClass()), styleTestName);

// Stored choices that no control offers but the styles give a meaning: they load as the choice
// the render makes of them, so the picture is the one the file describes and the control shows it.
TEST_F(OndelleTest, StoredChoicesBeyondTheControlsLoadAsWhatTheyPaint)
{
    struct Case
    {
        const char* className;
        const char* key;
        const char* stored;
        const char* paintsAs;
    };
    const Case cases[] = {
        // Bristles other than soft curve (1) and circular (2) are straight.
        { "RozevPintoraOil", "brushStyle", "3", "0" },
        { "RozevPintoraOil", "brushStyle", "-1", "0" },
        { "RozevPintoraOil", "brushStyle", "2147483648", "0" },
    };
    auto picture = makePicture(56, 40);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.className) + " " + c.key + " = " + c.stored);
        const auto renderWith = [&](const char* value, SxPropertySet& after) {
            setSystemRandomSeed(3);
            std::unique_ptr<Layer> style(EffectRegistration::createLayerOfClass(c.className));
            style->setSourceImage(picture.get(), false);
            SxPropertySet set;
            style->saveProperties(set, nullptr);
            set.setValue(c.key, value);
            style->loadProperties(set, nullptr);
            style->saveProperties(after, nullptr);
            RenderRequest request = requestFor(*picture);
            request.presetThumbnail = 1;
            setSystemRandomSeed(7);
            const SxImageRgbaBytes* result = style->getResult(request);
            return SxHeldImage<SxImageRgbaBytes>(result != nullptr ? result->clone() : nullptr);
        };
        SxPropertySet stored, meant;
        const auto painted = renderWith(c.stored, stored);
        const auto expected = renderWith(c.paintsAs, meant);
        ASSERT_NE(painted.get(), nullptr);
        ASSERT_NE(expected.get(), nullptr);
        EXPECT_TRUE(samePixels(*painted, *expected));
        EXPECT_EQ(stored.getValue(c.key), meant.getValue(c.key));
    }
}
