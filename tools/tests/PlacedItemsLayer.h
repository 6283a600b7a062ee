#pragma once
// A layer for the placement tests and benchmarks: it owns three striped pictures, draws them
// through their placements over its input inside the requested region, and builds the
// fun-stuff tool and the placement tool over them; and a main component whose one style it is.
#include "SxFunStuffPlacementTool.h"
#include "SxPlacementTool.h"
#include "tools/tests/gui/PlacementTestSupport.h"

#include "app/GenericAppComponent.h"
#include "app/Layer.h"
#include "foundation/SxImageRgbaBytes.h"

#include <vector>

namespace placementtest
{
    // A picture of diagonal stripes in one colour over white, so that a turn shows.
    inline SxImageRgbaBytes* stripedPicture(PackedColor colour)
    {
        auto* picture = new SxImageRgbaBytes(160, 100);
        for (int y = 0; y < picture->height; ++y)
            for (int x = 0; x < picture->width; ++x)
                picture->setPixel(((x + y) / 12) % 2 == 0 ? colour : packed::make(255, 255, 255, 255), x, y);
        return picture;
    }

    class PlacedItemsLayer : public Layer, public SxFunStuffPlacementToolCallback, public SxPlacementToolCallback
    {
    public:
        ~PlacedItemsLayer() override
        {
            dropMadeTools();
            for (auto* item : items)
                delete item;
        }
        Layer* createInstance() const override { return new PlacedItemsLayer(); }
        juce::String getDisplayName() const override { return "Placed Items"; }

        juce::Component* createToolPanel() override
        {
            dropMadeTools();
            auto* panel = new juce::Component("placedItemTools");
            panel->setSize(120, 29);
            const juce::Image picture(juce::Image::ARGB, 100, 54, true);
            funTool = new SxFunStuffPlacementTool("placementTool", picture, picture, picture);
            funTool->funStuffCallback = this;
            funTool->outlineAllItems = false;
            funTool->setBounds(5, 1, 50, 27);
            groupTool = new SxPlacementTool("groupPlacementTool", picture, picture, picture);
            groupTool->placementCallback = this;
            groupTool->setBounds(60, 1, 50, 27);
            panel->addAndMakeVisible(funTool);
            panel->addAndMakeVisible(groupTool);
            adoptTool(funTool, true);
            adoptTool(groupTool, false);
            return panel;
        }

        // The layer deletes the tools it made: rebuilt controls empty the layer's tool list
        // before a new panel is asked for, and the toolkit's panel does not delete its children,
        // so an old tool would outlive the layer, and stay the canvas's tool if it was chosen.
        void adoptTool(SxTool* tool, bool makeActive)
        {
            madeTools.emplace_back(tool);
            addTool(tool, makeActive);
        }
        void dropMadeTools()
        {
            // A deleted tool leaves the canvas itself.
            for (auto& tool : madeTools)
                if (auto* made = tool.getComponent())
                {
                    removeTool(made);
                    delete made;
                }
            madeTools.clear();
        }

        void addItems(const SxImageRgbaBytes& work)
        {
            const float w = (float) work.width, h = (float) work.height;
            const PackedColor colours[] = { packed::make(255, 220, 40, 40), packed::make(255, 40, 170, 60),
                                            packed::make(255, 40, 80, 220) };
            for (int i = 0; i < 3; ++i)
            {
                auto* item = new SxFunItem();
                item->setImage(stripedPicture(colours[i]), true);
                place(*item, w * (0.25f + 0.25f * (float) i), h * 0.45f, w * 0.2f, w * 0.125f);
                item->showsCloneHandle = item->showsLockHandle = item->showsResetHandle = true;
                items.push_back(item);
            }
            setNeedsRender(true);
        }

        // The input with the items drawn over it, inside the requested region.
        void renderEffect(RenderRequest& renderRequest) override
        {
            Layer::renderEffect(renderRequest);
            const auto* input = renderRequest.input;
            if (result == nullptr || input == nullptr)
                return;
            SxRectF area = renderRequest.region;
            area.clipTo(SxRectF::ofImage(input->width, input->height));
            for (int y = (int) area.top; y <= (int) area.bottom; ++y)
                for (int x = (int) area.left; x <= (int) area.right; ++x)
                    result->setPixel(input->getPixel(x, y), x, y);
            for (const auto* item : items)
                item->drawImage(*result, *item->getImage(), ResampleQuality::bilinear, true, 1.0f, &area);
        }

        // Both tools ask for the list right before they change it.
        std::vector<SxFunItem*>& getPlacedItems(SxFunStuffPlacementTool*) override
        {
            setNeedsRender(true);
            return items;
        }
        std::vector<SxPlacement*> getPlacements(SxPlacementTool*) override
        {
            setNeedsRender(true);
            return { items.begin(), items.end() };
        }
        void placementChanged(SxFunStuffPlacementTool*, SxFunItem*, SxPlacement, SxRectF*, bool finished) override
        {
            finishedReports += finished ? 1 : 0;
        }
        void placementChanged(SxPlacementTool*, SxPlacement*, SxPlacement, bool finished) override
        {
            finishedReports += finished ? 1 : 0;
        }

        std::vector<SxFunItem*> items;
        SxFunStuffPlacementTool* funTool = nullptr;   // both among the tools made
        SxPlacementTool* groupTool = nullptr;
        std::vector<juce::Component::SafePointer<SxTool>> madeTools;
        int finishedReports = 0;
    };

    struct PlacementHostComponent : GenericAppComponent
    {
        void registerEffects(LayerManager*) override
        {
            addCategory("Placing", {});
            addEffect(new PlacedItemsLayer());
        }
        // The benchmarks work on a full-size picture as well as on the usual preview size.
        SxRectF getWorkSize() override { return { 0.0f, 0.0f, workSide, workSide }; }
        float workSide = 1424.0f;
    };

}
