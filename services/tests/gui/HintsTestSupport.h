#pragma once
// The program's main component on screen with a photograph open, for the first-run hints and
// the settings panel; a watercolour style stands in for the effects.
#include "panels/tests/gui/PanelsGuiTestSupport.h"

#include "EmbeddedResources.h"
#include "app/EffectRegistration.h"
#include "app/UnihostComponent.h"
#include "effects/EffectClasses.h"

#include <gtest/gtest.h>

#include <memory>

namespace hintstest
{
    using panelstest::keepScreenshot;
    using panelstest::runFor;
    using panelstest::waitUntil;

    inline const juce::File photograph("/usr/share/backgrounds/mate/nature/LadyBird.jpg");

    class TestHost : public UnihostComponent
    {
    public:
        juce::String getAppName() override { return appName; }
        void registerEffects(LayerManager*) override
        {
            addCategory("Watercolor", {});
            addEffect(EffectRegistration::createLayerOfClass("Watercolor"));
            restoreLastCategory();
        }
        void reinstallBuiltInPresets() override { ++presetRebuilds; }

        const juce::String appName = "CorvellaHintsTest-" + juce::String(juce::Time::currentTimeMillis());
        int presetRebuilds = 0;
    };

    class HostSuite : public ::testing::Test
    {
    protected:
        static void SetUpTestSuite()
        {
            if (gui == nullptr)
                gui = new juce::ScopedJuceInitialiser_GUI();
            installEmbeddedResources();
            if (! EffectRegistration::hasLayerClass("Watercolor"))
                registerEffectClasses();
        }

        void SetUp() override
        {
            if (! photograph.existsAsFile())
                GTEST_SKIP() << "no " << photograph.getFullPathName();
            host = std::make_unique<TestHost>();
            host->startUp();
            host->buildUi();
            window = panelstest::showInWindow(*host, photograph);
            runFor(200);
        }

        void TearDown() override
        {
            if (host != nullptr)
                panelstest::shutDownAndForget(host, window);
        }

        juce::PropertiesFile& settings() { return *host->getSettings(); }

        // The host's children of one type, topmost last.
        template <typename T>
        std::vector<T*> childrenOfType()
        {
            std::vector<T*> found;
            for (auto* child : host->getChildren())
                if (auto* typed = dynamic_cast<T*>(child))
                    found.push_back(typed);
            return found;
        }

        template <typename T>
        T* onlyChildOfType()
        {
            const auto found = childrenOfType<T>();
            return found.size() == 1 ? found.front() : nullptr;
        }

        static juce::MouseEvent pressOn(juce::Component& component)
        {
            const auto now = juce::Time::getCurrentTime();
            const juce::Point<float> at(5.0f, 5.0f);
            return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), at,
                                    juce::ModifierKeys::leftButtonModifier, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &component,
                                    &component, now, at, now, 1, false);
        }

        static juce::ScopedJuceInitialiser_GUI* gui;
        std::unique_ptr<juce::Component> window;
        std::unique_ptr<TestHost> host;
    };

    inline juce::ScopedJuceInitialiser_GUI* HostSuite::gui = nullptr;

    // A picture with a frame and a diagonal, so its scaling shows in a screenshot.
    inline juce::Image hintPicture(int width, int height, juce::Colour colour)
    {
        juce::Image picture(juce::Image::ARGB, width, height, true);
        juce::Graphics g(picture);
        g.fillAll(colour);
        g.setColour(juce::Colours::white);
        g.drawRect(picture.getBounds(), 8);
        g.drawLine(0.0f, 0.0f, (float) width, (float) height, 8.0f);
        return picture;
    }
}
