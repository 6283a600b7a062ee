#pragma once
#include "WornGrunge.h"

// "Worn": the toned photograph worn through by the grunge textures to a tinted paper, framed
// by the edge.
class GrungeWorn : public WornGrunge<Grunge>
{
public:
    GrungeWorn();

    Layer* createInstance() const override { return new GrungeWorn(); }
    juce::String getDisplayName() const override { return "Worn"; }
    juce::String getPresetFolderName() const override { return "Worn"; }
    void randomize() override;
    void createControls() override;
    void renderEffect(RenderRequest& renderRequest) override;

protected:
    const std::vector<LegacyPresetLine<GrungeSettings>>& legacyLayout() const override;
    const EffectParameterTable<AgedPaperSettings>& paperTable() const override;
    const std::vector<LegacyPresetLine<AgedPaperSettings>>& paperLegacyLayout() const override;
};
