// Runs the application as the program does and, once a host's image has become the document,
// applies as the user's click on apply would: the result is handed back and the program ends.
// A start that ends on its own (exit code 174, a replayed action) runs as it would anyway.
// With CORVELLA_PROBE_REPORT set, the loaded host image's first pixel is written there first
// ("sourcePixel=A R G B"). With CORVELLA_PROBE_SEED set, the looks the program draws at random
// are drawn from that seed, so a test can know what the render does to its picture.
#include "GenericAppComponent.h"
#include "Unihost.h"

#include "effects/EffectClasses.h"

#include "foundation/SxImageRgbaBytes.h"
#include "foundation/SxSystemRandom.h"
#include "platform/SxWindowSystem.h"

#include <cstdlib>

namespace
{
    constexpr int pollMs = 100;
    constexpr int settleMs = 500;   // lets the first preview render finish

    void reportFirstPixel(const SxImageRgbaBytes& image)
    {
        const char* report = std::getenv("CORVELLA_PROBE_REPORT");
        if (report == nullptr || image.isEmpty())
            return;
        const uint8_t* pixel = image.data;
        juce::File(juce::String(report)).replaceWithText("sourcePixel=" + juce::String(pixel[0]) + " " + juce::String(pixel[1])
                                                         + " " + juce::String(pixel[2]) + " " + juce::String(pixel[3]) + "\n");
    }

    class HostApplyProbe : public Unihost, private juce::Timer
    {
    public:
        bool moreThanOneInstanceAllowed() override { return true; }

        void initialise(const juce::String& commandLineFromToolkit) override
        {
            Unihost::initialise(commandLineFromToolkit);
            startTimer(pollMs);
        }

    private:
        void timerCallback() override
        {
            auto* component = getGenericAppComponent();
            if (component == nullptr || component->hostExchange == nullptr || component->getWorkImage() == nullptr
                || component->getFullSizeImage() == nullptr)
                return;
            stopTimer();
            reportFirstPixel(*component->getFullSizeImage());
            juce::Timer::callAfterDelay(settleMs, []
            {
                if (auto* main = getGenericAppComponent())
                    main->saveImage();
            });
        }
    };

    juce::JUCEApplicationBase* createProbe()
    {
        return new HostApplyProbe();
    }
}

int main(int argc, char* argv[])
{
    SxPlatform::ensureWindowManagerAtoms();
    if (const char* seed = std::getenv("CORVELLA_PROBE_SEED"))
        setSystemRandomSeed(std::strtoll(seed, nullptr, 10));
    registerEffectClasses();
    juce::JUCEApplicationBase::createInstance = &createProbe;
    return juce::JUCEApplicationBase::main(argc, const_cast<const char**>(argv));
}
