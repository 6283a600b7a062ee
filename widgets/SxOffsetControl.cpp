/*
 * Turns presses and drags on a round pad into an angle and a distance. The handle's position is
 * the control's own record of both: getAngle and getDistance work them out from it, and a press or
 * drag moves the handle before writeVariables passes the results on to the bound variables. In the
 * other direction, update reads those variables and moves the handle without writing back. The
 * listener is called on release.
 */
#include "SxOffsetControl.h"

#include "SxBoundValueLock.h"
#include "SxUiImages.h"

#include <cmath>

OffsetControlPopupDisplayComponent::OffsetControlPopupDisplayComponent(SxOffsetControl& control) : owner(control)
{
    setAlwaysOnTop(true);
}

void OffsetControlPopupDisplayComponent::setText(const juce::String& newText)
{
    text = newText;
    repaint();
}

// The toolkit asks for this when setPosition sizes the bubble; a font height of 15 gives a height
// of 24.
void OffsetControlPopupDisplayComponent::getContentSize(int& width, int& height)
{
    width = (int) (font.getStringWidthFloat(text) + 18.0f);
    height = (int) (font.getHeight() * 1.6f);
}

void OffsetControlPopupDisplayComponent::paintContent(juce::Graphics& g, int width, int height)
{
    g.setFont(font);
    g.setColour(owner.findColour(juce::TooltipWindow::textColourId));
    g.drawFittedText(text, 0, 0, width, height, juce::Justification::centred, 1, 0.7f);
}

SxOffsetControl::SxOffsetControl(const juce::String& name)
    : SxComponent(name), handleImage(getUiJuceImage("ui_slider_thumb_phone"))
{
}

SxOffsetControl::~SxOffsetControl() = default;

float SxOffsetControl::handleSize() const
{
    return (float) handleImage.getWidth() * 0.5f * scale;
}

juce::Point<float> SxOffsetControl::centre() const
{
    return { getWidth() / 2.0f, getHeight() / 2.0f };
}

float SxOffsetControl::radius() const
{
    // The handle's centre stays half a handle inside the edge: a pad 120 wide with a handle of 20
    // has a radius of 50. Only the width counts, so the handle follows the drawn rim only on a
    // square pad.
    return juce::jmax(0.0f, ((float) getWidth() - handleSize()) / 2.0f);
}

// The stored handlePosition is the handle's top left corner, not its centre.
void SxOffsetControl::setHandleCentre(juce::Point<float> point)
{
    handlePosition = point - juce::Point<float>(handleSize(), handleSize()) * 0.5f;
}

float SxOffsetControl::getAngle() const
{
    const auto offset = getHandleCentre() - centre();
    return std::atan2(offset.y, offset.x);
}

float SxOffsetControl::getDistance() const
{
    const float r = radius();
    return r > 0.0f ? getHandleCentre().getDistanceFrom(centre()) / r : 0.0f;
}

void SxOffsetControl::placeHandleAt(juce::Point<float> mouse)
{
    const auto c = centre();
    auto offset = mouse - c;
    const float length = offset.getDistanceFromOrigin();
    const float r = radius();

    // With the centre at (60, 60) and a radius of 50, a press at (140, 60) is pulled back to (110,
    // 60). In angle-only mode a press inside the rim is pushed out to it as well.
    if (angleOnly || length > r)
    {
        // A press exactly on the centre has no direction of its own: keep the current one.
        const float angle = length > 0.0f ? std::atan2(offset.y, offset.x) : getAngle();
        offset = { std::cos(angle) * r, std::sin(angle) * r };
    }

    setHandleCentre(c + offset);
}

void SxOffsetControl::writeVariables()
{
    if (angleVariable != nullptr)
        sx::writeBoundValue(*this, *angleVariable, getAngle());
    if (distanceVariable != nullptr)
        sx::writeBoundValue(*this, *distanceVariable, getDistance());
}

int SxOffsetControl::degreesFor(float angle)
{
    // Rounded half up, not toward zero: truncating would show the upper left quarter one degree
    // too high (a handle just above straight left read 271).
    const auto degrees = (int) std::floor((angle + juce::MathConstants<float>::halfPi)
                                          / juce::MathConstants<float>::twoPi * 360.0f + 0.5f);
    // An angle from atan2 plus a quarter turn lies between -90 and 270 degrees, so adding one turn
    // is enough: -135 degrees becomes -45 and is shown as 315.
    return degrees < 0 ? degrees + 360 : degrees;
}

void SxOffsetControl::refreshBubble()
{
    if (bubble == nullptr || !angleOnly)
        return;

    bubble->setText(juce::String(degreesFor(getAngle())));
    // Comes after setText, because the new text decides the bubble's size.
    bubble->setPosition(this);
}

void SxOffsetControl::setAngle(float angle, float distance)
{
    const float fraction = angleOnly ? 1.0f : distance;
    const float r = radius() * fraction;
    setHandleCentre(centre() + juce::Point<float>(std::cos(angle) * r, std::sin(angle) * r));
    refreshBubble();
    repaint();
}

void SxOffsetControl::update()
{
    setAngle(angleVariable != nullptr ? *angleVariable : 0.0f, distanceVariable != nullptr ? *distanceVariable : 0.0f);
    repaint();
}

void SxOffsetControl::paint(juce::Graphics& g)
{
    const float t = handleSize();
    g.setOpacity(1.0f);
    g.setColour(juce::Colour::greyLevel(0.7f));
    // Inset by half a handle, so that the line runs under the handle's centre when it is on the
    // rim.
    g.drawEllipse(t / 2.0f, t / 2.0f, (float) getWidth() - t, (float) getHeight() - t, 2.0f);

    if (handleImage.isValid())
        g.drawImage(handleImage, { handlePosition.x, handlePosition.y, t, t });
}

void SxOffsetControl::mouseDown(const juce::MouseEvent& e)
{
    placeHandleAt(e.position);

    if (showBubble)
    {
        bubble = std::make_unique<OffsetControlPopupDisplayComponent>(*this);
        if (bubbleParent != nullptr)
            bubbleParent->addChildComponent(*bubble);
        else
            bubble->addToDesktop(juce::ComponentPeer::windowIsTemporary | juce::ComponentPeer::windowIgnoresKeyPresses);
        bubble->setVisible(true);
    }

    writeVariables();
    repaint();
}

void SxOffsetControl::mouseDrag(const juce::MouseEvent& e)
{
    placeHandleAt(e.position);
    writeVariables();
    refreshBubble();
    repaint();
}

void SxOffsetControl::mouseUp(const juce::MouseEvent&)
{
    writeVariables();
    // The control is still used after this call, so the listener must not delete it here.
    if (listener != nullptr)
        listener->controlChanged(this);
    bubble.reset();
    repaint();
}
