#pragma once
// A small dialog in which the user draws free-hand strokes (a signature) with the mouse onto a
// grey mask: 255 is paper, lower values ink. The surface keeps the strokes in its own 700 ×
// 250 frame and can draw the mask again from them; the dialog hands them to its owner on
// Apply. Nothing in the program opens it yet.
#include "colour/strokes/SxBrush.h"
#include "foundation/SxImageTypes.h"
#include "foundation/SxPathPoint.h"
#include "widgets/SxBinding.h"
#include "widgets/SxComponent.h"

#include <vector>

class SxImageAlphaByte;
class SxThreeImageButton;

using SxDrawnStrokes = std::vector<Path>;

class SxDrawOnCanvasComponent;

class SxDrawOnCanvasComponentCallback
{
public:
    virtual ~SxDrawOnCanvasComponentCallback() = default;
    // The strokes, a copy the receiver keeps or drops.
    virtual void strokesChanged(juce::Component* source, SxDrawnStrokes strokes) = 0;
};

class SxDrawOnCanvasComponent : public SxComponent
{
public:
    // The frame strokes are stored in: the surface's size in the dialog.
    static constexpr float frameWidth = 700.0f, frameHeight = 250.0f;

    explicit SxDrawOnCanvasComponent(const juce::String& name);

    // Paper everywhere, no strokes.
    virtual void clear();
    virtual void setStrokes(const SxDrawnStrokes& newStrokes);
    // Not owned; null detaches it.
    virtual void setMask(SxImageAlphaByte* newMask);
    virtual void setBrushSize(float size);
    // The rectangle, in surface coordinates, copied from the mask into the display.
    virtual void updateDisplay(const SxRectF& rect);
    void refreshDisplay();
    // The mask drawn again from the strokes, each smoothed once.
    void redrawFromStrokes();

    const SxDrawnStrokes& getStrokes() const noexcept { return strokes; }
    SxImageAlphaByte* getMask() const noexcept { return mask; }
    // The spacing of the points a drag adds: a seventh of the tip's width.
    float getSpacing();

    void paint(juce::Graphics& g) override;
    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;

    // Not owned.
    SxDrawOnCanvasComponentCallback* callback = nullptr;
    bool drawingEnabled = true;

private:
    int tipWidth();
    // One dab at the surface point, erased from the mask; the dirty rectangle grows by it.
    void eraseAt(const PathPoint& point);
    PathPoint toMask(const PathPoint& point) const;

    SxImageAlphaByte* mask = nullptr;
    juce::Image display;
    SxRectF dirty;
    SxBrush brush;
    SxDrawnStrokes strokes;
};

class SxDrawCanvasDialogComponent : public SxComponent,
                                    public juce::Button::Listener,
                                    public SxControlChangedCallback,
                                    public SxDrawOnCanvasComponentCallback
{
public:
    static constexpr int dialogWidth = 800, dialogHeight = 396;

    SxDrawCanvasDialogComponent();
    ~SxDrawCanvasDialogComponent() override;

    // The frame with its surface and buttons, on the parent (the main component when null),
    // centred left of the effect controls and above the preset bar.
    void buildDialog(const SxDrawnStrokes& strokes, SxImageAlphaByte* mask, const juce::String& title,
                     juce::Component* parent = nullptr);
    void setBrushSize(float size);

    void paint(juce::Graphics& g) override { g.fillAll(juce::Colours::white); }
    void buttonClicked(juce::Button* button) override { controlChanged(button); }
    void controlChanged(juce::Component* control) override;
    // The surface's report on every release: the dialog waits for Apply.
    void strokesChanged(juce::Component*, SxDrawnStrokes) override {}

    SxDrawOnCanvasComponent* getSurface() const noexcept { return surface.getComponent(); }
    SxComponent* getFrame() const noexcept { return frame.getComponent(); }

    // Receives the strokes on Apply. Not owned.
    SxDrawOnCanvasComponentCallback* ownerCallback = nullptr;

private:
    SxThreeImageButton* addButton(SxComponent& parent, const char* name, const char* text, juce::Rectangle<int> bounds);
    // The frame's own outside-press close: it leaves the modal overlay and deletes itself.
    void closeFrame();

    // The frame deletes itself (and with it the surface and buttons) when it closes.
    juce::Component::SafePointer<SxComponent> frame;
    juce::Component::SafePointer<SxDrawOnCanvasComponent> surface;
    juce::Component::SafePointer<juce::Component> applyButton, cancelButton, clearButton;
};
