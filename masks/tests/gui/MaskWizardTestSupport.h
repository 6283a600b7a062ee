#pragma once
// The program's main component on screen with a photograph open, for the mask wizard and its
// tips window: a watercolour style stands in for the effect that opens them.
#include "panels/tests/gui/PanelsGuiTestSupport.h"
#include "tools/tests/gui/PlacementTestSupport.h"

#include "EmbeddedResources.h"
#include "app/EffectRegistration.h"
#include "app/GenericAppDocument.h"
#include "app/RenderThread.h"
#include "app/UnihostComponent.h"
#include "effects/EffectClasses.h"
#include "foundation/SxAppDataFolder.h"

#include <gtest/gtest.h>

#include <memory>

namespace maskwizardtest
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
        void showInfoPage() override { ++infoPagesShown; }
        void openLink(const juce::String& url) override { linksOpened.add(url); }

        const juce::String appName = "CorvellaMaskWizardTest-" + juce::String(juce::Time::currentTimeMillis());
        int infoPagesShown = 0;
        juce::StringArray linksOpened;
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
            window = std::make_unique<juce::Component>();
            window->setSize(1400, 900);
            window->addAndMakeVisible(*host);
            host->setBounds(window->getLocalBounds());
            host->openImage(photograph, false);
            waitForRender();
            host->revealPanels();
            runFor(300);
        }

        void TearDown() override
        {
            if (host == nullptr)
                return;
            host->shutdown();
            const auto folder = SxAppDataFolder::getFolder();
            window.reset();
            host.reset();
            folder.deleteRecursively();
        }

        void waitForRender()
        {
            EXPECT_TRUE(waitUntil([this] {
                auto* renderer = host->getPreviewRenderer();
                return renderer == nullptr || ! renderer->isRendering();
            }));
        }

        GenericAppDocument& canvas() { return *host->getDocument(); }
        juce::PropertiesFile& settings() { return *host->getSettings(); }

        static juce::ScopedJuceInitialiser_GUI* gui;
        std::unique_ptr<juce::Component> window;
        std::unique_ptr<TestHost> host;
    };

    inline juce::ScopedJuceInitialiser_GUI* HostSuite::gui = nullptr;
}
