// The soft glow styles' "Adjust" page (the family's rows or a style's own, then the shared
// colour, border, shadow and soft-focus rows), the tool bar with the brushes and the ellipse
// tool, the control handler and the bracket keys.
#include "SepiaOverlay.h"

#include "effects/EffectPageRows.h"
#include "widgets/SxColorChipSliders.h"
#include "widgets/SxControlTabs.h"
#include "widgets/SxLabelSliders.h"
#include "widgets/SxSpecialSliders.h"

namespace
{
    // Stands in when a style's info has no strengthTooltip, and addHardGlowRows passes it
    // directly.
    constexpr const char* familyStrengthTooltip = "Adjust the opacity of the HDR effect.";
    constexpr const char* toneChipTooltip = "Select a tone color";
}

// The returned look keeps the address of the ellipses callback, not a copy, so that object must
// outlive every use of the look.
BrushToolStrip::Look softglow::toolBarLook(SxEllipseToolCallback& ellipses)
{
    BrushToolStrip::Look look;
    look.sizeSliderName = "brushSizeSlider";
    look.sizeTooltip = "Changes the diameter of the brush cursor.";
    look.stripWidth = 600;
    look.largestSize = 250.0f;
    look.sliderWidth = 100;
    look.opacityLabelX = 324;
    look.ellipses = &ellipses;
    look.ellipseTooltip = "Show or hide the ellipse tool placed on the image. Adjust where on the image you want the "
                          "soft focus applied by moving, rotating and sizing the tool.";
    return look;
}

//==============================================================================
juce::Component* Sepia_Overlay::makeStrengthRow(const char* tooltip)
{
    // makeToneRow stores its row in the same strengthRow member, so a page should build one of the
    // two. A second call would leave the member pointing at the later row.
    strengthRow = effectPage::makeSliderRow(*this, "strengthSlider", "Strength", settings.strength, tooltip);
    return strengthRow;
}

juce::Component* Sepia_Overlay::makeToneRow(const char* caption, const char* tooltip)
{
    // The slider is named "strengthSlider" whatever the caption says. The "Tone" row of the colour
    // filter page therefore still edits settings.strength, while its chip edits
    // settings.sepiaColor.
    strengthRow = effectPage::makeColourChipRow(*this, "strengthSlider", caption, settings.sepiaColor, settings.strength,
                                                tooltip, toneChipTooltip);
    return strengthRow;
}

juce::Component* Sepia_Overlay::makeVignetteRow()
{
    // controlChanged looks for this row name with "white" or "black" added to it. Renaming the row
    // means changing the comparisons there too, or the two buttons would no longer set the
    // vignette colour.
    auto* row = new SxBlackAndWhiteButtonSlider("vignetteStrengthSlider", nullptr, "Vignette Strength");
    row->setValuePointer(&settings.vignetteStrength);
    row->addSliderListener(this);
    row->listener = this;
    row->getSlider().setTooltip("Frame the image with a white or black vignette. Move right to increase the opacity "
                                "or left to remove it.");
    row->whiteButton->setTooltip("Choose white for vignette color");
    row->blackButton->setTooltip("Choose black for vignette color");
    vignetteRow = row;
    return row;
}

// Fallback for styles whose info.addOwnRows is null. It offers strength and vignette only, so
// whatever else such a style reads, for instance glowSpread, gets no slider from here.
void Sepia_Overlay::addFamilyRows(SxMainTabComponent& tab)
{
    tab.addFullWidthControl(makeStrengthRow(info.strengthTooltip != nullptr ? info.strengthTooltip : familyStrengthTooltip),
                            false);
    tab.addFullWidthControl(makeVignetteRow(), false);
}

// Matches info.addOwnRows, which createControls calls with the style and its tab. The softness
// slider feeds the blur radius in Hard_Glow::applyLook.
void softglow::addHardGlowRows(Sepia_Overlay& style, SxMainTabComponent& tab)
{
    tab.addFullWidthControl(style.makeStrengthRow(familyStrengthTooltip), false);
    effectPage::addSliderRow(tab, style, "softnessSlider", "Softness", style.settings.softness,
                             "Adds a dreamy softness to the image.");
    tab.addFullWidthControl(style.makeVignetteRow(), false);
}

void softglow::addTintRows(Sepia_Overlay& style, SxMainTabComponent& tab)
{
    tab.addFullWidthControl(style.makeToneRow("Strength", "Overlays your image with a Vintage effect using the selected color."),
                            false);
    tab.addFullWidthControl(style.makeVignetteRow(), false);
}

void softglow::addWarmToneRows(Sepia_Overlay& style, SxMainTabComponent& tab)
{
    tab.addFullWidthControl(style.makeToneRow("Strength", "Adds a light glow to the image then combines it with warm "
                                                          "tones for atmosphere. Move slider right to increase tone "
                                                          "strength."),
                            false);
    tab.addFullWidthControl(style.makeVignetteRow(), false);
}

// Two captions differ from the fields behind them: "Tone" edits strength and "Color Strength"
// edits softness. Color_Filter::applyLook uses the first for the tint amount and the second to
// weaken the grey conversion outside the chosen hue.
void softglow::addColorFilterRows(Sepia_Overlay& style, SxMainTabComponent& tab)
{
    auto& s = style.settings;
    auto* hue = new SxHueSelectionSlider("hueColorSlider", nullptr, "Select Color");
    // The hue is held as a fraction of the colour circle: applyLook multiplies it by 360, so 0.5
    // selects 180 degrees.
    hue->setValuePointer(&s.hueColor);
    hue->addSliderListener(&style);
    hue->listener = &style;
    hue->getSlider().setTooltip("Use this for selective colorization in the image. To select a color move the slider "
                                "along the color picker and release. If you stopped under red then only the red areas "
                                "in the image will be seen.");
    tab.addFullWidthControl(hue, false);
    effectPage::addSliderRow(tab, style, "hueVarianceSlider", "Color Variance", s.hueVariance,
                             "Move the slider right to bring out more of the selected color. If you notice too much "
                             "color, move the slider left to reduce the amount.");
    tab.addFullWidthControl(style.makeToneRow("Tone", "Create a mood or add depth using the tone slider. Select a color "
                                                      "then move slider right to tone the image."),
                            false);
    effectPage::addSliderRow(tab, style, "softnessSlider", "Color Strength", s.softness,
                             "Blend the original color with the selective one. Move slider right to increase the "
                             "original color or left to remove it.");
    tab.addFullWidthControl(style.makeVignetteRow(), false);
}

void Sepia_Overlay::createControls()
{
    // The base call has to come first, because the next line takes the front of controlComponents,
    // which must not be empty by then.
    Layer::createControls();
    auto& tab = effectPage::prepareAdjustTab(*controlComponents.front(), settingsLock);
    if (info.addOwnRows != nullptr)
        info.addOwnRows(*this, tab);
    else
        addFamilyRows(tab);
    createEffectsPanel(tab);
    // Layout waits until the style's rows and the shared rows are all in the tab. updateControls
    // follows once the row pointers are set.
    tab.relayout();
    updateControls();
}

void Sepia_Overlay::createEffectsPanel(SxMainTabComponent& tab)
{
    auto& s = settings;
    // The looks that never enhance colours have no use for the row.
    if (info.colorEnhance)
        effectPage::addSliderRow(tab, *this, "saturationSlider", "Enhance Colors", s.saturation,
                                 "Move right to enhance the colors in your image and left to turn off enhancing of the "
                                 "colors.");
    effectPage::addColourChipRow(tab, *this, "borderWidthStrengthSlider", "Rozev Border", s.borderColor, s.borderStrength,
                                 "Add a border around the image. Move right to increase the border width.",
                                 "Change the border color");
    addShadowRow(tab);
    effectPage::addSliderRow(tab, *this, "focusSlider", "Soft Focus", s.focusStrength,
                             "Move right to de-focused around the ellipse tool placed on the image. To view the ellipse, "
                             "select the 'Soft Focus' icon found on the grey bar above the image.");
}

// One row edits five settings: the slider holds shadowStrength, the two colour pickers hold
// shadowColor and backColor, and the round pad holds shadowDirection and shadowOffset.
void Sepia_Overlay::addShadowRow(SxMainTabComponent& tab)
{
    auto& s = settings;
    auto* row = new SxLabelSliderDualColorPickerRoundSlider("shadowDirectionSlider", nullptr, "Shadow", &s.shadowColor,
                                                            &s.backColor, false);
    row->setValuePointer(&s.shadowStrength);
    row->addSliderListener(this);
    row->listener = this;
    row->getSlider().setTooltip("Add a shadow to the image or photo border. Move right to increase shadow opacity. "
                                "Note: A white background accommodates the shadow and will be seen on the saved output. "
                                "For a transparent background 'save' as .png");
    row->getChip().setTooltip("Change shadow color");

    // The pad sets the direction only: its handle sits on the rim.
    auto& pad = row->getPad();
    pad.angleOnly = true;
    // Keeps the pad's current angle and moves only the distance, to 1, which is the rim.
    pad.setAngle(pad.getAngle(), 1.0f);
    pad.repaint();
    // The stored direction and offset go into the pad before its pointers are attached, so none of
    // the set-up calls above can write through those pointers and overwrite the saved values.
    pad.setAngle(s.shadowDirection, s.shadowOffset);
    pad.setAnglePointer(&s.shadowDirection);
    pad.setDistancePointer(&s.shadowOffset);
    pad.listener = this;
    pad.setTooltip("Move to change shadow direction");
    tab.addFullWidthControl(row, false);
    shadowRow = row;
}

//==============================================================================
juce::Component* Sepia_Overlay::createToolPanel()
{
    // The base class's return value is dropped; the strip's component is the panel handed back.
    Layer::createToolPanel();
    return toolStrip.create();
}

// Strip controls leave early. Any other control ends in an undo step, a render and a refresh of
// the controls, and the two vignette buttons first change a setting. A new control that must not
// cause a render has to return before saveUndoState.
void Sepia_Overlay::controlChanged(juce::Component* control)
{
    // The brush sliders and the restore button change the brushing only: no undo step, no render.
    if (control == nullptr || family().handleStripControl(toolStrip, *this, control))
        return;
    const juce::String name = control->getName();
    if (name == "vignetteStrengthSliderwhite" || name == "vignetteStrengthSliderblack")
    {
        // The lock covers just the paperColor write and is released at the closing brace, so
        // saveUndoState and requestRender run without this scope holding it.
        const juce::ScopedLock lock(settingsLock);
        // Only the two button names reach this line, so a name not ending in "white" means black.
        // Both colours are opaque, with alpha 255 as the first argument.
        settings.paperColor = name.endsWith("white") ? packed::make(255, 255, 255, 255) : packed::make(255, 0, 0, 0);
    }
    saveUndoState();
    requestRender(nullptr);
    updateControls();
}

// Without the tool bar there is no brush size to step: the key is left to others.
bool Sepia_Overlay::keyPressed(const juce::KeyPress& key) { return toolStrip.keyPressed(key); }

// Publishing must come before requestRender, or the new render could still work from the list as
// it was before the edit.
void Sepia_Overlay::ellipsesChanged()
{
    // The tool edited the working list in place; renders see it from now on.
    getEllipses().publish();
    updateControls();
    saveUndoState();
    requestRender(nullptr);
}

void Sepia_Overlay::deactivate()
{
    Layer::deactivate();
    toolStrip.deactivate();
    // The rows belong to a page that is being left. Clearing the pointers keeps later code from
    // reaching them; makeStrengthRow or makeToneRow, makeVignetteRow and addShadowRow fill them
    // again when the page is next built.
    strengthRow = vignetteRow = shadowRow = nullptr;
}
