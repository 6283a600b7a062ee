#pragma once
// What the program does not make but the layer tool and the exerciser need (tests only): the
// program's main component in multi-layer mode over a photograph, a decoration layer that keeps
// placed items and has a painting and an erasing brush, and a timer that ticks the exerciser.
#include "SxLayerFunStuffPlacementTool.h"
#include "TestAutomatedAddon.h"
#include "tools/tests/PlacedItemsLayer.h"
#include "panels/tests/gui/PanelsGuiTestSupport.h"
#include "tools/tests/gui/ToolOnCanvasSupport.h"

#include "EmbeddedResources.h"
#include "app/EffectRegistration.h"
#include "app/GenericAppDocument.h"
#include "app/LayerManager.h"
#include "app/UnihostComponent.h"
#include "effects/EffectClasses.h"
#include "foundation/SxAppDataFolder.h"
#include "foundation/SxImageAlphaByte.h"
#include "foundation/SxPropertySet.h"
#include "panels/LayerController.h"
#include "tools/SxBrushTool.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace layeredtest
{
    inline const juce::File photograph("/usr/share/backgrounds/mate/nature/LadyBird.jpg");

    using panelstest::keepScreenshot;
    using panelstest::runFor;
    using panelstest::waitUntil;
    inline void pump(int milliseconds) { runFor(milliseconds); }

    // Placed items and, beside the placement tools, a painting and an erasing brush on a mask.
    class DecorationLayer : public placementtest::PlacedItemsLayer, public SxBrushToolCallback
    {
    public:
        Layer* createInstance() const override { return new DecorationLayer(); }
        juce::String getDisplayName() const override { return "Decorations"; }

        juce::Component* createToolPanel() override
        {
            auto* panel = PlacedItemsLayer::createToolPanel();
            const juce::Image picture(juce::Image::ARGB, 100, 54, true);
            for (const bool erase : { false, true })
            {
                auto* brush = new SxBrushTool(erase ? "brushOffTool" : "brushOnTool", picture, picture, picture, erase);
                brush->brushCallback = this;
                brush->setBounds(erase ? 170 : 115, 1, 50, 27);
                panel->addAndMakeVisible(brush);
                adoptTool(brush, false);
            }
            panel->setSize(230, 29);
            return panel;
        }
        SxImageAlphaByte* getBrushMask() override
        {
            auto* work = layerCallback != nullptr ? layerCallback->getWorkImage() : nullptr;
            if (work == nullptr)
                return nullptr;
            if (mask == nullptr || mask->width != work->width || mask->height != work->height)
                mask = std::make_unique<SxImageAlphaByte>(work->width, work->height);
            setNeedsRender(true);
            return mask.get();
        }
        using PlacedItemsLayer::placementChanged;
        void placementChanged(SxFunStuffPlacementTool* tool, SxFunItem* item, SxPlacement previous, SxRectF* dirty,
                              bool finished) override
        {
            (finished ? finishedMoves : stepMoves) += 1;
            PlacedItemsLayer::placementChanged(tool, item, previous, dirty, finished);
        }
        void resetItemPlacement(SxFunItem* item) override { resets.push_back(item); }

        // The items' places are stored with the layer (their pictures stay the layer's own), so
        // that undo can give them back.
        void saveProperties(SxPropertySet& set, const SaveOptions* options) const override
        {
            PlacedItemsLayer::saveProperties(set, options);
            set.setIntValue("itemCount", (int) items.size());
            for (size_t i = 0; i < items.size(); ++i)
            {
                SxPropertySet item;
                items[i]->saveProperties(item);
                set.setPropertySetValue("item" + juce::String((int) i), item);
            }
        }
        void loadProperties(const SxPropertySet& set, const SaveOptions* options) override
        {
            PlacedItemsLayer::loadProperties(set, options);
            if (set.getIntValue("itemCount", -1) != (int) items.size())
                return;
            for (size_t i = 0; i < items.size(); ++i)
            {
                items[i]->loadProperties(set.getPropertySetValue("item" + juce::String((int) i)));
                items[i]->updateCorners();
            }
            setNeedsRender(true);
        }

        std::unique_ptr<SxImageAlphaByte> mask;
        int finishedMoves = 0, stepMoves = 0;
        std::vector<SxFunItem*> resets;
    };

    // The program's main component with its layer panel: Watercolor and the decorations.
    class LayeredHost : public UnihostComponent
    {
    public:
        bool isMultiLayerDocument() override { return true; }
        juce::String getAppName() override { return appName; }
        void registerEffects(LayerManager*) override
        {
            addCategory("Watercolor", {});
            addEffect(EffectRegistration::createLayerOfClass("Watercolor"));
            addCategory("Decorations", {});
            addEffect(new DecorationLayer());
            restoreLastCategory();
        }
        LayerController* panel() const { return dynamic_cast<LayerController*>(getLayerPanel()); }

        const juce::String appName = "CorvellaLayeredTest-" + juce::Uuid().toString();
    };

    // Ticks the exerciser as an owner would.
    struct ExerciserTimer : juce::Timer
    {
        explicit ExerciserTimer(TestAutomatedAddon& addonToTick) : addon(addonToTick) {}
        void timerCallback() override { addon.tick(); }
        TestAutomatedAddon& addon;
    };

    // The toolkit, the embedded pictures and the layer panel, once per suite.
    class GuiSuite : public ::testing::Test
    {
    protected:
        static void SetUpTestSuite()
        {
            gui = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
            installEmbeddedResources();
            installLayerPanel();
            if (! EffectRegistration::hasLayerClass("Watercolor"))
                registerEffectClasses();
        }
        static void TearDownTestSuite()
        {
            installLayerPanelMaker(nullptr);
            installLayerListItemMaker(nullptr);
            gui.reset();
        }
        static inline std::unique_ptr<juce::ScopedJuceInitialiser_GUI> gui;
    };

    // The host built and shown in a 1400 x 900 window, with the photograph open when asked.
    class HostSuite : public GuiSuite
    {
    protected:
        void openHost(bool withPhotograph)
        {
            host = std::make_unique<LayeredHost>();
            host->startUp();
            host->buildUi();
            window = panelstest::showInWindow(*host, withPhotograph ? photograph : juce::File());
            runFor(300);
        }
        void TearDown() override
        {
            if (host == nullptr)
                return;
            // The main component never deletes the last tool panel it showed (showing the next
            // one does): the test takes it away, as it does for the layers' own panels.
            if (auto* inside = host->findChildWithID("subToolInsideControlComponent"))
                inside->deleteAllChildren();
            panelstest::shutDownAndForget(host, window);
        }
        void waitForPreview() { panelstest::waitForPreview(*host); }
        // A decoration layer added through the panel, with three items moved down by dy.
        DecorationLayer* addDecorations(float dy)
        {
            Layer* prototype = nullptr;
            for (auto& category : host->getCategories())
                for (Layer* effect : category.effects)
                    if (dynamic_cast<DecorationLayer*>(effect) != nullptr)
                        prototype = effect;
            LayerControllerDelegate& maker = *host;
            auto* layer = dynamic_cast<DecorationLayer*>(maker.createLayerFromPrototype(prototype));
            host->panel()->addLayerRow(layer, -1);
            layer->addItems(*host->getWorkImage());
            for (auto* item : layer->items)
            {
                item->center.y += dy;
                item->updateCorners();
            }
            host->startRender(true, nullptr);
            return layer;
        }

        std::unique_ptr<LayeredHost> host;
        std::unique_ptr<juce::Component> window;
    };
    using tooltest::paintCanvas;
}
