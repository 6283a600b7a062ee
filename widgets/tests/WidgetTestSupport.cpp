#include "WidgetTestSupport.h"

#include "SxUiImages.h"

#include <gtest/gtest.h>

#include "platform/SxWindowSystem.h"

#include <deque>
#include <map>

namespace
{
    // The toolkit's GUI state for the whole test program.
    class JuceGuiEnvironment : public ::testing::Environment
    {
    public:
        void SetUp() override
        {
            // A bare virtual display has no window manager; make the atoms the toolkit expects.
            SxPlatform::ensureWindowManagerAtoms();
            initialiser = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
        }

        void TearDown() override
        {
            widgettest::forgetPictures();
            initialiser.reset();
        }

    private:
        std::unique_ptr<juce::ScopedJuceInitialiser_GUI> initialiser;
    };

    [[maybe_unused]] auto* const environment = ::testing::AddGlobalTestEnvironment(new JuceGuiEnvironment);

    // Encoded pictures are never freed: the toolkit's image cache keys them by address.
    std::deque<juce::MemoryBlock> encodedPictures;
    std::map<std::string, const juce::MemoryBlock*> picturesByName;

    const void* lookUpPicture(const char* name, int& size)
    {
        const auto found = picturesByName.find(name);

        if (found == picturesByName.end())
        {
            size = 0;
            return nullptr;
        }

        size = (int) found->second->getSize();
        return found->second->getData();
    }

    void injectMouse(juce::Component& topLevel, juce::Point<float> position, bool buttonDown)
    {
        auto* peer = topLevel.getPeer();
        ASSERT_NE(peer, nullptr);

        const auto mods = buttonDown ? juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier) : juce::ModifierKeys();
        juce::ModifierKeys::currentModifiers = mods;
        peer->handleMouseEvent(juce::MouseInputSource::InputSourceType::mouse, position, mods,
                               juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                               juce::Time::currentTimeMillis());
    }

    juce::Image drawnPicture(int width, int height, const std::function<void(juce::Graphics&, juce::Rectangle<float>)>& draw)
    {
        juce::Image picture(juce::Image::ARGB, width, height, true);
        juce::Graphics g(picture);
        draw(g, picture.getBounds().toFloat());
        return picture;
    }

    juce::Image slicePicture(juce::Colour top, juce::Colour bottom, float leftCorner, float rightCorner)
    {
        return drawnPicture(24, 46, [=](juce::Graphics& g, juce::Rectangle<float> area)
        {
            juce::Path shape;
            shape.addRoundedRectangle(area.getX(), area.getY() + 1, area.getWidth(), area.getHeight() - 2,
                                      juce::jmax(leftCorner, rightCorner), juce::jmax(leftCorner, rightCorner),
                                      leftCorner > 0, rightCorner > 0, leftCorner > 0, rightCorner > 0);
            g.setGradientFill(juce::ColourGradient(top, 0, 0, bottom, 0, area.getHeight(), false));
            g.fillPath(shape);
        });
    }

    juce::Image spinnerPicture(bool still)
    {
        return drawnPicture(130, 130, [still](juce::Graphics& g, juce::Rectangle<float> area)
        {
            const auto centre = area.getCentre();

            for (int i = 0; i < 12; ++i)
            {
                const float angle = (float) i * juce::MathConstants<float>::twoPi / 12.0f;
                const float alpha = still ? 0.6f : 0.15f + 0.85f * (float) i / 11.0f;
                juce::Path spoke;
                spoke.addRoundedRectangle(-6.0f, -60.0f, 12.0f, 30.0f, 6.0f);
                g.setColour(juce::Colours::white.withAlpha(alpha));
                g.fillPath(spoke, juce::AffineTransform::rotation(angle).translated(centre));
            }
        });
    }

    juce::Image thumbPicture(int size)
    {
        return drawnPicture(size, size, [](juce::Graphics& g, juce::Rectangle<float> area)
        {
            g.setColour(juce::Colour(60, 60, 60));
            g.fillEllipse(area.reduced(1.0f));
            g.setColour(juce::Colours::white);
            g.fillEllipse(area.reduced(4.0f));
        });
    }

    juce::Image arrowPicture(juce::Colour colour)
    {
        return drawnPicture(24, 24, [colour](juce::Graphics& g, juce::Rectangle<float>)
        {
            juce::Path arrow;
            arrow.addTriangle(7.0f, 4.0f, 19.0f, 12.0f, 7.0f, 20.0f);
            g.setColour(colour);
            g.fillPath(arrow);
        });
    }
}

namespace widgettest
{
    void forgetPictures()
    {
        setUiResourceLookup(nullptr);
        picturesByName.clear();
        encodedPictures.clear();
        juce::ImageCache::releaseUnusedImages();
    }

    void setPicture(const juce::String& name, const juce::Image& picture)
    {
        juce::MemoryOutputStream out;
        juce::PNGImageFormat().writeImageToStream(picture, out);
        encodedPictures.push_back(out.getMemoryBlock());
        picturesByName[name.toStdString()] = &encodedPictures.back();
        setUiResourceLookup(lookUpPicture);
    }

    juce::Image solidPicture(int width, int height, juce::Colour colour)
    {
        juce::Image picture(juce::Image::ARGB, width, height, false);
        picture.clear(picture.getBounds(), colour);
        return picture;
    }

    void installGalleryPictures()
    {
        setPicture("ui_slider_thumb_phone", thumbPicture(38));
        setPicture("ui_slider-thumb", thumbPicture(46));

        const juce::Colour cyanTop(90, 200, 220), cyanBottom(30, 120, 150);
        const juce::Colour activeTop(250, 200, 90), activeBottom(200, 130, 30);
        setPicture("Button_Cyan_Left", slicePicture(cyanTop, cyanBottom, 8.0f, 0.0f));
        setPicture("Button_Cyan_Center", slicePicture(cyanTop, cyanBottom, 0.0f, 0.0f));
        setPicture("Button_Cyan_Right", slicePicture(cyanTop, cyanBottom, 0.0f, 8.0f));
        setPicture("Button_Cyan_Left_Active", slicePicture(activeTop, activeBottom, 8.0f, 0.0f));
        setPicture("Button_Cyan_Center_Active", slicePicture(activeTop, activeBottom, 0.0f, 0.0f));
        setPicture("Button_Cyan_Right_Active", slicePicture(activeTop, activeBottom, 0.0f, 8.0f));

        setPicture("buttonArrowR", arrowPicture(juce::Colours::white));
        setPicture("buttonArrowR-down", arrowPicture(juce::Colour(79, 195, 212)));
        setPicture("Activity_Indicator", spinnerPicture(false));
        setPicture("Activity_Indicator_Still", spinnerPicture(true));
    }

    FakeMainComponent::FakeMainComponent()
    {
        setMainComponentServices(this);
    }

    FakeMainComponent::~FakeMainComponent()
    {
        setMainComponentServices(nullptr);
        deleteAllChildren();
    }

    void FakeMainComponent::showOnDesktop(int width, int height)
    {
        setSize(width, height);
        setOpaque(true);
        addToDesktop(juce::ComponentPeer::windowAppearsOnTaskbar);
        setVisible(true);
    }

    void FakeMainComponent::showModalPanel(juce::Component* panel, bool)
    {
        shownPanels.push_back(panel);
        panel->enterModalState(false);
    }

    void FakeMainComponent::hideModalPanel(juce::Component* panel)
    {
        hiddenPanels.push_back(panel);

        if (panel != nullptr)
            panel->exitModalState(1);
    }

    void pressAt(juce::Component& topLevel, juce::Point<float> position)
    {
        injectMouse(topLevel, position, false);
        injectMouse(topLevel, position, true);
    }

    void dragTo(juce::Component& topLevel, juce::Point<float> position)
    {
        injectMouse(topLevel, position, true);
    }

    void releaseAt(juce::Component& topLevel, juce::Point<float> position)
    {
        injectMouse(topLevel, position, false);
    }

    void clickOn(juce::Component& topLevel, juce::Component& target, juce::Point<float> local)
    {
        const auto position = topLevel.getLocalPoint(&target, local);
        pressAt(topLevel, position);
        releaseAt(topLevel, position);
    }

    void pumpMessages(int milliseconds)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil(milliseconds);
    }

    juce::Image snapshot(juce::Component& component)
    {
        return component.createComponentSnapshot(component.getLocalBounds(), true, 1.0f)
            .convertedToFormat(juce::Image::ARGB);
    }
}
