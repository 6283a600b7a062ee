#pragma once
#include "BrushAddon.h"
#include "PointListReplay.h"
#include "SxBrushLineTool.h"
#include "SxEyeDropperTool.h"
#include "SxHandTintStroke.h"

#include "app/AddonCallback.h"
#include "app/SxTool.h"
#include "widgets/SxBinding.h"
#include "widgets/SxColorPicker.h"

#include <memory>
#include <mutex>
#include <optional>
#include <vector>

class SxImageAlphaByte;
class SxLabelColorPickerWithColorHistory;
class SxLayoutComponent;
class SxTabController;
class SxThreeImageButton;

// What a hosting effect hears of the hand-tint tools: each stroke step, each finished stroke
// (its points already taken by the add-on) and each eyedropper pick.
class HandTintStrokeListener
{
public:
    virtual ~HandTintStrokeListener() = default;
    virtual void strokeMoved(SxBrushLineTool* /*tool*/, const PathPoint& /*to*/, const PathPoint& /*from*/,
                             SxBrush* /*brush*/, bool /*eraseMode*/) {}
    virtual void strokeFinished(SxBrushLineTool* /*tool*/, const std::vector<PathPoint>& /*points*/) {}
    virtual void pointPicked(SxTool* /*tool*/, const PathPoint& /*imagePoint*/, bool /*shiftHeld*/) {}
};

// Hand-tinting for an effect layer: a paint tool that lays strokes in a chosen colour, an erase
// tool that takes them back and an eyedropper whose picks the host turns into a colour-selection
// mask. Strokes are kept as point lists with a diameter per point and replayed into a grey mask
// on request. Its rows in the effect's panel are a tool strip and one tab page per tool.
//
// Threads: the GUI thread adds points and strokes while a render replays them; the stroke lists
// are touched under the add-on's lock, and a replay stamps a copy taken under it.
class HandTintBrushPointListAddon : public SxBrushLineToolCallback,
                                    public AddonCallback,
                                    public SxColorPickerCallback,
                                    public SxToolCallback,
                                    public juce::Button::Listener,
                                    public juce::Slider::Listener,
                                    public SxEyeDropperToolCallback
{
public:
    enum ReplayMode
    {
        finishedOnly = 0,
        newPointsOfCurrent = 1,
        wholeCurrent = 2,
        finishedAndCurrent = 3
    };
    enum SelectedTool
    {
        paintTool = 0,
        eraseTool = 1,
        eyeDropper = 2
    };

    static constexpr float startBrushSize = 120.0f;
    // The replay's tip and its dab spacing as a share of the diameter.
    static constexpr float tipSoftness = 0.2f, tipOpacity = 0.75f, spacingShare = 0.2f;
    static inline const juce::String defaultPaletteName = "Color Palette : ";

    // Shared by every instance of both classes.
    static inline float sharedBrushSize = startBrushSize;
    static inline float sharedBrushOpacity = 1.0f;
    static inline float sharedToolSoftness = 1.0f;
    static inline float sharedHueVariance = 0.5f;
    static inline int sharedSelectedTool = paintTool;

    HandTintBrushPointListAddon(Layer& owner, bool initialMaskFilled);
    ~HandTintBrushPointListAddon() override;

    // The size after "[" or "]": 6 at a time below 50, else 12, within 5 … 250; none at the
    // end the key moves toward, or for another key.
    static std::optional<float> steppedSize(int keyCode, float size);

    void strokeMoved(SxBrushLineTool* tool, const PathPoint& to, const PathPoint& from, SxBrush* brush,
                     bool eraseMode) override;
    void strokeFinished(SxBrushLineTool* tool, std::vector<PathPoint>& points) override;
    bool shouldRenderStrokeRegion() override { return false; }

    virtual std::vector<PathPoint> takePendingPoints();
    // Swaps the base state; erase strokes become paint strokes of this add-on's style and back.
    virtual void invertMask();
    virtual bool isPaintToolActive() const;
    virtual bool isEraseToolActive() const;
    // Replays the strokes the mode names over what the mask holds.
    virtual void drawStrokes(SxImageAlphaByte* mask, int mode);
    virtual int paintStrokeStyle() const { return 0; }
    virtual bool keyPressed(int keyCode);
    // Makes the tool of sharedSelectedTool current on the canvas and in the layer.
    virtual void selectStoredTool();
    virtual void updateBrushCursor();
    virtual void buildControls(SxLayoutComponent* panel);

    void updateControls() override;
    bool controlChanged(juce::Component* control) override;
    void createTools() override;
    void addTools(Layer* target) override;
    void loadProperties(const SxPropertySet& set, const SaveOptions* options) override;
    void saveProperties(SxPropertySet& set, const SaveOptions* options) override;
    void setSourceImage(SxImageRgbaBytes* image, bool flag) override;
    void deactivate() override;
    void beginFullSizeRender(SxImageRgbaBytes* workImage, SxImageRgbaBytes* fullImage) override;
    void endFullSizeRender(SxImageRgbaBytes* workImage, SxImageRgbaBytes* fullImage) override;

    void colorChanged(SxColorPicker* picker, PackedColor colour) override;
    void toolChanged(SxTool* tool) override { controlChanged(tool); }
    void toolSelectionChanged(SxTool* tool, bool selected) override;
    void pointPicked(SxTool* tool, const PathPoint& imagePoint, bool shiftHeld) override;
    void buttonClicked(juce::Button* button) override { controlChanged(button); }
    void sliderValueChanged(juce::Slider* slider) override { controlChanged(slider); }

    bool isInitialMaskFilled() const;
    bool isStrokeInProgress() const;
    std::vector<SxHandTintStroke> getFinishedStrokes() const;
    // Replaces the finished strokes, as a loaded project would.
    void setFinishedStrokes(std::vector<SxHandTintStroke> strokes);
    void setMaskCache(std::unique_ptr<SxImageAlphaByte> mask);
    SxImageAlphaByte* getMaskCache() const;

    PackedColor getBrushColor() const noexcept { return brushColor; }
    void setBrushColor(PackedColor colour) noexcept { brushColor = colour; }
    const juce::String& getPaletteName() const noexcept { return paletteName; }

    SxBrushLineTool* getBrushOnTool() const noexcept { return tools.on.getComponent(); }
    SxBrushLineTool* getBrushOffTool() const noexcept { return tools.off.getComponent(); }
    SxEyeDropperTool* getEyeDropperTool() const noexcept { return eyeDropperTool.getComponent(); }
    SxTabController* getTabController() const noexcept;
    SxLabelColorPickerWithColorHistory* getColorPicker() const noexcept;
    SxThreeImageButton* getClearSelectionButton() const noexcept;

    // Set by the host; not owned.
    HandTintStrokeListener* strokeListener = nullptr;

protected:
    struct ToolLooks
    {
        const char* paintIcon;
        const char* paintTooltip;
    };
    // The three tools, the paint tool with the looks given.
    void makeTools(const ToolLooks& looks);

private:
    // The picker reports through SxControlChangedCallback, whose controlChanged answers nothing.
    struct PickerRelay : SxControlChangedCallback
    {
        explicit PickerRelay(HandTintBrushPointListAddon& a) : addon(a) {}
        void controlChanged(juce::Component* control) override { addon.controlChanged(control); }
        HandTintBrushPointListAddon& addon;
    };

    int styleOf(const SxBrushLineTool* tool) const;
    void renderAround(const PathPoint& point) const;
    void addToolStrip(SxLayoutComponent& panel);
    void addPages(SxLayoutComponent& panel);
    void addPaintPage(SxLayoutComponent& page);
    void addSizeAndOpacity(SxLayoutComponent& page, const char* suffix, const char* sizeTooltip);
    void addEyeDropperPage(SxLayoutComponent& page);
    void fillOptionPanel(SxBrushLineTool& tool);
    // Both brush tools take the shared size and opacity and rebuild their cursors.
    void applyBrush();
    void writeColorSettings() const;
    void makeCurrent(SxTool* tool);
    void forgetHistoryListener();

    bool initialMaskFilled;
    PackedColor brushColor;
    juce::String paletteName = defaultPaletteName;
    bool controlsReady = false;
    PickerRelay pickerRelay { *this };

    brushaddon::ToolPair<SxBrushLineTool> tools;
    juce::Component::SafePointer<SxEyeDropperTool> eyeDropperTool;
    juce::Component::SafePointer<SxThreeImageButton> clearSelectionButton;
    juce::Component::SafePointer<SxLabelColorPickerWithColorHistory> colorPicker;
    juce::Component::SafePointer<SxTabController> tabController;
    juce::Component::SafePointer<SxLayoutComponent> controlPanel;

    mutable std::mutex strokeLock;
    std::unique_ptr<SxImageAlphaByte> maskCache;
    bool strokeInProgress = false;
    std::vector<SxHandTintStroke> finishedStrokes;
    SxHandTintStroke currentStroke;
    pointlist::FullSizeScaling<SxHandTintStroke> fullSize;
    std::vector<PathPoint> pendingPoints;
};

// The variant that paints with the picture's own colours: paint strokes of style 6, its own
// paint-tool pictures and tooltip, and no colour picker.
class HandTintColorizeBrushPointListAddon : public HandTintBrushPointListAddon
{
public:
    static constexpr int colorizeStyle = 6;

    using HandTintBrushPointListAddon::HandTintBrushPointListAddon;

    int paintStrokeStyle() const override { return colorizeStyle; }
    void createTools() override;
};
