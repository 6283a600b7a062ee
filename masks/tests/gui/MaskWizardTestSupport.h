/*
 * Gives each test a fresh host component in a window with the photograph loaded, and takes both
 * down afterwards. JUCE's GUI set-up, the embedded resources and the effect classes are prepared
 * per suite and outlast the single test. Without the photograph a test is skipped and the host
 * stays null, which TearDown and derived fixtures have to check.
 */
#pragma once
// The program's main component on screen with a photograph open, for the mask wizard and its
// tips window: a watercolour style stands in for the effect that opens them.
#include "panels/tests/gui/PanelsGuiTestSupport.h"
#include "tools/tests/gui/PlacementTestSupport.h"

#include "EmbeddedResources.h"
#include "app/EffectRegistration.h"
#include "app/GenericAppDocument.h"
#include "app/UnihostComponent.h"
#include "effects/EffectClasses.h"

#include <gtest/gtest.h>

#include <memory>

namespace maskwizardtest
{
    using panelstest::keepScreenshot;
    using panelstest::runFor;
    using panelstest::waitUntil;

    inline const juce::File photograph("/usr/share/backgrounds/mate/nature/LadyBird.jpg");

    // Offers a single effect, and records info pages and links instead of showing them, so a test
    // run opens nothing outside its window.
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
        void showInfoPage() override { ++infoPagesShown; }
        void openLink(const juce::String& url) override { linksOpened.add(url); }

        // The random part gives each host a name of its own.
        const juce::String appName = "CorvellaMaskWizardTest-" + juce::Uuid().toString();
        int infoPagesShown = 0;
        juce::StringArray linksOpened;
    };

    class HostSuite : public ::testing::Test
    {
    protected:
        static void SetUpTestSuite()
        {
            // Made once and kept for the rest of the process; a later suite finds the pointer set
            // and reuses it.
            if (gui == nullptr)
                gui = new juce::ScopedJuceInitialiser_GUI();
            installEmbeddedResources();
            if (! EffectRegistration::hasLayerClass("Watercolor"))
                registerEffectClasses();
        }

        void SetUp() override
        {
            // The skip returns from this function only. A derived SetUp carries on after it and
            // must test host itself.
            if (! photograph.existsAsFile())
                GTEST_SKIP() << "no " << photograph.getFullPathName();
            host = std::make_unique<TestHost>();
            host->startUp();
            host->buildUi();
            window = panelstest::showInWindow(*host, photograph);
            runFor(300);
        }

        void TearDown() override
        {
            // GoogleTest calls TearDown after a skipped SetUp too, when there is nothing to shut
            // down.
            if (host == nullptr)
                return;
            panelstest::shutDownAndForget(host, window);
        }

        void waitForRender() { panelstest::waitForPreview(*host); }

        // Both accessors dereference without a test, so they are for use only while the host is
        // up.
        GenericAppDocument& canvas() { return *host->getDocument(); }
        juce::PropertiesFile& settings() { return *host->getSettings(); }

        static juce::ScopedJuceInitialiser_GUI* gui;
        std::unique_ptr<juce::Component> window;
        std::unique_ptr<TestHost> host;
    };

    inline juce::ScopedJuceInitialiser_GUI* HostSuite::gui = nullptr;
}
