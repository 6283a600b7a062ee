#pragma once
// A circular pad on which the user drags a handle to set a direction (radians, 0 pointing
// right, growing clockwise on screen) and, unless the pad is angle-only, a distance from the
// centre as a fraction of the pad's radius. The model is written while dragging; the listener
// hears of it when the user lets go.
#include "SxComponent.h"

#include <memory>

class SxOffsetControl;

// The bubble that shows the direction in whole degrees while the user drags.
class OffsetControlPopupDisplayComponent : public juce::BubbleComponent
{
public:
    explicit OffsetControlPopupDisplayComponent(SxOffsetControl& owner);

    void setText(const juce::String& newText);
    const juce::String& getText() const noexcept { return text; }

    void getContentSize(int& width, int& height) override;
    void paintContent(juce::Graphics& g, int width, int height) override;

private:
    SxOffsetControl& owner;
    juce::Font font { 15.0f, juce::Font::bold };
    juce::String text;
};

class SxOffsetControl : public SxComponent, public juce::SettableTooltipClient
{
public:
    explicit SxOffsetControl(const juce::String& name);
    ~SxOffsetControl() override;

    void setAnglePointer(float* angle) { angleVariable = angle; }
    void setDistancePointer(float* distance) { distanceVariable = distance; }

    // Puts the handle at the angle, on the rim in angle-only mode, else at that fraction of
    // the radius; refreshes the bubble as a drag does.
    void setAngle(float angle, float distance);
    float getAngle() const;
    float getDistance() const;

    void update() override;

    void paint(juce::Graphics& g) override;
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;

    // The direction as the bubble shows it: straight up 0, right 90, down 180, left 270.
    static int degreesFor(float angle);

    juce::Point<float> getHandleCentre() const { return handlePosition + juce::Point<float>(handleSize(), handleSize()) * 0.5f; }
    OffsetControlPopupDisplayComponent* getBubble() const noexcept { return bubble.get(); }

    float scale = 1.0f;
    bool angleOnly = false;
    bool showBubble = false;
    // Not owned; null puts the bubble on the desktop.
    juce::Component* bubbleParent = nullptr;
    // Not owned.
    SxControlChangedCallback* listener = nullptr;

private:
    float handleSize() const;
    juce::Point<float> centre() const;
    // Never negative: a pad no wider than its handle has radius 0.
    float radius() const;
    void setHandleCentre(juce::Point<float> point);
    void placeHandleAt(juce::Point<float> mouse);
    void writeVariables();
    void refreshBubble();

    juce::Image handleImage;
    juce::Point<float> handlePosition;
    float* angleVariable = nullptr;
    float* distanceVariable = nullptr;
    std::unique_ptr<OffsetControlPopupDisplayComponent> bubble;
};
