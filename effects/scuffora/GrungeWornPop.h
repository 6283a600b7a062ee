#pragma once
#include "WornGrunge.h"

// "Worn Pop": the pop two-colour picture worn through by the grunge textures to a tinted
// paper, framed by the edge. No shadow darkening.
class GrungeWornPop : public WornGrunge<PopArtGrunge>
{
public:
    GrungeWornPop();

    Layer* createInstance() const override { return new GrungeWornPop(); }
    juce::String getDisplayName() const override { return "Worn Pop"; }
    juce::String getPresetFolderName() const override { return "Worn Pop"; }
    void randomize() override;
    void createControls() override;
    void renderEffect(RenderRequest& renderRequest) override;

protected:
    const std::vector<LegacyPresetLine<GrungeSettings>>& legacyLayout() const override;
    const std::vector<LegacyPresetLine<PopSettings>>& popLegacyLayout() const override;
    const EffectParameterTable<AgedPaperSettings>& paperTable() const override;
    const std::vector<LegacyPresetLine<AgedPaperSettings>>& paperLegacyLayout() const override;
};
