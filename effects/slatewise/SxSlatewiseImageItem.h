#pragma once
// A photograph placed on the chalk board (the source photograph or one the user adds), drawn
// in chalk as shading from its tones and an ink outline from its detail, optionally inside a
// round or square edge.
#include "SxSlatewiseFunItem.h"

class SxSlatewiseImageItem : public SxSlatewiseFunItem
{
public:
    enum EdgeStyle { noEdge = 0, roundEdge = 1, squareEdge = 2 };
    enum ShadingStyle { normalShading = 0, reverseShading = 1 };

    SxSlatewiseImageItem();

    void copyFrom(const SxFunItem& other) override;
    SxFunItem* createInstance() const override { return new SxSlatewiseImageItem(); }
    PathPoint getEditPanelSize() const override { return { 320.0f, 320.0f, 1.0f }; }

    using SxSlatewiseFunItem::loadProperties;
    // Styles out of range read as 0.
    void loadProperties(const SxPropertySet& set, int data) override;
    void saveProperties(SxPropertySet& set) const override;
    juce::String getTypeName() const override { return "SlatewiseImageItem"; }

    void renderChalk(const RenderRequest& request) override;
    void randomizeChalk() override;

    float outlineDetail = 0.25f;
    float outlineAccuracy = 0.25f;
    float shadeStrength = 0.25f;
    int edgeStyle = noEdge;
    int shadingStyle = normalShading;

protected:
    void addShadingRows(juce::Component& layout) override;
    int layoutSpacing() const override { return 2; }
    const char* chalkListTitle() const override { return "Chalk Shading"; }
    // The five keys alone, for the text item, which keeps the chalk decoration's keys only.
    void loadShadingKeys(const SxPropertySet& set);
    void saveShadingKeys(SxPropertySet& set) const;

private:
    void drawShading(SxImageAlphaByte& grey, float f) const;
    void drawOutline(SxImageAlphaByte& detail) const;
    void applyEdge(SxImageAlphaByte& outline, SxImageAlphaByte& grey) const;
};
