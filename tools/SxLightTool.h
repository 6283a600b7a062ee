#pragma once
#include "SxLight.h"

#include "app/SxTool.h"
#include "foundation/SxPathPoint.h"
#include "widgets/SxBinding.h"

#include <juce_gui_basics/juce_gui_basics.h>

class SxCallOutBox;
class SxLayoutComponent;
class SxShading;

// The owner of a light tool: told of every change the user makes to the lights.
class SxLightToolCallback
{
public:
    virtual void lightChanged(SxLight* light) = 0;
    virtual void lightSelected(SxLight* light) = 0;

protected:
    ~SxLightToolCallback() = default;
};

// Edits the lights of a shading model on the canvas: one bulb per light, placed so that the
// image centre is a light straight above and the circle through the corners the horizon.
// The selected bulb carries delete, duplicate and edit icons; the edit icon opens a call-out
// box with the light's controls (or the owner embeds them with setControlContainer).
class SxLightTool : public SxTool,
                    public SxControlChangedCallback,
                    public juce::Slider::Listener
{
public:
    enum PressAction : int { noAction = 0, moveLight = 1, deleteIcon = 2, duplicateIcon = 3, editIcon = 4 };
    enum IconNumber : int { deleteIconRect = 0, editIconRect = 1, duplicateIconRect = 3 };

    SxLightTool(const juce::String& name, const juce::Image& normal, const juce::Image& over, const juce::Image& down,
                SxLightToolCallback* owner, SxShading* model);
    ~SxLightTool() override;

    virtual void addResetButton(juce::Component& container);
    virtual SxLight* getSelectedLight();
    virtual void duplicateSelectedLight();
    virtual void deleteSelectedLight();
    virtual void setShading(SxShading* model);
    virtual void showLightEditor(SxLight* light);
    virtual void buildLightControls(SxLight* light);
    // Not owned: an embedded panel the owner keeps.
    virtual void setControlContainer(SxLayoutComponent* container);
    virtual void updateControls();
    virtual SxRectF getIconRect(const PathPoint& bulb, int iconNumber) const;
    virtual bool isLightEditable(const SxLight* light) const;
    virtual PathPoint getLightScreenPosition(const SxLight& light) const;
    virtual void setLightFromScreenPosition(SxLight& light, const PathPoint& point) const;

    // Puts the first light exactly where its bulb stands; an empty list is left alone.
    void snapFirstLight();

    void setSelected(bool shouldBeSelected) override;
    void paintOverlay(juce::Graphics& g, const SxRectF& displayedRect) override;
    void viewMouseDown(const juce::MouseEvent& event) override;
    void viewMouseDrag(const juce::MouseEvent& event) override;
    void viewMouseUp(const juce::MouseEvent& event) override;

    void controlChanged(juce::Component* component) override;
    void buttonClicked(juce::Button* button) override;
    void sliderValueChanged(juce::Slider* slider) override;
    void timerCallback(int) override {}

    int getPressAction() const noexcept { return pressAction; }
    bool areLightsHidden() const noexcept { return lightsHidden; }
    SxCallOutBox* getEditor() const noexcept { return editorCallOutBox.getComponent(); }
    SxLayoutComponent* getControlContainer() const noexcept { return controlContainer; }
    const juce::Array<juce::Component*>& getControls() const noexcept { return controls; }

    bool showEditIcon = true;
    bool lightsLocked = false;
    bool showLightControls = true;
    bool showShadowControls = true;
    bool showShadowSoftness = true;
    bool largeBulbImages = false;

    static constexpr float grabReach = 25.0f;
    static constexpr float moveThreshold = 5.0f;

private:
    std::vector<std::unique_ptr<SxLight>>& lights() const;
    size_t pointersDown() const;
    void selectOnly(SxLight* light);
    void notifyChanged(SxLight* light);
    void notifySelected(SxLight* light);
    void resetLights();
    // The action icon a press on the selected light's bulb hits, or noAction.
    int iconAt(const PathPoint& bulb, const PathPoint& press) const;
    void addRow(juce::Component* row, juce::Component* pairedWith);
    void closeEditor();
    void forgetOwnedContainer();
    // The icons the selected light shows, in paint order, with their rectangle numbers.
    std::vector<std::pair<const char*, int>> shownIcons() const;

    SxShading* shading = nullptr;
    bool gestureActive = false;
    bool embeddedControls = false;
    juce::Component::SafePointer<SxCallOutBox> editorCallOutBox;
    SxLayoutComponent* controlContainer = nullptr;
    juce::Array<juce::Component*> controls;
    SxLightToolCallback* lightCallback = nullptr;
    bool lightsHidden = false;
    int pressAction = noAction;
    SxLight* editedLight = nullptr;
    // The light the rows were last built for: they are rebuilt before it goes.
    SxLight* boundLight = nullptr;
    PathPoint pressPoint { 0.0f, 0.0f, 1.0f };
    PathPoint pointerPoint { 0.0f, 0.0f, 1.0f };
    PathPoint grabOffset { 0.0f, 0.0f, 1.0f };
    // In the owner's panel, which may go first.
    juce::Component::SafePointer<juce::Button> resetButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(SxLightTool)
};
