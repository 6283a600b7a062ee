#pragma once
// Colour pickers: small square buttons showing a colour. A click opens a colour selector in a
// call-out box pointing at the button (where the user may also take colours from the canvas)
// or in a dialog over the main component. Every change is written through an optional bound
// colour pointer and reported to a listener.
#include "SxComponent.h"
#include "SxDocumentCanvas.h"
#include "SxSliderLookAndFeel.h"

#include <memory>

class SxCallOutBox;
class SxColorPicker;
class SxColorSelector;
class SxDialogPanelComponent;
class SxMainComponentServices;

class SxColorPickerCallback
{
public:
    // The picker's colour changed; listeners with several pickers compare the picker.
    virtual void colorChanged(SxColorPicker* picker, PackedColor colour) = 0;

protected:
    ~SxColorPickerCallback() = default;
};

// The canvas's mouse events arrive under the same names as a component's own; this keeps a
// picker's canvas picking apart from its button handling.
class SxCanvasMouseRelay : public GenericAppDocumentMouseInterceptCallback
{
public:
    void mouseUp(const juce::MouseEvent& e) final { canvasMouseUp(e); }

protected:
    virtual void canvasMouseUp(const juce::MouseEvent& e) = 0;
    ~SxCanvasMouseRelay() = default;
};

class SxColorPicker : public SxCanvasMouseRelay,
                      public juce::Button,
                      public SxUpdateComponent,
                      public juce::ChangeListener,
                      public juce::Button::Listener,
                      public SxControlChangedCallback,
                      public juce::KeyListener
{
public:
    // The flag is kept for callers; nothing depends on it. Dialog mode opens the selector in a
    // dialog rather than a call-out box.
    SxColorPicker(const juce::String& name, juce::Colour colour, juce::Colour borderColour, bool flag,
                  bool dialogMode);
    ~SxColorPicker() override;

    // Shows the alpha slider and reports the chosen alpha; off, reports carry alpha 255.
    virtual void setAlphaEnabled(bool shouldReportAlpha);
    bool isAlphaEnabled() const noexcept { return alphaEnabled; }

    // Shows the colour without telling the listener; ignored while disabled.
    void setColor(PackedColor colour);
    // The selector's colour, with its real alpha.
    PackedColor getColor() const;
    // A disabled picker ignores clicks, colour changes and setColor, and paints grey.
    void setPickerEnabled(bool shouldBeEnabled);
    bool isPickerEnabled() const noexcept { return enabled; }
    void setNotifyWhileSelecting(bool shouldNotify);

    // Shows the bound colour, when one is bound.
    void update() override;

    bool isOpen() const;
    SxCallOutBox* getCallOutBox() const;
    SxDialogPanelComponent* getDialog() const;
    juce::Button* getDoneButton() const;
    SxColorSelector& getSelector() const noexcept { return *selector; }
    juce::Colour getCurrentColour() const noexcept { return currentColour; }

    // Not owned; owners set these directly.
    SxColorPickerCallback* listener = nullptr;
    PackedColor* colorPointer = nullptr;
    // A click first reports the selector's colour once.
    bool reportOnOpen = false;
    // Reports the colour once more when the call-out box closes. Off: every change has already
    // been reported while the box was open.
    bool notifyOnDismiss = false;

protected:
    SxColorPicker(const juce::String& name, juce::Colour colour, juce::Colour borderColour, bool flag,
                  bool dialogMode, int selectorSections);

    void paintButton(juce::Graphics& g, bool isMouseOver, bool isButtonDown) override;
    void buttonClicked(juce::Button* button) override;
    void changeListenerCallback(juce::ChangeBroadcaster* source) override;
    // The call-out box closed.
    void controlChanged(juce::Component* control) override;
    using juce::Button::keyPressed;
    // Escape in the dialog acts as Done.
    bool keyPressed(const juce::KeyPress& key, juce::Component* origin) override;
    void canvasMouseUp(const juce::MouseEvent& e) override;

    // What the listener is told: the selector's colour, alpha 255 unless alpha is enabled.
    virtual PackedColor getReportValue() const;
    // Opens the selector, in a call-out box or through openDialog; called on a click while
    // closed and enabled.
    void open();
    // Builds the dialog of dialog mode around the selector.
    virtual void openDialog(SxMainComponentServices& main);
    // A dialog that hands the selector back rather than delete it.
    SxDialogPanelComponent* makeDialog();
    // The dialog's Done button with its label centred at that height of the button.
    juce::Button& addDoneButton(const juce::String& labelText, float labelCentreY);
    void doneClicked();
    // Escape while the dialog is up: consumed, and taken as Done.
    bool escapeActsAsDone(const juce::KeyPress& key);
    void tellListener();

    const bool dialogMode;
    bool enabled = true;
    bool notifyWhileSelecting = true;
    bool alphaEnabled = false;
    bool compactDialog = false;
    juce::Colour currentColour, borderColour;

    SxSharedSliderLookAndFeel sliderLook;
    std::unique_ptr<SxColorSelector> selector;
    // Each may go before the picker (with the main component, say).
    juce::Component::SafePointer<SxCallOutBox> callOutBox;
    juce::Component::SafePointer<SxDialogPanelComponent> dialog;
    juce::Component::SafePointer<juce::Button> doneButton;

private:
    void clearCanvasIntercept();
    // Takes the content back out of the box and deletes it; the close listener is not told.
    void releaseCallOutBox();
    void closeDialog();

    const bool flag;
    // Set while the picker is the canvas's mouse intercept.
    bool interceptingCanvas = false;
};

// A picker that always shows and reports alpha, drawn over a checkerboard when transparent.
// It writes no colour pointer; its listener hears every change.
class SxTransparentColorPicker : public SxColorPicker
{
public:
    SxTransparentColorPicker(const juce::String& name, juce::Colour colour, juce::Colour borderColour, bool flag,
                             bool dialogMode);

    using SxColorPicker::keyPressed;
    using juce::Button::keyPressed;
    // Escape while the picker has the focus acts as Done.
    bool keyPressed(const juce::KeyPress& key) override;

protected:
    void paintButton(juce::Graphics& g, bool isMouseOver, bool isButtonDown) override;
    void changeListenerCallback(juce::ChangeBroadcaster* source) override;
    PackedColor getReportValue() const override;
    void openDialog(SxMainComponentServices& main) override;
};

// A component holding one picker bound to a colour field: a pick writes the field, tells the
// listener, then shows the field again; update() shows the field. The derived rows place the
// picker (a child, made by the caller) and their captions.
class SxBoundColorPickerComponent : public SxComponent, public juce::Button::Listener, public SxColorPickerCallback
{
public:
    void setColorPointer(PackedColor* pointer) noexcept { colorPointer = pointer; }
    SxColorPicker& getPicker() const noexcept { return *picker; }

    void colorChanged(SxColorPicker* source, PackedColor colour) override;
    void update() override;
    void buttonClicked(juce::Button*) override;

    // Not owned; set by the owner.
    SxControlChangedCallback* listener = nullptr;

protected:
    SxBoundColorPickerComponent(const juce::String& name, PackedColor* colorPointer, SxColorPicker* picker);

    PackedColor* colorPointer;
    SxColorPicker* picker;
};

// A picker filling its own component, bound to a colour.
class SxColorPickerStandAlone : public SxBoundColorPickerComponent
{
public:
    // The second string is not used.
    SxColorPickerStandAlone(const juce::String& name, const juce::String& unused, PackedColor* colorPointer,
                            bool dialogMode);
};
