/*
 * Runs the program inside the test process and drives it by handing mouse, wheel and key events to
 * the window's peer. A test environment first sets up a private home folder and the toolkit; a
 * RunningProgram then starts the application, and a User sends input to its window or to some
 * other one. Everything happens on the message thread, so each wait pumps the dispatch loop
 * instead of sleeping, and drawing, timers and posted calls go on meanwhile. Pointer position,
 * button state and last press are kept in the User between calls, so the order of presses, drags
 * and releases matters.
 */
#include "WindowDriver.h"

#include "app/CorvMainWindow.h"
#include "app/GenericAppComponent.h"
#include "app/GenericAppDocument.h"
#include "app/Layer.h"
#include "app/LayerManager.h"
#include "app/PresetManagerCallback.h"
#include "app/RenderThread.h"
#include "app/Unihost.h"
#include "app/main/ProgramParts.h"
#include "foundation/SxAppDataFolder.h"
#include "platform/SxWindowSystem.h"
#include "services/SxOnlineServiceSettings.h"
#include "widgets/SxActivityContainer.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
    // Stands in for the maker's servers: nothing listens there, so every request fails at once.
    constexpr const char* unreachableServices = "https://127.0.0.1:9";
    constexpr int afterEventMs = 5;

    // The toolkit for the whole test program, on a display with the window manager's atoms, and a
    // home folder of its own so the program's settings never touch the user's.
    class WindowEnvironment : public ::testing::Environment
    {
    public:
        // HOME is changed before the toolkit starts, so nothing the toolkit or the program looks
        // up later resolves to the user's real home.
        void SetUp() override
        {
            home = juce::File::createTempFile("window-tests-home");
            // createTempFile only picks an unused name; the folder has to be made here.
            home.createDirectory();
            setenv("HOME", home.getFullPathName().toRawUTF8(), 1);
            SxPlatform::ensureWindowManagerAtoms();
            gui = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
        }
        void TearDown() override
        {
            // The toolkit goes before the folder, so whatever it still does while closing finds
            // its home in place.
            gui.reset();
            home.deleteRecursively();
        }

    private:
        juce::File home;
        std::unique_ptr<juce::ScopedJuceInitialiser_GUI> gui;
    };
    // Registered during static initialisation, before the tests run. GoogleTest owns the object
    // and deletes it, so this pointer must not be deleted.
    [[maybe_unused]] const auto* const environment = ::testing::AddGlobalTestEnvironment(new WindowEnvironment());

    // Searches depth first, a parent before its children, and returns the first match. A component
    // that isn't showing ends the search of its whole branch, since nothing inside it can be
    // showing either; a hidden duplicate of a name is therefore passed over.
    juce::Component* findShowing(juce::Component& root, const juce::String& name)
    {
        if (! root.isShowing())
            return nullptr;
        if (root.getName() == name)
            return &root;
        for (auto* child : root.getChildren())
            if (auto* found = findShowing(*child, name))
                return found;
        return nullptr;
    }

    // The title must match exactly; the first of two equal titles wins, and -1 means there is
    // none.
    int indexOfCategory(GenericAppComponent& main, const juce::String& title)
    {
        const auto& categories = main.getCategories();
        for (size_t i = 0; i < categories.size(); ++i)
            if (categories[i].title == title)
                return (int) i;
        return -1;
    }

    // Goes by the display name, not the class name, and gives -1 when no style in the category has
    // it.
    int indexOfStyle(const EffectCategory& category, const juce::String& name)
    {
        for (size_t i = 0; i < category.effects.size(); ++i)
            if (category.effects[i]->getDisplayName() == name)
                return (int) i;
        return -1;
    }

    // Delivered after every message posted before it.
    bool drainPostedMessages()
    {
        // The flag is shared because the posted call may still arrive after the wait below has
        // given up and this function has returned.
        auto delivered = std::make_shared<bool>(false);
        juce::MessageManager::callAsync([delivered] { *delivered = true; });
        return windowtest::waitUntil([delivered] { return *delivered; }, 10000);
    }
}

namespace windowtest
{
    // Only builds the path; a missing picture shows up when it is opened.
    juce::File photograph(const char* fileName)
    {
        return juce::File("/usr/share/backgrounds/mate/nature").getChildFile(fileName);
    }

    void pump(int milliseconds) { juce::MessageManager::getInstance()->runDispatchLoopUntil(milliseconds); }

    // Tests the condition before pumping, so one that already holds returns true without
    // delivering a message. Otherwise it is tested again after each 10 ms of dispatching until the
    // time is up. The condition runs between pumps, on the message thread, so it may touch
    // components freely.
    bool waitUntil(const std::function<bool()>& condition, int milliseconds)
    {
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;
        while (! condition())
        {
            if (juce::Time::getMillisecondCounter() > end)
                return false;
            pump(10);
        }
        return true;
    }

    // Succeeds once the screen bounds have stayed the same for 200 ms. If a sliding panel is first
    // seen at its final place at 150 ms, the answer comes at the first poll from 350 ms on; any
    // move in between starts the count again.
    bool waitUntilStill(juce::Component& component, int milliseconds)
    {
        constexpr juce::uint32 stillFor = 200;
        juce::Rectangle<int> last;
        juce::uint32 since = 0;
        return waitUntil([&] {
            const auto now = juce::Time::getMillisecondCounter();
            const auto bounds = component.isShowing() ? component.getScreenBounds() : juce::Rectangle<int>();
            // An empty rectangle never counts as still. Without that test a hidden component would
            // equal the initial value of "last" and pass as settled.
            if (bounds != last || bounds.isEmpty())
            {
                last = bounds;
                since = now;
                return false;
            }
            return now - since >= stillFor;
        }, milliseconds);
    }

    //==========================================================================
    RunningProgram::RunningProgram()
    {
        installProgramParts();
        getOnlineServiceSettings().makerHost = unreachableServices;
        // Each program starts as on a first run.
        SxAppDataFolder::getFolder().deleteRecursively();
        // A static flag, so it would otherwise keep the value a previous program in this process
        // left in it.
        CorvMainWindow::trackingReady = false;

        // Created after the host and the settings folder are dealt with, so that start-up already
        // works with both.
        application = std::make_unique<Unihost>();
        application->initialise({});
        drainPostedMessages();   // the start-up's own completion message among them
    }

    RunningProgram::~RunningProgram()
    {
        // A render still under way is given time to end before the application it belongs to is
        // taken down.
        waitForRender();
        application->shutdown();
        application.reset();
        // Calls posted during the shutdown are delivered now, before the folder is deleted and
        // before the next program starts.
        drainPostedMessages();
        SxAppDataFolder::getFolder().deleteRecursively();
        resetOnlineServiceSettings();
    }

    // These three dereference without a check, so they may be used only while the application has
    // its main window and document.
    CorvMainWindow& RunningProgram::window() const { return *application->getMainWindow(); }
    GenericAppComponent& RunningProgram::main() const { return *window().getMainComponent(); }
    GenericAppDocument& RunningProgram::canvas() const { return *main().getDocument(); }

    // Null when there is no layer manager, which lets callers test for a missing effect without
    // checking the manager themselves.
    Layer* RunningProgram::effect() const
    {
        auto* layers = main().getLayerManager();
        return layers != nullptr ? layers->getEffectLayer() : nullptr;
    }

    // True means the canvas is fitted, the render is over, and both an effect layer and a working
    // image exist. The steps run in that order and stop at the first that fails.
    bool RunningProgram::openPhotograph(const juce::File& file)
    {
        main().openImage(file, true);
        // The canvas fits the picture a moment after it opens.
        const bool fitted = waitUntil([this] { return ! main().isTimerRunning(GenericAppComponent::fitCanvasTimer); });
        return fitted && waitForRender() && effect() != nullptr && canvas().getWorkingImage() != nullptr;
    }

    // Returns false for an unknown app or style, before anything is changed. Entering another
    // category selects its style 0 first; for style 3 a second selection follows, while for style
    // 0 the first is enough. The closing comparison is of layer pointers, so it proves that this
    // very style is the active one.
    bool RunningProgram::chooseStyle(const juce::String& app, const juce::String& style)
    {
        const int appIndex = indexOfCategory(main(), app);
        if (appIndex < 0)
            return false;
        const int styleIndex = indexOfStyle(main().getCategories()[(size_t) appIndex], style);
        if (styleIndex < 0)
            return false;

        auto& bar = static_cast<PresetManagerCallback&>(main());
        if (main().getCategoryIndex() != appIndex)
            bar.categorySelected(appIndex, 0, true);
        auto* wanted = main().getCategories()[(size_t) appIndex].effects[(size_t) styleIndex];
        if (effect() != wanted)
            bar.effectSelected(styleIndex);
        // Whatever the selection posted runs first; otherwise the wait could look at a renderer
        // that hasn't begun and take it for finished.
        drainPostedMessages();
        return waitForRender() && effect() == wanted;
    }

    bool RunningProgram::showStyle(const juce::String& app, const juce::String& style, const juce::File& file)
    {
        return openPhotograph(file) && chooseStyle(app, style);
    }

    // Idle means that the renderer neither renders nor holds a thread and that the activity
    // container is off the screen. A renderer or container that doesn't exist counts as idle.
    // Since only the present state is looked at, a render that is still waiting in the message
    // queue goes unnoticed; callers pump before they ask.
    bool RunningProgram::waitForRender(int milliseconds) const
    {
        return waitUntil([this]
        {
            auto* renderer = main().getPreviewRenderer();
            const bool rendering = renderer != nullptr && (renderer->isRendering() || renderer->hasRenderThread());
            auto* busy = main().getActivityContainer();
            return ! rendering && (busy == nullptr || ! busy->isShowing());
        }, milliseconds);
    }

    juce::Component* RunningProgram::find(const juce::String& name) const { return findShowing(window(), name); }

    // The search includes "within" itself, so it is returned when it bears the name.
    juce::Component* RunningProgram::find(const juce::String& name, juce::Component& within) const
    {
        return findShowing(within, name);
    }

    // Returns the written file, or an empty File when it can't be opened or written.
    juce::File RunningProgram::keepScreenshot(const juce::String& folder, const juce::String& name) const
    {
        auto& shown = window();
        const auto picture = shown.createComponentSnapshot(shown.getLocalBounds(), true, 1.0f);
        const auto target = juce::File(CORVELLA_WINDOW_TEST_ARTEFACTS).getChildFile(folder);
        target.createDirectory();
        const auto file = target.getChildFile(name + ".png");
        // FileOutputStream appends to an existing file, so an older picture has to go first.
        file.deleteFile();
        juce::FileOutputStream out(file);
        if (! out.openedOk() || ! juce::PNGImageFormat().writeImageToStream(picture, out))
            return {};
        return file;
    }

    //==========================================================================
    User::User(const RunningProgram& programToDrive) : program(&programToDrive), window(programToDrive.window()) {}

    // Without a program, releases and keys don't wait for a render, and the picture methods can't
    // be used because canvas() needs one.
    User::User(juce::Component& windowToDrive) : window(windowToDrive) {}

    // The window must be on the desktop, as it has no peer otherwise.
    juce::ComponentPeer& User::peer() const
    {
        auto* windowPeer = window.getPeer();
        jassert(windowPeer != nullptr);
        return *windowPeer;
    }

    GenericAppDocument& User::canvas() const
    {
        jassert(program != nullptr);
        return program->canvas();
    }

    // Takes a point in the target's own coordinates, its centre by default, and gives it in those
    // of the peer's component. For a 100 by 40 button placed at (20, 30) in the window, the centre
    // (50, 20) becomes (70, 50).
    juce::Point<float> User::peerPointOf(juce::Component& target, std::optional<juce::Point<float>> local) const
    {
        const auto at = local.value_or(target.getLocalBounds().toFloat().getCentre());
        return peer().getComponent().getLocalPoint(&target, at);
    }

    void User::send(juce::Point<float> peerPosition, juce::ModifierKeys buttons)
    {
        // Remembered so that a later press, release or wheel turn happens where the pointer was
        // left.
        pointer = peerPosition;
        auto& mods = juce::ModifierKeys::currentModifiers;
        // Replaces the mouse buttons but keeps the keyboard modifiers. The toolkit's global state
        // is updated too, so code that asks it directly agrees with the event.
        mods = mods.withoutMouseButtons().withFlags(buttons.getRawFlags());
        peer().handleMouseEvent(juce::MouseInputSource::InputSourceType::mouse, peerPosition, mods,
                                juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                juce::Time::currentTimeMillis());
        pump(afterEventMs);
    }

    // With the button held after a press this is a drag, otherwise a plain move.
    void User::moveTo(juce::Component& target, std::optional<juce::Point<float>> local)
    {
        send(peerPointOf(target, local),
             buttonDown ? juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier) : juce::ModifierKeys());
    }

    void User::press(juce::Component& target, std::optional<juce::Point<float>> local)
    {
        // The pointer reaches the spot before the button goes down, as a hand moves it there.
        buttonDown = false;
        moveTo(target, local);
        pressHere(true);
    }

    // Presses at the remembered position. When asked to, it first lets the double-click time run
    // out, so that two clicks on nearly the same spot stay two single clicks: with a 400 ms limit
    // and 150 ms gone it pumps 300 ms.
    void User::pressHere(bool waitOutDoubleClick)
    {
        const int doubleClickTime = juce::MouseEvent::getDoubleClickTimeout();
        const int sincePress = (int) (juce::Time::getMillisecondCounter() - lastPressTime);
        if (waitOutDoubleClick && pointer.getDistanceFrom(lastPress) < 10.0f && sincePress <= doubleClickTime)
            pump(doubleClickTime - sincePress + 50);

        // X raises the window under a press and gives it the focus.
        peer().toFront(true);
        buttonDown = true;
        lastPress = pointer;
        lastPressTime = juce::Time::getMillisecondCounter();
        send(pointer, juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier));
    }

    // Reports the left button as held whatever came before, so call press first.
    void User::dragTo(juce::Component& target, juce::Point<float> local)
    {
        send(peerPointOf(target, local), juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier));
    }

    void User::release()
    {
        buttonDown = false;
        send(pointer, {});
        // Gives work posted by the release a chance to start, so that the wait below can see it.
        pump(20);
        // The user waits while the window shows "Rendering...": it takes no input meanwhile.
        if (program != nullptr)
            program->waitForRender();
    }

    void User::hover(juce::Component& target)
    {
        // From just outside the component, so that the pointer enters it.
        auto* parent = target.getParentComponent();
        // getBounds is in the parent's coordinates, hence the move over the parent: a target at
        // (40, 20) is approached from (37, 17). A component without a parent is entered directly.
        const auto outside = target.getBounds().getTopLeft().toFloat() - juce::Point<float>(3.0f, 3.0f);
        if (parent != nullptr)
            moveTo(*parent, outside);
        moveTo(target);
    }

    void User::click(juce::Component& target, std::optional<juce::Point<float>> local, bool doubleClick)
    {
        press(target, local);
        release();
        if (! doubleClick)
            return;
        // The second press skips the wait for the double-click time, as that wait would turn it
        // into another single click.
        pressHere(false);
        release();
    }

    void User::turnWheel(juce::Component& over, float notches)
    {
        // The pointer goes there first because the wheel event is sent at the remembered position.
        moveTo(over);
        juce::MouseWheelDetails wheel;
        // X11 reports each notch as a button press worth 50/256 of a turn.
        wheel.deltaX = 0.0f;
        // Two notches give 2 * 50 / 256, about 0.39; a negative count turns the other way.
        wheel.deltaY = notches * 50.0f / 256.0f;
        wheel.isReversed = false;
        wheel.isSmooth = false;
        wheel.isInertial = false;
        peer().handleMouseWheel(juce::MouseInputSource::InputSourceType::mouse, pointer, juce::Time::currentTimeMillis(),
                                wheel);
        pump(afterEventMs);
    }

    // Asks which component lies topmost at the target's centre. The target itself or something
    // inside it will do; a component covering that point makes the answer false, even if the edges
    // are free.
    bool User::canReach(juce::Component& target) const
    {
        auto& top = peer().getComponent();
        const auto at = top.getLocalPoint(&target, target.getLocalBounds().getCentre());
        auto* hit = top.getComponentAt(at);
        return hit != nullptr && (hit == &target || target.isParentOf(hit));
    }

    juce::Point<float> User::canvasPointOf(juce::Point<float> imagePoint) const
    {
        const auto p = canvas().imageToComponent(PathPoint(imagePoint.x, imagePoint.y, 1.0f));
        return { p.x, p.y };
    }

    // Points are given in picture coordinates and converted at each call, so tests needn't know
    // where the canvas shows them.
    void User::moveOverPicture(juce::Point<float> imagePoint) { moveTo(canvas(), canvasPointOf(imagePoint)); }
    void User::pressOnPicture(juce::Point<float> imagePoint) { press(canvas(), canvasPointOf(imagePoint)); }
    void User::dragOnPicture(juce::Point<float> imagePoint) { dragTo(canvas(), canvasPointOf(imagePoint)); }

    void User::clickOnPicture(juce::Point<float> imagePoint)
    {
        pressOnPicture(imagePoint);
        release();
    }

    // The drags are evenly spaced and the last one lands on "to": four steps from (0, 0) to (100,
    // 0) visit 25, 50, 75 and 100. With no steps it is a click at "from".
    void User::strokeOnPicture(juce::Point<float> from, juce::Point<float> to, int steps)
    {
        pressOnPicture(from);
        for (int i = 1; i <= steps; ++i)
            dragOnPicture(from + (to - from) * ((float) i / (float) steps));
        release();
    }

    //==========================================================================
    void User::sendKey(const juce::KeyPress& key)
    {
        auto& windowPeer = peer();
        auto& mods = juce::ModifierKeys::currentModifiers;
        // The modifiers are swapped for the length of the key press and put back afterwards. Held
        // mouse buttons stay as they are, and a change is reported only when there is one, so a
        // plain key causes no modifier events.
        const auto before = mods;
        mods = mods.withoutFlags(juce::ModifierKeys::allKeyboardModifiers).withFlags(key.getModifiers().getRawFlags());
        if (mods != before)
            windowPeer.handleModifierKeysChange();
        // X11's order: the key goes down, then its press is reported, then it comes up.
        windowPeer.handleKeyUpOrDown(true);
        windowPeer.handleKeyPress(key);
        windowPeer.handleKeyUpOrDown(false);
        const auto pressed = mods;
        mods = before;
        if (mods != pressed)
            windowPeer.handleModifierKeysChange();
        pump(20);
        if (program != nullptr)
            program->waitForRender();
    }

    // Sent without modifiers even for a capital: the character itself carries the case.
    void User::typeCharacter(juce::juce_wchar character) { sendKey(juce::KeyPress((int) character, {}, character)); }

    void User::typeShortcut(juce::juce_wchar letter, juce::ModifierKeys modifiers)
    {
        // With Ctrl the typed character is the control code; the key code is the letter, in the
        // case Shift gives it.
        const auto lower = juce::CharacterFunctions::toLowerCase(letter);
        const auto keyCode = modifiers.isShiftDown() ? juce::CharacterFunctions::toUpperCase(lower) : lower;
        // Ctrl+S has key code 's' and types 0x13, from 0x73 & 0x1f; Ctrl+Shift+Z has key code 'Z'
        // and types 0x1a.
        const juce::juce_wchar typed = modifiers.isCtrlDown() ? (juce::juce_wchar) (lower & 0x1f) : (juce::juce_wchar) keyCode;
        sendKey(juce::KeyPress((int) keyCode, modifiers, typed));
    }

    void User::typeKey(int keyCode, juce::ModifierKeys modifiers)
    {
        // Keys not listed here, such as the arrows, type no character and keep 0.
        juce::juce_wchar typed = 0;
        if (keyCode == juce::KeyPress::escapeKey)
            typed = 0x1b;
        else if (keyCode == juce::KeyPress::returnKey)
            typed = '\r';
        else if (keyCode == juce::KeyPress::backspaceKey)
            typed = 8;
        else if (keyCode == juce::KeyPress::tabKey)
            typed = '\t';
        sendKey(juce::KeyPress(keyCode, modifiers, typed));
    }
}
