/*
 * Draws linear sliders through the toolkit's look-and-feel hooks and hands out one shared instance
 * of that drawing. drawLinearSlider is the entry point: bar styles get a single filled rectangle,
 * while the other styles go to the virtual background routine and then the virtual thumb routine,
 * so the hue look can replace both steps and leave the entry alone. The positions passed in are
 * pixels, not slider values. Several overhangs and offsets derive from getSliderThumbRadius, so
 * changing that radius moves more than the thumb. At the end, a singleton holds the shared look so
 * that a bare reference stays usable until toolkit shutdown.
 */
#include "SxSliderLookAndFeel.h"

#include "SxUiImages.h"

#include <juce_gui_extra/juce_gui_extra.h>

using Style = juce::Slider::SliderStyle;

namespace
{
    // The track routines treat a style missing from this list as vertical, so a horizontal style
    // left out here would get an upright track.
    bool isHorizontalStyle(Style style)
    {
        return style == juce::Slider::LinearHorizontal || style == juce::Slider::LinearBar
            || style == juce::Slider::TwoValueHorizontal || style == juce::Slider::ThreeValueHorizontal;
    }

    bool isBarStyle(Style style)
    {
        return style == juce::Slider::LinearBar || style == juce::Slider::LinearBarVertical;
    }

    // Only plain linear sliders get a thumb picture.
    bool hasThumb(Style style)
    {
        return style == juce::Slider::LinearHorizontal || style == juce::Slider::LinearVertical;
    }

    // sliderPos is an x coordinate for LinearHorizontal and a y coordinate otherwise; the other
    // axis takes the middle of the track area. With y 0 and height 30, a horizontal position of 50
    // gives (50, 15).
    juce::Point<float> thumbCentre(int x, int y, int width, int height, float sliderPos, Style style)
    {
        if (style == juce::Slider::LinearHorizontal)
            return { sliderPos, (float) y + (float) height * 0.5f };

        return { (float) x + (float) width * 0.5f, sliderPos };
    }

    // The whole picture drawn at 1/divisor of its size, centred on the thumb position; the
    // corner is truncated to whole pixels so the thumb does not blur as it moves.
    void drawThumbPicture(juce::Graphics& g, const juce::Image& picture, juce::Point<float> centre,
                          int divisor, float opacity)
    {
        // An invalid picture draws nothing, so the slider then shows its track alone.
        if (! picture.isValid())
            return;

        // The division is between integers, so the drawn size is rounded down first: a picture 41
        // high with divisor 2 is drawn 20 high and k is 10. A centre at x 50.7 then puts the left
        // edge at 40. The same k serves both axes, which centres square pictures.
        const float k = (float) (picture.getHeight() / divisor) * 0.5f;
        // The saved state keeps the opacity set below from leaking into whatever the caller draws
        // next with the same graphics context.
        juce::Graphics::ScopedSaveState state(g);
        g.setOpacity(opacity);
        g.drawImage(picture, (int) (centre.x - k), (int) (centre.y - k), picture.getWidth() / divisor,
                    picture.getHeight() / divisor, 0, 0, picture.getWidth(), picture.getHeight());
    }

    float enabledOpacity(const juce::Slider& slider)
    {
        return slider.isEnabled() ? 1.0f : 0.5f;
    }

    const char* const thumbPicture = "ui_slider_thumb_phone";
    const char* const largeThumbPicture = "ui_slider-thumb";
}

// The track colours are the track colour overlaid with these opaque constants, which is the
// constants themselves.
const juce::Colour SxSliderLookAndFeel::filledTrack { 79, 195, 212 };
const juce::Colour SxSliderLookAndFeel::restTrack { 168, 173, 176 };
const juce::Colour SxSliderLookAndFeel::filledTrackDisabled { 28, 112, 131 };
const juce::Colour SxSliderLookAndFeel::restTrackDisabled { 115, 120, 122 };

SxSliderLookAndFeel::SxSliderLookAndFeel()
{
    // Colour selectors drawn with this look show white labels.
    setColour(juce::ColourSelector::labelTextColourId, juce::Colours::white);
}

void SxSliderLookAndFeel::drawLinearSlider(juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                           float minSliderPos, float maxSliderPos, Style style, juce::Slider& slider)
{
    g.fillAll(slider.findColour(juce::Slider::backgroundColourId));

    // The background must come first, because the thumb is painted over the track. Both calls are
    // virtual, which is how a derived look gets its own track and thumb.
    if (! isBarStyle(style))
    {
        drawLinearSliderBackground(g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos, style, slider);
        drawLinearSliderThumb(g, x, y, width, height, sliderPos, minSliderPos, maxSliderPos, style, slider);
        return;
    }

    // The two saturation factors multiply: an enabled bar keeps 0.9 of the thumb colour's
    // saturation, a disabled one 0.5 * 0.9 = 0.45.
    auto colour = slider.findColour(juce::Slider::thumbColourId)
                      .withMultipliedSaturation(slider.isEnabled() ? 1.0f : 0.5f)
                      .withMultipliedSaturation(0.9f);

    if ((slider.isMouseOverOrDragging() && slider.isEnabled()) || slider.isMouseButtonDown())
        colour = colour.contrasting(0.2f);

    // Both bar styles fill from the left edge to the position.
    g.setColour(colour);
    // The position is in the slider's coordinates, so x is subtracted to get a width: with x 2 and
    // position 52 the bar is 50 wide.
    g.fillRect(juce::Rectangle<float>((float) x, (float) y, sliderPos - (float) x, (float) height));
}

void SxSliderLookAndFeel::drawLinearSliderBackground(juce::Graphics& g, int x, int y, int width, int height,
                                                     float sliderPos, float, float, Style style,
                                                     juce::Slider& slider)
{
    // The stock V2 radius is at most 9, which makes t at most 7. Half of t is how far the track
    // reaches past the start of the track area.
    const float t = (float) (getSliderThumbRadius(slider) - 2);
    const bool enabled = slider.isEnabled();

    g.setColour(enabled ? filledTrack : filledTrackDisabled);

    // Vertical sliders get one bar of a single colour, t wide, and return here; the rest colour
    // appears on horizontal tracks only.
    if (! isHorizontalStyle(style))
    {
        const float cx = (float) x + (float) width * 0.5f;
        g.fillRoundedRectangle(cx - t / 2, (float) y - t / 2, t, (float) height + t, 2.0f);
        return;
    }

    // The line lies just above the middle: with y 0 and height 20, cy is 10 and the two pixels run
    // from 8 to 10.
    const float cy = (float) y + (float) height * 0.5f;
    g.fillRoundedRectangle((float) x - t / 2, cy - 2, (float) width + t, 2.0f, 1.0f);

    g.setColour(enabled ? restTrack : restTrackDisabled);
    // The filled colour was laid over the full length, and the rest colour now covers it from half
    // of t past the position. With t 7 and position 60 it starts at 63.5, a spot near the thumb's
    // centre.
    g.fillRoundedRectangle(sliderPos + t / 2, cy - 2, (float) (width + x) + t / 2 - sliderPos, 2.0f, 1.0f);
}

void SxSliderLookAndFeel::drawLinearSliderThumb(juce::Graphics& g, int x, int y, int width, int height,
                                                float sliderPos, float, float, Style style, juce::Slider& slider)
{
    if (hasThumb(style))
        drawThumbPicture(g, getUiJuceImage(thumbPicture), thumbCentre(x, y, width, height, sliderPos, style), 2,
                         enabledOpacity(slider));
}

// The toolkit's slider takes ownership of the returned label, so it is created with new and not
// kept here. Colours are copied from the slider at this moment; the label does not follow later
// changes by itself.
juce::Label* SxSliderLookAndFeel::createSliderTextBox(juce::Slider& slider)
{
    const bool bar = isBarStyle(slider.getSliderStyle());
    auto* label = new SxSliderLabelComp();

    label->setFont(juce::Font(11.0f, juce::Font::plain));
    label->setJustificationType(juce::Justification::centred);
    label->setColour(juce::Label::textColourId, slider.findColour(juce::Slider::textBoxTextColourId));
    // On bar styles the text box lies over the bar, so its background is transparent to let the
    // fill show through. The editor opened on it gets 0.7 alpha instead of full opacity for the
    // same styles.
    label->setColour(juce::Label::backgroundColourId,
                     bar ? juce::Colours::transparentBlack : slider.findColour(juce::Slider::textBoxBackgroundColourId));
    label->setColour(juce::Label::outlineColourId, slider.findColour(juce::Slider::textBoxOutlineColourId));
    label->setColour(juce::TextEditor::textColourId, slider.findColour(juce::Slider::textBoxTextColourId));
    label->setColour(juce::TextEditor::backgroundColourId,
                     slider.findColour(juce::Slider::textBoxBackgroundColourId).withAlpha(bar ? 0.7f : 1.0f));
    label->setColour(juce::TextEditor::outlineColourId, slider.findColour(juce::Slider::textBoxOutlineColourId));
    label->setColour(juce::TextEditor::highlightColourId, slider.findColour(juce::Slider::textBoxHighlightColourId));
    return label;
}

// All four sides are allowed, which leaves the toolkit free to choose where the value bubble fits.
int SxSliderLookAndFeel::getSliderPopupPlacement(juce::Slider&)
{
    return juce::BubbleComponent::above | juce::BubbleComponent::below | juce::BubbleComponent::left
         | juce::BubbleComponent::right;
}

void SxSliderLookAndFeel::drawSmallSliderThumb(juce::Graphics& g, int x, int y, int width, int height,
                                               float sliderPos, Style style, juce::Slider& slider)
{
    // Divisor 3 instead of 2: a picture 60 pixels high is drawn 20 high, against 30 for the normal
    // thumb.
    if (hasThumb(style))
        drawThumbPicture(g, getUiJuceImage(thumbPicture), thumbCentre(x, y, width, height, sliderPos, style), 3,
                         enabledOpacity(slider));
}

void SxSliderLookAndFeel::drawLargeSliderThumb(juce::Graphics& g, int x, int y, int width, int height,
                                               float sliderPos, Style style, juce::Slider& slider)
{
    const auto picture = getUiJuceImage(largeThumbPicture);

    if (! hasThumb(style) || ! picture.isValid())
        return;

    // The corner comes from the thumb radius plus fixed offsets, not from the picture's size. With
    // radius 9 the inset is 7, so a centre of (50, 20) puts the corner at (39, 7). A picture of
    // another size would need other offsets.
    const auto centre = thumbCentre(x, y, width, height, sliderPos, style);
    const float inset = (float) (getSliderThumbRadius(slider) - 2);
    juce::Graphics::ScopedSaveState state(g);
    g.setOpacity(1.0f);
    g.drawImage(picture, (int) (centre.x - inset - 4), (int) (centre.y - inset - 6), picture.getWidth() / 2,
                picture.getHeight() / 2, 0, 0, picture.getWidth(), picture.getHeight());
}

void SxSliderLookAndFeel::drawDarkSliderTrack(juce::Graphics& g, int x, int y, int width, int height,
                                              float sliderPos, Style style, juce::Slider& slider)
{
    const float t = (float) (getSliderThumbRadius(slider) - 2);
    const bool horizontal = isHorizontalStyle(style);
    const auto track = slider.findColour(juce::Slider::trackColourId);

    // The groove is centred across the track area and overhangs by half of t at both ends. It is t
    // - 1 thick on horizontal sliders and t on vertical ones.
    const auto groove = horizontal
                          ? juce::Rectangle<float>((float) x - t / 2, (float) y + ((float) height - (t - 1)) * 0.5f,
                                                   (float) width + t, t - 1)
                          : juce::Rectangle<float>((float) x + ((float) width - t) * 0.5f, (float) y - t / 2, t,
                                                   (float) height + t);

    // Gradients run across the groove's thickness.
    auto across = [horizontal](juce::Colour from, juce::Colour to, juce::Rectangle<float> area)
    {
        return horizontal ? juce::ColourGradient(from, 0.0f, area.getY(), to, 0.0f, area.getBottom(), false)
                          : juce::ColourGradient(from, area.getX(), 0.0f, to, area.getRight(), 0.0f, false);
    };

    juce::Path shape;
    shape.addRoundedRectangle(groove, 5.0f);
    // The overlaying colours are opaque, so the slider's track colour does not show: the groove
    // runs from grey 44 to grey 52.
    g.setGradientFill(across(track.overlaidWith(juce::Colour(44, 44, 44)), track.overlaidWith(juce::Colour(52, 52, 52)),
                             groove));
    g.fillPath(shape);
    g.strokePath(shape, juce::PathStrokeType(0.5f));

    if (horizontal)
    {
        const juce::Rectangle<float> bar(groove.getX(), groove.getY(), sliderPos - t / 2, groove.getHeight());
        // The path is reused for the bar, so the dark outline at the end follows the bar on
        // horizontal sliders and the groove on vertical ones.
        shape.clear();
        shape.addRoundedRectangle(bar, 5.0f);
        g.setGradientFill(across(juce::Colour(200, 200, 200), juce::Colour(100, 100, 100), bar));
        g.fillPath(shape);
    }

    g.setColour(juce::Colours::black.withAlpha((juce::uint8) 76));
    g.strokePath(shape, juce::PathStrokeType(0.5f));
}

SxHueSelectSliderLookAndFeel::SxHueSelectSliderLookAndFeel() = default;

void SxHueSelectSliderLookAndFeel::drawLinearSliderBackground(juce::Graphics& g, int, int, int, int, float, float,
                                                              float, Style, juce::Slider& slider)
{
    // The passed track area is ignored in favour of the slider's own bounds. With the radius of
    // 10, a slider of 300 by 48 gets a spectrum rectangle of 280 by 28 starting at (10, 10).
    const float r = (float) getSliderThumbRadius(slider);

    juce::ColourGradient spectrum;
    spectrum.point1 = { 0.0f, r };
    spectrum.point2 = { (float) slider.getWidth(), (float) slider.getHeight() - r };
    spectrum.isRadial = false;

    // Accumulated in single precision: 51 stops, the last just below 1, red at both ends.
    for (float hue = 0.0f; hue <= 1.0f; hue += 0.02f)
        spectrum.addColour(hue, juce::Colour::fromHSV(hue, 1.0f, 1.0f, 1.0f));

    g.setGradientFill(spectrum);
    g.fillRect(slider.getLocalBounds().toFloat().reduced(r));
}

void SxHueSelectSliderLookAndFeel::drawLinearSliderThumb(juce::Graphics& g, int x, int y, int width, int,
                                                         float sliderPos, float, float, Style style,
                                                         juce::Slider& slider)
{
    if (! hasThumb(style))
        return;

    // The radius is 10 here, so f is 8. On a horizontal slider at position 100.6, m truncates to
    // 92; both triangles span 92 to 108 and their tips meet the value at x 100.
    const float f = (float) (getSliderThumbRadius(slider) - 2);
    const bool horizontal = style == juce::Slider::LinearHorizontal;
    const auto m = (float) (int) (horizontal ? sliderPos - f : (float) x + (float) width * 0.5f);
    const auto o = (float) (int) (horizontal ? (float) y : sliderPos);
    const auto bottom = (float) slider.getHeight();

    juce::Path marks;
    marks.addTriangle(m, o, m + f, o + f, m + 2 * f, o);
    // The lower triangle hangs from the slider's full height, not from the passed track area: in a
    // slider 48 high its tip is at 40.
    marks.addTriangle(m, bottom, m + f, bottom - f, m + 2 * f, bottom);

    g.setColour(juce::Colours::white.withAlpha(0.75f));
    g.fillPath(marks);
    g.setColour(juce::Colours::black.withAlpha(0.75f));
    g.strokePath(marks, juce::PathStrokeType(1.2f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}

// Fixed whatever the slider's size. The toolkit also insets a horizontal track by this radius at
// each end, so changing it shifts the value positions as well as the drawing.
int SxHueSelectSliderLookAndFeel::getSliderThumbRadius(juce::Slider&)
{
    return 10;
}

namespace
{
    // Keeps the shared look alive for callers that hold only a reference, until the toolkit
    // shuts down; the users' own holds may keep it a little longer.
    class ShutdownHold : public juce::DeletedAtShutdown
    {
    public:
        // Clearing the singleton pointer here keeps it from pointing at a deleted object once the
        // toolkit has destroyed this one.
        ~ShutdownHold() override { clearSingletonInstance(); }

        SxSharedSliderLookAndFeel hold;

        JUCE_DECLARE_SINGLETON_SINGLETHREADED_MINIMAL(ShutdownHold)
    };

    JUCE_IMPLEMENT_SINGLETON(ShutdownHold)
}

// The reference stays valid because the singleton's hold counts as a user. The single-threaded
// singleton takes no lock, so the first call must not race with another thread.
SxSliderLookAndFeel& getSharedSliderLookAndFeel()
{
    return ShutdownHold::getInstance()->hold.get();
}
