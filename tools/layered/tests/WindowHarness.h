#pragma once
// The program's main component as the main window holds it, with every app and style, on the
// (virtual) desktop over a photograph, so that each click, drag and key reaches it through its
// window's peer as a user's would: hit-testing, modal panels and focus all apply. What an undo
// test compares of the document: the app and style, the edited layer's stored settings (its
// items with their pictures and texts among them) and the picture on the canvas.
#include "app/EffectRegistration.h"
#include "app/GenericAppDocument.h"
#include "app/Layer.h"
#include "app/LayerManager.h"
#include "app/SxFileDialogs.h"
#include "app/UnihostComponent.h"
#include "effects/EffectClasses.h"
#include "EmbeddedResources.h"
#include "foundation/SxAppDataFolder.h"
#include "foundation/SxImageRgbaBytes.h"
#include "foundation/SxPropertySet.h"
#include "foundation/SxSystemRandom.h"
#include "panels/LayerController.h"
#include "panels/PresetManager.h"
#include "panels/tests/gui/PanelsGuiTestSupport.h"
#include "panels/PresetSegmentController.h"
#include "platform/SxWindowSystem.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace windowtest
{
    inline const juce::File photograph("/usr/share/backgrounds/mate/nature/LadyBird.jpg");

    using panelstest::runFor;
    using panelstest::waitUntil;

    // Errors the program reports are kept, never shown: a message box would wait for a click.
    struct QuietDialogs : SxFileDialogs
    {
        juce::File chooseFileToOpen(const juce::String&, const juce::String&) override { return {}; }
        juce::File chooseFileToSave(const juce::String&, const juce::String&, const juce::File&, bool) override { return {}; }
        void showError(const juce::String& title, const juce::String& message) override { errors.add(title + ": " + message); }
        juce::StringArray errors;
    };

    // The program's own main component, with settings of its own and the build's resource pack.
    class ProgramWindow : public UnihostComponent
    {
    public:
        juce::String getAppName() override { return appName; }
        std::unique_ptr<juce::InputStream> getResourcePackStream() override
        {
            return std::make_unique<juce::FileInputStream>(juce::File(CORVELLA_RESOURCE_PACK_PATH));
        }
        // The style a randomize picks comes from the shared generator, not the clock, so that a
        // seeded run repeats itself.
        int pickRandomEffectIndex() override
        {
            const auto* category = getCurrentCategory();
            const int count = category != nullptr ? (int) category->effects.size() : 0;
            return count > 0 ? std::min((int) (systemRandomFloat() * (float) count), count - 1) : 0;
        }
        // The longest side of the work image; a long run of steps may render a smaller one.
        SxRectF getWorkSize() override { return { 0.0f, 0.0f, workEdge, workEdge }; }
        float workEdge = 1424.0f;
        const juce::String appName = "CorvellaWindowTest-" + juce::Uuid().toString();
    };

    // Pointer and keys through the peer of the top-level component, at points in its coordinates.
    class PeerInput
    {
    public:
        explicit PeerInput(juce::Component& topLevel) : window(topLevel) {}

        juce::Point<float> pointIn(juce::Component& target, juce::Point<float> local) const
        {
            return window.getLocalPoint(&target, local);
        }
        juce::Point<float> centreOf(juce::Component& target) const
        {
            return pointIn(target, target.getLocalBounds().toFloat().getCentre());
        }

        void press(juce::Point<float> at) { send(at, true); }
        void moveTo(juce::Point<float> at) { send(at, true); }
        void release(juce::Point<float> at) { send(at, false); }

        void clickAt(juce::Point<float> at)
        {
            // Far enough apart in time that two clicks on one spot are not a double click.
            time += 1000;
            send(at, false);
            press(at);
            release(at);
            runFor(30);
        }
        void click(juce::Component& target) { clickAt(centreOf(target)); }
        void click(juce::Component& target, juce::Point<float> local) { clickAt(pointIn(target, local)); }

        // A press, a drag in steps and a release.
        void drag(juce::Point<float> from, juce::Point<float> to, int steps = 12)
        {
            time += 1000;
            send(from, false);
            press(from);
            for (int i = 1; i <= steps; ++i)
                moveTo(from + (to - from) * ((float) i / (float) steps));
            release(to);
            runFor(30);
        }

        void key(const juce::KeyPress& key)
        {
            auto* peer = window.getPeer();
            ASSERT_NE(peer, nullptr);
            peer->handleKeyPress(key);
            runFor(30);
        }

    private:
        void send(juce::Point<float> at, bool down)
        {
            auto* peer = window.getPeer();
            ASSERT_NE(peer, nullptr);
            const auto mods = down ? juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier) : juce::ModifierKeys();
            juce::ModifierKeys::currentModifiers = mods;
            time += 20;
            peer->handleMouseEvent(juce::MouseInputSource::InputSourceType::mouse, at, mods,
                                   juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation, time);
        }

        juce::Component& window;
        juce::int64 time = juce::Time::currentTimeMillis();
    };

    // What undo must give back.
    struct DocumentState
    {
        juce::String app, style;
        SxPropertySet settings;
        SxHeldImage<SxImageRgbaBytes> picture;
    };

    // The toolkit, the pictures, the preset bar and the layer panel, once per suite; one program
    // window per test, on screen with the photograph open in the app asked for.
    class WindowSuite : public ::testing::Test
    {
    protected:
        static void SetUpTestSuite()
        {
            // A window on the bare virtual screen needs the window manager's atoms.
            SxPlatform::ensureWindowManagerAtoms();
            gui = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
            installEmbeddedResources();
            if (! EffectRegistration::hasLayerClass("Watercolor"))
                registerEffectClasses();
            installPresetManager();
            installLayerPanel();
        }
        static void TearDownTestSuite()
        {
            installPresetBarMaker(nullptr);
            installLayerPanelMaker(nullptr);
            installLayerListItemMaker(nullptr);
            gui.reset();
        }

        void SetUp() override
        {
            if (! photograph.existsAsFile())
                GTEST_SKIP() << "no " << photograph.getFullPathName();
        }

        void TearDown() override
        {
            if (main == nullptr)
                return;
            EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.joinIntoString("\n");
            // The main component never deletes the last tool panel it showed: the style lets its
            // tools go as a switch to another style would, then the panel goes.
            main->finishPreviewRender();
            if (auto* layer = main->getLayerManager()->getEffectLayer())
                layer->deactivate();
            if (auto* inside = main->findChildWithID("subToolInsideControlComponent"))
                inside->deleteAllChildren();
            main->shutdown();
            const auto folder = SxAppDataFolder::getFolder();
            input.reset();
            main.reset();
            folder.deleteRecursively();
        }

        // The window, the photograph opened in the app of that title, its panels out.
        void openWindow(const juce::String& appTitle)
        {
            main = std::make_unique<ProgramWindow>();
            main->workEdge = workEdge;
            main->startUp();
            main->setFileDialogs(&dialogs);
            main->buildUi();
            main->setSize(1400, 900);
            main->addToDesktop(0);
            main->setVisible(true);
            input = std::make_unique<PeerInput>(*main);
            // Before there is a picture the choice only makes the app current.
            main->categorySelectedByName(appTitle, 0, false);
            ASSERT_EQ(main->getCategoryTitle(), appTitle);
            main->openImage(photograph, false);
            waitForPreview();
            main->revealPanels();
            main->showEffectPanel();
            runFor(600);
            // The whole picture in sight, as the zoom-out button would give it.
            canvas().fitToWindow(false);
            runFor(100);
            waitForPreview();
        }

        void waitForPreview() { panelstest::waitForPreview(*main); }

        Layer& effect() const { return *main->getLayerManager()->getEffectLayer(); }
        PresetManager& presetBar() const { return dynamic_cast<PresetManager&>(*main->findChildWithID("presetControlComponent")); }
        GenericAppDocument& canvas() const { return *main->getDocument(); }

        juce::Component& named(juce::Component& root, const juce::String& name) const
        {
            juce::Component* found = findNamed(root, name);
            if (found == nullptr)
            {
                ADD_FAILURE() << "no component named " << name;
                return root;
            }
            return *found;
        }
        juce::Component& named(const juce::String& name) const { return named(*main, name); }
        juce::Component& toolbarButton(const juce::String& id) const { return *main->findChildWithID(id); }

        // The app tab of that title in the preset bar, clicked; then what it started has ended.
        void clickAppTab(const juce::String& title)
        {
            auto* tabs = presetBar().appTabs;
            ASSERT_NE(tabs, nullptr);
            const auto titles = main->getCategoryTitles();
            const auto found = std::find(titles.begin(), titles.end(), title);
            ASSERT_NE(found, titles.end()) << title;
            auto& tab = *tabs->segmentButtons[(size_t) (found - titles.begin())];
            ASSERT_TRUE(tab.isShowing()) << title;
            input->click(tab);
            ASSERT_TRUE(waitUntil([&] { return main->getCategoryTitle() == title; }, 3000)) << title;
            runFor(PresetManager::tabChoiceDelayMs);
            waitForPreview();
        }
        void clickStyleTab(int index)
        {
            auto& tab = *presetBar().styleTabs->segmentButtons[(size_t) index];
            input->click(tab);
            runFor(PresetManager::tabChoiceDelayMs * 2);
            waitForPreview();
        }
        void clickUndo() { clickAndSettle(toolbarButton("undoButton")); }
        void clickRedo() { clickAndSettle(toolbarButton("redoButton")); }
        void clickAndSettle(juce::Component& target)
        {
            input->click(target);
            waitForPreview();
        }

        // Whether a click there reaches the canvas (not a panel over it).
        bool showsCanvasAt(juce::Point<float> windowPoint) const
        {
            auto* hit = main->getComponentAt(windowPoint.roundToInt());
            return hit == &canvas() || (hit != nullptr && canvas().isParentOf(hit));
        }

        // A point of the work image on the canvas, in the window's coordinates.
        juce::Point<float> onCanvas(const PathPoint& imagePoint) const
        {
            const PathPoint p = canvas().imageToComponent(imagePoint);
            return main->getLocalPoint(&canvas(), juce::Point<float>(p.x, p.y));
        }

        DocumentState capture()
        {
            // What an edit starts a moment later (a chalk item's new outline) runs first.
            runFor(150);
            waitForPreview();
            DocumentState state;
            state.app = main->getCategoryTitle();
            state.style = effect().getClassName();
            effect().saveProperties(state.settings, nullptr);
            if (const auto* shown = canvas().getWorkingImage())
                state.picture.reset(shown->clone());
            return state;
        }

        // The same app, style, stored settings and, pixel for pixel, the same picture.
        void expectSame(const DocumentState& now, const DocumentState& then, const juce::String& when) const
        {
            EXPECT_EQ(now.app, then.app) << when;
            EXPECT_EQ(now.style, then.style) << when;
            const auto& a = const_cast<SxPropertySet&>(now.settings).getAllProperties();
            const auto& b = const_cast<SxPropertySet&>(then.settings).getAllProperties();
            juce::StringArray differing;
            for (const auto& key : b.getAllKeys())
                if (a.getValue(key, "<missing>") != b[key])
                    differing.add(key);
            for (const auto& key : a.getAllKeys())
                if (! b.containsKey(key))
                    differing.add(key + " (new)");
            EXPECT_TRUE(differing.isEmpty()) << when << ": " << differing.joinIntoString(", ");
            ASSERT_NE(now.picture, nullptr) << when;
            ASSERT_NE(then.picture, nullptr) << when;
            EXPECT_TRUE(now.picture->isEqualTo(*then.picture)) << when << ": " << differingPixels(*now.picture, *then.picture)
                                                               << " pixels differ";
        }

        static int differingPixels(const SxImageRgbaBytes& a, const SxImageRgbaBytes& b)
        {
            if (a.width != b.width || a.height != b.height)
                return -1;
            int n = 0;
            for (int y = 0; y < a.height; ++y)
                for (int x = 0; x < a.width; ++x)
                    n += a.getPixel(x, y) != b.getPixel(x, y) ? 1 : 0;
            return n;
        }

        static inline std::unique_ptr<juce::ScopedJuceInitialiser_GUI> gui;
        QuietDialogs dialogs;
        float workEdge = 1424.0f;
        std::unique_ptr<ProgramWindow> main;
        std::unique_ptr<PeerInput> input;

    private:
        static juce::Component* findNamed(juce::Component& root, const juce::String& name)
        {
            if (root.getName() == name || root.getComponentID() == name)
                return &root;
            for (auto* child : root.getChildren())
                if (auto* found = findNamed(*child, name))
                    return found;
            return nullptr;
        }
    };
}
