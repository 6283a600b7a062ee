/*
 * Builds a panel's frame out of stretched pictures and a plain fill, placed by expressions on the
 * parent's size. buildPanel puts the strips, insets and fill into one container, and parts added
 * later cover those added earlier. The title label is a child of the panel itself, in front of
 * that container. The untitled and bottomGap flags choose between the sets of expressions.
 */
#include "SxPanelComponent.h"

#include "SxComponentTree.h"
#include "SxDisplayComponents.h"
#include "SxImageButtons.h"
#include "SxUiImages.h"
#include "SxWidgetStyle.h"

namespace
{
    const juce::Colour panelFill { 32, 32, 32 };

    template <typename Child>
    Child* addLaidOut(juce::Component& parent, Child* child, const juce::String& expression)
    {
        parent.addAndMakeVisible(child);
        setBoundsExpression(*child, expression);
        return child;
    }

    bool coversEveryPixel(const juce::Image& picture)
    {
        // A picture that failed to load covers nothing and one without an alpha channel covers
        // everything, so only the others need the scan, which stops at the first pixel that isn't
        // fully opaque.
        if (! picture.isValid() || ! picture.hasAlphaChannel())
            return picture.isValid();
        const juce::Image::BitmapData pixels(picture, juce::Image::BitmapData::readOnly);
        for (int y = 0; y < picture.getHeight(); ++y)
            for (int x = 0; x < picture.getWidth(); ++x)
                if (pixels.getPixelColour(x, y).getAlpha() < 255)
                    return false;
        return true;
    }

    // Opaque only when its pictures cover it: the rounded caps of the frame's top and bottom
    // leave their corners to what lies behind, which an opaque strip would leave unpainted.
    HorizontalTileComponent* makeStrip(const char* left, const char* centre, const char* right)
    {
        const auto l = getUiJuceImage(left), c = getUiJuceImage(centre), r = getUiJuceImage(right);
        auto* strip = new HorizontalTileComponent(l, c, r);
        strip->setOpaque(coversEveryPixel(l) && coversEveryPixel(c) && coversEveryPixel(r));
        return strip;
    }

    SxImageComponent* makeInset(const juce::String& name, const char* picture)
    {
        auto* inset = new SxImageComponent(name);
        inset->setImage(getUiJuceImage(picture), juce::RectanglePlacement::stretchToFit);
        return inset;
    }
}

HorizontalTileComponent::HorizontalTileComponent(const juce::Image& leftCap, const juce::Image& middle,
                                                 const juce::Image& rightCap)
    : left(leftCap), centre(middle), right(rightCap)
{
}

HorizontalTileComponent::HorizontalTileComponent(const juce::String& leftCap, const juce::String& middle,
                                                 const juce::String& rightCap)
    : HorizontalTileComponent(getUiJuceImage(leftCap), getUiJuceImage(middle), getUiJuceImage(rightCap))
{
}

void HorizontalTileComponent::paint(juce::Graphics& g)
{
    // Caps are drawn at half their pixel width: two caps of 20 pixels take 10 each, and a strip
    // 400 wide leaves 380 for the centre. The centre picture is stretched once over that space,
    // not repeated.
    const int lw = (int) (left.getWidth() * 0.5), rw = (int) (right.getWidth() * 0.5);
    const int w = getWidth(), h = getHeight();

    const auto drawWhole = [&g, h](const juce::Image& picture, int x, int width)
    {
        // A strip narrower than its caps leaves the centre a negative width: nothing to draw.
        if (picture.isValid() && width > 0)
            g.drawImage(picture, x, 0, width, h, 0, 0, picture.getWidth(), picture.getHeight());
    };

    g.setImageResamplingQuality(juce::Graphics::mediumResamplingQuality);
    drawWhole(left, 0, lw);
    drawWhole(centre, lw, w - rw - lw);
    drawWhole(right, w - rw, rw);
}

SxPanelComponent::SxPanelComponent(bool isUntitled, bool withBottomGap)
    : untitled(isUntitled), bottomGap(withBottomGap)
{
}

void SxPanelComponent::setTitle(const juce::String& text)
{
    title = text;

    // The label is null until buildPanel has run and stays null in an untitled panel. A title set
    // earlier is kept and becomes the label's first text.
    if (titleLabel != nullptr)
        titleLabel->setText(text, juce::sendNotification);
}

void SxPanelComponent::buildPanel()
{
    // Owns the frame's parts, so it is one of ours rather than a plain component.
    auto& container = *addLaidOut(*this, new SxComponent("mainContainer"), "0,0, left + parent.width, top + parent.height");
    buildTitleBar(container);

    // At a height of 150 the body of a titled panel runs from 27 to 123, where the bottom strip
    // takes over; in an untitled one it starts at 0.
    addLaidOut(container, makeStrip("ui_bpanel-left", "ui_bpanel-center", "ui_bpanel-right"),
               untitled ? "0, 0, left + parent.width, top + parent.height - 27"
                        : "0, 27, left + parent.width, top + parent.height - 27 - 27");
    addLaidOut(container, makeStrip("ui_rpanel-bottom-left", "ui_rpanel-bottom-center", "ui_rpanel-bottom-right"),
               "0, parent.height - 27, left + parent.width, top+27");

    addLaidOut(container, makeInset("topInsetImgComp", "ui_inset-rpanel-top"),
               untitled ? "3, 23, left+parent.width - 6, top+27" : "3, 30, left+parent.width - 6, top+27");

    // The gap is tested first and so wins over untitled. At a height of 150 the inset ends at 113
    // with the gap and at 123 without it; in an untitled panel without the gap it runs from 23 to
    // 146, in front of the bottom strip.
    const char* centreInset = bottomGap ? "3, 27, left+parent.width - 6, top+parent.height - 27 - 27 - 10"
                              : untitled ? "3, 23, left+parent.width - 6, top+parent.height - 27"
                                         : "3, 27, left+parent.width - 6, top+parent.height - 27 - 27";
    addLaidOut(container, makeInset("centerInsetImgComp", "ui_inset-rpanel-center"), centreInset);

    auto* fill = new ColorComponent();
    fill->colour = panelFill;
    // Holds because panelFill has full alpha; with a see-through colour, what lies behind would be
    // left unpainted.
    fill->setOpaque(true);
    // Same top and height as the centre inset, but 2 pixels narrower on each side, so the inset's
    // side edges stay in view.
    const char* fillArea = bottomGap ? "5, 27, left+parent.width - 10, top+parent.height - 27 - 27 - 10"
                           : untitled ? "5, 23, left+parent.width - 10, top+parent.height - 27"
                                      : "5, 27, left+parent.width - 10, top+parent.height - 27 - 27";
    addLaidOut(container, fill, fillArea);
}

void SxPanelComponent::buildTitleBar(juce::Component& container)
{
    if (untitled)
        return;

    addLaidOut(container, makeStrip("ui_rpanel-top-left", "ui_rpanel-top-center", "ui_rpanel-top-right"),
               "0, 0, left+parent.width, top+27");

    // Above the container, so the frame never covers it.
    titleLabel = new juce::Label("SxPanelComponentTitleLabel", title);
    titleLabel->setColour(juce::Label::textColourId, sxstyle::captionText);
    titleLabel->setJustificationType(juce::Justification::centred);
    // The expression below reads the label's own width, so the size comes first: in a panel 400
    // wide the label starts at 105.
    titleLabel->setSize(190, 23);
    addLaidOut(*this, titleLabel, "(parent.width / 2) - (width / 2), 3, left + 190, top + 23");
}

SxDialogPanelComponent::SxDialogPanelComponent() : SxPanelComponent(false, false) {}

// The strip goes in front of the children already there, and one picture serves as both caps and
// centre.
void SxDialogPanelComponent::buildBackdrop()
{
    addLaidOut(*this, new HorizontalTileComponent("ui_inset-rpanel-center", "ui_inset-rpanel-center", "ui_inset-rpanel-center"),
               "0, 0, left+parent.width, top+27");
}
