/*
 * Loads each preset bar picture from the UI bundle by name and falls back to a flat colour of the
 * stated size, so callers get a valid image either way. The tab functions pass four names through
 * tabSet to bundledOr, and the chevron functions call bundledOr directly. The group chevron and
 * the round sign buttons are drawn from scratch on transparent images. No state is kept, so each
 * call loads or draws its picture anew.
 */
#include "PresetBarPictures.h"

#include "widgets/SxUiImages.h"

namespace presetbarpictures
{
namespace
{
constexpr int tabWidth = 214, tabHeight = 56, appTabWidth = 202, appTabHeight = 60;

// A flat picture of the stated size, so the bar keeps its layout without the bundle.
juce::Image plain(int width, int height, juce::Colour colour)
{
    juce::Image image(juce::Image::ARGB, width, height, true);
    image.clear(image.getBounds(), colour);
    return image;
}

juce::Image bundledOr(const char* name, int width, int height, juce::Colour standIn)
{
    const auto image = getUiJuceImage(name);
    return image.isValid() ? image : plain(width, height, standIn);
}

TabSet tabSet(const char* inner, const char* innerSelected, const char* end, const char* endSelected, int width,
              int height, juce::Colour normal, juce::Colour selected)
{
    return { bundledOr(inner, width, height, normal), bundledOr(innerSelected, width, height, selected),
             bundledOr(end, width, height, normal), bundledOr(endSelected, width, height, selected) };
}

const juce::Colour lightTab(214, 214, 214), blueTab(56, 140, 216), darkTab(72, 72, 72);

// Scaling x by -1 puts the picture left of the origin, and the shift by its width brings it back
// into view: in a picture 60 wide, x = 0 lands on 60 and x = 60 on 0.
juce::Image mirrored(const juce::Image& source)
{
    juce::Image image(juce::Image::ARGB, source.getWidth(), source.getHeight(), true);
    juce::Graphics g(image);
    g.drawImageTransformed(source, juce::AffineTransform::scale(-1.0f, 1.0f).translated((float) source.getWidth(), 0.0f));
    return image;
}

// Draws in the colour already set on g. The stroke is 12% of the area's width, so the sign scales
// with its circle: remove is the horizontal bar alone, and add lays a vertical bar over it.
void drawSign(juce::Graphics& g, Circle sign, juce::Rectangle<float> area)
{
    const float t = area.getWidth() * 0.12f;
    if (sign != Circle::randomize)
    {
        g.fillRoundedRectangle(area.withSizeKeepingCentre(area.getWidth(), t), t * 0.5f);
        if (sign == Circle::add)
            g.fillRoundedRectangle(area.withSizeKeepingCentre(t, area.getHeight()), t * 0.5f);
        return;
    }
    // A die's five pips.
    g.drawRoundedRectangle(area.reduced(t * 0.5f), t, t * 0.6f);
    // Each pip is given as fractions of the area and offset by its radius, because fillEllipse
    // takes the top left corner and not the centre.
    const float r = t * 0.55f;
    for (const auto& pip : { juce::Point<float>(0.3f, 0.3f), { 0.7f, 0.3f }, { 0.5f, 0.5f }, { 0.3f, 0.7f }, { 0.7f, 0.7f } })
        g.fillEllipse(area.getX() + area.getWidth() * pip.x - r, area.getY() + area.getHeight() * pip.y - r, r * 2.0f, r * 2.0f);
}
} // namespace

TabSet styleTabs(StyleRow row)
{
    switch (row)
    {
    case StyleRow::panelHost:
        return tabSet("butn-style-bar_mac", "butn-style-bar-active_mac", "butn-style-bar-r_mac",
                      "butn-style-bar-r-active_mac", tabWidth, tabHeight, lightTab, blueTab);
    case StyleRow::besideApps:
        return tabSet("butn-style-bar_mac_multi", "butn-style-bar-active_mac_multi", "butn-style-bar-l_mac_multi",
                      "butn-style-bar-l-active_mac_multi", tabWidth, tabHeight, lightTab, blueTab);
    case StyleRow::alone:
        break;
    }
    // Reached by the break of the alone case, and by a value outside the enumeration, so each path
    // returns a set.
    return tabSet("butn-style-bar", "butn-style-bar-active", "butn-style-bar-r", "butn-style-bar-r-active", tabWidth,
                  tabHeight, lightTab, blueTab);
}

juce::Image tabBarBackground(StyleRow row)
{
    const char* name = row == StyleRow::panelHost    ? "butn-style-bar-stretch_mac"
                       : row == StyleRow::besideApps ? "butn-style-bar-stretch_mac_multiApps"
                                                     : "butn-style-bar-stretch";
    return bundledOr(name, tabWidth, tabHeight, juce::Colour(60, 60, 60));
}

TabSet appTabs()
{
    return tabSet("tab-app-name-l", "tab-app-name-l-active", "tab-app-name-r", "tab-app-name-r-active", appTabWidth,
                  appTabHeight, darkTab, lightTab);
}

juce::Image scrollChevron(bool pointsLeft, bool pressed)
{
    const juce::Colour standIn = pressed ? juce::Colour(150, 150, 150) : juce::Colour(215, 215, 215);
    if (!pressed)
        return bundledOr(pointsLeft ? "butn_arrow_scroll_left" : "butn_arrow_scroll_right", 60, 60, standIn);
    // The bundle has the right one pressed only; the left one is its mirror.
    const auto right = bundledOr("butn_arrow_scroll_right_down", 60, 60, standIn);
    return pointsLeft ? mirrored(right) : right;
}

juce::Image hideChevron(bool besideApps)
{
    return bundledOr(besideApps ? "butn_arrow_menu_down" : "ui_arrow_down_grey", 82, 60, juce::Colour(215, 215, 215));
}

juce::Image showChevron()
{
    return bundledOr("ui_arrow-up", 82, 60, juce::Colour(215, 215, 215));
}

juce::Image groupChevron()
{
    juce::Image image(juce::Image::ARGB, 82, 60, true);
    juce::Graphics g(image);
    // The tip at x = 41 is the middle of the 82 wide picture, with both arms reaching 14 to the
    // side and 14 up.
    juce::Path chevron;
    chevron.startNewSubPath(27.0f, 24.0f);
    chevron.lineTo(41.0f, 38.0f);
    chevron.lineTo(55.0f, 24.0f);
    g.setColour(juce::Colour(215, 215, 215));
    g.strokePath(chevron, juce::PathStrokeType(6.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    return image;
}

// The disc is 88 - 2 * 10 = 68 across, which leaves a margin for its outline. The sign's area is
// inset by 27% of that, about 18.4 on each side, so the sign is about 31 wide with strokes of
// about 3.8.
juce::Image circleButton(Circle sign, bool pressed)
{
    constexpr int side = 88;
    juce::Image image(juce::Image::ARGB, side, side, true);
    juce::Graphics g(image);
    const auto disc = image.getBounds().toFloat().reduced(10.0f);
    g.setColour(pressed ? juce::Colour(150, 150, 150) : juce::Colour(112, 112, 112));
    g.fillEllipse(disc);
    g.setColour(juce::Colours::black.withAlpha(0.3f));
    g.drawEllipse(disc, 2.0f);
    g.setColour(pressed ? juce::Colour(40, 40, 40) : juce::Colour(240, 240, 240));
    drawSign(g, sign, disc.reduced(disc.getWidth() * 0.27f));
    return image;
}
} // namespace presetbarpictures
