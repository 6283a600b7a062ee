#pragma once
// The compact background chooser of the stylized watercolour page: a plain colour, or a paper
// with an optional tint. It keeps no values of its own: the owner binds its widgets to the
// effect's fields and hears every change through the panel's callback.
#include "pickers/GenericImageList.h"
#include "widgets/SxColorPicker.h"
#include "widgets/SxComponent.h"

class SxLabelSegmentController;
class SxLabelSlider;

class PaperChoiceUI : public SxUIComponent,
                      public SxControlChangedCallback,
                      public GenericImageListCallback,
                      public juce::Slider::Listener,
                      public SxColorPickerCallback
{
public:
    static constexpr int panelWidth = 256, panelHeight = 110;
    static constexpr const char* paperThumbnailPack = "Thumbnail_Sumivo_Backgrounds";

    PaperChoiceUI();
    ~PaperChoiceUI() override;

    // Binds the widgets to the owner's fields; the mode decides which widgets show.
    void bindTo(int& mode, PackedColor& backgroundColour, PackedColor& paperTint, float& tintStrength);

    void paint(juce::Graphics&) override {}
    void resized() override;
    void update() override;

    void controlChanged(juce::Component* control) override;
    void imageListItemSelected(GenericImageList* list, int index) override;
    void sliderValueChanged(juce::Slider* slider) override;
    void colorChanged(SxColorPicker* picker, PackedColor colour) override;

    SxLabelSegmentController& getModeSelector() const noexcept { return *modeSelector; }
    GenericImageList& getPaperList() const noexcept { return *paperList; }
    SxLabelSlider& getTintSlider() const noexcept { return *tintSlider; }
    SxColorPicker& getBackgroundPicker() const noexcept { return *backgroundPicker; }
    SxColorPicker& getTintPicker() const noexcept { return *tintPicker; }

private:
    void report(SxComponent* control);

    int* mode = nullptr;
    juce::Component* container = nullptr;
    SxLabelSegmentController* modeSelector = nullptr;
    GenericImageList* paperList = nullptr;
    SxLabelSlider* tintSlider = nullptr;
    SxColorPicker* backgroundPicker = nullptr;
    SxColorPicker* tintPicker = nullptr;
};
