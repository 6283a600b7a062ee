#include "IconArt.h"
#include <functional>
#include <vector>

namespace
{
    using Area = juce::Rectangle<float>;

    bool contains(const std::string& name, const char* part) { return name.find(part) != std::string::npos; }

    // The preset and style buttons come in a second set for light backgrounds, named "…_light".
    bool isLightTheme(const std::string& name)
    {
        const std::string suffix = "_light";
        return name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0
            && (contains(name, "preset") || contains(name, "style"));
    }

    // The glyph colour the name's state asks for.
    juce::Colour glyphColour(const std::string& name)
    {
        const bool lightTheme = isLightTheme(name);
        if (contains(name, "inactive") || contains(name, "Disabled"))
            return juce::Colour(110, 110, 110);
        if (contains(name, "active") || contains(name, "Active") || contains(name, "selected"))
            return juce::Colour(64, 156, 232);
        if (contains(name, "hover"))
            return lightTheme ? juce::Colour(30, 30, 30) : juce::Colours::white;
        if (contains(name, "down") || contains(name, "pressed") || contains(name, "Down"))
            return juce::Colour(150, 150, 150);
        return lightTheme ? juce::Colour(70, 70, 70) : juce::Colour(215, 215, 215);
    }

    // The arrow's direction: 0 right, 1 down, 2 left, 3 up.
    int arrowDirection(const std::string& name)
    {
        if (contains(name, "left") || contains(name, "arrowL") || contains(name, "_L"))
            return 2;
        if (contains(name, "arrow-up") || contains(name, "arrow_up"))
            return 3;
        if (contains(name, "arrow-down") || contains(name, "arrow_down"))
            return 1;
        return 0;
    }

    float strokeFor(Area a) { return juce::jmax(1.0f, juce::jmin(a.getWidth(), a.getHeight()) * 0.09f); }

    void strokePath(juce::Graphics& g, const juce::Path& path, Area a)
    {
        g.strokePath(path, juce::PathStrokeType(strokeFor(a), juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }

    juce::Path arrowPath(Area a, int direction)
    {
        juce::Path p;
        p.addArrow({ a.getX(), a.getCentreY(), a.getRight(), a.getCentreY() }, a.getHeight() * 0.18f, a.getHeight() * 0.6f,
                   a.getWidth() * 0.4f);
        p.applyTransform(juce::AffineTransform::rotation(direction * juce::MathConstants<float>::halfPi,
                                                         a.getCentreX(), a.getCentreY()));
        return p;
    }

    void drawArrow(juce::Graphics& g, Area a, const std::string& name) { g.fillPath(arrowPath(a, arrowDirection(name))); }

    void drawCurvedArrow(juce::Graphics& g, Area a, bool clockwise)
    {
        juce::Path arc;
        const float from = clockwise ? -2.4f : 2.4f, to = clockwise ? 0.9f : -0.9f;
        arc.addCentredArc(a.getCentreX(), a.getCentreY() + a.getHeight() * 0.1f, a.getWidth() * 0.35f, a.getHeight() * 0.3f,
                          0.0f, from, to, true);
        strokePath(g, arc, a);
        const juce::Point<float> tip = arc.getCurrentPosition();
        const float s = a.getWidth() * 0.16f;
        juce::Path head;
        head.addTriangle(tip.x - s, tip.y - s, tip.x + s, tip.y - s, tip.x, tip.y + s);
        g.fillPath(head);
    }

    void drawFlip(juce::Graphics& g, Area a, bool horizontal)
    {
        juce::Path p;
        p.addTriangle(a.getX(), a.getBottom(), a.getCentreX() - 2.0f, a.getY(), a.getCentreX() - 2.0f, a.getBottom());
        p.addTriangle(a.getRight(), a.getBottom(), a.getCentreX() + 2.0f, a.getY(), a.getCentreX() + 2.0f, a.getBottom());
        if (! horizontal)
            p.applyTransform(juce::AffineTransform::rotation(juce::MathConstants<float>::halfPi, a.getCentreX(), a.getCentreY()));
        g.fillPath(p);
    }

    void drawEraser(juce::Graphics& g, Area a)
    {
        juce::Path body;
        body.addRoundedRectangle(a.reduced(a.getWidth() * 0.05f, a.getHeight() * 0.3f), a.getHeight() * 0.08f);
        body.applyTransform(juce::AffineTransform::rotation(-0.6f, a.getCentreX(), a.getCentreY()));
        g.fillPath(body);
        g.setColour(juce::Colours::black.withAlpha(0.35f));
        g.fillRect(a.withWidth(a.getWidth() * 0.08f).withX(a.getCentreX()).reduced(0.0f, a.getHeight() * 0.3f));
    }

    void drawBrush(juce::Graphics& g, Area a)
    {
        juce::Path handle;
        handle.addLineSegment({ a.getRight(), a.getY(), a.getCentreX(), a.getCentreY() }, strokeFor(a));
        g.fillPath(handle);
        g.fillEllipse(Area(a.getX(), a.getCentreY(), a.getWidth() * 0.5f, a.getHeight() * 0.5f));
    }

    void drawLight(juce::Graphics& g, Area a)
    {
        const Area bulb = a.withSizeKeepingCentre(a.getWidth() * 0.6f, a.getHeight() * 0.6f).translated(0.0f, -a.getHeight() * 0.1f);
        g.fillEllipse(bulb);
        g.fillRect(bulb.getCentreX() - bulb.getWidth() * 0.2f, bulb.getBottom() - 1.0f, bulb.getWidth() * 0.4f, a.getHeight() * 0.2f);
    }

    void drawSegment(juce::Graphics& g, Area a, const std::string& name)
    {
        const float r = a.getHeight() * 0.35f;
        const bool roundLeft = contains(name, "_L_") || contains(name, "L_left");
        const bool roundRight = contains(name, "_R_") || contains(name, "R_right");
        juce::Path p;
        p.addRoundedRectangle(a.getX(), a.getY(), a.getWidth(), a.getHeight(), r, r, roundLeft, roundRight, roundLeft, roundRight);
        g.fillPath(p);
    }

    void drawTab(juce::Graphics& g, Area a)
    {
        juce::Path p;
        p.addRoundedRectangle(a.getX(), a.getY(), a.getWidth(), a.getHeight(), a.getHeight() * 0.3f, a.getHeight() * 0.3f,
                              true, true, false, false);
        g.fillPath(p);
    }

    void drawButton(juce::Graphics& g, Area a) { g.fillRoundedRectangle(a, juce::jmin(a.getWidth(), a.getHeight()) * 0.25f); }

    void drawCheckBox(juce::Graphics& g, Area a, const std::string& name)
    {
        juce::Path frame;
        if (contains(name, "circle"))
            frame.addEllipse(a);
        else
            frame.addRoundedRectangle(a, a.getWidth() * 0.15f);
        strokePath(g, frame, a);
        if (contains(name, "_active"))
            g.fillEllipse(a.reduced(a.getWidth() * 0.3f));
    }

    void drawSlider(juce::Graphics& g, Area a, const std::string& name)
    {
        if (contains(name, "thumb"))
            g.fillEllipse(a.reduced(a.getWidth() * 0.1f));
        else
            g.fillRect(a.withSizeKeepingCentre(a.getWidth(), juce::jmax(2.0f, a.getHeight() * 0.25f)));
    }

    void drawPlus(juce::Graphics& g, Area a)
    {
        const float t = strokeFor(a);
        g.fillRect(a.withSizeKeepingCentre(a.getWidth(), t));
        g.fillRect(a.withSizeKeepingCentre(t, a.getHeight()));
    }

    void drawCross(juce::Graphics& g, Area a)
    {
        juce::Path p;
        p.addLineSegment({ a.getTopLeft(), a.getBottomRight() }, strokeFor(a));
        p.addLineSegment({ a.getBottomLeft(), a.getTopRight() }, strokeFor(a));
        g.fillPath(p);
    }

    void drawBar(juce::Graphics& g, Area a, juce::Colour colour)
    {
        g.setGradientFill(juce::ColourGradient(colour, a.getX(), a.getY(), colour.withAlpha(0.2f), a.getX(), a.getBottom(), false));
        g.fillRect(a);
    }

    void drawFrame(juce::Graphics& g, Area a)
    {
        juce::Path p;
        p.addRoundedRectangle(a, juce::jmin(a.getWidth(), a.getHeight()) * 0.15f);
        p.addLineSegment({ a.getX() + a.getWidth() * 0.25f, a.getBottom() - a.getHeight() * 0.25f,
                           a.getRight() - a.getWidth() * 0.25f, a.getY() + a.getHeight() * 0.25f }, 0.0f);
        strokePath(g, p, a);
    }

    // The first family whose keyword the name contains draws the glyph.
    struct Family
    {
        const char* keyword;
        std::function<void(juce::Graphics&, Area, const std::string&)> draw;
    };

    const std::vector<Family>& families()
    {
        static const std::vector<Family> table = {
            { "undo", [](auto& g, Area a, auto&) { drawCurvedArrow(g, a, false); } },
            { "redo", [](auto& g, Area a, auto&) { drawCurvedArrow(g, a, true); } },
            { "flip-h", [](auto& g, Area a, auto&) { drawFlip(g, a, true); } },
            { "flip-v", [](auto& g, Area a, auto&) { drawFlip(g, a, false); } },
            { "eras", [](auto& g, Area a, auto&) { drawEraser(g, a); } },
            { "brush", [](auto& g, Area a, auto&) { drawBrush(g, a); } },
            { "bulb", [](auto& g, Area a, auto&) { drawLight(g, a); } },
            { "light", [](auto& g, Area a, auto&) { drawLight(g, a); } },
            { "arrow", [](auto& g, Area a, auto& n) { drawArrow(g, a, n); } },
            { "Arrow", [](auto& g, Area a, auto& n) { drawArrow(g, a, n); } },
            { "check_box", [](auto& g, Area a, auto& n) { drawCheckBox(g, a, n); } },
            { "slider", [](auto& g, Area a, auto& n) { drawSlider(g, a, n); } },
            { "seg", [](auto& g, Area a, auto& n) { drawSegment(g, a, n); } },
            { "tab", [](auto& g, Area a, auto&) { drawTab(g, a); } },
            { "Tab", [](auto& g, Area a, auto&) { drawTab(g, a); } },
            { "butn", [](auto& g, Area a, auto&) { drawButton(g, a); } },
            { "utton", [](auto& g, Area a, auto&) { drawButton(g, a); } },
            { "add", [](auto& g, Area a, auto&) { drawPlus(g, a); } },
            { "delete", [](auto& g, Area a, auto&) { drawCross(g, a); } },
            { "clear", [](auto& g, Area a, auto&) { drawCross(g, a); } },
            { "circle", [](auto& g, Area a, auto&) { g.fillEllipse(a); } },
            { "dot", [](auto& g, Area a, auto&) { g.fillEllipse(a); } },
            { "bar", [](auto& g, Area a, auto& n) { drawBar(g, a, glyphColour(n)); } },
            { "shadow", [](auto& g, Area a, auto& n) { drawBar(g, a, glyphColour(n)); } },
            { "divider", [](auto& g, Area a, auto& n) { drawBar(g, a, glyphColour(n)); } },
            { "panel", [](auto& g, Area a, auto& n) { drawBar(g, a, glyphColour(n)); } },
        };
        return table;
    }

    // The theme suffix names a colour set, not a light glyph.
    std::string withoutTheme(const std::string& name)
    {
        return isLightTheme(name) ? name.substr(0, name.size() - 6) : name;
    }
}

juce::Image drawUiIcon(const std::string& name, int width, int height)
{
    juce::Image image(juce::Image::ARGB, width, height, true);
    juce::Graphics g(image);
    g.setColour(glyphColour(name));

    // Thin strips (bars, dividers) use their whole area; glyphs keep a margin.
    const Area bounds = image.getBounds().toFloat();
    const float shortSide = juce::jmin(bounds.getWidth(), bounds.getHeight());
    const float margin = shortSide >= 8.0f ? shortSide * 0.12f : 0.0f;
    const Area area = bounds.reduced(margin);

    const std::string family = withoutTheme(name);
    for (const Family& f : families())
    {
        if (contains(family, f.keyword))
        {
            f.draw(g, area, name);
            return image;
        }
    }
    drawFrame(g, area);
    return image;
}

juce::Image drawBackdrop(const std::string& name, int width, int height)
{
    juce::Image image(juce::Image::RGB, width, height, true);
    juce::Graphics g(image);
    // FNV-1a of the name: the same hue on every machine.
    juce::uint32 seed = 2166136261u;
    for (const char c : name)
        seed = (seed ^ (juce::uint8) c) * 16777619u;
    const juce::Colour top = juce::Colour::fromHSV((float) (seed % 360) / 360.0f, 0.25f, 0.55f, 1.0f);
    g.setGradientFill(juce::ColourGradient(top, 0.0f, 0.0f, top.darker(0.8f), 0.0f, (float) height, false));
    g.fillAll();
    g.setColour(juce::Colours::white.withAlpha(0.15f));
    for (int x = -height; x < width; x += juce::jmax(8, width / 12))
        g.drawLine((float) x, (float) height, (float) (x + height), 0.0f, juce::jmax(1.0f, (float) width / 200.0f));
    return image;
}

juce::Image drawCategoryIcon(int categoryIndex, int size)
{
    juce::Image image(juce::Image::ARGB, size, size, true);
    juce::Graphics g(image);
    const Area tile = image.getBounds().toFloat().reduced((float) size * 0.04f);
    const juce::Colour hue = juce::Colour::fromHSV((float) categoryIndex / 18.0f, 0.6f, 0.85f, 1.0f);
    g.setGradientFill(juce::ColourGradient(hue.brighter(0.3f), tile.getX(), tile.getY(), hue.darker(0.4f), tile.getRight(),
                                           tile.getBottom(), false));
    g.fillRoundedRectangle(tile, (float) size * 0.18f);

    // A regular figure with three to eight corners tells the categories apart.
    juce::Path motif;
    const Area inner = tile.reduced((float) size * 0.25f);
    motif.addPolygon(inner.getCentre(), 3 + categoryIndex % 6, inner.getWidth() * 0.5f, (float) categoryIndex * 0.3f);
    g.setColour(juce::Colours::white.withAlpha(0.9f));
    g.fillPath(motif);
    return image;
}
