// The stylized watercolour's rows fading while the user switches style: in "Abstract" the user
// chooses the Color Area "Mask" (the selective mask wizard opens on an empty mask and is
// closed), then "Dark", whose rows fade out, and within a quarter of a second clicks the
// "Stylized" tab of the preset bar, which tears the fading page down; then back to
// "Abstract". Every press goes through the window's peer. Fifty rounds in all, in ten tests
// so that none runs long; the sanitizer build catches a page freed twice.
#include "BrushStrokeTestSupport.h"
#include "GuiTestSupport.h"

#include "app/GenericAppComponent.h"
#include "app/LayerManager.h"
#include "effects/stylized_watercolour/AbstractWaterColor.h"
#include "effects/stylized_watercolour/StylizedWatercolor.h"
#include "masks/SxInfoWizardController.h"
#include "panels/PresetManager.h"
#include "pickers/SxLabelSegmentController.h"
#include "resources/EmbeddedResources.h"
#include "widgets/SxComponentTree.h"
#include "widgets/SxLayoutController.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <iostream>
#include <memory>

namespace
{
    const juce::File photograph("/usr/share/backgrounds/mate/nature/LadyBird.jpg");
    constexpr int roundsPerTest = 5;
    constexpr int longestSwitchDelayMs = 250;

    struct SumivoHost : brushstroke::BuildPackHost
    {
        void registerEffects(LayerManager*) override
        {
            addCategory("Pintora - Sumivo", {});
            addEffect(new AbstractWaterColor());
            addEffect(new StylizedWatercolor());
        }
    };

    bool waitUntil(const std::function<bool()>& done, int milliseconds)
    {
        for (int waited = 0; waited < milliseconds && ! done(); waited += 10)
            guitest::pump(10);
        return done();
    }

    bool isInside(const juce::Component& component, const juce::Component& ancestor)
    {
        for (auto* c = &component; c != nullptr; c = c->getParentComponent())
            if (c == &ancestor)
                return true;
        return false;
    }

    class SumivoSwitchRounds : public ::testing::TestWithParam<int>
    {
    protected:
        void SetUp() override
        {
            if (! photograph.existsAsFile())
                GTEST_SKIP() << "no photograph at " << photograph.getFullPathName();
            installEmbeddedResources();
            installPresetManager();
            host = std::make_unique<SumivoHost>();
            brushstroke::showOver(*host, photograph);
            host->getSettings()->setValue(SxInfoWizardController::shouldOpenKey("SelectiveMaskTips"),
                                          juce::var(juce::String()));
            host->finishPreviewRender();
            // As the program's start ends: the effect page slides in and the preset bar up.
            host->afterInitialise();
            ASSERT_TRUE(waitUntil([this] { return styleTab("Stylized") != nullptr; }, 5000)) << "the preset bar is up";
        }

        void TearDown() override
        {
            host.reset();
            installPresetBarMaker(nullptr);
        }

        // Where a click on the component lands, when it is in view and nothing covers it there.
        std::optional<juce::Point<int>> reachablePoint(juce::Component& target)
        {
            if (! target.isShowing())
                return std::nullopt;
            const auto at = host->getLocalPoint(&target, target.getLocalBounds().getCentre());
            auto* hit = host->getComponentAt(at);
            if (hit == nullptr || ! isInside(*hit, target))
                return std::nullopt;
            return at;
        }

        // Press and release at the centre of the component, through the window's peer, as the
        // user's click arrives; as the user does, it waits for the component to slide into
        // view first (the preset bar and the effect page slide in).
        void click(juce::Component& target)
        {
            auto* peer = host->getPeer();
            ASSERT_NE(peer, nullptr);
            juce::Component::SafePointer<juce::Component> alive(&target);
            ASSERT_TRUE(waitUntil([&] { return alive != nullptr && reachablePoint(*alive).has_value(); }, 3000))
                << target.getName() << " never came into view";
            const auto at = *reachablePoint(target);
            for (const auto mods : { juce::ModifierKeys(), juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier),
                                     juce::ModifierKeys() })
            {
                juce::ModifierKeys::currentModifiers = mods;
                peer->handleMouseEvent(juce::MouseInputSource::InputSourceType::mouse, at.toFloat(), mods,
                                       juce::MouseInputSource::defaultPressure,
                                       juce::MouseInputSource::defaultOrientation, juce::Time::currentTimeMillis());
            }
        }

        juce::Button* styleTab(const juce::String& title)
        {
            for (auto* c : collectDescendants(*host))
                if (auto* bar = dynamic_cast<PresetManager*>(c); bar != nullptr && bar->styleTabs != nullptr)
                {
                    const int index = bar->styleTabs->segmentTitles.indexOf(title);
                    if (index >= 0 && index < bar->styleTabs->segmentButtons.size())
                        return bar->styleTabs->segmentButtons[index];
                }
            return nullptr;
        }

        juce::Button* areaSegment(const juce::String& name)
        {
            auto* area = dynamic_cast<SxLabelSegmentController*>(findDescendantByName(*host, "insideColorSegmentControl"));
            if (area == nullptr)
                return nullptr;
            const int index = area->getSegments().getSegmentNames().indexOf(name);
            return index >= 0 ? area->getSegments().getButtons()[index] : nullptr;
        }

        juce::String shownStyle() const
        {
            auto* layer = host->getLayerManager()->getEffectLayer();
            return layer != nullptr ? layer->getDisplayName() : juce::String();
        }

        // No preview renders and the controls are on: what a user waits for to click again.
        bool waitUntilIdle()
        {
            return waitUntil([this] { return ! host->isPreviewThreadRunning() && host->controlsEnabled; }, 10000);
        }

        // Whether any row of the effect page still fades or slides.
        bool pageAnimates() const
        {
            for (auto* c : collectDescendants(*host))
                if (auto* rows = dynamic_cast<SxLayoutController*>(c); rows != nullptr && rows->getAnimator().isAnimating())
                    return true;
            return false;
        }

        void showStyle(const juce::String& title)
        {
            ASSERT_TRUE(waitUntilIdle());
            auto* tab = styleTab(title);
            ASSERT_NE(tab, nullptr) << title;
            click(*tab);
            ASSERT_TRUE(waitUntil([&] { return shownStyle() == title; }, 3000)) << title << " is shown";
        }

        // Mask, the wizard closed when it opened, then Dark, then the other style while the
        // rows still fade.
        void oneRound(juce::Random& random)
        {
            showStyle("Abstract");
            ASSERT_TRUE(waitUntilIdle());
            auto* mask = areaSegment("Mask");
            ASSERT_NE(mask, nullptr);
            click(*mask);
            guitest::pump(600);
            if (auto* wizard = findDescendantByName(*host, "maskSlideinComponent"))
            {
                juce::Component::SafePointer<juce::Component> open(wizard);
                auto* close = findDescendantByName(*wizard, "closeButton");
                ASSERT_NE(close, nullptr);
                click(*close);
                ASSERT_TRUE(waitUntil([&] { return open == nullptr; }, 3000)) << "the wizard closed";
            }
            ASSERT_TRUE(waitUntilIdle());
            auto* dark = areaSegment("Dark");
            ASSERT_NE(dark, nullptr);
            click(*dark);
            // The preview of the change runs first, the controls off meanwhile (a press then
            // is ignored); the click follows as soon as they are on again, or a little later.
            ASSERT_TRUE(waitUntilIdle());
            guitest::pump(random.nextInt(longestSwitchDelayMs + 1));
            auto* stylized = styleTab("Stylized");
            ASSERT_NE(stylized, nullptr);
            if (pageAnimates())
                ++switchesDuringAFade;
            click(*stylized);
            ASSERT_TRUE(waitUntil([&] { return shownStyle() == "Stylized"; }, 3000));
            guitest::pump(200);
        }

        std::unique_ptr<SumivoHost> host;
        int switchesDuringAFade = 0;
    };
}

TEST_P(SumivoSwitchRounds, SwitchingStyleWhileTheColorAreaRowsFade)
{
    juce::Random random(GetParam());
    for (int round = 0; round < roundsPerTest; ++round)
    {
        SCOPED_TRACE("round " + juce::String(GetParam() * roundsPerTest + round + 1));
        oneRound(random);
        if (HasFatalFailure())
            return;
    }
    // The switch met the fade in some rounds at least (a render slower than the fade would
    // keep every click from it: the rows fade for 355 ms).
    std::cout << switchesDuringAFade << " of " << roundsPerTest << " switches came while the rows faded" << std::endl;
    EXPECT_GT(switchesDuringAFade, 0);
    // The program still answers: the last style's page is whole and renders.
    EXPECT_NE(findDescendantByName(*host, "insideColorSegmentControl"), nullptr);
    host->finishPreviewRender();
}

INSTANTIATE_TEST_SUITE_P(Fifty, SumivoSwitchRounds, ::testing::Range(0, 10));
