// The program driven by the UI exerciser for a bounded time, for the sanitizer build: every
// app, style and app switches while rows fade and previews render, randomize, undo, redo,
// presets, sliders, crops, zoom and brush tools.
//
//   corvella_storm --seed <n> --seconds <s> [--photo <file>] [--photo-width <px>] [--work-side <px>] [--log <file>] [--fading-app <title>]...
//
// --fading-app names an app whose page fades rows (repeat it for more): the storm visits it from
// the start, every other app visit, instead of finding it by chance.
// It starts an X server of its own and runs in a fresh home folder, so runs side by side do not
// meet. The seed is printed first, so that a run a sanitizer stops can be replayed with it (the
// choices follow the seed; thread timing does not), and the number of steps at the end. The
// first sanitizer report ends the process with a failure; a run that ends by itself, having
// run some actions, exits 0. The seconds count from the start of the process.
#include "StormExerciser.h"

#include "app/GenericAppComponent.h"
#include "app/SxFileDialogs.h"
#include "app/SxQuestionDialogs.h"
#include "app/Unihost.h"
#include "app/UnihostComponent.h"
#include "effects/EffectClasses.h"
#include "gpu/GPUFlowFieldPasses.h"
#include "panels/LayerController.h"
#include "panels/PresetManager.h"
#include "panels/PresetManagerCategory.h"
#include "platform/SxProcesses.h"
#include "platform/SxWindowSystem.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>

#include <unistd.h>

namespace
{
    constexpr int tickMs = 15;
    constexpr int settleMs = 800;
    constexpr int serverStartTimeoutMs = 20000;

    struct Options
    {
        juce::int64 seed = 1;
        int seconds = 30;
        juce::File photo { "/usr/share/backgrounds/mate/nature/LadyBird.jpg" };
        // Where the exerciser's steps go; by default a file in the run's own home, which goes with it.
        juce::File log;
        juce::StringArray fadingApps;
        // The photograph is opened at this width at most, to open quickly.
        int photoWidth = 1024;
        // The long side of the picture the program edits and renders (0: the program's own,
        // which a smaller photograph is scaled up to): the checked build renders the program's
        // for seconds, and the storm is after the program's states, not its pixels.
        int workSide = 0;
    };

    Options options;
    // The run's time counts from the start of the process: the program's own start under the
    // sanitizers takes a good part of it.
    juce::uint32 startedAt = 0;
    int actionsRun = 0;
    juce::StringArray appsShown;
    juce::String kindsRun;
    int switchesMade = 0, switchesDuringAFade = 0;

    // The program's diagnostics (render timings) would bury the storm's few lines.
    struct QuietLogger : juce::Logger
    {
        void logMessage(const juce::String&) override {}
    };

    // Every question is answered "no" or "cancel", every error only logged: a storm never
    // waits for a person.
    struct UnattendedDialogs : SxFileDialogs, SxQuestionDialogs
    {
        juce::File chooseFileToOpen(const juce::String&, const juce::String&) override { return {}; }
        juce::File chooseFileToSave(const juce::String&, const juce::String&, const juce::File&, bool) override { return {}; }
        void showError(const juce::String& title, const juce::String& message) override
        {
            std::cout << "storm: message \"" << title << "\": " << message << std::endl;
        }
        bool askOkCancel(const juce::String&, const juce::String&) override { return false; }
        Answer askYesNoCancel(const juce::String&, const juce::String&) override { return cancel; }
        void askOkCancelLater(const juce::String&, const juce::String&, juce::Component* attachedTo,
                              std::function<void(bool)> answered) override
        {
            // Later, as a person would answer, and only while what asked is still there.
            juce::Component::SafePointer<juce::Component> asker(attachedTo);
            juce::MessageManager::callAsync([asker, answered, attached = attachedTo != nullptr] {
                if (answered && (! attached || asker != nullptr))
                    answered(false);
            });
        }
    };

    // The program's main component, editing a picture of the work side when one is given.
    struct StormComponent : UnihostComponent
    {
        SxRectF getWorkSize() override
        {
            if (options.workSide <= 0)
                return UnihostComponent::getWorkSize();
            return { 0.0f, 0.0f, (float) options.workSide, (float) options.workSide };
        }
    };

    class StormApplication : public Unihost, private juce::Timer
    {
    public:
        bool moreThanOneInstanceAllowed() override { return true; }

        GenericAppComponent* getMainComponent() override
        {
            if (component == nullptr)
                component = new StormComponent();
            return component;
        }

        void initialise(const juce::String&) override
        {
            Unihost::initialise({});
            juce::Timer::callAfterDelay(settleMs, [this] { begin(); });
        }

        void shutdown() override
        {
            stopTimer();
            if (exerciser != nullptr)
            {
                actionsRun = exerciser->getActionCount();
                appsShown = exerciser->getAppsShown();
                kindsRun = exerciser->describeKinds();
                switchesMade = exerciser->getSwitchesMade();
                switchesDuringAFade = exerciser->getSwitchesDuringAFade();
            }
            exerciser.reset();
            Unihost::shutdown();
        }

    private:
        void begin()
        {
            auto* main = getMainComponent();
            if (main == nullptr)
            {
                std::cout << "storm: no main component" << std::endl;
                setApplicationReturnValue(2);
                quit();
                return;
            }
            main->setFileDialogs(&dialogs);
            main->setQuestionDialogs(&dialogs);
            main->openImage(workingPhoto(), false);
            exerciser = std::make_unique<StormExerciser>(options.seed, options.fadingApps);
            log = std::make_unique<AutoTestLog>(options.log != juce::File() ? options.log
                                                                            : juce::File::getSpecialLocation(juce::File::userHomeDirectory)
                                                                                  .getChildFile("storm.log"));
            exerciser->log = log.get();
            deadline = startedAt + (juce::uint32) options.seconds * 1000u;
            startTimer(tickMs);
        }

        // The photograph, or a copy of it at the photo width in the run's home.
        static juce::File workingPhoto()
        {
            const auto image = juce::ImageFileFormat::loadFrom(options.photo);
            const int width = options.photoWidth;
            if (! image.isValid() || image.getWidth() <= width)
                return options.photo;
            const auto copy = juce::File::getSpecialLocation(juce::File::userHomeDirectory).getChildFile("storm-photo.png");
            const int height = juce::jmax(1, image.getHeight() * width / image.getWidth());
            juce::FileOutputStream out(copy);
            if (! out.openedOk()
                || ! juce::PNGImageFormat().writeImageToStream(image.rescaled(width, height), out))
                return options.photo;
            return copy;
        }

        void timerCallback() override
        {
            if (juce::Time::getMillisecondCounter() >= deadline)
            {
                stopTimer();
                quit();
                return;
            }
            exerciser->step();
        }

        UnattendedDialogs dialogs;
        std::unique_ptr<AutoTestLog> log;
        std::unique_ptr<StormExerciser> exerciser;
        juce::uint32 deadline = 0;
        StormComponent* component = nullptr;   // owned by the main window
    };

    bool parse(int argc, char* argv[])
    {
        for (int i = 1; i + 1 < argc; i += 2)
        {
            const juce::String key(argv[i]), value(argv[i + 1]);
            if (key == "--seed")
                options.seed = value.getLargeIntValue();
            else if (key == "--seconds")
                options.seconds = juce::jlimit(1, 600, value.getIntValue());
            else if (key == "--photo")
                options.photo = juce::File(value);
            else if (key == "--photo-width")
                options.photoWidth = juce::jlimit(64, 8192, value.getIntValue());
            else if (key == "--work-side")
                options.workSide = juce::jlimit(0, 8192, value.getIntValue());
            else if (key == "--fading-app")
                options.fadingApps.add(value);
            else if (key == "--log")
                options.log = juce::File::getCurrentWorkingDirectory().getChildFile(value);
            else
                return false;
        }
        return (argc % 2) == 1;
    }

    // An X server of its own: -displayfd writes its display number once it is ready.
    bool startDisplay(SxPlatform::SxChildProcess& server, const juce::File& numberFile)
    {
        SxPlatform::ProcessLaunch launch;
        launch.program = juce::File("/usr/bin/Xvfb");
        launch.arguments = { "-displayfd", "1", "-screen", "0", "1920x1080x24", "-nolisten", "tcp" };
        launch.standardOutput = numberFile;
        if (! server.start(launch))
            return false;
        const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) serverStartTimeoutMs;
        while (juce::Time::getMillisecondCounter() < deadline && server.isRunning())
        {
            const auto text = numberFile.loadFileAsString();
            if (text.containsChar('\n'))
                return ::setenv("DISPLAY", (":" + text.trim()).toRawUTF8(), 1) == 0;
            juce::Thread::sleep(10);
        }
        return false;
    }

    juce::JUCEApplicationBase* createStorm() { return new StormApplication(); }
}

int main(int argc, char* argv[])
{
    startedAt = juce::Time::getMillisecondCounter();
    if (! parse(argc, argv))
    {
        std::cerr << "usage: corvella_storm --seed <n> --seconds <s> [--photo <file>] [--photo-width <px>] [--work-side <px>] [--log <file>] [--fading-app <title>]..." << std::endl;
        return 2;
    }
    std::cout << "storm: seed " << options.seed << ", " << options.seconds << " s, replay with --seed " << options.seed
              << std::endl;

    const auto home = juce::File::createTempFile("corvella-storm");
    home.createDirectory();
    ::setenv("HOME", home.getFullPathName().toRawUTF8(), 1);
    const juce::TemporaryFile numberFile;
    SxPlatform::SxChildProcess server;
    if (! startDisplay(server, numberFile.getFile()) || ! SxPlatform::ensureWindowManagerAtoms())
    {
        std::cerr << "storm: no X server could be started" << std::endl;
        return 2;
    }

    QuietLogger quiet;
    juce::Logger::setCurrentLogger(&quiet);
    registerEffectClasses();
    installGpuFlowFieldPasses();
    installPresetManager();
    installPresetManagerCategory();
    installLayerPanel();
    juce::JUCEApplicationBase::createInstance = &createStorm;
    const char* programOnly[] = { argv[0] };
    const int result = juce::JUCEApplicationBase::main(1, programOnly);

    juce::Logger::setCurrentLogger(nullptr);
    std::cout << "storm: seed " << options.seed << " ran " << actionsRun << " actions over " << appsShown.size()
              << " apps (" << appsShown.joinIntoString(", ") << ")" << std::endl
              << "storm: actions by kind: " << kindsRun << std::endl
              << "storm: " << switchesMade << " style and app switches, " << switchesDuringAFade
              << " of them while rows faded" << std::endl;
    home.deleteRecursively();
    // The process ends by _exit below, which runs no destructor: the display number's file goes here.
    numberFile.getFile().deleteFile();
    // A run that never got to act tested nothing.
    const int status = result != 0 ? result : (actionsRun > 0 ? 0 : 3);
    // Connections to the display may outlive the toolkit (the GL driver's): the process ends
    // before its server does, so none of them reports the server gone.
    std::cout.flush();
    const pid_t serverId = server.getProcessId();
    if (::fork() == 0)
    {
        ::usleep(200 * 1000);
        ::kill(serverId, SIGTERM);
        ::_exit(0);
    }
    ::_exit(status);
}
