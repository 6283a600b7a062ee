// The speech bubble's redraw on a 1024 × 768 bubble picture with a long text: the render alone
// at several text lengths, and a keystroke in the editor (the character typed, the text taken
// over, the bubble drawn again and the editor synced), which must stay under 150 ms.
#include "BenchSupport.h"
#include "BenchToolkitMain.h"
#include "effects/tests/BubbleTestSupport.h"

#include "foundation/SxSystemRandom.h"
#include "resources/EmbeddedResources.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
    constexpr int templateWidth = 1024, templateHeight = 768;

    juce::String longText(int characters)
    {
        const juce::String sentence = "Did you see the ladybird climbing up that long green stem over there? ";
        return juce::String::repeatedString(sentence, characters / sentence.length() + 1).substring(0, characters);
    }

    void setUpBubble(SxBubbleItem& bubble, int characters)
    {
        installEmbeddedResources();
        bubbletest::giveTemplate(bubble, bubbletest::makeOvalBubble(templateWidth, templateHeight),
                                 bubbletest::ovalTextArea(templateWidth, templateHeight));
        bubble.fontIndex = -1;
        bubble.bubbleText = longText(characters);
    }

    void BM_BubbleRender(benchmark::State& state)
    {
        setSystemRandomSeed(5);
        SxBubbleItem bubble;
        setUpBubble(bubble, (int) state.range(0));
        for (auto _ : state)
        {
            bubble.renderBubbleImage();
            benchmark::DoNotOptimize(bubble.renderedImage);
        }
        bench::reportMegapixelsPerSecond(state, templateWidth, templateHeight);
    }
    BENCHMARK(BM_BubbleRender)->Arg(10)->Arg(100)->Arg(400)->Arg(1000)->Unit(benchmark::kMillisecond);

    // Typing at the end of a long text: what one key costs from the editor to the new picture.
    void BM_BubbleKeystroke(benchmark::State& state)
    {
        setSystemRandomSeed(5);
        SxBubbleItem bubble;
        setUpBubble(bubble, (int) state.range(0));
        bubble.createEditPanel();
        juce::MessageManager::getInstance()->runDispatchLoopUntil(20);
        auto* editor = bubble.getTextEditor();
        int typed = 0;
        for (auto _ : state)
        {
            editor->moveCaretToEnd();
            editor->insertTextAtCaret(typed++ % 7 == 6 ? " " : "a");
            // What the editor's posted change message does once delivered.
            bubble.textEditorTextChanged(*editor);
            benchmark::DoNotOptimize(bubble.renderedImage);
        }
    }
    BENCHMARK(BM_BubbleKeystroke)->Arg(400)->Arg(1000)->Unit(benchmark::kMillisecond);
}
