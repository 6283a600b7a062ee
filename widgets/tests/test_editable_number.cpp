#include "SxEditableNumber.h"
#include "WidgetTestSupport.h"

#include <gtest/gtest.h>

namespace
{
    struct Report
    {
        juce::String text;
        int value;
        bool returnPressed;
    };

    class RecordingCallback : public EditableNumberCallback
    {
    public:
        void numberReturnPressed(juce::String text, int value) override { reports.push_back({ text, value, true }); }
        void numberFocusLost(juce::String text, int value) override { reports.push_back({ text, value, false }); }
        std::vector<Report> reports;
    };

    struct NumberScene
    {
        NumberScene()
        {
            main.showOnDesktop(300, 200);
            main.addAndMakeVisible(number);
            number.setBounds(100, 50, 40, 20);
            main.addAndMakeVisible(elsewhere);
            elsewhere.setBounds(10, 150, 60, 20);
            elsewhere.setWantsKeyboardFocus(true);
        }

        void type(const juce::String& keys)
        {
            for (auto character : keys)
                widgettest::pressKey(main, juce::KeyPress(0, juce::ModifierKeys(), character));
        }

        widgettest::FakeMainComponent main;
        RecordingCallback callback;
        // Removed from the main component before it deletes its children.
        EditableNumber number { "20", &callback };
        juce::Component elsewhere;

        ~NumberScene() { main.removeAllChildren(); }
    };
}

TEST(EditableNumber, ReturnReportsTheTypedTextAndItsValueHeldInTheRange)
{
    struct Case
    {
        const char* keys;
        const char* text;
        int value;
    };

    for (const auto& c : { Case { "250", "250", 100 }, Case { "-250", "-250", -100 }, Case { "+5", "+5", 5 },
                           Case { "-", "-", 0 }, Case { "12345", "1234", 100 }, Case { "7a3", "73", 73 } })
    {
        SCOPED_TRACE(c.keys);
        NumberScene scene;
        scene.number.setRange(-100.0, 100.0);

        widgettest::clickOn(scene.main, scene.number, { 20.0f, 10.0f });
        ASSERT_TRUE(scene.number.isEditorOpen());
        ASSERT_TRUE(scene.number.getEditor().hasKeyboardFocus(false));

        // The editor opens with its text selected, so the typing replaces it.
        scene.type(c.keys);
        widgettest::pressKey(scene.main, juce::KeyPress(juce::KeyPress::returnKey));
        widgettest::pumpMessages();

        ASSERT_EQ(scene.callback.reports.size(), 1u);
        EXPECT_TRUE(scene.callback.reports[0].returnPressed);
        EXPECT_EQ(scene.callback.reports[0].text, c.text);
        EXPECT_EQ(scene.callback.reports[0].value, c.value);
        // The box keeps showing what was typed, not the value it reports.
        EXPECT_EQ(scene.number.getText(), c.text);
        EXPECT_FALSE(scene.number.isEditorOpen());
    }
}

TEST(EditableNumber, LeavingTheEditorReportsFocusLossOnce)
{
    NumberScene scene;
    scene.number.setRange(0.0, 50.0);
    widgettest::clickOn(scene.main, scene.number, { 5.0f, 5.0f });
    scene.type("75");

    scene.elsewhere.grabKeyboardFocus();
    widgettest::pumpMessages();

    ASSERT_EQ(scene.callback.reports.size(), 1u);
    EXPECT_FALSE(scene.callback.reports[0].returnPressed);
    EXPECT_EQ(scene.callback.reports[0].text, "75");
    EXPECT_EQ(scene.callback.reports[0].value, 50);
    EXPECT_FALSE(scene.number.isEditorOpen());
}

TEST(EditableNumber, TheRangeIsCutToWholeNumbers)
{
    EditableNumber number("0", nullptr);
    number.setRange(-2.7, 9.9);

    for (const auto& [text, value] : std::vector<std::pair<const char*, int>> { { "-5", -2 }, { "12", 9 }, { "x", 0 } })
    {
        number.getEditor().setText(text, false);
        EXPECT_EQ(number.getValue(), value) << text;
    }
}

TEST(EditableNumber, TheLeadingNumberIsReadWithAnOptionalSign)
{
    for (const auto& [text, value] :
         std::vector<std::pair<const char*, int>> { { "42", 42 }, { "+5", 5 }, { "-7", -7 }, { "-", 0 }, { "", 0 },
                                                    { "+-3", 0 }, { "3-4", 3 }, { "99999999999", 2147483647 },
                                                    { "-99999999999", -2147483647 - 1 } })
        EXPECT_EQ(parseLeadingInteger(text), value) << text;
}

TEST(NonEditableNumber, AClickNeverOpensTheEditor)
{
    widgettest::FakeMainComponent main;
    main.showOnDesktop(200, 100);
    auto* number = new NonEditableNumber("12", nullptr);
    main.addAndMakeVisible(number);
    number->setBounds(10, 10, 40, 20);

    widgettest::clickOn(main, *number, { 20.0f, 10.0f });
    EXPECT_FALSE(number->isEditorOpen());
    EXPECT_EQ(number->getText(), "12");
}
