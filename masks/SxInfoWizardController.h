#pragma once
// A paged tips window over the main window: one picture per page, page dots and arrows in a
// strip at the bottom, an optional "More Info..." link. It opens by itself once per name and
// whenever it is forced, as the main component's modal panel, and deletes itself when it closes
// (a click on the last page, a click outside it or a file dropped on it).
//
// A page that offers the newsletter sign-up hands its e-mail field, submit button and a third
// control to attachSignUpControls; the window then sends the sign-up when asked.
#include "widgets/SxComponent.h"
#include "widgets/SxEaseComponentAnimator.h"

#include <vector>

class SxImageButton;
class SxImageComponent;
class SxThreeImageButton;

class SxInfoWizardController : public SxComponent,
                               public juce::Button::Listener,
                               public juce::FileDragAndDropTarget,
                               public juce::TextEditor::Listener
{
public:
    static constexpr int defaultBarHeight = 35;
    static constexpr int dotPitch = 19, dotSide = 9;

    // The settings key that says whether the window still opens by itself for the name.
    static juce::String shouldOpenKey(const juce::String& name);
    static constexpr const char* signedUpKey = "SxInfoWizardPageSignedUp";

    // Shows the window over the main component unless it was shown for the name before and is
    // not forced; the window then owns itself. Null when it does not show (also without a main
    // component to show it in).
    static SxInfoWizardController* showIfWanted(std::vector<juce::Image> pages, const juce::String& name, bool force,
                                                const juce::String& link, float pageWidth, float pageHeight,
                                                bool withLinkButton);
    ~SxInfoWizardController() override;

    void mouseDown(const juce::MouseEvent& event) override;
    void paint(juce::Graphics& g) override;
    void resized() override { updateShapes(); }
    void modalPressedOutside() override { handleOutsideClick(); }

    virtual void updateShapes();
    virtual void updatePageDots();
    // Sends the sign-up with the e-mail field's text. Only a request that succeeded records
    // the sign-up, says "Registered" and fades the sign-up controls out; a failed one says so
    // and leaves them for another try. Returns whether it succeeded.
    virtual bool submitSignUp();

    void buttonClicked(juce::Button* button) override;
    void buttonStateChanged(juce::Button*) override {}
    bool isInterestedInFileDrag(const juce::StringArray& files) override;
    void filesDropped(const juce::StringArray& files, int x, int y) override;
    void textEditorReturnKeyPressed(juce::TextEditor&) override { returnKeyPressed(); }

    void handleOutsideClick();
    void returnKeyPressed();
    // The sign-up page's controls, owned by the window from now on; the submit button must be
    // named "submitButton".
    void attachSignUpControls(juce::TextEditor* email, juce::Button* submit, juce::Component* third);

    int getCurrentPage() const noexcept { return currentPage; }
    int getNumPages() const noexcept { return (int) pages.size(); }
    SxImageButton* getLeftButton() const noexcept { return leftButton; }
    SxImageButton* getRightButton() const noexcept { return rightButton; }
    SxThreeImageButton* getLinkButton() const noexcept { return linkButton; }
    SxComponent* getPageHolder() const noexcept { return pageHolder; }
    const std::vector<SxImageComponent*>& getPageDots() const noexcept { return pageDots; }
    const juce::Path& getOutline() const noexcept { return outline; }

private:
    SxInfoWizardController(std::vector<juce::Image> pages, const juce::String& link, float pageWidth, float pageHeight,
                           bool withLinkButton);

    void buildPageDots();
    SxImageButton* makeArrow(const juce::String& name, const char* normal, const char* down, const juce::String& bounds);
    void closeAndDelete();
    // Settles currentPage into the pages and the arrows and dots onto it.
    void showCurrentPage();

    int currentPage = 0;
    int barHeight = defaultBarHeight;
    std::vector<juce::Image> pages;
    SxImageButton* rightButton = nullptr;
    SxImageButton* leftButton = nullptr;
    SxThreeImageButton* linkButton = nullptr;
    juce::TextEditor* emailField = nullptr;
    juce::Button* submitButton = nullptr;
    juce::Component* thirdSignUpControl = nullptr;
    std::vector<SxImageComponent*> pageDots;
    SxComponent* pageHolder = nullptr;
    EaseComponentAnimator animator;
    juce::Path outline;
    juce::String link;
};
