/*
 * Shows a colour as a button and opens a selector for it, in a call-out box or in a dialog. A
 * click reaches open(); the selector's changes then arrive in changeListenerCallback(), which
 * updates the swatch, the bound colour and, if asked to, the listener. Closing goes through
 * doneClicked() or, when the box reports itself, controlChanged(). The picker owns the selector
 * and only lends it to the box or dialog, so it has to be taken out before either is deleted.
 * SxBoundColorPickerComponent wraps a picker and writes its reports into a bound colour.
 */
#include "SxColorPicker.h"
#include "SxBoundValueLock.h"

#include "SxCallOutBox.h"
#include "SxColorButtons.h"
#include "SxColorSelector.h"
#include "SxComponentTree.h"
#include "SxImageButtons.h"
#include "SxMainComponentServices.h"
#include "SxPanelComponent.h"
#include "SxUiImages.h"
#include "SxWidgetRoutines.h"
#include "SxWidgetStyle.h"

namespace
{
    constexpr int compactWidth = 320, compactHeight = 405;
    const juce::Colour disabledGrey { 105, 105, 105 };

    // The dialog's Done button; it owns the label drawn on it.
    class DoneButton : public SxImageButton
    {
    public:
        DoneButton(const juce::String& labelText, float labelCentreY) : SxImageButton("sxAlertDoneButton")
        {
            const auto normal = getUiJuceImage("butn_blu-dialog-r");
            const auto down = getUiJuceImage("butn_blu-dialog-r-down");
            // The picture is drawn at half its pixel size; a 200 by 80 picture gives a 100 by 40
            // button.
            setSize(normal.getWidth() / 2, normal.getHeight() / 2);
            setImages(false, true, true, normal, 0.9f, {}, normal, 1.0f, {}, down, 1.0f, {});

            label.setText(labelText, juce::dontSendNotification);
            label.setFont(juce::Font(sxstyle::captionFontHeight, juce::Font::plain));
            label.setColour(juce::Label::textColourId, sxstyle::captionText);
            label.setJustificationType(juce::Justification::centred);
            // Without this the label would take the clicks meant for the button beneath it.
            label.setInterceptsMouseClicks(false, false);
            addAndMakeVisible(label);
            label.setSize(190, 23);
            label.setCentreRelative(0.5f, labelCentreY);
        }

        juce::Label label { "doneLabel" };
    };

    // The selector belongs to the picker: a dialog that is deleted first leaves it alone.
    class SelectorDialog : public SxDialogPanelComponent
    {
    public:
        // Deletion of the dialog is deferred, so the picker and its selector may be gone by then.
        // The safe pointer is null in that case, and removing a null child does nothing.
        explicit SelectorDialog(juce::Component& selector) : kept(&selector) {}
        ~SelectorDialog() override { removeChildComponent(kept.getComponent()); }

    private:
        juce::Component::SafePointer<juce::Component> kept;
    };

    SxMainComponentServices* services()
    {
        return getMainComponentServices();
    }

    SxDocumentCanvas* documentCanvas()
    {
        auto* main = services();
        return main != nullptr ? main->getDocumentCanvas() : nullptr;
    }

    // The upper bounds are exclusive: in an image 100 wide, x may be 0 or 99.9 but not 100. Only
    // the size of the rectangle is used, not its position.
    bool isInside(juce::Point<float> pixel, juce::Rectangle<int> image)
    {
        return ! image.isEmpty() && pixel.x >= 0.0f && pixel.y >= 0.0f && pixel.x < (float) image.getWidth()
               && pixel.y < (float) image.getHeight();
    }
}

SxColorPicker::SxColorPicker(const juce::String& name, juce::Colour colour, juce::Colour border, bool storedFlag,
                             bool inDialog)
    : SxColorPicker(name, colour, border, storedFlag, inDialog, SxColorSelector::pickerSections)
{
}

SxColorPicker::SxColorPicker(const juce::String& name, juce::Colour colour, juce::Colour border, bool storedFlag,
                             bool inDialog, int selectorSections)
    : juce::Button(name), dialogMode(inDialog), currentColour(colour), borderColour(border),
      selector(std::make_unique<SxColorSelector>(selectorSections, 4, 7)), flag(storedFlag)
{
    // The picker listens to itself; addDoneButton() registers the same listener, so both kinds of
    // click arrive in buttonClicked().
    addListener(this);
    selector->setLookAndFeel(&sliderLook.get());
    repaint();
}

SxColorPicker::~SxColorPicker()
{
    // Closing with the picker: the box and dialog would otherwise point back at it.
    clearCanvasIntercept();
    // The box goes before the dialog because in compact mode the dialog is the box's content.
    // releaseCallOutBox() takes the dialog out of the box, then closeDialog() takes the selector
    // out of the dialog.
    releaseCallOutBox();
    closeDialog();
    selector->removeChangeListener(this);
    // JUCE requires that a look-and-feel is no longer in use by a component when it is destroyed,
    // so it is detached while both exist.
    selector->setLookAndFeel(nullptr);
}

void SxColorPicker::setAlphaEnabled(bool shouldReportAlpha)
{
    alphaEnabled = shouldReportAlpha;
    selector->setAlphaShown(shouldReportAlpha);
    repaint();
}

void SxColorPicker::setColor(PackedColor colour)
{
    if (! enabled)
        return;

    // Sent without notification, so showing a bound value does not come back through
    // changeListenerCallback() as a user's change. The swatch colour is then read from the
    // selector, which keeps the two equal.
    selector->setCurrentColour(sxstyle::toColour(colour), juce::dontSendNotification);
    currentColour = selector->getCurrentColour();
    repaint();
}

PackedColor SxColorPicker::getColor() const
{
    return sxstyle::toPackedColor(selector->getCurrentColour());
}

// This switch is separate from juce::Component::setEnabled(). While it is off, clicks, setColor()
// and selector changes are ignored, yet a box that reports its dismissal is still closed.
void SxColorPicker::setPickerEnabled(bool shouldBeEnabled)
{
    enabled = shouldBeEnabled;
    repaint();
}

// When off, the listener does not hear each selector change; it is told on Done, and on opening or
// dismissal if reportOnOpen or notifyOnDismiss is set.
void SxColorPicker::setNotifyWhileSelecting(bool shouldNotify)
{
    notifyWhileSelecting = shouldNotify;
}

void SxColorPicker::update()
{
    if (colorPointer != nullptr)
        setColor(*colorPointer);
}

// Both pointers are set while the compact dialog is up, since that dialog sits inside a box.
bool SxColorPicker::isOpen() const
{
    return callOutBox != nullptr || dialog != nullptr;
}

SxCallOutBox* SxColorPicker::getCallOutBox() const
{
    return callOutBox.getComponent();
}

SxDialogPanelComponent* SxColorPicker::getDialog() const
{
    return dialog.getComponent();
}

juce::Button* SxColorPicker::getDoneButton() const
{
    return doneButton.getComponent();
}

// With alpha off, the listener gets an opaque colour: a selector at alpha 100 is reported with
// 255. getColor() still returns the 100.
PackedColor SxColorPicker::getReportValue() const
{
    const auto colour = selector->getCurrentColour();
    return sxstyle::toPackedColor(alphaEnabled ? colour : colour.withAlpha((juce::uint8) 255));
}

void SxColorPicker::tellListener()
{
    if (listener != nullptr)
        listener->colorChanged(this, getReportValue());
}

void SxColorPicker::paintButton(juce::Graphics& g, bool isMouseOver, bool isButtonDown)
{
    const auto area = getLocalBounds();
    auto fill = alphaEnabled ? currentColour : currentColour.withAlpha((juce::uint8) 255);

    // The checkerboard stands for full transparency only when alpha counts. With alpha off, a
    // colour of alpha 0 was made opaque above and is painted as a plain fill.
    if (alphaEnabled && currentColour.getAlpha() == 0)
    {
        paintCheckerboard(g, area.expanded(1), 2, 2);
    }
    else
    {
        // Rows turn pickers they do not use off as components too: those take no clicks
        // either, and must not look as if they did.
        if (! enabled || ! isEnabled())
            fill = disabledGrey;
        g.fillAll(fill);
    }

    paintPressVeil(g, area, isMouseOver, isButtonDown);

    if (borderColour == juce::Colours::black)
    {
        g.setColour(borderColour);
        g.drawRect(area, 1);
    }
    else
    {
        paintSwatchFrame(g, area, borderColour);
    }
}

void SxColorPicker::buttonClicked(juce::Button* button)
{
    if (! enabled)
        return;

    // While the dialog is up, only its Done button counts.
    if (doneButton != nullptr)
    {
        if (button == doneButton)
            doneClicked();
        return;
    }

    if (button == this && ! isOpen())
        open();
}

void SxColorPicker::open()
{
    auto* main = services();

    if (main == nullptr)
        return;

    // Reports the starting colour before the selector is shown, so the listener hears it ahead of
    // any change.
    if (reportOnOpen)
    {
        currentColour = selector->getCurrentColour();
        repaint();
        tellListener();
    }

    // The registration stays until the destructor. Opening again is harmless, because JUCE does
    // not add the same listener twice.
    selector->addChangeListener(this);

    if (dialogMode)
    {
        openDialog(*main);
        return;
    }

    selector->setBounds(0, 0, 300, 300);
    // getBounds() is relative to the parent, so the parent is the source of the conversion. A
    // picker at (10, 20) in a parent that lies at (100, 50) in the window gives (110, 70).
    auto& window = *main->getMainComponent().getTopLevelComponent();
    auto* box = new SxCallOutBox(*selector, window.getLocalArea(getParentComponent(), getBounds()), &window, false);
    box->passThroughToDocument = true;
    box->closeListener = this;
    callOutBox = box;

    if (auto* canvas = documentCanvas())
    {
        canvas->setMouseIntercept(this);
        // Remembers that this picker set the intercept, so clearCanvasIntercept() leaves the
        // canvas alone otherwise. The dialog path returns earlier and does not take colours from
        // the canvas.
        interceptingCanvas = true;
    }

    main->showModalPanel(box, false);
}

void SxColorPicker::openDialog(SxMainComponentServices& main)
{
    auto& mainComponent = main.getMainComponent();
    int w = mainComponent.getWidth(), h = mainComponent.getHeight();
    // A main component wider than 320 gets the 320 by 405 dialog inside a call-out box; at 320 or
    // less the dialog fills the main component.
    compactDialog = w > compactWidth;

    if (compactDialog)
    {
        w = compactWidth;
        h = compactHeight;
    }

    dialog = makeDialog();

    // The compact dialog is not added here because the call-out box below takes it as its content.
    if (! compactDialog)
        mainComponent.addAndMakeVisible(dialog);

    dialog->setBounds(0, 0, w, h);
    dialog->setTitle("Select Color");
    dialog->buildPanel();
    dialog->addAndMakeVisible(*selector);
    // In the compact dialog the selector is 405 - 85 = 320 high and ends at 365. The larger
    // deduction in the full-size one leaves room for the visible Done button: at a height of 480
    // the selector ends at 385 and the button at 444.
    setBoundsExpression(*selector, compactDialog ? "15, 45, left + parent.width - 30, top + parent.height - 85"
                                                 : "15, 45, left + parent.width - 30, top + parent.height - 140");

    auto& done = addDoneButton("Done", 0.47f);
    // Despite the names these hold the button's whole width and height, which DoneButton has
    // already halved from the picture. They must not be halved again.
    const juce::String halfW(done.getWidth()), halfH(done.getHeight());
    setBoundsExpression(done, "(parent.width / 2) - (width / 2), parent.height - " + halfH + " - 36, left + " + halfW
                                  + ", top + " + halfH);

    if (! compactDialog)
    {
        // Escape pressed in the dialog reaches keyPressed() through this listener, which needs the
        // dialog to have the keyboard focus.
        dialog->addKeyListener(this);
        dialog->setWantsKeyboardFocus(true);
        dialog->grabKeyboardFocus();
        return;
    }

    // The compact dialog closes by a press outside or Escape, like any call-out box.
    done.setVisible(false);
    auto* box = new SxCallOutBox(*dialog, mainComponent.getLocalArea(getParentComponent(), getBounds()),
                                 &mainComponent, false);
    box->closeListener = this;
    callOutBox = box;
    main.showModalPanel(box, false);
}

SxDialogPanelComponent* SxColorPicker::makeDialog()
{
    return new SelectorDialog(*selector);
}

// The dialog must exist already, since the button is added to it and placed relative to its size.
juce::Button& SxColorPicker::addDoneButton(const juce::String& labelText, float labelCentreY)
{
    auto* done = new DoneButton(labelText, labelCentreY);
    dialog->addAndMakeVisible(done);
    done->addListener(this);
    doneButton = done;
    return *done;
}

void SxColorPicker::doneClicked()
{
    clearCanvasIntercept();
    // The compact dialog's box leaves the main component's modal state on the way.
    releaseCallOutBox();
    closeDialog();
    // Told last, so isOpen() is already false when the listener runs.
    tellListener();
}

bool SxColorPicker::keyPressed(const juce::KeyPress& key, juce::Component*)
{
    return escapeActsAsDone(key);
}

// Escape counts as handled even when there is nothing to close or the picker is disabled, so it
// goes no further; other keys are passed on.
bool SxColorPicker::escapeActsAsDone(const juce::KeyPress& key)
{
    if (! key.isKeyCode(juce::KeyPress::escapeKey))
        return false;

    if (enabled && doneButton != nullptr)
        doneClicked();

    return true;
}

void SxColorPicker::changeListenerCallback(juce::ChangeBroadcaster*)
{
    if (! enabled)
        return;

    currentColour = selector->getCurrentColour();
    repaint();

    // Written before the listener is told, so the listener can read the new value from the bound
    // colour.
    if (colorPointer != nullptr)
        sx::writeBoundValue(*this, *colorPointer, sxstyle::toPackedColor(currentColour));

    if (notifyWhileSelecting)
        tellListener();
}

void SxColorPicker::controlChanged(juce::Component* control)
{
    // Ignores other controls, and also a box already let go, because callOutBox is null by then.
    if (control == nullptr || control != callOutBox.getComponent())
        return;

    clearCanvasIntercept();

    // Unlike in doneClicked(), the box is still held here, so isOpen() is true while the listener
    // runs.
    if (notifyOnDismiss)
        tellListener();

    releaseCallOutBox();
    closeDialog();
}

void SxColorPicker::canvasMouseUp(const juce::MouseEvent& e)
{
    auto* canvas = documentCanvas();

    if (canvas == nullptr)
        return;

    // The event is relative to the component that received it, while the canvas lookups below need
    // the canvas component's coordinates.
    const auto point = e.getEventRelativeTo(&canvas->getCanvasComponent()).getPosition();

    if (! isInside(canvas->componentToImage(point.toFloat()), canvas->getWorkingImageBounds()))
    {
        // A press beside the picture ends the picking.
        if (callOutBox != nullptr)
            callOutBox->dismiss();
        return;
    }

    const auto colour = canvas->getColourAtComponentPoint(point);

    // The change arrives through the selector's broadcast, like one made in the selector.
    if (packed::alpha(colour) != 0)
        selector->setCurrentColour(sxstyle::toColour(colour), juce::sendNotification);
}

void SxColorPicker::clearCanvasIntercept()
{
    // Clears the flag as it reads it, so a second call for the same opening leaves the canvas
    // alone.
    if (! std::exchange(interceptingCanvas, false))
        return;

    if (auto* canvas = documentCanvas())
        canvas->setMouseIntercept(nullptr);
}

void SxColorPicker::releaseCallOutBox()
{
    auto* box = callOutBox.getComponent();
    // Cleared before dismiss(), so a call that comes back in during closing finds no box and
    // returns.
    callOutBox = nullptr;

    if (box == nullptr)
        return;

    // Told from inside the box's own handling, or closing it ourselves: either way it must not
    // call back, and it is deleted once that handling has returned.
    box->closeListener = nullptr;

    if (! box->isDismissed())
        box->dismiss();

    // The content is the selector or the compact dialog. Neither belongs to the box, so it is
    // taken out before the box is deleted.
    box->removeChildComponent(&box->getContent());
    deleteAsynchronously(box);
}

void SxColorPicker::closeDialog()
{
    auto* closing = dialog.getComponent();
    dialog = nullptr;
    doneButton = nullptr;

    if (closing == nullptr)
        return;

    closing->removeKeyListener(this);
    closing->removeChildComponent(selector.get());
    // The expression measures from the dialog as parent, so it must not outlive the selector's
    // place in it.
    removeBoundsExpression(*selector);
    // Done is a child of this dialog and may still be handling its click, so deleting the dialog
    // at once would destroy the button under its own callback.
    deleteAsynchronously(closing);
}

SxTransparentColorPicker::SxTransparentColorPicker(const juce::String& name, juce::Colour colour,
                                                   juce::Colour border, bool storedFlag, bool inDialog)
    : SxColorPicker(name, colour, border, storedFlag, inDialog, SxColorSelector::pickerSectionsWithAlpha)
{
}

// Handles keys sent to the picker itself, whereas the two-argument version serves as a listener on
// the base class's full-size dialog. Replacing juce::Button's handling also means Return no longer
// clicks the picker.
bool SxTransparentColorPicker::keyPressed(const juce::KeyPress& key)
{
    return escapeActsAsDone(key);
}

void SxTransparentColorPicker::paintButton(juce::Graphics& g, bool isMouseOver, bool isButtonDown)
{
    const auto area = getLocalBounds();

    if (currentColour.getAlpha() == 0)
        paintCheckerboard(g, area.expanded(1), 2, 2);
    else
        g.fillAll(currentColour);

    paintPressVeil(g, area, isMouseOver, isButtonDown);
    paintSwatchFrame(g, area, borderColour);
}

// Reports each change whatever notifyWhileSelecting says, and leaves colorPointer unwritten, so
// the listener is the one to store the colour.
void SxTransparentColorPicker::changeListenerCallback(juce::ChangeBroadcaster*)
{
    if (! enabled)
        return;

    currentColour = selector->getCurrentColour();
    repaint();
    tellListener();
}

PackedColor SxTransparentColorPicker::getReportValue() const
{
    return sxstyle::toPackedColor(selector->getCurrentColour());
}

// A full-size dialog only, without taking the keyboard focus.
void SxTransparentColorPicker::openDialog(SxMainComponentServices& main)
{
    // No call-out box is made on this path, so the dialog is closed by Done or Escape.
    compactDialog = false;
    dialog = makeDialog();
    main.getMainComponent().addAndMakeVisible(dialog);
    setBoundsExpression(*dialog, "0, 0, left + parent.width, top + parent.height");
    dialog->setTitle("Select Color");
    dialog->buildPanel();
    dialog->addAndMakeVisible(*selector);
    setBoundsExpression(*selector, "0, 0, left + parent.width, top + parent.height - 100");
    // setCentreRelative() works from the dialog's size at this moment: in a height of 480 the
    // button's centre lands at 432, below the selector's end at 380.
    addDoneButton("OK", 0.45f).setCentreRelative(0.5f, 0.9f);
}

// The picker must not be null, as it is used at once. A null colour pointer is allowed and leaves
// the picker's own colour showing.
SxBoundColorPickerComponent::SxBoundColorPickerComponent(const juce::String& name, PackedColor* pointer,
                                                         SxColorPicker* newPicker)
    : SxComponent(name), colorPointer(pointer), picker(newPicker)
{
    picker->listener = this;
    if (colorPointer != nullptr)
        picker->setColor(*colorPointer);
}

void SxBoundColorPickerComponent::colorChanged(SxColorPicker*, PackedColor colour)
{
    // A picker also reports on opening or Done when nothing was changed. Comparing with the bound
    // colour keeps those from reaching the listener.
    if (colorPointer == nullptr || colour == *colorPointer)
        return;

    sx::writeBoundValue(*this, *colorPointer, colour);

    if (listener != nullptr)
        listener->controlChanged(this);

    // Runs after the listener, so the picker shows the bound colour as the listener left it.
    update();
}

void SxBoundColorPickerComponent::update()
{
    if (colorPointer == nullptr)
        return;

    picker->setColor(*colorPointer);
    picker->repaint();
}

// Sends the same call as a colour change but writes nothing, so the listener cannot tell the two
// apart from the argument.
void SxBoundColorPickerComponent::buttonClicked(juce::Button*)
{
    if (listener != nullptr)
        listener->controlChanged(this);
}

// The component itself stays unnamed; the name goes to the picker with "Color" appended. The base
// class connects the picker, and this constructor makes it a visible child that fills the
// component.
SxColorPickerStandAlone::SxColorPickerStandAlone(const juce::String& name, const juce::String&, PackedColor* pointer,
                                                 bool dialogMode)
    : SxBoundColorPickerComponent({}, pointer,
                                  new SxColorPicker(name + "Color", juce::Colours::white, juce::Colours::white, false,
                                                    dialogMode))
{
    setBoundsExpression(*this, "0, 0, left + parent.width, top + parent.height");
    addAndMakeVisible(picker);
    setBoundsExpression(*picker, "0, 0, left + parent.width, top + parent.height");
}
