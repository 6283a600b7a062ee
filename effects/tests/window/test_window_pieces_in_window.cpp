// The main window at the small screen a new user may have (1024 × 768), driven by real clicks:
// every app of the app row reachable by its arrows, the picture fitted to the canvas whatever
// changes the canvas or the picture, the strip's icons clear of their labels, the Save Preset
// dialog's rounded corner over the window and not over a black square, and the comics'
// call-outs showing more than one row of items. Each look is kept as a screenshot.
#include "PictureChecks.h"
#include "app/tests/window/WindowDriver.h"

#include "app/CorvMainWindow.h"
#include "app/CropController.h"
#include "app/GenericAppComponent.h"
#include "app/GenericAppDocument.h"
#include "effects/comics/Comic.h"
#include "panels/PresetSegmentController.h"
#include "pickers/GenericImageList.h"
#include "pickers/SxSegmentController.h"
#include "widgets/SxNamingDialog.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
    constexpr int smallWidth = 1024, smallHeight = 768;
    constexpr const char* folder = "window_pieces";

    void showWindowAt(windowtest::RunningProgram& program, int width, int height)
    {
        program.window().setSize(width, height);
        windowtest::pump(300);
    }

    bool wholeShown(juce::Component& component)
    {
        return component.isShowing() && picturecheck::visiblePart(component) == component.getScreenBounds();
    }

    // The bounds of the pixels the component paints itself (its children included), in its parent's
    // coordinates; empty when it paints nothing.
    juce::Rectangle<int> inkBounds(juce::Component& component)
    {
        const auto picture = component.createComponentSnapshot(component.getLocalBounds(), true, 1.0f)
                                 .convertedToFormat(juce::Image::ARGB);
        juce::Rectangle<int> ink;
        for (int y = 0; y < picture.getHeight(); ++y)
            for (int x = 0; x < picture.getWidth(); ++x)
                if (picture.getPixelAt(x, y).getAlpha() > 40)
                    ink = ink.isEmpty() ? juce::Rectangle<int>(x, y, 1, 1) : ink.getUnion({ x, y, 1, 1 });
        return ink + component.getPosition();
    }

    // Where the canvas shows the picture, in the canvas's pixels.
    juce::Rectangle<float> pictureOnCanvas(GenericAppDocument& canvas)
    {
        const auto* image = canvas.getWorkingImage();
        if (image == nullptr)
            return {};
        return { canvas.offsetX, canvas.offsetY, (float) image->width * canvas.zoom, (float) image->height * canvas.zoom };
    }

    // The picture lies whole on the canvas, centred, at the fit's zoom, and nothing of the window
    // that lies over the canvas (the preset bar, a tool strip) covers it.
    void expectFitted(windowtest::RunningProgram& program, const juce::String& when)
    {
        auto& canvas = program.canvas();
        const auto picture = pictureOnCanvas(canvas);
        ASSERT_FALSE(picture.isEmpty()) << when;
        const auto area = canvas.getLocalBounds().toFloat();
        EXPECT_TRUE(area.contains(picture)) << when << ": " << picture.toString() << " on " << area.toString();
        EXPECT_NEAR(picture.getCentreX(), area.getCentreX(), 1.5f) << when;
        EXPECT_NEAR(picture.getCentreY(), area.getCentreY(), 1.5f) << when;
        const float fit = juce::jmin(area.getWidth() / picture.getWidth(), area.getHeight() / picture.getHeight());
        EXPECT_NEAR(fit, 1.0f / 0.95f, 0.01f) << when << ": the picture takes 95 % of the canvas's tighter side";

        auto& main = program.main();
        const auto onMain = main.getLocalArea(&canvas, picture.getSmallestIntegerContainer()).reduced(1);
        const auto& children = main.getChildren();
        const int canvasIndex = children.indexOf(&canvas);
        for (int i = canvasIndex + 1; i < children.size(); ++i)
        {
            auto* sibling = children[i];
            if (sibling->isVisible() && sibling->isOpaque())
                EXPECT_FALSE(sibling->getBounds().intersects(onMain))
                    << when << ": " << sibling->getName() << " " << sibling->getBounds().toString() << " covers the picture";
        }
        if (auto* bar = main.findChildWithID("presetControlComponent"))
            EXPECT_LE(onMain.getBottom(), bar->getY()) << when << ": the picture runs under the preset bar";
    }

    // A photograph turned on its side, as a portrait photo comes from a camera.
    juce::File portraitPhotograph(const juce::File& into)
    {
        const auto landscape = juce::ImageFileFormat::loadFrom(windowtest::photograph());
        juce::Image portrait(juce::Image::RGB, landscape.getHeight(), landscape.getWidth(), false);
        {
            juce::Graphics g(portrait);
            g.drawImageTransformed(landscape, juce::AffineTransform::rotation(juce::MathConstants<float>::halfPi)
                                                  .translated((float) landscape.getHeight(), 0.0f));
        }
        const auto file = into.getChildFile("portrait.jpg");
        juce::FileOutputStream out(file);
        juce::JPEGImageFormat().writeImageToStream(portrait, out);
        return file;
    }

    void expectOpaquePiecesCoverThemselves(juce::Component& parent)
    {
        for (auto* piece : parent.getChildren())
        {
            if (! piece->isVisible() || piece->getWidth() <= 0 || piece->getHeight() <= 0)
                continue;
            if (piece->isOpaque())
            {
                juce::Image alone(juce::Image::ARGB, piece->getWidth(), piece->getHeight(), true);
                {
                    juce::Graphics g(alone);
                    piece->paintEntireComponent(g, false);
                }
                const int r = alone.getWidth() - 1, b = alone.getHeight() - 1;
                for (const auto corner : { juce::Point<int>(0, 0), { r, 0 }, { 0, b }, { r, b } })
                    EXPECT_EQ(alone.getPixelAt(corner.x, corner.y).getAlpha(), 255)
                        << piece->getName() << " " << piece->getBounds().toString() << " is opaque but leaves "
                        << corner.toString() << " unpainted";
            }
            expectOpaquePiecesCoverThemselves(*piece);
        }
    }

    SxNamingDialog* namingDialogOf(GenericAppComponent& main)
    {
        for (auto* child : main.getChildren())
            if (auto* dialog = dynamic_cast<SxNamingDialog*>(child))
                return dialog;
        return nullptr;
    }
}

// Paging by the row's arrows alone brings every app tab whole into view, the arrows show only
// while more lie beyond, and the chosen app stays in view when the window changes size.
TEST(WindowPiecesInWindow, EveryAppOfTheAppRowIsReachedByItsArrows)
{
    if (! windowtest::photograph().existsAsFile())
        GTEST_SKIP() << windowtest::noPhotograph;
    windowtest::RunningProgram program;
    showWindowAt(program, smallWidth, smallHeight);
    ASSERT_TRUE(program.openPhotograph(windowtest::photograph()));
    windowtest::User user(program);
    auto* row = program.find<PresetSegmentController>("appSelectionSegmentController");
    auto* frame = program.main().findChildWithID("presetControlComponent");
    ASSERT_NE(row, nullptr);
    ASSERT_NE(frame, nullptr);
    auto* left = program.find("appLeftArrowButton");
    auto* right = program.find("appRightArrowButton");
    ASSERT_EQ(left, nullptr) << "nothing lies left of the first app";
    ASSERT_NE(right, nullptr) << "the row shows that more apps lie to the right";
    program.keepScreenshot(folder, "app_row_start");

    const int apps = (int) program.main().getCategories().size();
    ASSERT_EQ(row->segmentButtons.size(), apps);
    std::set<juce::String> seen;
    const auto look = [&] {
        juce::Rectangle<int> clear = picturecheck::visiblePart(*row);
        for (auto* arrow : { program.find("appLeftArrowButton"), program.find("appRightArrowButton") })
            if (arrow != nullptr)
                clear = arrow->getScreenBounds().getX() <= clear.getX() ? clear.withLeft(arrow->getScreenBounds().getRight())
                                                                         : clear.withRight(arrow->getScreenBounds().getX());
        for (auto* tab : row->segmentButtons)
            if (clear.contains(tab->getScreenBounds()))
                seen.insert(tab->getName());
    };
    look();
    EXPECT_LT((int) seen.size(), apps) << "the small window shows only some apps at a time";
    for (int page = 0; page < apps && (right = program.find("appRightArrowButton")) != nullptr; ++page)
    {
        user.click(*right);
        windowtest::pump(600);
        look();
    }
    EXPECT_EQ((int) seen.size(), apps) << "every app was shown whole by paging";
    EXPECT_EQ(program.find("appRightArrowButton"), nullptr) << "at the row's end the right arrow goes";
    EXPECT_NE(program.find("appLeftArrowButton"), nullptr) << "and the left one shows the apps behind";
    program.keepScreenshot(folder, "app_row_end");

    // The last app chosen by a click stays in view when the window grows and shrinks again.
    auto* last = row->segmentButtons.getLast();
    ASSERT_NE(last, nullptr);
    user.click(*last);
    ASSERT_TRUE(windowtest::waitUntil([&] { return program.main().getCategoryIndex() == apps - 1; }));
    ASSERT_TRUE(program.waitForRender());
    for (const auto size : { juce::Point<int>(1920, 1080), juce::Point<int>(smallWidth, smallHeight) })
    {
        showWindowAt(program, size.x, size.y);
        EXPECT_TRUE(user.canReach(*last)) << size.toString();
        EXPECT_TRUE(wholeShown(*last)) << size.toString();
    }
    program.keepScreenshot(folder, "app_row_last_chosen");
}

// The canvas keeps the picture fitted when a tool strip takes some of its height, after a
// crop, when a portrait photo opens and when the window changes size; a zoom of the user's
// own survives the window's change.
TEST(WindowPiecesInWindow, ThePictureStaysFittedToTheCanvas)
{
    if (! windowtest::photograph().existsAsFile())
        GTEST_SKIP() << windowtest::noPhotograph;
    windowtest::RunningProgram program;
    showWindowAt(program, smallWidth, smallHeight);
    ASSERT_TRUE(program.showStyle("Ondelle", "Ondelle"));
    windowtest::User user(program);
    expectFitted(program, "Ondelle");

    const int canvasHeight = program.canvas().getHeight();
    ASSERT_TRUE(program.chooseStyle("Zeppik", "Zavediz"));
    windowtest::pump(400);
    ASSERT_LT(program.canvas().getHeight(), canvasHeight) << "the tool strip takes some of the canvas";
    expectFitted(program, "Zeppik with its tool strip");
    program.keepScreenshot(folder, "zeppik_canvas");

    // A square cut of the picture.
    auto* cropButton = program.find("cropButton");
    ASSERT_NE(cropButton, nullptr);
    user.click(*cropButton);
    auto* panel = program.main().getCropPanel();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(windowtest::waitUntilStill(*panel));
    user.click(*panel->getAspectSegments()->getButtons()[1]);
    windowtest::pump(300);
    program.keepScreenshot(folder, "crop_panel_square");
    user.click(*panel->getApplyButton());
    ASSERT_TRUE(program.waitForRender());
    ASSERT_TRUE(windowtest::waitUntil([&] {
        const auto* image = program.canvas().getWorkingImage();
        return image != nullptr && std::abs(image->width - image->height) <= image->width / 100;   // square, to a few pixels
    })) << program.canvas().getWorkingImage()->width << " x " << program.canvas().getWorkingImage()->height;
    expectFitted(program, "after a crop");
    program.keepScreenshot(folder, "cropped_canvas");

    juce::TemporaryFile temporary;
    ASSERT_TRUE(temporary.getFile().createDirectory());
    const auto portrait = portraitPhotograph(temporary.getFile());
    program.main().openImage(portrait, true);
    ASSERT_TRUE(windowtest::waitUntil([&] {
        const auto* image = program.canvas().getWorkingImage();
        return image != nullptr && image->height > image->width;
    }));
    // As the user sees it at once, before the fit the program makes a moment after opening.
    windowtest::pump(50);
    expectFitted(program, "a portrait photo just opened");
    program.keepScreenshot(folder, "portrait_opened");

    showWindowAt(program, 1920, 1080);
    expectFitted(program, "the window enlarged");
    program.keepScreenshot(folder, "portrait_large_window");

    // Zoomed in by the user, the window's change keeps the zoom.
    auto* zoomIn = program.find("zoomInButton");
    ASSERT_NE(zoomIn, nullptr);
    // The toolbar is off while the enlarged picture renders: the user waits for it.
    ASSERT_TRUE(program.waitForRender());
    const float fitted = program.canvas().zoom;
    user.click(*zoomIn);
    ASSERT_TRUE(windowtest::waitUntil([&] { return program.canvas().zoom > fitted; })) << "the zoom-in click took";
    const float zoomed = program.canvas().zoom;
    showWindowAt(program, smallWidth, smallHeight);
    EXPECT_FLOAT_EQ(program.canvas().zoom, zoomed);
    temporary.getFile().deleteRecursively();
}

// The labels of the spotlight and detail strips end before their buttons' icons begin.
TEST(WindowPiecesInWindow, TheEllipseStripsIconsClearTheirLabels)
{
    if (! windowtest::photograph().existsAsFile())
        GTEST_SKIP() << windowtest::noPhotograph;
    struct Strip
    {
        const char *app, *style, *add, *remove;
    };
    const Strip strips[] = { { "Starkmono", "Black & White", "Add Spotlight", "Delete Spotlight" },
                             { "Visagio", "Visagio", "Add Detail", "Delete Detail" } };
    windowtest::RunningProgram program;
    showWindowAt(program, smallWidth, smallHeight);
    ASSERT_TRUE(program.openPhotograph(windowtest::photograph()));
    for (const auto& strip : strips)
    {
        ASSERT_TRUE(program.chooseStyle(strip.app, strip.style)) << strip.app;
        windowtest::pump(300);
        for (const auto& [label, button] : { std::pair { strip.add, "addEllipseTool" }, std::pair { strip.remove, "removeEllipseTool" } })
        {
            auto* text = program.find(label);
            auto* icon = program.find(button);
            ASSERT_NE(text, nullptr) << label;
            ASSERT_NE(icon, nullptr) << button;
            ASSERT_EQ(text->getParentComponent(), icon->getParentComponent());
            const auto textInk = inkBounds(*text), iconInk = inkBounds(*icon);
            ASSERT_FALSE(textInk.isEmpty()) << label;
            ASSERT_FALSE(iconInk.isEmpty()) << button;
            EXPECT_GE(iconInk.getX() - textInk.getRight(), 3)
                << strip.app << ": \"" << label << "\" ends at " << textInk.getRight() << ", its icon begins at " << iconInk.getX();
        }
        program.keepScreenshot(folder, juce::String(strip.app).toLowerCase() + "_strip");
    }
}

// Over the window the dialog's rounded bottom corners show what lies behind them.
TEST(WindowPiecesInWindow, TheSavePresetDialogsCornersShowTheWindowBehind)
{
    if (! windowtest::photograph().existsAsFile())
        GTEST_SKIP() << windowtest::noPhotograph;
    windowtest::RunningProgram program;
    showWindowAt(program, smallWidth, smallHeight);
    ASSERT_TRUE(program.openPhotograph(windowtest::photograph()));
    windowtest::User user(program);
    auto& window = program.window();
    const auto before = window.createComponentSnapshot(window.getLocalBounds(), true, 1.0f);

    auto* add = program.find("addPresetButton");
    ASSERT_NE(add, nullptr);
    user.click(*add);
    auto* dialog = namingDialogOf(program.main());
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(windowtest::waitUntilStill(*dialog));
    program.keepScreenshot(folder, "save_preset_dialog");
    const auto shown = window.createComponentSnapshot(window.getLocalBounds(), true, 1.0f);
    const auto box = window.getLocalArea(dialog, dialog->getLocalBounds());
    for (const auto corner : { box.getBottomRight() - juce::Point<int>(2, 2), box.getBottomLeft() + juce::Point<int>(1, -2) })
    {
        const auto behind = before.getPixelAt(corner.x, corner.y), now = shown.getPixelAt(corner.x, corner.y);
        EXPECT_LE(picturecheck::channelGap(behind, now), 30)
            << "at " << corner.toString() << " the window's " << behind.toDisplayString(false) << " shows as "
            << now.toDisplayString(false);
    }
    // On the screen an opaque piece is painted over nothing: every pixel it leaves
    // transparent shows black there (the square behind the rounded corner).
    expectOpaquePiecesCoverThemselves(*dialog);
    user.typeKey(juce::KeyPress::escapeKey);
    EXPECT_TRUE(windowtest::waitUntil([&] { return namingDialogOf(program.main()) == nullptr; }));
}

// The Fun Stuff and Chat Bubble call-outs show at least two whole rows of two items.
TEST(WindowPiecesInWindow, TheComicCallOutsShowMoreThanOneRow)
{
    if (! windowtest::photograph().existsAsFile())
        GTEST_SKIP() << windowtest::noPhotograph;
    windowtest::RunningProgram program;
    showWindowAt(program, smallWidth, smallHeight);
    ASSERT_TRUE(program.showStyle("Dotsplash", "Sunday Comics"));
    windowtest::User user(program);
    auto* comic = program.effectAs<Comic>();
    ASSERT_NE(comic, nullptr);
    struct Case
    {
        const char* button;
        std::function<GenericImageList*()> list;
        const char* shot;
    };
    const Case cases[] = { { "addFunStuffButton", [comic] { return comic->getFunStuffList(); }, "fun_stuff_callout" },
                           { "addFunBubbleButton", [comic] { return comic->getBubbleList(); }, "chat_bubble_callout" } };
    for (const auto& c : cases)
    {
        auto* button = program.find(c.button);
        ASSERT_NE(button, nullptr) << c.button;
        user.click(*button);
        auto* list = c.list();
        ASSERT_NE(list, nullptr);
        ASSERT_TRUE(windowtest::waitUntil([list] { return list->isShowing() && ! list->itemButtons.empty(); })) << c.button;
        windowtest::pump(300);
        program.keepScreenshot(folder, c.shot);
        std::set<int> rows;
        for (auto* item : list->itemButtons)
            if (wholeShown(*item))
                rows.insert(item->getScreenY());
        EXPECT_GE(rows.size(), 2u) << c.button << ": whole rows of items in the call-out";
        user.typeKey(juce::KeyPress::escapeKey);
        if (list->isShowing())
            user.click(program.canvas(), juce::Point<float>(5.0f, 5.0f));   // outside the call-out
        ASSERT_TRUE(windowtest::waitUntil([list] { return ! list->isShowing(); }, 3000)) << c.button;
    }
}

namespace
{
    // The middle of a title of the window's menu bar, in the bar's pixels.
    juce::Point<float> menuTitleCentre(juce::MenuBarComponent& bar, int index)
    {
        const auto titles = bar.getModel()->getMenuBarNames();
        auto& look = bar.getLookAndFeel();
        int x = 0;
        for (int i = 0; i < index; ++i)
            x += look.getMenuBarItemWidth(bar, i, titles[i]);
        return { (float) x + (float) look.getMenuBarItemWidth(bar, index, titles[index]) / 2.0f, (float) bar.getHeight() / 2.0f };
    }

    // The menu's own window while it shows.
    juce::Component* shownMenuWindow(juce::Component& mainWindow)
    {
        auto& desktop = juce::Desktop::getInstance();
        for (int i = 0; i < desktop.getNumComponents(); ++i)
            if (auto* c = desktop.getComponent(i); c != &mainWindow && c->isShowing() && c->getNumChildComponents() > 0)
                return c;
        return nullptr;
    }
}

// A command chosen from the menu runs, the menu goes, and the window holds the keys again, so
// a shortcut or typing works at once and not only after a click.
TEST(WindowPiecesInWindow, AClosedMenuGivesTheKeysBackToTheWindow)
{
    if (! windowtest::photograph().existsAsFile())
        GTEST_SKIP() << windowtest::noPhotograph;
    windowtest::RunningProgram program;
    showWindowAt(program, smallWidth, smallHeight);
    ASSERT_TRUE(program.openPhotograph(windowtest::photograph()));
    windowtest::User user(program);
    auto& window = program.window();
    auto* zoomIn = program.find("zoomInButton");
    ASSERT_NE(zoomIn, nullptr);
    user.click(*zoomIn);
    ASSERT_FALSE(program.canvas().keepsPictureFitted());

    auto* bar = window.getMenuBarComponent();
    ASSERT_NE(bar, nullptr);
    user.click(*bar, menuTitleCentre(*static_cast<juce::MenuBarComponent*>(bar), 2));   // Window
    juce::Component* menu = nullptr;
    ASSERT_TRUE(windowtest::waitUntil([&] { return (menu = shownMenuWindow(window)) != nullptr; }, 3000));
    windowtest::pump(200);
    program.keepScreenshot(folder, "window_menu_open");
    ASSERT_GE(menu->getNumChildComponents(), 3);
    windowtest::User inMenu(*menu);
    inMenu.click(*menu->getChildComponent(2));   // Fit In Window
    ASSERT_TRUE(windowtest::waitUntil([&] { return shownMenuWindow(window) == nullptr; }, 3000));
    windowtest::pump(300);
    EXPECT_TRUE(program.canvas().keepsPictureFitted()) << "the command ran";
    program.keepScreenshot(folder, "window_menu_closed");

    auto* focused = juce::Component::getCurrentlyFocusedComponent();
    EXPECT_TRUE(focused != nullptr && window.isParentOf(focused)) << "a component of the window has the keys";
    ASSERT_NE(window.getPeer(), nullptr);
    EXPECT_TRUE(window.getPeer()->isFocused()) << "the window holds the display's keyboard focus";
}

// Once the effect panel is in, its hide arrow stays beside it whatever the window's width.
TEST(WindowPiecesInWindow, TheEffectPanelsHideArrowFollowsTheWindowsWidth)
{
    if (! windowtest::photograph().existsAsFile())
        GTEST_SKIP() << windowtest::noPhotograph;
    windowtest::RunningProgram program;
    showWindowAt(program, smallWidth, smallHeight);
    ASSERT_TRUE(program.openPhotograph(windowtest::photograph()));
    auto& main = program.main();
    auto* arrow = main.findChildWithID("arrowRightButton");
    auto* panel = main.findChildWithID("effectControlComponent");
    ASSERT_NE(arrow, nullptr);
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(windowtest::waitUntil([arrow] { return arrow->isShowing() && arrow->getAlpha() >= 1.0f; }))
        << "the panel opens at start-up and its arrow fades in";
    for (const auto size : { juce::Point<int>(1920, 1080), juce::Point<int>(smallWidth, smallHeight) })
    {
        showWindowAt(program, size.x, size.y);
        ASSERT_TRUE(windowtest::waitUntilStill(*panel));
        EXPECT_EQ(arrow->getX(), panel->getX() - 33) << size.toString() << ": beside the panel's left edge";
    }
    program.keepScreenshot(folder, "hide_arrow_after_resize");
}
