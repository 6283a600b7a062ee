/*
 * Builds what the add-ons' tool strips have in common: a caption label and a pair of line tools
 * that differ in icon, tooltip and position. Both tools get the same softness and the same two
 * callbacks before the caller's pair is filled in.
 */
#include "PointListReplay.h"

#include "widgets/SxDisplayComponents.h"
#include "widgets/SxLayoutComponent.h"

void pointlist::addToolsCaption(SxLayoutComponent& panel)
{
    auto* label = new SxLabel("toolsLabel", "Brushes");
    label->setFont(juce::Font(12.0f));
    label->setColour(juce::Label::textColourId, juce::Colour((uint8_t) 250, (uint8_t) 250, (uint8_t) 250));
    label->setJustificationType(juce::Justification::centredLeft);
    label->setInterceptsMouseClicks(false, false);
    label->setBounds(2, 0, 190, 23);
    panel.addControl(label, false);
    // The label is 23 high, so a spacing of -22 lets the next control start about one pixel below
    // the label's top.
    panel.setControlSpacingAfter(label, -22);
}

void pointlist::makeLineTools(brushaddon::ToolPair<SxBrushLineTool>& tools, SxBrushLineToolCallback* lineOwner,
                              SxToolCallback* selectionOwner, const LineToolLooks& looks)
{
    // A pair that already holds its paint tool is left alone, so calling again makes no second
    // set.
    if (tools.on != nullptr)
        return;
    auto* on = brushaddon::makeTool<SxBrushLineTool>("brushOnTool", looks.onIcon, false, "0, 0, left + 50, top + 27",
                                                     looks.onTooltip);
    auto* off = brushaddon::makeTool<SxBrushLineTool>("brushOffTool", "icon_Mtab_brush_restore", true,
                                                      "48, 0, left + 50, top + 27", looks.offTooltip);
    for (auto* tool : { on, off })
    {
        tool->setBrushSoftness(looks.softness);
        tool->lineCallback = lineOwner;
        tool->secondCallback = selectionOwner;
    }
    tools.on = on;
    tools.off = off;
}
