/*
 * Paints menus, menu bars, tooltips and bubbles for two looks. Both looks pass their menu rows,
 * scroll arrows and bar texts to the same local helpers, which ask the look they are given for
 * fonts and colours; a MenuItemStyle carries what differs between the rows. Tooltips are measured
 * and drawn through one layout function, so the size reported and the text painted agree.
 */
#include "SxMainLookAndFeel.h"

#include <optional>

namespace
{
    const juce::Colour whitesmoke { 245, 245, 245 };

    // How one look fills a highlighted menu row and colours a row's text.
    struct MenuItemStyle
    {
        bool highlightWholeItem;                 // (0, 0, w, h) rather than inset by 1 px
        std::optional<juce::Colour> highlightFill;   // else the highlighted-background colour
        std::optional<juce::Colour> fixedTextColour; // else the menu's (or the caller's) text colour
    };

    // Draws one row in layers: highlight, then icon or tick, then text, shortcut and submenu
    // arrow. Later layers cover earlier ones, so the highlight has to come first.
    void drawMenuItem(juce::LookAndFeel& look, juce::Graphics& g, juce::Rectangle<int> area, bool isSeparator,
                      bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                      const juce::String& shortcutText, const juce::Drawable* icon, const juce::Colour* textColour,
                      const MenuItemStyle& style)
    {
        // The origin moves to the row's corner, so everything below counts from (0, 0); the saved
        // state undoes the move, and the colour and font changes, on every return.
        juce::Graphics::ScopedSaveState saved(g);
        g.setOrigin(area.getPosition());
        const int w = area.getWidth(), h = area.getHeight();
        const float halfHeight = (float) h / 2.0f;

        if (isSeparator)
        {
            // A dark line with a light one a pixel below it reads as an engraved groove, 5.5 px
            // short of both ends.
            g.setColour(juce::Colour(0x33000000));
            g.drawLine(5.5f, halfHeight, (float) w - 5.5f, halfHeight);
            g.setColour(juce::Colour(0x66ffffff));
            g.drawLine(5.5f, halfHeight + 1.0f, (float) w - 5.5f, halfHeight + 1.0f);
            return;
        }

        // A fixed colour of the style wins, then the colour the caller gave for this item, then
        // the look's general one.
        auto colour = style.fixedTextColour.value_or(
            textColour != nullptr ? *textColour : look.findColour(juce::PopupMenu::textColourId));

        if (isHighlighted)
        {
            g.setColour(style.highlightFill.value_or(look.findColour(juce::PopupMenu::highlightedBackgroundColourId)));
            if (style.highlightWholeItem)
                g.fillRect(0, 0, w, h);
            else
                g.fillRect(1, 1, w - 2, h - 2);

            // A highlighted row drops even the item's own colour, since that may not be readable
            // on the highlight; a style with a fixed colour keeps it.
            if (!style.fixedTextColour)
                colour = look.findColour(juce::PopupMenu::highlightedTextColourId);
        }

        g.setColour(colour);
        // Has to follow setColour, which would bring back the colour's own alpha. It dims text,
        // tick, shortcut and arrow, while the icon is drawn at full opacity.
        if (!isActive)
            g.setOpacity(0.3f);

        auto font = look.getPopupMenuFont();
        // Keeps the font within its row: a row 26 px high allows at most 20 px.
        if (font.getHeight() > (float) h / 1.3f)
            font.setHeight((float) h / 1.3f);
        g.setFont(font);

        // The column for icon or tick grows with the row: 22 px high gives 27 px, and the text
        // starts there whether or not the column is filled.
        const int leftBorder = h * 5 / 4;

        if (icon != nullptr)
        {
            // For a row of 200 × 22 this is 25 - 6 = 19 px wide and 14 px high, ending at x = 23,
            // inside the 27 px column. The lower limit of 0 keeps very small rows from giving a
            // negative size.
            const juce::Rectangle<int> iconArea(4, 4, juce::jmax(juce::jmin(w - 2, (5 * h - 10) / 4) - 6, 0),
                                                juce::jmax(h - 8, 0));
            icon->drawWithin(g, iconArea.toFloat(),
                             juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize, 1.0f);
        }
        else if (isTicked)
        {
            const auto tick = look.getTickShape(1.0f);
            const juce::Rectangle<float> tickArea(0.0f, ((float) h - font.getHeight()) / 2.0f, (float) leftBorder,
                                                  font.getHeight());
            // The tick keeps its proportions and gets the middle half of the column.
            g.fillPath(tick, tick.getTransformToScaleToFit(tickArea.reduced(tickArea.getWidth() / 4.0f, 0.0f), true));
        }

        // One line only: a long text is squeezed to 70 % of its width at most before it is cut
        // short.
        g.drawFittedText(text, leftBorder, 0, w - leftBorder - 4, h, juce::Justification::centredLeft, 1, 0.7f);

        if (shortcutText.isNotEmpty())
        {
            g.setFont(font.withHeight(font.getHeight() * 0.75f).withHorizontalScale(0.95f));
            // Shares the text's rectangle but is aligned right, ending 8 px from the row's edge,
            // so a long text and its shortcut can meet.
            g.drawText(shortcutText, leftBorder, 0, w - leftBorder - 8, h, juce::Justification::centredRight, true);
        }

        if (hasSubMenu)
        {
            // Scaled by the font, not the row: a 15 px font gives an arrow 9 px high and 5.4 px
            // wide.
            const float arrowHeight = 0.6f * font.getHeight(), arrowWidth = 0.36f * font.getHeight();
            const float left = (float) w - 0.6f * (float) h;
            juce::Path arrow;
            arrow.addTriangle(left, halfHeight - arrowHeight / 2.0f, left, halfHeight + arrowHeight / 2.0f,
                              left + arrowWidth, halfHeight);
            g.fillPath(arrow);
        }
    }

    void drawMenuScrollArrow(juce::LookAndFeel& look, juce::Graphics& g, int width, int height, bool isScrollUpArrow)
    {
        const auto background = look.findColour(juce::PopupMenu::backgroundColourId);
        const float w = (float) width, h = (float) height;

        // Solid from the middle to the edge the arrow points at, fading to nothing at the opposite
        // edge, so the rows next to it seem to slide under the arrow.
        g.setGradientFill(juce::ColourGradient(background, 0.0f, h * 0.5f, background.withAlpha(0.0f), 0.0f,
                                               isScrollUpArrow ? h : 0.0f, false));
        g.fillRect(1, 1, width - 2, height - 2);

        // y1 is the flat side and y2 the tip: at height 20 the up arrow has them at 12 and 6, the
        // down arrow at 6 and 12.
        const float y1 = isScrollUpArrow ? h * 0.6f : h * 0.3f;
        const float y2 = isScrollUpArrow ? h * 0.3f : h * 0.6f;
        juce::Path arrow;
        arrow.addTriangle(w / 2.0f - h * 0.3f, y1, w / 2.0f + h * 0.3f, y1, w / 2.0f, y2);
        g.setColour(look.findColour(juce::PopupMenu::textColourId).withAlpha(0.5f));
        g.fillPath(arrow);
    }

    void drawMenuBarText(juce::LookAndFeel& look, juce::Graphics& g, int width, int height, int itemIndex,
                         const juce::String& text, juce::MenuBarComponent& menuBar)
    {
        g.setFont(look.getMenuBarFont(menuBar, itemIndex, text));
        g.drawFittedText(text, 0, 0, width, height, juce::Justification::centred, 1, 0.7f);
    }

    // The V2 look's shiny button shape with square corners (its own is not reachable from here):
    // a glossy gradient split at the middle, under a dark outline.
    void drawShinyBar(juce::Graphics& g, juce::Rectangle<float> area, juce::Colour base, float strokeWidth)
    {
        // An area hardly thicker than its own outline is left unpainted.
        if (area.getWidth() <= strokeWidth * 1.1f || area.getHeight() <= strokeWidth * 1.1f)
            return;

        juce::ColourGradient gloss(base, 0.0f, area.getY(), base.overlaidWith(juce::Colour(0x070000ff)), 0.0f,
                                   area.getBottom(), false);
        // Two stops only 0.01 apart turn the gradient into a hard edge: lightened just above the
        // middle, slightly blue just below it.
        gloss.addColour(0.5, base.overlaidWith(juce::Colour(0x33ffffff)));
        gloss.addColour(0.51, base.overlaidWith(juce::Colour(0x110000ff)));

        juce::Path outline;
        outline.addRectangle(area);
        g.setGradientFill(gloss);
        g.fillPath(outline);
        g.setColour(juce::Colour(0x80000000));
        g.strokePath(outline, juce::PathStrokeType(strokeWidth));
    }

    // Wraps at 300 px. Measuring and drawing both go through here; a different font or width in
    // one of them would cut the text off or leave a gap.
    juce::TextLayout layoutTooltip(const juce::String& text, juce::Colour colour)
    {
        juce::AttributedString string;
        string.setJustification(juce::Justification::left);
        string.append(text, juce::Font(13.0f, juce::Font::bold), colour);

        juce::TextLayout layout;
        layout.createLayout(string, 300.0f);
        return layout;
    }
}

// ---------------------------------------------------------------------------------------------

SxMainLookAndFeel::SxMainLookAndFeel(BeepWanted wanted) : beepWanted(std::move(wanted))
{
}

void SxMainLookAndFeel::playAlertSound()
{
    // Only panels shown with the flag complain about clicks outside them.
    if (beepWanted && beepWanted())
        juce::LookAndFeel::playAlertSound();
}

void SxMainLookAndFeel::drawPopupMenuBackground(juce::Graphics& g, int width, int height)
{
    const auto background = findColour(juce::PopupMenu::backgroundColourId);
    g.fillAll(background);

    // Every third pixel row gets a faint light blue tint over the background, which gives fine
    // stripes.
    g.setColour(background.overlaidWith(juce::Colour(0x2badd8e6)));
    for (int y = 0; y < height; y += 3)
        g.fillRect(0, y, width, 1);

    // Drawn after the stripes, so they don't run over the border.
    g.setColour(findColour(juce::PopupMenu::textColourId).withAlpha(0.6f));
    g.drawRect(0, 0, width, height);
}

void SxMainLookAndFeel::drawPopupMenuItem(juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator,
                                          bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                                          const juce::String& text, const juce::String& shortcutText,
                                          const juce::Drawable* icon, const juce::Colour* textColour)
{
    // The highlight is inset by a pixel and no colour is fixed, so rows follow the look's colour
    // ids and the item's own colour.
    drawMenuItem(*this, g, area, isSeparator, isActive, isHighlighted, isTicked, hasSubMenu, text, shortcutText, icon,
                 textColour, { false, std::nullopt, std::nullopt });
}

void SxMainLookAndFeel::drawPopupMenuUpDownArrow(juce::Graphics& g, int width, int height, bool isScrollUpArrow)
{
    drawMenuScrollArrow(*this, g, width, height, isScrollUpArrow);
}

void SxMainLookAndFeel::drawMenuBarBackground(juce::Graphics& g, int width, int height, bool,
                                              juce::MenuBarComponent& menuBar)
{
    // Asked of the menu bar and not of the look, so a colour set on that component takes effect.
    const auto base = menuBar.findColour(juce::PopupMenu::backgroundColourId).withMultipliedSaturation(0.9f);

    if (menuBar.isEnabled())
        drawShinyBar(g, { -4.0f, 0.0f, (float) width + 8.0f, (float) height }, base, 0.4f);
    else
        g.fillAll(base);
}

void SxMainLookAndFeel::drawMenuBarItem(juce::Graphics& g, int width, int height, int itemIndex,
                                        const juce::String& text, bool isMouseOverItem, bool isMenuOpen, bool,
                                        juce::MenuBarComponent& menuBar)
{
    // Tested first, so a disabled bar shows no highlight under the mouse.
    if (!menuBar.isEnabled())
    {
        g.setColour(menuBar.findColour(juce::PopupMenu::textColourId).withMultipliedAlpha(0.5f));
    }
    else if (isMouseOverItem || isMenuOpen)
    {
        g.fillAll(menuBar.findColour(juce::PopupMenu::highlightedBackgroundColourId));
        g.setColour(menuBar.findColour(juce::PopupMenu::highlightedTextColourId));
    }
    else
    {
        g.setColour(menuBar.findColour(juce::PopupMenu::textColourId));
    }

    drawMenuBarText(*this, g, width, height, itemIndex, text, menuBar);
}

juce::Point<int> SxMainLookAndFeel::getTooltipSize(const juce::String& text)
{
    // The colour has no effect on the size; the 8 px added leave room for the margins drawTooltip
    // starts the text at.
    const auto layout = layoutTooltip(text, juce::Colours::white);
    return { (int) (layout.getWidth() + 8.0f), (int) (layout.getHeight() + 8.0f) };
}

juce::Rectangle<int> SxMainLookAndFeel::getTooltipBounds(const juce::String& text, juce::Point<int> screenPosition,
                                                         juce::Rectangle<int> parentArea)
{
    // Placed beside the pointer as the V2 look places it, sized by this look's text.
    const auto size = getTooltipSize(text);
    // The tip goes to the side with more room. In an area 1000 px wide, a tip of 100 px goes to x
    // = 688 for a pointer at 800, ending 12 px before it, and to 324 for a pointer at 300.
    const int x = screenPosition.x > parentArea.getCentreX() ? screenPosition.x - (size.x + 12) : screenPosition.x + 24;
    const int y = screenPosition.y > parentArea.getCentreY() ? screenPosition.y - (size.y + 6) : screenPosition.y + 6;
    // Last, as either side can still stick out of the area when the tip is large.
    return juce::Rectangle<int>(x, y, size.x, size.y).constrainedWithin(parentArea);
}

void SxMainLookAndFeel::drawTooltip(juce::Graphics& g, const juce::String& text, int width, int height)
{
    g.setOpacity(1.0f);
    g.fillAll(juce::Colour(66, 66, 66));
    g.setColour(juce::Colours::white);
    g.drawRect(0, 0, width, height, 1);
    // Starts at (4, 3), within the margin getTooltipSize added.
    layoutTooltip(text, juce::Colours::white).draw(g, { 4.0f, 3.0f, (float) width, (float) height });
}

// ---------------------------------------------------------------------------------------------

void SxMainWindowLookAndFeel::drawBubble(juce::Graphics& g, juce::BubbleComponent&, const juce::Point<float>& tip,
                                         const juce::Rectangle<float>& body)
{
    // A bubble without a body shrinks to one pixel at its tip, so the path still gets a rectangle
    // to start from.
    const auto area = body.isEmpty() ? juce::Rectangle<float>(tip.x, tip.y, 1.0f, 1.0f) : body;

    juce::Path bubble;
    // The union with the tip's pixel gives the arrow room to reach outside the body. Its base is
    // limited by the smaller side: a body of 100 × 40 gives the least of 15, 20 and 8, so 8 px.
    bubble.addBubble(area.reduced(0.5f), area.getUnion({ tip.x, tip.y, 1.0f, 1.0f }), tip, 5.0f,
                     juce::jmin(15.0f, area.getWidth() * 0.2f, area.getHeight() * 0.2f));

    g.setColour(juce::Colour::greyLevel(0.23f));
    g.fillPath(bubble);
    g.setColour(juce::Colours::white.withAlpha(0.8f));
    g.strokePath(bubble, juce::PathStrokeType(2.0f));
}

void SxMainWindowLookAndFeel::drawPopupMenuBackground(juce::Graphics& g, int, int)
{
    g.setOpacity(1.0f);
    g.fillAll(juce::Colour(64, 64, 64));
}

void SxMainWindowLookAndFeel::drawPopupMenuItem(juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator,
                                                bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                                                const juce::String& text, const juce::String& shortcutText,
                                                const juce::Drawable* icon, const juce::Colour*)
{
    // The caller's text colour is dropped: rows are whitesmoke, highlighted or not, and the
    // highlight fills the whole row. Inactive rows are still dimmed by the helper.
    drawMenuItem(*this, g, area, isSeparator, isActive, isHighlighted, isTicked, hasSubMenu, text, shortcutText, icon,
                 nullptr, { true, juce::Colour(94, 94, 94), whitesmoke });
}

void SxMainWindowLookAndFeel::drawPopupMenuUpDownArrow(juce::Graphics& g, int width, int height,
                                                       bool isScrollUpArrow)
{
    drawMenuScrollArrow(*this, g, width, height, isScrollUpArrow);
}

void SxMainWindowLookAndFeel::drawMenuBarBackground(juce::Graphics& g, int, int, bool, juce::MenuBarComponent&)
{
    g.setOpacity(1.0f);
    g.fillAll(juce::Colour(40, 40, 40));
}

void SxMainWindowLookAndFeel::drawMenuBarItem(juce::Graphics& g, int width, int height, int itemIndex,
                                              const juce::String& text, bool isMouseOverItem, bool isMenuOpen, bool,
                                              juce::MenuBarComponent& menuBar)
{
    if (!menuBar.isEnabled())
    {
        g.setColour(menuBar.findColour(juce::PopupMenu::textColourId).withMultipliedAlpha(0.5f));
    }
    else
    {
        if (isMouseOverItem || isMenuOpen)
        {
            // The same grey as this look's popup background, so an open title blends into its
            // menu.
            g.setColour(juce::Colour(64, 64, 64));
            g.fillRect(0, 0, width, height);
        }
        // Set after the fill, which would otherwise leave its grey as the text colour.
        g.setColour(whitesmoke);
    }

    drawMenuBarText(*this, g, width, height, itemIndex, text, menuBar);
}
