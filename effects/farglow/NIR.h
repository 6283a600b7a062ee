#pragma once
#include <memory>
#include <juce_core/juce_core.h>
#include "app/Layer.h"
#include "effects/EffectGrain.h"
#include "effects/EffectParameterTable.h"
#include "foundation/SxImageAlphaByte.h"
#include "foundation/SxImageRgbaBytes.h"
#include "foundation/SxSmartPtr.h"
#include "pickers/GenericImageList.h"

class SxLabelImageListSlider;
class SxThreeImageButton;

// The stored look of the near-infrared styles: what the controls edit and a render reads (as a
// copy taken when the render starts).
struct NIRSettings
{
    float grainStrength = 0.0f;
    juce::String grainFileName = "Grain-01"; // entry of the grain pack; empty: no grain
    PackedColor toneColor = packed::make(255, 225, 85, 65);
    PackedColor toneColor2 = packed::make(255, 55, 155, 25);
    float toneColorStrength = 1.0f;
    float tone2ColorStrength = 1.0f;
    float preSaturateStrength = 0.35f; // "Blowout"
    // The channel weights of the two grey conversions: any finite value, also negative.
    float redColorOutsideStrength = 0.2f, greenColorOutsideStrength = 0.2f, blueColorOutsideStrength = 0.6f;
    float red2 = 0.2f, green2 = 0.2f, blue2 = 0.6f;
    float contrastOutsideStrength = 0.25f;
    float brightnessStrength = 0.0f; // stored, read by no step
    float details = 0.8f;
    int infraredStyle = 1;           // 1: "Randomize Filter" keeps every weight positive
    float vignetteStrength = 0.25f;  // stored, read only by applyVignette
    float dreamy = 0.0f;

    static const EffectParameterTable<NIRSettings>& table();
};

namespace farglow
{
    constexpr const char* grainPack = "Farglow_Grains";
    constexpr const char* grainThumbnailPack = "Farglow_Thumbnail_Grains";

    struct ColourPair
    {
        PackedColor main, secondary;
    };
    // The palettes "Randomize Colors" picks from.
    constexpr int colourPairCount = 11;
    ColourPair colourPair(int index) noexcept;

    // Per pixel: the screen of bottom and top laid over the destination by top's alpha times
    // the amount. Any of the three may be the same image.
    void blendWithAlpha(SxImageRgbaBytes& destination, const SxImageRgbaBytes& bottom, const SxImageRgbaBytes& top,
                        float amount);
    // blendWithAlpha(image, image, image, a) for each amount in turn, in one pass.
    void screenOverItself(SxImageRgbaBytes& image, std::initializer_list<float> amounts);
    // The same, and in that pass darknessMask(image, mask) and a copy of the image; all of
    // one size.
    void screenOverItself(SxImageRgbaBytes& image, std::initializer_list<float> amounts, SxImageAlphaByte& mask,
                          SxImageRgbaBytes& copy);
    // 255 − the mean of R, G and B: bright where the image is dark.
    void darknessMask(const SxImageRgbaBytes& image, SxImageAlphaByte& mask);
}

// "Farglow": a false-colour near-infrared picture. Two grey conversions with free (also
// negative) channel weights are toned with a main and a secondary colour; the secondary one
// is laid over the dark parts of the first. Highlights can be blown out, detail raised, the
// whole softened ("Dreamy"), and a grain added.
class NIR : public Layer, public GenericImageListCallback
{
public:
    NIR();
    ~NIR() override = default;

    Layer* createInstance() const override { return new NIR(); }
    juce::String getDisplayName() const override { return "Farglow"; }
    void deactivate() override;
    void resetToDefaults() override;
    void randomize() override;
    void createControls() override;
    void updateControls() override;
    int getControlTabCount() const override { return 0; }
    void installBuiltInPresets() override;
    void saveProperties(SxPropertySet& set, const SaveOptions* options) const override;
    void loadProperties(const SxPropertySet& set, const SaveOptions* options) override;
    void releaseImageData() override;
    void renderEffect(RenderRequest& renderRequest) override;
    void controlChanged(juce::Component* control) override;
    void imageListItemSelected(GenericImageList* list, int index) override;

    // "Randomize Filter": both weight triples and the blow-out and detail.
    void randomizeFilter();
    // "Randomize Colors": one of the palettes, maybe swapped, and both tone strengths.
    void randomizeColors();
    // A dark vignette; no render calls it.
    virtual void applyVignette(SxImageRgbaBytes& image);

    // The message thread edits these (the controls are bound to them); use the lock for changes
    // a render must not see half done.
    NIRSettings settings;
    juce::CriticalSection settingsLock;

    const SxImageAlphaByte* getGrainCache() const noexcept { return grain.peek(); }
    SxThreeImageButton* getFilterButton() const noexcept { return filterButton; }
    SxThreeImageButton* getColorsButton() const noexcept { return colorsButton; }

protected:
    // What the two styles do differently in their chain.
    struct Chain
    {
        bool saturatesTwice;       // doubled saturation instead of the pre-pass from the weights
        bool fullBlowoutTwice;     // the blow-out twice at full strength, not full then half
        bool contrastWhateverItIs; // the contrast step runs even at 0
    };
    virtual Chain chain() const { return { false, false, false }; }
    void setDefaults();
    // Steps 11 and 12: contrast and softening; spare and through are scratch of the image's size.
    // A grain (of the image's size) is added by the softening's last walk: true when it was.
    bool finishRender(SxImageRgbaBytes& image, SxImageRgbaBytes& spare, SxImageRgbaBytes& through,
                      const NIRSettings& look, float scale, const SxImageAlphaByte* grainMask = nullptr,
                      float grainStrength = 0.0f) const;

private:
    NIRSettings takeSnapshot();
    void changeCommitted();
    // Steps 2–8: the first conversion, equalised, blown out and toned; the dark mask of it.
    // spare is scratch of the image's size.
    void renderMainBranch(const SxImageRgbaBytes& input, SxImageRgbaBytes& image, SxImageRgbaBytes& spare,
                          SxImageAlphaByte& darkness, const NIRSettings& look, float scale) const;
    // Step 9: the second conversion of the input, equalised and toned with the secondary colour.
    static void renderSecondaryBranch(const SxImageRgbaBytes& input, SxImageRgbaBytes& image, const NIRSettings& look);

    // The images a render works in besides its result, kept between previews so a slider move
    // neither allocates nor touches fresh pages. Render thread only.
    struct Scratch
    {
        SxHeldImage<SxImageRgbaBytes> secondary, spare;
        std::unique_ptr<SxImageAlphaByte> darkness;
        void fit(int width, int height);
        void release();
    };
    Scratch scratch;
    EffectGrain grain;
    // Owned by the panel.
    SxThreeImageButton* filterButton = nullptr;
    SxThreeImageButton* colorsButton = nullptr;
    SxLabelImageListSlider* grainRow = nullptr;
};
