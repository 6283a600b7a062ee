#pragma once
// The 700 × 28 tool strip under the canvas with which a family's two brush tools take its
// effect away and give it back: the painting and the erasing tool, a restore button, and the
// brush size (5 … 160) and opacity (25 … 100) sliders, which a tool enables while it is
// selected. A family that places ellipses too (soft glow) gets a narrower strip with its
// ellipse tool at the end. The brush values and the last chosen tool belong to the family and outlive every
// strip, so the next strip of any style of the family continues with them.
//
// The owning layer builds it from createToolPanel, passes its control changes and keys through
// it, and tears it down from deactivate. The strip's widgets belong to the panel, the tools to
// the layer's tool list.
#include <atomic>
#include <juce_gui_basics/juce_gui_basics.h>
#include "tools/SxEllipseTool.h"

class Layer;
class SxBrushTool;
class SxBrushToolCallback;
class SxEllipseTool;
class SxEllipseToolCallback;
class SxImageButton;
class SxSlider;
class SxTool;

// What a family's strips share.
struct BrushToolValues
{
    // Without brushOnFirst the first strip of the program selects no tool.
    BrushToolValues(float size, float opacity, bool brushOnFirst = true) noexcept
        : startSize(size), startOpacity(opacity), startsWithBrushOn(brushOnFirst), brushSize(size), brushOpacity(opacity),
          brushOnWasSelected(brushOnFirst)
    {
    }

    // Back to the values of the program's start (tests).
    void restart() noexcept
    {
        brushSize = startSize;
        brushOpacity = startOpacity;
        brushOnWasSelected = startsWithBrushOn;
        brushOffWasSelected = false;
        ellipseToolWasSelected = false;
    }

    const float startSize, startOpacity;
    const bool startsWithBrushOn;
    std::atomic<float> brushSize;
    std::atomic<float> brushOpacity; // 0 … 1
    // Which tool was the selected one when the last strip was torn down.
    std::atomic<bool> brushOnWasSelected;
    std::atomic<bool> brushOffWasSelected { false };
    std::atomic<bool> ellipseToolWasSelected { false }; // strips with an ellipse tool only
};

class BrushToolStrip
{
public:
    static constexpr float minimumSize = 5.0f, maximumSize = 160.0f;
    static constexpr int width = 700, height = 28;

    // Where families differ.
    struct Look
    {
        const char* sizeSliderName = "testStrengthSlider";
        const char* sizeTooltip = "Changes the diameter of the brush curser.";
        // "[" and "]" step the size even while no strip exists.
        bool keysWithoutStrip = false;
        // The strip's width, the size slider's top and the sliders' width; the opacity caption
        // starts at opacityLabelX, its slider 50 further.
        int stripWidth = width;
        float largestSize = maximumSize;
        int sliderWidth = 200;
        int opacityLabelX = 444;
        // With a callback, a "Soft Focus:" caption and an ellipse tool editing its ellipses
        // end the strip; the canvas takes the ellipse tool up before the brushes are set up.
        SxEllipseToolCallback* ellipses = nullptr;
        const char* ellipseTooltip = "";
    };

    // The callback answers the tools' mask (usually the owner itself); all three outlive the strip.
    BrushToolStrip(Layer& layer, SxBrushToolCallback& callback, BrushToolValues& shared, Look stripLook);
    BrushToolStrip(Layer& layer, SxBrushToolCallback& callback, BrushToolValues& shared)
        : BrushToolStrip(layer, callback, shared, Look()) {}
    // An ellipse tool not yet taken down goes with the strip (the panel gives it up).
    ~BrushToolStrip();

    // A new strip (the caller owns it). The tools join the owner's tool list, and the tool
    // chosen last becomes the active one.
    juce::Component* create();
    bool exists() const noexcept { return sizeSlider != nullptr; }

    enum class Control { other, size, opacity, restore };
    // Which of the strip's controls changed; a new size or opacity has been given to both tools
    // and the family. The owner clears its mask on restore.
    Control handle(juce::Component* control);

    // "[" smaller, "]" larger by int(0.1 × the range's top) within the range, with an undo step; false
    // for any other key, at the end of the range, or without a strip (unless the look says).
    bool keyPressed(const juce::KeyPress& key);

    // Records which tool was selected (unless told not to), then takes the tools off the
    // canvas and deletes them. The panel's widgets go with the panel.
    void deactivate(bool recordSelection = true);

    SxBrushTool* getBrushOnTool() const noexcept { return brushOnTool; }
    SxBrushTool* getBrushOffTool() const noexcept { return brushOffTool; }
    SxSlider* getSizeSlider() const noexcept { return sizeSlider; }
    SxSlider* getOpacitySlider() const noexcept { return opacitySlider; }
    SxEllipseTool* getEllipseTool() const noexcept { return ellipseTool.getComponent(); }

private:
    SxBrushTool* makeTool(const char* name, const juce::String& icon, bool erase, const char* tooltip);
    SxSlider* makeSlider(const char* name, double minimum, double maximum, double step, double value,
                         const char* tooltip);
    void addEllipseTool(juce::Component& strip);
    void activateChosenTool();
    void setBrushSize(float size);

    Layer& owner;
    SxBrushToolCallback& painter;
    BrushToolValues& values;
    const Look look;

    SxSlider* sizeSlider = nullptr;
    SxSlider* opacitySlider = nullptr;
    SxImageButton* restoreButton = nullptr;
    SxBrushTool* brushOnTool = nullptr;
    SxBrushTool* brushOffTool = nullptr;
    // Not in the owner's tool list, so the owner never takes it for a brush.
    juce::Component::SafePointer<SxEllipseTool> ellipseTool;
};
