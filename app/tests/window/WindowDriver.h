#pragma once
// The program's own main window, driven by a test as a user drives it.
//
// RunningProgram starts the application in the test's process exactly as the program's main()
// does (the same classes registered, the real CorvMainWindow with its GenericAppComponent), on
// the test's X display, as on a first run (the test program's home folder is an empty one of its
// own, and each program starts without settings). User is the user's hands: mouse
// and keys go through the window's peer (ComponentPeer::handleMouseEvent with peer coordinates,
// the peer's key handling), so hit-testing, setInterceptsMouseClicks, keyboard focus and modal
// panels all apply as they do to the X server's events. Keys arrive as X11 reports them.
//
//     windowtest::RunningProgram program;
//     ASSERT_TRUE(program.showStyle("Zeppik", "Cartoon"));   // the photograph open in that style
//     windowtest::User user(program);
//     user.click(*program.find("brushOffTool"));
//     user.strokeOnPicture({ 100, 200 }, { 400, 200 });   // picture pixels
//     user.typeShortcut('z', juce::ModifierKeys::commandModifier);   // undo
//     program.keepScreenshot("zeppik", "erased");   // build/test-artefacts/window/zeppik/erased.png
//
// One RunningProgram at a time. The test binary links corvella_window_driver and runs under
// xvfb-run; it sets up nothing else (the driver opens the toolkit's GUI itself). Nothing reaches
// the network: the maker's services point at a closed loopback port.
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <optional>

class CorvMainWindow;
class GenericAppComponent;
class GenericAppDocument;
class GenericApplication;
class Layer;

namespace windowtest
{
    // A photograph of the Debian package mate-backgrounds; tests skip when it is missing.
    juce::File photograph(const char* fileName = "LadyBird.jpg");
    constexpr const char* noPhotograph = "the photographs come with the Debian package mate-backgrounds";

    // Runs the message loop for the time given.
    void pump(int milliseconds);
    // Runs the message loop until the condition holds, for at most the time given; whether it holds.
    bool waitUntil(const std::function<bool()>& condition, int milliseconds = 20000);
    // Until the component shows and has kept its place on the screen for a while (a panel that
    // slides in takes no clicks on its way); whether it settled within the time given.
    bool waitUntilStill(juce::Component& component, int milliseconds = 5000);

    class RunningProgram
    {
    public:
        RunningProgram();
        ~RunningProgram();

        CorvMainWindow& window() const;
        GenericAppComponent& main() const;
        GenericAppDocument& canvas() const;
        // The effect layer being edited; null before a photograph is open.
        Layer* effect() const;
        template <typename Style>
        Style* effectAs() const { return dynamic_cast<Style*>(effect()); }

        // Opens the photograph as File ▸ Get Rozev… does (fitted to the canvas), and waits for its render.
        bool openPhotograph(const juce::File& file);
        // Makes the app and its style (titles as the preset bar shows them) current, as a click
        // on the bar's app tab and then on its style tab does, and waits for the render.
        bool chooseStyle(const juce::String& app, const juce::String& style);
        // Both: the photograph open in the app's style, as most tests of a style begin.
        bool showStyle(const juce::String& app, const juce::String& style, const juce::File& file = photograph());
        // Until no preview render runs and the busy display ("Rendering...") has gone.
        bool waitForRender(int milliseconds = 30000) const;

        // The first showing component of that component name in the window (or inside the
        // component given), depth first.
        juce::Component* find(const juce::String& name) const;
        juce::Component* find(const juce::String& name, juce::Component& within) const;
        template <typename Type>
        Type* find(const juce::String& name) const { return dynamic_cast<Type*>(find(name)); }

        // The window as it shows now, written to build/test-artefacts/window/<folder>/<name>.png;
        // the file written, or none when writing failed.
        juce::File keepScreenshot(const juce::String& folder, const juce::String& name) const;

    private:
        std::unique_ptr<GenericApplication> application;
    };

    class User
    {
    public:
        // The program's window, its canvas and its pictures.
        explicit User(const RunningProgram& program);
        // Any window on the desktop (a panel shown on its own); the picture points need the program.
        explicit User(juce::Component& window);

        // The pointer moves over the component to the point (its centre when none is given),
        // pressed or not; presses and releases happen where the pointer is.
        void moveTo(juce::Component& target, std::optional<juce::Point<float>> local = {});
        void press(juce::Component& target, std::optional<juce::Point<float>> local = {});
        void dragTo(juce::Component& target, juce::Point<float> local);
        // Once the button is up, waits while the program shows its busy display, as a user must.
        void release();
        // The pointer enters the component from outside, as when the user points at it.
        void hover(juce::Component& target);
        // Press and release without moving; with doubleClick twice, as one double-click. Any
        // other second press on the same spot waits out the double-click time first, so it
        // is a click of its own.
        void click(juce::Component& target, std::optional<juce::Point<float>> local = {}, bool doubleClick = false);

        // One notch of the mouse wheel over the component, down (negative) or up, as X11 reports it.
        void turnWheel(juce::Component& over, float notches);
        // Whether a press at the component's centre would reach it (or a child of it): it is
        // not scrolled out of sight nor covered by another component.
        bool canReach(juce::Component& target) const;

        // The same on the canvas, at points of the picture (image pixels).
        void moveOverPicture(juce::Point<float> imagePoint);
        void pressOnPicture(juce::Point<float> imagePoint);
        void dragOnPicture(juce::Point<float> imagePoint);
        void clickOnPicture(juce::Point<float> imagePoint);
        // Pressed at one point, dragged to the other in equal steps, released.
        void strokeOnPicture(juce::Point<float> from, juce::Point<float> to, int steps = 24);
        // Where a picture point lies in the canvas's own pixels.
        juce::Point<float> canvasPointOf(juce::Point<float> imagePoint) const;

        // A key typed as X11 reports it to the focused component: a printable character, or a
        // letter with modifiers (Ctrl+Z arrives as 'z' with its control character). Like a
        // release, it then waits while the program shows its busy display.
        void typeCharacter(juce::juce_wchar character);
        void typeShortcut(juce::juce_wchar letter, juce::ModifierKeys modifiers);
        // A key without a character: KeyPress::escapeKey, the arrows, …
        void typeKey(int keyCode, juce::ModifierKeys modifiers = {});

    private:
        void pressHere(bool waitOutDoubleClick);
        void send(juce::Point<float> peerPosition, juce::ModifierKeys buttons);
        void sendKey(const juce::KeyPress& key);
        juce::Point<float> peerPointOf(juce::Component& target, std::optional<juce::Point<float>> local) const;
        juce::ComponentPeer& peer() const;
        GenericAppDocument& canvas() const;

        const RunningProgram* program = nullptr;
        juce::Component& window;
        juce::Point<float> pointer;
        juce::Point<float> lastPress { -100.0f, -100.0f };
        juce::uint32 lastPressTime = 0;
        bool buttonDown = false;
    };
}
