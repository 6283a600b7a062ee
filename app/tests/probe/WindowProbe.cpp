// Runs the application as the program does and, once its window is up, reports the window to
// the file named by CORVELLA_PROBE_REPORT (one "key=value" a line), takes a screenshot of the
// screen into CORVELLA_PROBE_SCREENSHOT when that is set, and quits.
#include "CorvMainWindow.h"
#include "GenericAppComponent.h"
#include "Unihost.h"

#include "effects/EffectClasses.h"

#include "platform/SxProcesses.h"
#include "platform/SxWindowSystem.h"

#include <cstdlib>

namespace
{
    constexpr int settleMs = 700;   // time for the window to be mapped and painted

    // An unset variable makes getenv return null, which the toolkit's string takes as an empty
    // string, so callers can test the result with isNotEmpty instead of checking for null.
    juce::String environmentValue(const char* name)
    {
        return juce::String(juce::CharPointer_UTF8(std::getenv(name)));
    }

    juce::String sizeText(juce::Rectangle<int> area)
    {
        return juce::String(area.getWidth()) + "x" + juce::String(area.getHeight());
    }

    void takeScreenshot(const juce::File& target)
    {
        // The folder must exist before the capture tool is asked to write into it.
        target.getParentDirectory().createDirectory();
        SxPlatform::SxChildProcess import;
        // A tool that cannot be started is passed over without an error, so the report is still
        // written and the program still quits. When it does start, it is waited for, because
        // quitting follows soon after.
        if (import.start({ juce::File("/usr/bin/import"), { "-window", "root", target.getFullPathName() }, {}, {} }))
            import.waitForExit(20000);
    }

    class WindowProbe : public Unihost
    {
    public:
        bool moreThanOneInstanceAllowed() override { return true; }

        void initialise(const juce::String& commandLineFromToolkit) override
        {
            Unihost::initialise(commandLineFromToolkit);
            // The callback runs on the message loop, so initialise returns first and the window
            // gets its time to appear.
            juce::Timer::callAfterDelay(settleMs, [this] { reportAndQuit(); });
        }

    private:
        void reportAndQuit()
        {
            // The screenshot comes before the report, so once the report file exists the capture
            // has already been tried.
            const auto screenshot = environmentValue("CORVELLA_PROBE_SCREENSHOT");
            if (screenshot.isNotEmpty())
                takeScreenshot(juce::File(screenshot));

            juce::StringArray lines;
            // Without a main window the four window lines are left out, while the desktop and GL
            // lines are still written.
            if (auto* window = getMainWindow())
            {
                lines.add("title=" + window->getName());
                lines.add("showing=" + juce::String(window->isShowing() ? 1 : 0));
                lines.add("window=" + window->getScreenBounds().toString());
                if (auto* content = window->getContentComponent())
                    lines.add("content=" + sizeText(content->getBounds()));
            }
            lines.add("desktop=" + sizeText(juce::Desktop::getInstance().getDisplays().getTotalBounds(true)));
            lines.add("glVersion=" + getGlVersion());
            lines.add("maxTextureSize=" + juce::String(getMaxTextureSize()));
            juce::File(environmentValue("CORVELLA_PROBE_REPORT")).replaceWithText(lines.joinIntoString("\n") + "\n");
            quit();
        }
    };

    juce::JUCEApplicationBase* createProbe()
    {
        return new WindowProbe();
    }
}

int main(int argc, char* argv[])
{
    SxPlatform::ensureWindowManagerAtoms();
    registerEffectClasses();
    // The toolkit's main creates the application through this pointer, so it has to be set before
    // the call below.
    juce::JUCEApplicationBase::createInstance = &createProbe;
    return juce::JUCEApplicationBase::main(argc, const_cast<const char**>(argv));
}
