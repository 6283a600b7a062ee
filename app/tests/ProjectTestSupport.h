/*
 * Gives document tests a real main component whose file and question dialogs are answered by a
 * script, so saving and closing can run without a person. The fixture makes a new folder and
 * component for each test and hands the component pointers to the scripted questions, which
 * therefore have to outlive it. A test sets the answers, installs a generated source image, acts
 * on the component and then reads back which questions were asked.
 */
#pragma once
// A main component with one category of the test tint style, whose class the stack can rebuild
// from a stored name, and scripted answers to its file questions.
#include "GenericAppComponent.h"
#include "Layer.h"
#include "LayerManager.h"
#include "TestTintLayer.h"

#include "foundation/SxImageRgbaBytes.h"
#include "foundation/SxPropertySet.h"
#include "foundation/tests/UniqueTempFolder.h"

#include <gtest/gtest.h>

struct ScriptedQuestions : SxFileDialogs, SxQuestionDialogs
{
    // An open question is always answered with no file and leaves no trace in the asked list,
    // unlike the save question below.
    juce::File chooseFileToOpen(const juce::String&, const juce::String&) override { return {}; }
    juce::File chooseFileToSave(const juce::String& title, const juce::String&, const juce::File&, bool) override
    {
        asked.add(title);
        return saveAnswer;
    }
    void showError(const juce::String& title, const juce::String& message) override { errors.add(title + ": " + message); }
    Answer askYesNoCancel(const juce::String& title, const juce::String&) override
    {
        asked.add(title);
        return yesNoCancel;
    }
    bool askOkCancel(const juce::String& title, const juce::String& message) override
    {
        asked.add(title);
        messages.add(message);
        return okCancel;
    }

    // Unless a test sets them, the answers all decline: no file, cancel, and false. The titles of
    // save, yes/no and ok/cancel questions share one list, in the order they came.
    juce::File saveAnswer;
    Answer yesNoCancel = cancel;
    bool okCancel = false;
    juce::StringArray asked, messages, errors;
};

struct TintDocumentComponent : GenericAppComponent
{
    void registerEffects(LayerManager*) override
    {
        addCategory("Test", {});
        auto* tint = new TestTintLayer();
        LayerManager::registerLayerPrototype(tint); // unregistered with the prototypes
        addEffect(tint);
    }
    bool rendersPresetPreviews() override { return previews; }
    // Null when the current effect layer is not a TestTintLayer.
    TestTintLayer* effect() const { return dynamic_cast<TestTintLayer*>(getLayerManager()->getEffectLayer()); }

    bool previews = false;
};

class ProjectDocumentTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = makeUniqueTempFolder("corvella-project");
        // A failure here leaves the component null; TearDown still runs then, and copes with that.
        ASSERT_TRUE(folder.createDirectory());
        component = std::make_unique<TintDocumentComponent>();
        component->startUp();
        component->setFileDialogs(&questions);
        component->setQuestionDialogs(&questions);
        component->setSize(800, 600);
    }
    void TearDown() override
    {
        // The component goes first, while the questions it points to and the folder still exist.
        component.reset();
        folder.deleteRecursively();
    }

    // A source of a smooth gradient made the document, as an opened photograph would be.
    void installSource(int width, int height, double dotsPerInch)
    {
        auto* image = new SxImageRgbaBytes(width, height);
        for (int y = 0; y < height; ++y)
        {
            uint8_t* p = image->data + (size_t) y * (size_t) width * 4;
            for (int x = 0; x < width; ++x, p += 4)
            {
                p[0] = 255;
                // The second byte grows with x and the third with y, while the others are
                // constant. The division is by the width, so 255 is never reached: a width of 4
                // gives 0, 63, 127 and 191.
                p[1] = (uint8_t) (x * 255 / width);
                p[2] = (uint8_t) (y * 255 / height);
                p[3] = 90;
            }
        }
        // The preview the last open started reads the source: it ends before the source goes.
        component->finishPreviewRender();
        // The old source loses the component's reference, and the new image is handed over without
        // a release here, so the component takes over the reference it was created with.
        if (component->sourceImage != nullptr)
            component->sourceImage->release();
        component->sourceImage = image;
        component->resolutionX = component->resolutionY = dotsPerInch;
        component->prepareWorkImage(false);
    }

    // Writes the numbered keys of a stored palette: two colours give totalColors 2 and the
    // channels ColorRed0 to ColorAlpha1. An empty list gives just a count of 0.
    static SxPropertySet palette(std::initializer_list<PackedColor> colours)
    {
        SxPropertySet set;
        set.setIntValue("totalColors", (int) colours.size());
        int i = 0;
        for (PackedColor c : colours)
        {
            const juce::String n(i++);
            set.setIntValue("ColorRed" + n, packed::red(c));
            set.setIntValue("ColorGreen" + n, packed::green(c));
            set.setIntValue("ColorBlue" + n, packed::blue(c));
            set.setIntValue("ColorAlpha" + n, packed::alpha(c));
        }
        return set;
    }

    juce::File folder;
    ScriptedQuestions questions;
    std::unique_ptr<TintDocumentComponent> component;
};
