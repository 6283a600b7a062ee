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

        // The pictures go first, while the toolkit and its image cache still exist.
        void TearDown() override
        {
            widgettest::forgetPictures();
            initialiser.reset();
        }

    private:
        // Filled in SetUp() rather than on construction, because the environment object is already
        // created during static initialisation, before main() runs.
        std::unique_ptr<juce::ScopedJuceInitialiser_GUI> initialiser;
    };

    // GoogleTest takes ownership of the environment and deletes it; the variable exists so that
    // registration happens during static initialisation.
    [[maybe_unused]] auto* const environment = ::testing::AddGlobalTestEnvironment(new JuceGuiEnvironment);

    // Encoded pictures are never freed: the toolkit's image cache keys them by address.
    std::deque<juce::MemoryBlock> encodedPictures;
    // Points into the deque above, whose elements keep their addresses when more are appended.
    // Setting a name again redirects its pointer and leaves the earlier bytes in place.
    std::map<std::string, const juce::MemoryBlock*> picturesByName;

    // Has to be a plain function over file-level state, since the lookup type is a bare function
    // pointer. For an unknown name, null and 0 make getUiJuceImage() return the null image.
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

    // The toolkit works out what happened by comparing button states: down after up is a press,
    // down after down is a drag, and up after down is a release. The position is relative to the
    // top-level component. A missing peer fails the test but returns from this helper alone, so
    // the calling test carries on.
    void injectMouse(juce::Component& topLevel, juce::Point<float> position, bool buttonDown)
    {
        auto* peer = topLevel.getPeer();
        ASSERT_NE(peer, nullptr);

        const auto mods = buttonDown ? juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier) : juce::ModifierKeys();
        // Code that reads the global modifiers during the event must see the same button state as
        // the event itself.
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

    // Draws one slice of a three-part button. A radius above 0 rounds both corners on that side: 8
    // and 0 give a rounded left edge and a square right one. The path takes a single radius, hence
    // the larger of the two, with flags choosing the corners.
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

    // Draws twelve spokes 30 degrees apart, each reaching from 30 to 60 pixels from the centre,
    // which leaves 5 pixels of margin in the 130-pixel picture.
    juce::Image spinnerPicture(bool still)
    {
        return drawnPicture(130, 130, [still](juce::Graphics& g, juce::Rectangle<float> area)
        {
            const auto centre = area.getCentre();

            for (int i = 0; i < 12; ++i)
            {
                const float angle = (float) i * juce::MathConstants<float>::twoPi / 12.0f;
                // In the moving version alpha climbs from 0.15 at the first spoke to 1.0 at the
                // twelfth, so the spokes form a fading tail; the still version is even.
                const float alpha = still ? 0.6f : 0.15f + 0.85f * (float) i / 11.0f;
                juce::Path spoke;
                spoke.addRoundedRectangle(-6.0f, -60.0f, 12.0f, 30.0f, 6.0f);
                g.setColour(juce::Colours::white.withAlpha(alpha));
                // The spoke is defined around the origin, so it must be rotated before it is moved
                // to the centre.
                g.fillPath(spoke, juce::AffineTransform::rotation(angle).translated(centre));
            }
        });
    }

    // The white disc is inset 3 pixels further than the grey one, leaving a 3-pixel grey ring.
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

    // The 2-pixel outline is centred on the fill's edge, so it covers the band from 1 to 3 pixels
    // inside the picture.
    juce::Image roundedPicture(int width, int height, juce::Colour fill, juce::Colour outline)
    {
        return drawnPicture(width, height, [=](juce::Graphics& g, juce::Rectangle<float> area)
        {
            g.setColour(fill);
            g.fillRoundedRectangle(area.reduced(2.0f), 6.0f);
            g.setColour(outline);
            g.drawRoundedRectangle(area.reduced(2.0f), 6.0f, 2.0f);
        });
    }

    // The panels' slices, the dialog and tool buttons, check boxes, page dots and the busy
    // window.
    void installPanelAndButtonPictures()
    {
        using widgettest::setPicture;
        using widgettest::solidPicture;
        const juce::Colour bar(70, 70, 74), body(48, 48, 52);

        // Three sides times three name stems give nine pictures.
        for (auto* side : { "left", "center", "right" })
        {
            setPicture(juce::String("ui_rpanel-top-") + side, solidPicture(32, 54, bar));
            setPicture(juce::String("ui_rpanel-bottom-") + side, solidPicture(32, 54, bar));
            setPicture(juce::String("ui_bpanel-") + side, solidPicture(32, 54, body));
        }

        setPicture("ui_inset-rpanel-top", solidPicture(32, 54, juce::Colour(24, 24, 24)));
        setPicture("ui_inset-rpanel-center", solidPicture(32, 54, juce::Colour(24, 24, 24)));
        // Sizes here are in picture pixels, twice what widgets draw: 194 by 62 appears as 97 by
        // 31.
        setPicture("butn_blu-dialog-r", roundedPicture(194, 62, juce::Colour(40, 140, 200), juce::Colours::white));
        setPicture("butn_blu-dialog-r-down", roundedPicture(194, 62, juce::Colour(20, 90, 140), juce::Colours::white));
        setPicture("butn_tool", roundedPicture(102, 60, juce::Colour(90, 90, 96), juce::Colour(120, 120, 126)));
        setPicture("butn_tool-down", roundedPicture(102, 60, juce::Colour(60, 60, 66), juce::Colour(120, 120, 126)));
        setPicture("Notify_Number_Circle", drawnPicture(26, 26, [](juce::Graphics& g, juce::Rectangle<float> area)
        {
            g.setColour(juce::Colours::red);
            g.fillEllipse(area);
        }));
        setPicture("check_box_square_inactive", roundedPicture(32, 32, juce::Colour(30, 30, 30), juce::Colours::white));
        setPicture("check_box_square_active", roundedPicture(32, 32, juce::Colours::black, juce::Colours::white));
        setPicture("swipe_dot_normal", thumbPicture(15));
        setPicture("swipe_dot_active", drawnPicture(15, 15, [](juce::Graphics& g, juce::Rectangle<float> area)
        {
            g.setColour(juce::Colour(79, 195, 212));
            g.fillEllipse(area);
        }));
        setPicture("activity-window2", roundedPicture(472, 338, juce::Colour(20, 20, 20).withAlpha(0.85f),
                                                      juce::Colour(90, 90, 90)));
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
    // The lookup is reset first so that no request can reach the map while its bytes are being
    // freed. The cache drops just the images nobody else holds, so tests should let go of theirs
    // before calling this; an image left behind stays keyed to an address that later bytes may
    // reuse.
    void forgetPictures()
    {
        setUiResourceLookup(nullptr);
        picturesByName.clear();
        encodedPictures.clear();
        juce::ImageCache::releaseUnusedImages();
    }

    // Each call stores its bytes in a new block, so replacing a name also changes the cache key
    // and the old decoded image is not served again. Once the lookup is installed, names that were
    // not set yield no picture instead of the embedded one.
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
        // The pixels start uninitialised, which is fine because the next line writes all of them.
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
        // Only the outer edges of the left and right slices are rounded, so left, centre and right
        // join into one button.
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
        installPanelAndButtonPictures();
    }

    // Registers itself as the services that widgets look up, so a test needs one alive before it
    // calls something like showBubbleMessage(). A second instance would replace the first.
    FakeMainComponent::FakeMainComponent()
    {
        setMainComponentServices(this);
    }

    // Unregisters before the children go, so a child's destructor does not find a main component
    // that is half destroyed. Remaining children are deleted here, so a component owned elsewhere
    // must be removed beforehand.
    FakeMainComponent::~FakeMainComponent()
    {
        setMainComponentServices(nullptr);
        deleteAllChildren();
    }

    // Adding to the desktop creates the peer that the mouse and key helpers require.
    void FakeMainComponent::showOnDesktop(int width, int height)
    {
        setSize(width, height);
        setOpaque(true);
        addToDesktop(juce::ComponentPeer::windowAppearsOnTaskbar);
        setVisible(true);
    }

    // Records the panel and makes it modal without taking keyboard focus. The call returns at once
    // instead of waiting for the panel to close, and the panel must not be null.
    void FakeMainComponent::showModalPanel(juce::Component* panel, bool)
    {
        shownPanels.push_back(panel);
        panel->enterModalState(false);
    }

    // Null is recorded too, so a test can see the call. The panel is dismissed with result 1 and
    // is not deleted.
    void FakeMainComponent::hideModalPanel(juce::Component* panel)
    {
        hiddenPanels.push_back(panel);

        if (panel != nullptr)
            panel->exitModalState(1);
    }

    // The move without a button comes first, so the toolkit finds the component under the pointer
    // and sees the button go down as a new press.
    void pressAt(juce::Component& topLevel, juce::Point<float> position)
    {
        injectMouse(topLevel, position, false);
        injectMouse(topLevel, position, true);
    }

    // Continues a press made by pressAt(); without one, the toolkit would take this event as the
    // press itself.
    void dragTo(juce::Component& topLevel, juce::Point<float> position)
    {
        injectMouse(topLevel, position, true);
    }

    void releaseAt(juce::Component& topLevel, juce::Point<float> position)
    {
        injectMouse(topLevel, position, false);
    }

    // The peer passes the key to the focused component, or to the top-level component if nothing
    // has focus.
    void pressKey(juce::Component& topLevel, const juce::KeyPress& key)
    {
        auto* peer = topLevel.getPeer();
        ASSERT_NE(peer, nullptr);
        peer->handleKeyPress(key);
    }

    PackedColor FakeCanvas::getColourAtComponentPoint(juce::Point<int> point) const
    {
        // With an offset of (10, 5), point (12, 9) reads pixel (2, 4), matching where paint()
        // draws the picture. Points outside the picture give 0.
        const auto pixel = point - offset;

        if (! picture.getBounds().contains(pixel))
            return 0;

        const auto colour = picture.getPixelAt(pixel.x, pixel.y);
        return packed::make(colour.getAlpha(), colour.getRed(), colour.getGreen(), colour.getBlue());
    }

    void FakeCanvas::paint(juce::Graphics& g)
    {
        g.drawImageAt(picture, offset.x, offset.y);
    }

    // Presses are counted whether or not an intercept is set. The intercept receives the event
    // unchanged, with positions relative to this canvas.
    void FakeCanvas::mouseDown(const juce::MouseEvent& e)
    {
        ++presses;

        if (intercept != nullptr)
            intercept->mouseDown(e);
    }

    void FakeCanvas::mouseUp(const juce::MouseEvent& e)
    {
        if (intercept != nullptr)
            intercept->mouseUp(e);
    }

    void clickOn(juce::Component& topLevel, juce::Component& target, juce::Point<float> local)
    {
        // Converted once, before the press, because the press may move or delete the target.
        const auto position = topLevel.getLocalPoint(&target, local);
        pressAt(topLevel, position);
        releaseAt(topLevel, position);
    }

    // Runs the message loop for the given time, which lets real timers and queued calls such as
    // deleteAsynchronously() take effect.
    void pumpMessages(int milliseconds)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil(milliseconds);
    }

    // An opaque component gives a snapshot without alpha, so the conversion gives tests one pixel
    // format for all components.
    juce::Image snapshot(juce::Component& component)
    {
        return component.createComponentSnapshot(component.getLocalBounds(), true, 1.0f)
            .convertedToFormat(juce::Image::ARGB);
    }

    juce::File keepArtefact(const juce::Image& image, const juce::String& fileName)
    {
        const juce::File folder(CORVELLA_TEST_ARTEFACTS);
        folder.createDirectory();
        const auto file = folder.getChildFile(fileName);
        // An output stream appends to an existing file, so a picture from an earlier run has to be
        // deleted first.
        file.deleteFile();

        juce::FileOutputStream out(file);

        // An empty File tells the caller that the picture could not be written.
        if (! out.openedOk() || ! juce::PNGImageFormat().writeImageToStream(image, out))
            return {};

        return file;
    }
}
