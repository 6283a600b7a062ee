// The pictures of the placed items' editors and of the placement tool: 19 PNG entries in the
// program's table order, at the pixel sizes the editor layouts are made for, each padded to the
// byte size the program's table gives it.
#include <cstring>
#include "BundleProducer.h"
#include "IconArt.h"
#include "ImageEncoding.h"

namespace
{
    using Area = juce::Rectangle<float>;

    struct Entry
    {
        const char* name;
        int width, height;
        size_t bytes;
    };

    const Entry entries[] = {
        { "align_center", 48, 42, 3894 },          { "align_left", 48, 42, 3637 },
        { "align_right", 48, 42, 3689 },           { "butn-text-color", 46, 52, 5147 },
        { "butn-textured-down", 118, 60, 15849 },  { "butn-textured", 118, 60, 14648 },
        { "butn-top-down", 118, 54, 4127 },        { "butn-top", 118, 54, 4156 },
        { "butn_calender", 58, 50, 6714 },         { "butn_clear-text", 70, 48, 6742 },
        { "butn_keyboard", 66, 54, 5553 },         { "FunStuff-close-over", 69, 71, 9537 },
        { "FunStuff-close", 69, 71, 9510 },        { "funStuffrotate", 377, 430, 106252 },
        { "text-bar", 640, 88, 83198 },            { "text-editor_bkgnd", 640, 960, 994698 },
        { "text-editor_panel", 640, 176, 165532 }, { "tool_text", 38, 34, 3106 },
        { "tool_text_wrap", 38, 34, 3175 },
    };

    const juce::Colour glyph(215, 215, 215);

    bool startsWith(const char* name, const char* prefix) { return std::strncmp(name, prefix, std::strlen(prefix)) == 0; }

    // Four lines of text: 0 flush left, 1 centred, 2 flush right.
    void drawTextLines(juce::Graphics& g, Area a, int alignment)
    {
        const float lineHeight = a.getHeight() / 7.0f;
        for (int i = 0; i < 4; ++i)
        {
            const float width = a.getWidth() * (i % 2 == 0 ? 1.0f : 0.6f);
            const float x = alignment == 0 ? a.getX() : alignment == 2 ? a.getRight() - width : a.getCentreX() - width / 2;
            g.fillRect(x, a.getY() + lineHeight * (float) (2 * i), width, lineHeight);
        }
    }

    // A calendar sheet: rings on top and a grid of days.
    // A light calendar page with a red header and the days in grey: the date button has no face
    // of its own, so the page must read on the editor's dark bar by itself.
    void drawCalendar(juce::Graphics& g, Area a)
    {
        const float corner = juce::jmax(1.0f, a.getHeight() * 0.12f);
        g.setColour(juce::Colour(236, 236, 236));
        g.fillRoundedRectangle(a, corner);
        g.setColour(juce::Colour(206, 72, 60));
        g.fillRoundedRectangle(a.withHeight(a.getHeight() * 0.28f), corner);
        g.setColour(juce::Colour(90, 90, 90));
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 4; ++column)
                g.fillRect(a.getX() + a.getWidth() * (0.12f + 0.2f * (float) column),
                           a.getY() + a.getHeight() * (0.4f + 0.18f * (float) row), a.getWidth() * 0.12f,
                           a.getHeight() * 0.1f);
    }

    // A "T", with a return arrow below it for the wrapping text.
    void drawTextTool(juce::Graphics& g, Area a, bool wrap)
    {
        const float stem = a.getWidth() * 0.14f;
        const Area letter = wrap ? a.withHeight(a.getHeight() * 0.6f) : a;
        g.fillRect(letter.withHeight(stem));
        g.fillRect(letter.getCentreX() - stem / 2, letter.getY(), stem, letter.getHeight());
        if (! wrap)
            return;
        juce::Path back;
        back.addArrow({ a.getRight(), a.getBottom() - stem, a.getX(), a.getBottom() - stem }, stem, stem * 3, stem * 2);
        g.fillPath(back);
    }

    // Three rows of keys.
    void drawKeyboard(juce::Graphics& g, Area a)
    {
        g.drawRoundedRectangle(a, 3.0f, juce::jmax(1.0f, a.getHeight() * 0.06f));
        const float key = a.getWidth() / 9.0f;
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 7; ++column)
                g.fillRect(a.getX() + key * (1.0f + (float) column), a.getY() + a.getHeight() * (0.2f + 0.25f * (float) row),
                           key * 0.7f, a.getHeight() * 0.15f);
    }

    juce::Image drawEntry(const Entry& entry)
    {
        // The generic families (buttons, bars, panels, close and rotate glyphs) come from the
        // UI icons' own artwork; the editors' own glyphs are drawn here.
        const bool ownGlyph = startsWith(entry.name, "align_") || startsWith(entry.name, "tool_text")
                           || std::strcmp(entry.name, "butn_calender") == 0 || std::strcmp(entry.name, "butn_keyboard") == 0;
        if (! ownGlyph)
            return drawUiIcon(entry.name, entry.width, entry.height);

        juce::Image image(juce::Image::ARGB, entry.width, entry.height, true);
        juce::Graphics g(image);
        // The calendar paints its own colours; the alignment glyphs lie on light, dark and
        // highlighted segments alike.
        g.setColour(startsWith(entry.name, "align_") ? juce::Colour(128, 128, 128) : glyph);
        const Area area = image.getBounds().toFloat().reduced((float) juce::jmin(entry.width, entry.height) * 0.15f);
        if (startsWith(entry.name, "align_"))
            drawTextLines(g, area, std::strcmp(entry.name, "align_left") == 0 ? 0 : std::strcmp(entry.name, "align_right") == 0 ? 2 : 1);
        else if (startsWith(entry.name, "tool_text"))
            drawTextTool(g, area, std::strcmp(entry.name, "tool_text_wrap") == 0);
        else if (std::strcmp(entry.name, "butn_calender") == 0)
            drawCalendar(g, area);
        else
            drawKeyboard(g, area);
        return image;
    }

    void produceFunStuffUi(BundleWriter& out)
    {
        for (const Entry& entry : entries)
        {
            Bytes png = encodePng(drawEntry(entry));
            padPngToSize(png, entry.bytes);
            out.add(entry.name, std::move(png));
        }
    }

    const BundleProducer funStuffUi("FunStuffUi", produceFunStuffUi);
}
