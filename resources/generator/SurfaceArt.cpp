#include "SurfaceArt.h"

#include <cmath>

namespace surfaceArt
{
namespace
{
    using Area = juce::Rectangle<float>;

    bool has(const std::string& name, const char* part) { return name.find(part) != std::string::npos; }
    bool startsWith(const std::string& name, const char* prefix) { return name.rfind(prefix, 0) == 0; }
    bool endsWith(const std::string& name, const char* suffix)
    {
        const std::string s(suffix);
        return name.size() >= s.size() && name.compare(name.size() - s.size(), s.size(), s) == 0;
    }

    // One picture pixel in a picture drawn at half size is half a screen pixel; edges take two.
    constexpr float edge = 2.0f;

    //==========================================================================
    // Shadows: black whose alpha falls smoothly to nothing, so the darkest side meets what
    // casts it and the far side fades into whatever lies beneath.
    float smoothFade(float t) { t = juce::jlimit(0.0f, 1.0f, t); return t * t * (3.0f - 2.0f * t); }

    template <typename Alpha>
    void fillAlpha(juce::Graphics& g, Area a, Alpha alphaAt)
    {
        for (int y = (int) a.getY(); y < (int) a.getBottom(); ++y)
            for (int x = (int) a.getX(); x < (int) a.getRight(); ++x)
            {
                const float alpha = alphaAt((float) x + 0.5f - a.getX(), (float) y + 0.5f - a.getY());
                if (alpha <= 0.0f)
                    continue;
                g.setColour(juce::Colours::black.withAlpha(alpha));
                g.fillRect(x, y, 1, 1);
            }
    }

    // The doc shadow's pieces sit round the picture: a name's side says where the picture is.
    // "-cntr-T" lies above it, so it is darkest at its bottom; a corner is darkest at the corner
    // that touches the picture.
    void drawDocShadow(juce::Graphics& g, Area a, const std::string& name)
    {
        constexpr float strength = 0.55f;
        const float w = a.getWidth(), h = a.getHeight();
        const bool up = has(name, "up-"), low = has(name, "low-");
        if (up || low)
        {
            const float cx = endsWith(name, "-L") ? w : 0.0f, cy = up ? h : 0.0f;
            const float radius = juce::jmin(w, h);
            fillAlpha(g, a, [=](float x, float y) {
                return strength * (1.0f - smoothFade(std::hypot(x - cx, y - cy) / radius));
            });
            return;
        }
        const char side = name.back();
        fillAlpha(g, a, [=](float x, float y) {
            const float distance = side == 'T' ? h - y : side == 'B' ? y : side == 'L' ? w - x : x;
            return strength * (1.0f - smoothFade(distance / (side == 'T' || side == 'B' ? h : w)));
        });
    }

    // A bar's shadow, stretched along the bar: darkest on the side that touches the bar.
    void drawBarShadow(juce::Graphics& g, Area a, bool darkAtTop)
    {
        const float h = a.getHeight();
        fillAlpha(g, a, [=](float, float y) { return 0.45f * (1.0f - smoothFade((darkAtTop ? y : h - y) / h)); });
    }

    // The shadow behind a thumbnail: a soft rim round a rounded rectangle that the thumbnail covers.
    void drawFrameShadow(juce::Graphics& g, Area a)
    {
        const float spread = a.getWidth() * 0.09f, corner = a.getWidth() * 0.04f;
        const Area inner = a.reduced(spread);
        fillAlpha(g, a, [=](float x, float y) {
            const float dx = juce::jmax(0.0f, juce::jmax(inner.getX() + corner - x, x - (inner.getRight() - corner)));
            const float dy = juce::jmax(0.0f, juce::jmax(inner.getY() + corner - y, y - (inner.getBottom() - corner)));
            const float outside = std::hypot(dx, dy) - corner;
            return 0.5f * (1.0f - smoothFade(outside / spread));
        });
    }

    bool drawShadow(juce::Graphics& g, Area a, const std::string& name)
    {
        if (! has(name, "shadow") || startsWith(name, "icon_segment"))
            return false;
        if (startsWith(name, "doc_shadow"))
            drawDocShadow(g, a, name);
        else if (has(name, "shadow-preset") || has(name, "shadow-image-list"))
            drawFrameShadow(g, a);
        else
            drawBarShadow(g, a, ! has(name, "shadowtop"));
        return true;
    }

    //==========================================================================
    // Rules and dividers: a line along the picture's long side, dark with a light edge so it
    // reads as a groove on the dark panels.
    void drawRule(juce::Graphics& g, Area a)
    {
        const bool across = a.getWidth() >= a.getHeight();
        const float thickness = across ? a.getHeight() : a.getWidth();
        const float half = juce::jmax(1.0f, std::floor(thickness / 2.0f));
        Area dark = across ? a.withHeight(half) : a.withWidth(half);
        Area light = across ? a.withTrimmedTop(half) : a.withTrimmedLeft(half);
        if (thickness > 4.0f)   // a wide picture: the groove sits in its middle
        {
            const Area line = across ? a.withSizeKeepingCentre(a.getWidth(), 2.0f * edge)
                                     : a.withSizeKeepingCentre(2.0f * edge, a.getHeight());
            dark = across ? line.withHeight(edge) : line.withWidth(edge);
            light = across ? line.withTrimmedTop(edge) : line.withTrimmedLeft(edge);
        }
        g.setColour(juce::Colours::black.withAlpha(0.45f));
        g.fillRect(dark);
        g.setColour(juce::Colours::white.withAlpha(0.14f));
        g.fillRect(light);
    }

    // The centre mark under a slider: a plain light line.
    void drawMark(juce::Graphics& g, Area a)
    {
        g.setColour(juce::Colour(150, 150, 150));
        g.fillRect(a);
    }

    // The background of one, two or three tool buttons: a dark rounded well with a groove
    // between neighbours.
    void drawToolWell(juce::Graphics& g, Area a, int parts)
    {
        const Area well = a.reduced(edge);
        g.setColour(juce::Colours::black.withAlpha(0.25f));
        g.fillRoundedRectangle(well, well.getHeight() * 0.2f);
        g.setColour(juce::Colours::white.withAlpha(0.08f));
        g.drawRoundedRectangle(well, well.getHeight() * 0.2f, 1.0f);
        for (int i = 1; i < parts; ++i)
            drawRule(g, Area(well.getX() + well.getWidth() * (float) i / (float) parts - edge, well.getY() + edge,
                             2.0f * edge, well.getHeight() - 2.0f * edge));
    }

    bool drawDivider(juce::Graphics& g, Area a, const std::string& name)
    {
        if (name == "breaker-bar")
            drawMark(g, a);
        else if (name == "tab_breaker_bar_dot")
        {
            g.setColour(juce::Colour(150, 150, 150));
            g.fillEllipse(a.withSizeKeepingCentre(a.getHeight() * 0.25f, a.getHeight() * 0.25f));
        }
        else if (name == "tool_divider_1" || name == "tool_divider_2or4" || name == "tool_divider_3")
            drawToolWell(g, a, name == "tool_divider_1" ? 1 : name == "tool_divider_3" ? 3 : 2);
        else if (has(name, "divider") || has(name, "breaker-bar"))
            drawRule(g, a);
        else
            return false;
        return true;
    }

    //==========================================================================
    // Bars and strips: a flat face in a grey of the palette with a light top edge and a dark
    // bottom edge; stretched either way it stays the same.
    void drawBarFace(juce::Graphics& g, Area a, juce::Colour face)
    {
        g.setColour(face);
        g.fillRect(a);
        g.setColour(juce::Colours::white.withAlpha(0.08f));
        g.fillRect(a.withHeight(edge));
        g.setColour(juce::Colours::black.withAlpha(0.35f));
        g.fillRect(a.withTop(a.getBottom() - edge));
    }

    bool drawBar(juce::Graphics& g, Area a, const std::string& name)
    {
        static const char* const bars[] = { "ui_bar-gradient", "ui_butn-bar", "ui_bar-grey", "layer_bar_",
                                            "mainScreen_bottom_grey_bar", "share_TitleBar", "tab-layers-filler",
                                            "tab-border-filler", "tab_breaker_bar_gradient" };
        for (const char* bar : bars)
            if (startsWith(name, bar))
            {
                const bool light = has(name, "grey") || has(name, "preset");
                drawBarFace(g, a, light ? barGrey : toolbarGrey);
                return true;
            }
        if (startsWith(name, "share_scrollview_background") || name == "layerBackground")
        {
            g.setColour(panelGrey);
            g.fillRect(a);
            return true;
        }
        return false;
    }

    //==========================================================================
    // The panel frame: a title strip, a body and a bottom strip, each of a left cap, a centre
    // and a right cap (the caps are drawn at half their width at the panel's corners), and the
    // insets the content sits in. Corners round only on the caps at the panel's corners.
    void drawPanelPiece(juce::Graphics& g, Area a, const std::string& name)
    {
        const bool left = endsWith(name, "-left"), right = endsWith(name, "-right");
        const bool top = has(name, "-top"), bottom = has(name, "-bottom");
        const bool inset = has(name, "inset");
        const juce::Colour face = inset ? juce::Colour(40, 40, 40) : top ? juce::Colour(60, 60, 60) : juce::Colour(48, 48, 48);
        const float r = inset ? 0.0f : juce::jmin(a.getWidth(), a.getHeight()) * 0.5f;
        juce::Path shape;
        shape.addRoundedRectangle(a.getX(), a.getY(), a.getWidth(), a.getHeight(), r, r, top && left, top && right,
                                  bottom && left, bottom && right);
        g.setColour(face);
        g.fillPath(shape);

        // The frame's outer edge, on the sides that are the panel's own.
        g.setColour(juce::Colours::black.withAlpha(0.5f));
        if (! inset)
        {
            if (left)
                g.fillRect(a.withWidth(edge).withTrimmedTop(top ? r : 0.0f).withTrimmedBottom(bottom ? r : 0.0f));
            if (right)
                g.fillRect(a.withLeft(a.getRight() - edge).withTrimmedTop(top ? r : 0.0f).withTrimmedBottom(bottom ? r : 0.0f));
            if (bottom)
                g.fillRect(a.withTop(a.getBottom() - edge).withTrimmedLeft(left ? r : 0.0f).withTrimmedRight(right ? r : 0.0f));
        }
        if (top && ! inset)
        {
            g.setColour(juce::Colours::white.withAlpha(0.1f));
            g.fillRect(a.withHeight(edge).withTrimmedLeft(left ? r : 0.0f).withTrimmedRight(right ? r : 0.0f));
        }
    }

    bool drawPanel(juce::Graphics& g, Area a, const std::string& name)
    {
        if (! startsWith(name, "ui_rpanel") && ! startsWith(name, "ui_bpanel") && ! startsWith(name, "ui_inset"))
            return false;
        drawPanelPiece(g, a, name);
        return true;
    }


    //==========================================================================
    // Row backgrounds of the layer lists, the busy display's backdrop, badges and labels.
    bool drawRowBackground(juce::Graphics& g, Area a, const std::string& name)
    {
        const bool row = startsWith(name, "layer_layer") || startsWith(name, "sublayer_fx") || startsWith(name, "Phone_Layer");
        if (! row)
            return false;
        const bool selected = has(name, "selected") || has(name, "Selected");
        g.setColour(selected ? accent.withAlpha(0.4f) : juce::Colours::white.withAlpha(0.06f));
        g.fillRoundedRectangle(a.reduced(edge), juce::jmin(a.getWidth(), a.getHeight()) * 0.08f);
        g.setColour(selected ? accent : juce::Colours::white.withAlpha(0.12f));
        g.drawRoundedRectangle(a.reduced(edge), juce::jmin(a.getWidth(), a.getHeight()) * 0.08f, edge * 0.5f);
        return true;
    }

    void drawActivityRing(juce::Graphics& g, Area a, bool graded)
    {
        const auto centre = a.getCentre();
        const float radius = juce::jmin(a.getWidth(), a.getHeight()) * 0.36f, dot = radius * 0.24f;
        for (int i = 0; i < 8; ++i)
        {
            const float angle = juce::MathConstants<float>::twoPi * (float) i / 8.0f;
            g.setColour(juce::Colours::white.withAlpha(graded ? 0.25f + 0.75f * (float) i / 7.0f : 0.8f));
            g.fillEllipse(centre.x + radius * std::cos(angle) - dot, centre.y + radius * std::sin(angle) - dot, 2 * dot, 2 * dot);
        }
    }

    void drawHueRing(juce::Graphics& g, Area a)
    {
        const auto centre = a.getCentre();
        const float outer = juce::jmin(a.getWidth(), a.getHeight()) * 0.5f, inner = outer * 0.7f;
        constexpr int steps = 72;
        for (int i = 0; i < steps; ++i)
        {
            juce::Path slice;
            const float from = juce::MathConstants<float>::twoPi * (float) i / steps;
            slice.addPieSegment(centre.x - outer, centre.y - outer, 2 * outer, 2 * outer, from,
                                from + juce::MathConstants<float>::twoPi / steps * 1.05f, inner / outer);
            g.setColour(juce::Colour::fromHSV((float) i / steps, 0.85f, 0.95f, 1.0f));
            g.fillPath(slice);
        }
    }

    bool drawBadge(juce::Graphics& g, Area a, const std::string& name)
    {
        const float side = juce::jmin(a.getWidth(), a.getHeight());
        if (startsWith(name, "activity-window"))
        {
            g.setColour(juce::Colours::black.withAlpha(0.72f));
            g.fillRoundedRectangle(a.reduced(edge), side * 0.08f);
            g.setColour(juce::Colours::white.withAlpha(0.12f));
            g.drawRoundedRectangle(a.reduced(edge), side * 0.08f, edge);
        }
        else if (name == "Notify_Number_Circle" || name == "Thumbnail_Number-Circle")
        {
            g.setColour(name == "Notify_Number_Circle" ? juce::Colour(214, 58, 48) : accent);
            g.fillEllipse(a.withSizeKeepingCentre(side, side).reduced(edge * 0.5f));
        }
        else if (name == "getRozevLabel" || name == "randomizeLabel" || name == "layer_name_bkgnd")
        {
            g.setColour(juce::Colours::black.withAlpha(0.5f));
            g.fillRoundedRectangle(a, a.getHeight() * 0.3f);
        }
        else if (name == "ImageListBorder" || name == "layer_thumbnail")
        {
            g.setColour(juce::Colours::white.withAlpha(0.55f));
            g.drawRect(a, edge);
        }
        else if (name == "layer_dim")
        {
            g.setColour(juce::Colours::black.withAlpha(0.45f));
            g.fillRect(a);
        }
        else if (name == "MultiBrush_Preview")
        {
            g.setGradientFill(juce::ColourGradient(juce::Colours::white, a.getCentreX(), a.getCentreY(),
                                                   juce::Colours::white.withAlpha(0.0f), a.getCentreX() + side * 0.5f,
                                                   a.getCentreY(), true));
            g.fillEllipse(a.withSizeKeepingCentre(side, side));
        }
        else if (startsWith(name, "Activity_Indicator"))
            drawActivityRing(g, a, ! has(name, "Still"));
        else if (name == "HueSelection")
            drawHueRing(g, a);
        else
            return false;
        return true;
    }

    //==========================================================================
    // Button faces. The state in the name changes the face, never the shape.
    struct Face
    {
        juce::Colour fill, border;
    };

    Face faceFor(const std::string& name)
    {
        const bool down = has(name, "down") || has(name, "pressed") || has(name, "Down");
        const bool active = has(name, "Active") || has(name, "active");
        const bool disabled = has(name, "Disabled");
        const bool blue = has(name, "blu") || has(name, "Blue") || has(name, "Cyan");
        if (disabled)
            return { juce::Colour(90, 90, 90).withAlpha(0.6f), juce::Colour(110, 110, 110).withAlpha(0.6f) };
        if (has(name, "Cyan") && ! active)   // the outlined segment of a three-piece row
            return { panelGrey, accent };
        const bool black = has(name, "blk");
        juce::Colour fill = blue || active ? accent : black ? juce::Colour(36, 36, 36) : juce::Colour(92, 92, 92);
        // Pressed faces go darker; a black face has no darker to go to and lightens instead.
        if (down)
            fill = black ? fill.brighter(0.3f) : fill.darker(0.45f);
        return { fill, fill.brighter(0.25f) };
    }

    void drawFace(juce::Graphics& g, Area a, const std::string& name)
    {
        const bool leftCap = has(name, "Left") || has(name, "-L"), rightCap = has(name, "Right") || has(name, "-R");
        const bool centre = has(name, "Center");
        const bool roundLeft = ! centre && ! rightCap, roundRight = ! centre && ! leftCap;
        const Face face = faceFor(name);
        // The border runs only along the outer sides, so the pieces of a three-piece button
        // join without a line between them.
        const auto rounded = [roundLeft, roundRight](Area area, float r) {
            juce::Path shape;
            shape.addRoundedRectangle(area.getX(), area.getY(), area.getWidth(), area.getHeight(), r, r, roundLeft,
                                      roundRight, roundLeft, roundRight);
            return shape;
        };
        const float r = juce::jmin(a.getHeight() * 0.3f, a.getWidth() * 0.5f);
        Area inner = a.reduced(0.0f, edge);
        if (roundLeft)
            inner.removeFromLeft(edge);
        if (roundRight)
            inner.removeFromRight(edge);
        g.setColour(face.border);
        g.fillPath(rounded(a, r));
        g.setColour(face.fill);
        g.fillPath(rounded(inner, juce::jmax(0.0f, r - edge)));
    }

    // The toolbar's hover and pressed pill: a tint that leaves the icon over it readable.
    void drawToolPill(juce::Graphics& g, Area a, const std::string& name)
    {
        if (has(name, "clear"))
            return;
        const bool down = has(name, "down");
        const Area pill = a.reduced(edge);
        const float r = pill.getHeight() * 0.3f;
        g.setColour(down ? juce::Colours::black.withAlpha(0.3f) : juce::Colours::white.withAlpha(0.12f));
        g.fillRoundedRectangle(pill, r);
        g.setColour(down ? juce::Colours::black.withAlpha(0.35f) : juce::Colours::white.withAlpha(0.18f));
        g.drawRoundedRectangle(pill, r, edge * 0.5f);
    }

    // A menu row's highlight, stretched over the whole row behind its icon and label.
    void drawRowHighlight(juce::Graphics& g, Area a, const std::string& name)
    {
        const bool down = has(name, "Down");
        g.setColour(down ? accent.withAlpha(0.45f) : juce::Colours::white.withAlpha(0.06f));
        g.fillRoundedRectangle(a, a.getHeight() * 0.12f);
    }

    bool drawButton(juce::Graphics& g, Area a, const std::string& name)
    {
        if (startsWith(name, "butn_tool"))
            drawToolPill(g, a, name);
        else if (startsWith(name, "ShareTableButton"))
            drawRowHighlight(g, a, name);
        else if (startsWith(name, "butn_blk-dialog") || startsWith(name, "butn_blu-dialog")
                 || startsWith(name, "butn_iphone-dialog") || startsWith(name, "BlueButton") || startsWith(name, "Button_")
                 || startsWith(name, "segment-button") || name == "share_button_background"
                 || startsWith(name, "tool_button-") || startsWith(name, "tool_main_button") || startsWith(name, "ui_butn-line")
                 || (startsWith(name, "butn") && has(name, "phone")))
            drawFace(g, a, name);
        else
            return false;
        return true;
    }
}

bool drawSurface(juce::Graphics& g, juce::Rectangle<float> bounds, const std::string& name)
{
    return drawShadow(g, bounds, name) || drawDivider(g, bounds, name) || drawBar(g, bounds, name)
           || drawPanel(g, bounds, name) || drawRowBackground(g, bounds, name) || drawBadge(g, bounds, name)
           || drawButton(g, bounds, name);
}
}
