#pragma once
// The preset bar's pictures, at twice the size the bar shows them: the UI bundle's entries of
// each role where the bundle has them (tabs, the tab bar, chevrons), drawn here otherwise and
// for the round add, remove and randomize buttons.
#include <juce_graphics/juce_graphics.h>

namespace presetbarpictures
{
    // Every tab but the last shows the inner pictures, the last one the end pictures.
    struct TabSet
    {
        juce::Image inner, innerSelected, end, endSelected;
    };

    // The style row has one set for a panel host, one beside the app row and one on its own.
    enum class StyleRow
    {
        panelHost,
        besideApps,
        alone
    };

    TabSet styleTabs(StyleRow row);
    // Stretched behind the style tabs.
    juce::Image tabBarBackground(StyleRow row);
    TabSet appTabs();

    juce::Image scrollChevron(bool pointsLeft, bool pressed);
    juce::Image hideChevron(bool besideApps);
    juce::Image showChevron();
    // The category browser's group button: a down chevron, 82 x 60.
    juce::Image groupChevron();

    enum class Circle
    {
        add,
        remove,
        randomize
    };
    // A sign in a grey circle, 88 x 88.
    juce::Image circleButton(Circle sign, bool pressed);
}
