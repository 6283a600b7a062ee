/*
 * Draws UI icons, backdrops and category icons as vector shapes, choosing a UI icon's shape from
 * words in its name. drawUiIcon sets the state's colour on the Graphics, then tries one stage
 * after another: preset bar tabs, surfaces, share tiles, panel icons, the family table and at last
 * a plain frame. The first stage that fits ends the search, so the order of stages and of table
 * rows decides the result. Some drawers work directly in pixel areas, others on a UnitCanvas that
 * scales unit coordinates into a square. A drawer that sets no colour uses the one current on the
 * Graphics.
 */
#include "IconArt.h"
#include "SurfaceArt.h"
#include <cmath>
#include <cstring>
#include <functional>
#include <tuple>
#include <vector>

namespace
{
    using Area = juce::Rectangle<float>;

    // The search is case-sensitive and ignores word boundaries. That is why callers test both
    // "active" and "Active", and why a short key can match inside a longer word.
    bool contains(const std::string& name, const char* part) { return name.find(part) != std::string::npos; }

    // The preset and style buttons come in a second set for light backgrounds, named "…_light".
    bool isLightTheme(const std::string& name)
    {
        // The suffix alone is not enough: "save-preset_light" counts as the light theme, while
        // "bulb_light" does not, because it holds neither "preset" nor "style".
        const std::string suffix = "_light";
        return name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0
            && (contains(name, "preset") || contains(name, "style"));
    }

    // The glyph colour the name's state asks for.
    juce::Colour glyphColour(const std::string& name)
    {
        const bool lightTheme = isLightTheme(name);
        // "inactive" contains "active", so this test has to come first; otherwise inactive icons
        // would take the accent colour.
        if (contains(name, "inactive") || contains(name, "Disabled"))
            return juce::Colour(110, 110, 110);
        if (contains(name, "active") || contains(name, "Active") || contains(name, "selected"))
            return surfaceArt::accent;
        // Dark and light themes move in opposite directions on hover: the normal 215 grey goes up
        // to white, the light theme's 70 grey goes down to 30.
        if (contains(name, "hover"))
            return lightTheme ? juce::Colour(30, 30, 30) : juce::Colours::white;
        if (contains(name, "down") || contains(name, "pressed") || contains(name, "Down"))
            return lightTheme ? juce::Colour(120, 120, 120) : juce::Colour(150, 150, 150);
        return lightTheme ? juce::Colour(70, 70, 70) : juce::Colour(215, 215, 215);
    }

    // The arrow's direction: 0 right, 1 down, 2 left, 3 up.
    int arrowDirection(const std::string& name)
    {
        // Left is tested first, so a name that holds both a left mark and an up or down word
        // points left. A name with no direction word points right.
        if (contains(name, "left") || contains(name, "arrowL") || contains(name, "_L"))
            return 2;
        if (contains(name, "arrow-up") || contains(name, "arrow_up"))
            return 3;
        if (contains(name, "arrow-down") || contains(name, "arrow_down") || contains(name, "menu_down"))
            return 1;
        return 0;
    }

    // The stroke is nine percent of the shorter side but at least one pixel: a 100 × 40 area gives
    // 3.6, a 10 × 10 area gives 1 instead of 0.9.
    float strokeFor(Area a) { return juce::jmax(1.0f, juce::jmin(a.getWidth(), a.getHeight()) * 0.09f); }

    void strokePath(juce::Graphics& g, const juce::Path& path, Area a)
    {
        // The area only sets the stroke's width. The path must already be in pixel coordinates,
        // and the round caps reach half a stroke beyond its ends.
        g.strokePath(path, juce::PathStrokeType(strokeFor(a), juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    }

    juce::Path arrowPath(Area a, int direction)
    {
        juce::Path p;
        // The arrow is built pointing right across the full width and turned afterwards, so its
        // length comes from the area's width in all four directions.
        p.addArrow({ a.getX(), a.getCentreY(), a.getRight(), a.getCentreY() }, a.getHeight() * 0.18f, a.getHeight() * 0.6f,
                   a.getWidth() * 0.4f);
        // With y pointing down a positive angle turns clockwise, so 1, 2 and 3 quarter turns give
        // down, left and up, matching the numbers arrowDirection returns.
        p.applyTransform(juce::AffineTransform::rotation(direction * juce::MathConstants<float>::halfPi,
                                                         a.getCentreX(), a.getCentreY()));
        return p;
    }

    void drawArrow(juce::Graphics& g, Area a, const std::string& name)
    {
        const juce::Path arrow = arrowPath(a, arrowDirection(name));
        // The panel arrows lie over the light canvas as well as the dark bars: a dark rim keeps
        // the light arrow readable on both.
        if (name.rfind("ui_arrow", 0) == 0)
        {
            g.setColour(juce::Colour(45, 45, 45));
            g.strokePath(arrow, juce::PathStrokeType(juce::jmax(2.0f, a.getHeight() * 0.08f), juce::PathStrokeType::curved));
            // The rim changed the current colour, so the glyph's colour is set again. The fill
            // that follows covers the inner half of the rim's stroke and leaves only the outer
            // half showing.
            g.setColour(glyphColour(name));
        }
        g.fillPath(arrow);
    }

    void drawCurvedArrow(juce::Graphics& g, Area a, bool clockwise)
    {
        juce::Path arc;
        // Angles are in radians clockwise from the top. The redo arrow sweeps from -2.4 to 0.9,
        // about 189 degrees over the top, and undo is its mirror image with the signs swapped.
        const float from = clockwise ? -2.4f : 2.4f, to = clockwise ? 0.9f : -0.9f;
        arc.addCentredArc(a.getCentreX(), a.getCentreY() + a.getHeight() * 0.1f, a.getWidth() * 0.35f, a.getHeight() * 0.3f,
                          0.0f, from, to, true);
        strokePath(g, arc, a);
        // The path's current position is the end of the arc, so the arrowhead follows the arc if
        // its angles or radii change. The head points straight down, with its centre on that end.
        const juce::Point<float> tip = arc.getCurrentPosition();
        const float s = a.getWidth() * 0.16f;
        juce::Path head;
        head.addTriangle(tip.x - s, tip.y - s, tip.x + s, tip.y - s, tip.x, tip.y + s);
        g.fillPath(head);
    }

    // Two arrowheads pointing away from the mirror line between them: the one drawn in outline
    // is the picture's side as it is, the filled one the side it turns into.
    void drawFlip(juce::Graphics& g, Area a, bool horizontal)
    {
        const float side = juce::jmin(a.getWidth(), a.getHeight());
        const Area s = a.withSizeKeepingCentre(side, side);
        // Converts coordinates from 0 to 1 into pixels of the centred square, so the triangles and
        // the axis keep their proportions in a wide or tall area.
        const auto at = [&s, side](float x, float y) { return juce::Point<float>(s.getX() + x * side, s.getY() + y * side); };
        juce::Path outline, filled, axis;
        outline.addTriangle(at(0.04f, 0.5f), at(0.4f, 0.16f), at(0.4f, 0.84f));
        filled.addTriangle(at(0.96f, 0.5f), at(0.6f, 0.16f), at(0.6f, 0.84f));
        // The dashes start at 0.04, 0.24, 0.44, 0.64 and 0.84 and are 0.1 long, which leaves gaps
        // of the same length. They are added as thin filled shapes, so the axis is filled later
        // and not stroked.
        for (float y = 0.04f; y < 0.96f; y += 0.2f)
            axis.addLineSegment(juce::Line<float>(at(0.5f, y), at(0.5f, juce::jmin(y + 0.1f, 0.96f))), juce::jmax(1.0f, side * 0.05f));
        // The figure is laid out for the horizontal flip. A quarter turn clockwise makes the
        // vertical one: the outlined left triangle moves to the top, the filled right one to the
        // bottom.
        const auto turn = horizontal ? juce::AffineTransform()
                                     : juce::AffineTransform::rotation(juce::MathConstants<float>::halfPi, s.getCentreX(), s.getCentreY());
        for (auto* p : { &outline, &filled, &axis })
            p->applyTransform(turn);
        g.strokePath(outline, juce::PathStrokeType(juce::jmax(1.0f, side * 0.07f), juce::PathStrokeType::mitered));
        g.fillPath(filled);
        g.fillPath(axis);
    }

    void drawEraser(juce::Graphics& g, Area a)
    {
        juce::Path body;
        // Before it is turned, the body takes 90 percent of the width and 40 percent of the
        // height.
        body.addRoundedRectangle(a.reduced(a.getWidth() * 0.05f, a.getHeight() * 0.3f), a.getHeight() * 0.08f);
        body.applyTransform(juce::AffineTransform::rotation(-0.6f, a.getCentreX(), a.getCentreY()));
        g.fillPath(body);
        // This replaces the glyph colour and nothing here restores it, so whatever is drawn on the
        // same Graphics afterwards has to set its own colour.
        g.setColour(juce::Colours::black.withAlpha(0.35f));
        g.fillRect(a.withWidth(a.getWidth() * 0.08f).withX(a.getCentreX()).reduced(0.0f, a.getHeight() * 0.3f));
    }

    void drawBrush(juce::Graphics& g, Area a)
    {
        juce::Path handle;
        // The handle runs from the upper right corner to the centre, which is also the upper right
        // corner of the box around the ellipse below. The bristles therefore fill the lower left
        // quarter.
        handle.addLineSegment({ a.getRight(), a.getY(), a.getCentreX(), a.getCentreY() }, strokeFor(a));
        g.fillPath(handle);
        g.fillEllipse(Area(a.getX(), a.getCentreY(), a.getWidth() * 0.5f, a.getHeight() * 0.5f));
    }

    void drawLight(juce::Graphics& g, Area a)
    {
        // The bulb is moved up by a tenth of the height to make room below for the socket.
        const Area bulb = a.withSizeKeepingCentre(a.getWidth() * 0.6f, a.getHeight() * 0.6f).translated(0.0f, -a.getHeight() * 0.1f);
        g.fillEllipse(bulb);
        // The socket starts one pixel above the bulb's lowest point, so the curve and the straight
        // edge overlap and no gap shows between them.
        g.fillRect(bulb.getCentreX() - bulb.getWidth() * 0.2f, bulb.getBottom() - 1.0f, bulb.getWidth() * 0.4f, a.getHeight() * 0.2f);
    }

    // Tabs and segments: a grey face, the chosen one in the accent colour.
    void setChoiceColour(juce::Graphics& g, const std::string& name)
    {
        // The choice colour replaces the state colour that drawUiIcon set, so segments and tabs
        // show only two colours, whatever hover or pressed word their name holds.
        const bool chosen = contains(name, "active") || contains(name, "Active");
        g.setColour(chosen ? surfaceArt::accent : juce::Colour(90, 90, 90));
    }

    void drawSegment(juce::Graphics& g, Area a, const std::string& name)
    {
        const float r = a.getHeight() * 0.35f;
        // Only the outer ends of a segmented control are rounded. A name with neither mark gets
        // four square corners, so a middle segment meets its neighbours flush.
        const bool roundLeft = contains(name, "_L_") || contains(name, "L_left");
        const bool roundRight = contains(name, "_R_") || contains(name, "R_right");
        setChoiceColour(g, name);
        juce::Path p;
        // The four flags stand for top left, top right, bottom left and bottom right, which is why
        // the left and right values alternate.
        p.addRoundedRectangle(a.getX(), a.getY(), a.getWidth(), a.getHeight(), r, r, roundLeft, roundRight, roundLeft, roundRight);
        g.fillPath(p);
    }

    void drawTab(juce::Graphics& g, Area a, const std::string& name)
    {
        setChoiceColour(g, name);
        juce::Path p;
        // Only the two top corners are rounded, so the tab stands flat on whatever lies below it.
        p.addRoundedRectangle(a.getX(), a.getY(), a.getWidth(), a.getHeight(), a.getHeight() * 0.3f, a.getHeight() * 0.3f,
                              true, true, false, false);
        g.fillPath(p);
    }

    // A tab of the preset bar's rows, edge to edge so neighbours join: light with dark titles,
    // the selected one blue with white titles; the app row the other way round, dark with white
    // titles and the selected one light. Inner tabs end in a divider, the row's end tab does not.
    void drawRowTab(juce::Graphics& g, Area a, const std::string& name)
    {
        const bool appRow = contains(name, "app-name");
        const bool selected = contains(name, "active");
        // The app row's inner tabs are its "-l" pictures; the style row's end tabs are "-r" or,
        // in the set for several apps, "-l".
        const bool endTab = contains(name, "-r") || (! appRow && contains(name, "-l"));
        // Each branch below is a single statement that sets both colours through the comma
        // operator. Changing one of those commas into a semicolon would cut the branch in two.
        juce::Colour top, bottom;
        if (appRow)
            top = selected ? juce::Colour(236, 236, 236) : juce::Colour(84, 84, 84),
            bottom = selected ? juce::Colour(206, 206, 206) : juce::Colour(62, 62, 62);
        else
            top = selected ? surfaceArt::accent.brighter(0.1f) : juce::Colour(226, 226, 226),
            bottom = selected ? surfaceArt::accent.darker(0.3f) : juce::Colour(196, 196, 196);
        // The gradient runs straight down: both of its points have x = 0, so only the y values
        // matter.
        g.setGradientFill(juce::ColourGradient(top, 0.0f, a.getY(), bottom, 0.0f, a.getBottom(), false));
        g.fillRect(a);
        // The line is a 28th of the height and at least one pixel, so a tab 56 pixels high gets
        // lines two pixels thick.
        const float line = juce::jmax(1.0f, a.getHeight() / 28.0f);
        g.setColour(juce::Colours::black.withAlpha(0.35f));
        g.fillRect(a.withTop(a.getBottom() - line));
        if (! endTab)
            g.fillRect(a.withLeft(a.getRight() - line));
    }

    // The dark strip behind the style tabs, stretched across the bar.
    void drawTabBarBackground(juce::Graphics& g, Area a)
    {
        // This strip uses a gradient without a divider, and its bottom line has the same thickness
        // rule as in drawRowTab, so at equal heights the two line up.
        g.setGradientFill(juce::ColourGradient(juce::Colour(70, 70, 70), 0.0f, a.getY(), juce::Colour(54, 54, 54), 0.0f,
                                               a.getBottom(), false));
        g.fillRect(a);
        g.setColour(juce::Colours::black.withAlpha(0.4f));
        g.fillRect(a.withTop(a.getBottom() - juce::jmax(1.0f, a.getHeight() / 28.0f)));
    }

    // The corner radius is a quarter of the shorter side: 13.5 pixels on a 118 × 54 button without
    // a margin.
    void drawButton(juce::Graphics& g, Area a) { g.fillRoundedRectangle(a, juce::jmin(a.getWidth(), a.getHeight()) * 0.25f); }

    void drawCheckBox(juce::Graphics& g, Area a, const std::string& name)
    {
        juce::Path frame;
        // The word "circle" here only picks a round frame. Such names reach this drawer because
        // "check_box" stands before "circle" in the family table.
        if (contains(name, "circle"))
            frame.addEllipse(a);
        else
            frame.addRoundedRectangle(a, a.getWidth() * 0.15f);
        strokePath(g, frame, a);
        // The underscore matters: "_inactive" contains "active" but not "_active", so an inactive
        // box stays empty.
        if (contains(name, "_active"))
            g.fillEllipse(a.reduced(a.getWidth() * 0.3f));
    }

    void drawSlider(juce::Graphics& g, Area a, const std::string& name)
    {
        // The track's filled part is the accent colour, the rest a dark groove.
        if (contains(name, "blue"))
            g.setColour(surfaceArt::accent);
        else if (contains(name, "drk"))
            g.setColour(juce::Colour(30, 30, 30));
        // A name without "blue" or "drk" keeps the colour set by the caller. The thumb is a
        // centred ellipse at 80 percent of the area; the track is a bar across the full width, a
        // quarter as high as the area but at least two pixels.
        if (contains(name, "thumb"))
            g.fillEllipse(a.reduced(a.getWidth() * 0.1f));
        else
            g.fillRect(a.withSizeKeepingCentre(a.getWidth(), juce::jmax(2.0f, a.getHeight() * 0.25f)));
    }

    void drawPlus(juce::Graphics& g, Area a)
    {
        // Both bars are centred on the area and reach its edges, so in an area that is not square
        // the arms differ in length while their thickness stays the same.
        const float t = strokeFor(a);
        g.fillRect(a.withSizeKeepingCentre(a.getWidth(), t));
        g.fillRect(a.withSizeKeepingCentre(t, a.getHeight()));
    }

    void drawCross(juce::Graphics& g, Area a)
    {
        juce::Path p;
        // addLineSegment adds a filled strip of the given thickness, so both diagonals can share
        // one path and one fill.
        p.addLineSegment({ a.getTopLeft(), a.getBottomRight() }, strokeFor(a));
        p.addLineSegment({ a.getBottomLeft(), a.getTopRight() }, strokeFor(a));
        g.fillPath(p);
    }

    // The last resort of drawUiIcon, for a name that no earlier stage recognises: a rounded frame
    // with one diagonal line.
    void drawFrame(juce::Graphics& g, Area a)
    {
        juce::Path p;
        p.addRoundedRectangle(a, juce::jmin(a.getWidth(), a.getHeight()) * 0.15f);
        // The segment has no thickness of its own. The stroke below gives it its width, the same
        // as the frame's.
        p.addLineSegment({ a.getX() + a.getWidth() * 0.25f, a.getBottom() - a.getHeight() * 0.25f,
                           a.getRight() - a.getWidth() * 0.25f, a.getY() + a.getHeight() * 0.25f }, 0.0f);
        strokePath(g, p, a);
    }

    // The toolbar and tool glyphs are laid out on a unit square (y down) and scaled into the
    // icon's square, so one outline serves every size and the wide toolbar buttons keep it round.
    struct UnitCanvas
    {
        // Glyph drawers receive the Graphics by reference, so a canvas must not outlive the
        // Graphics it was made from. Colour and clipping belong to that Graphics and are shared by
        // nested canvases.
        juce::Graphics& g;
        Area square;

        juce::AffineTransform toSquare() const
        {
            // The scale uses the width for both axes, so the area has to be square, as squareIn
            // makes it. Scaling comes before moving; the other way round the offset would be
            // scaled too.
            return juce::AffineTransform::scale(square.getWidth()).translated(square.getX(), square.getY());
        }
        // The path is taken by value because the transform changes it, so a caller can go on using
        // its own. The width follows this canvas's square: at 50 pixels a stroke is 4.5 wide, in a
        // nested canvas of 0.44 it is about 2.
        void stroke(juce::Path p) const
        {
            p.applyTransform(toSquare());
            strokePath(g, p, square);
        }
        // Filled shapes scale completely with the square and have no minimum, unlike strokes,
        // which never get thinner than one pixel.
        void fill(juce::Path p) const
        {
            p.applyTransform(toSquare());
            g.fillPath(p);
        }
        // The part of this square a smaller unit square names, for glyphs drawn inside glyphs.
        UnitCanvas within(Area unit) const { return { g, unit.transformedBy(toSquare()) }; }
    };

    using Glyph = void (*)(const UnitCanvas&);

    Area squareIn(Area a)
    {
        // The largest centred square: a 118 × 54 area gives one of 54 pixels that starts 32 pixels
        // from the left edge.
        const float side = juce::jmin(a.getWidth(), a.getHeight());
        return a.withSizeKeepingCentre(side, side);
    }

    // The list needs at least one point, because the first is read without a check. The path stays
    // open; callers that want a closed outline call closeSubPath themselves.
    juce::Path polyline(std::initializer_list<juce::Point<float>> points)
    {
        juce::Path p;
        p.startNewSubPath(*points.begin());
        for (auto point = points.begin() + 1; point != points.end(); ++point)
            p.lineTo(*point);
        return p;
    }

    juce::Path line(float x1, float y1, float x2, float y2) { return polyline({ { x1, y1 }, { x2, y2 } }); }

    // Despite the general name this makes a circle, from its centre and a single radius. Real
    // ovals are built with addEllipse where they are needed.
    juce::Path ellipse(float cx, float cy, float radius)
    {
        juce::Path p;
        p.addEllipse(cx - radius, cy - radius, radius * 2.0f, radius * 2.0f);
        return p;
    }

    juce::Path roundedBox(float x, float y, float w, float h, float corner)
    {
        juce::Path p;
        p.addRoundedRectangle(x, y, w, h, corner);
        return p;
    }

    // The tip lands exactly on the second point. Shaft and head have fixed sizes in unit
    // coordinates, so the arrow needs to be longer than its head, which takes 0.24.
    juce::Path solidArrow(float fromX, float fromY, float toX, float toY)
    {
        juce::Path p;
        p.addArrow({ fromX, fromY, toX, toY }, 0.1f, 0.3f, 0.24f);
        return p;
    }

    void drawPicture(const UnitCanvas& c)
    {
        c.stroke(roundedBox(0.06f, 0.14f, 0.88f, 0.72f, 0.08f));
        c.stroke(polyline({ { 0.16f, 0.76f }, { 0.4f, 0.5f }, { 0.58f, 0.68f }, { 0.7f, 0.56f }, { 0.84f, 0.72f } }));
        c.fill(ellipse(0.68f, 0.35f, 0.08f));
    }

    void drawOpenPhoto(const UnitCanvas& c)
    {
        // The picture moves to the lower left 78 percent of the square, which leaves the upper
        // right corner for the arrow that points into it.
        drawPicture(c.within({ 0.0f, 0.22f, 0.78f, 0.78f }));
        c.fill(solidArrow(0.98f, 0.02f, 0.58f, 0.42f));
    }

    void drawSave(const UnitCanvas& c)
    {
        // The tray is open at the top so that the arrow can drop into it: its tip ends at 0.74,
        // above the floor at 0.9.
        c.stroke(polyline({ { 0.1f, 0.58f }, { 0.1f, 0.9f }, { 0.9f, 0.9f }, { 0.9f, 0.58f } }));
        c.fill(solidArrow(0.5f, 0.04f, 0.5f, 0.74f));
    }

    // Both signs share the horizontal bar, and zooming in only adds the vertical one. The handle
    // is a filled strip because it is meant to be thicker than the normal stroke of 0.09.
    void drawMagnifier(const UnitCanvas& c, bool plus)
    {
        c.stroke(ellipse(0.42f, 0.42f, 0.32f));
        juce::Path handle;
        handle.addLineSegment({ 0.66f, 0.66f, 0.94f, 0.94f }, 0.16f);
        c.fill(handle);
        c.stroke(line(0.27f, 0.42f, 0.57f, 0.42f));
        if (plus)
            c.stroke(line(0.42f, 0.27f, 0.42f, 0.57f));
    }

    void drawOneToOne(const UnitCanvas& c)
    {
        // Reads as "1:1": a digit with a short flag at 0.24 and at 0.8, and the colon's two dots
        // at 0.52, between them once the flags are counted in.
        for (const float x : { 0.24f, 0.8f })
            c.stroke(polyline({ { x - 0.12f, 0.3f }, { x, 0.18f }, { x, 0.82f } }));
        c.fill(ellipse(0.52f, 0.38f, 0.06f));
        c.fill(ellipse(0.52f, 0.66f, 0.06f));
    }

    void drawEye(const UnitCanvas& c)
    {
        juce::Path lids;
        lids.startNewSubPath(0.04f, 0.5f);
        // The control point is not on the curve. With ends at 0.5 and the control at 0.04 the lid
        // peaks at 0.27, so the eye is lower than the numbers suggest.
        lids.quadraticTo(0.5f, 0.04f, 0.96f, 0.5f);
        lids.quadraticTo(0.5f, 0.96f, 0.04f, 0.5f);
        lids.closeSubPath();
        c.stroke(lids);
        c.fill(ellipse(0.5f, 0.5f, 0.14f));
    }

    void drawCrop(const UnitCanvas& c)
    {
        // Two right angles that cross at (0.26, 0.26) and (0.74, 0.74), each running past the
        // crossings as crop marks do.
        c.stroke(polyline({ { 0.26f, 0.04f }, { 0.26f, 0.74f }, { 0.96f, 0.74f } }));
        c.stroke(polyline({ { 0.04f, 0.26f }, { 0.74f, 0.26f }, { 0.74f, 0.96f } }));
    }

    void drawInfo(const UnitCanvas& c)
    {
        c.stroke(ellipse(0.5f, 0.5f, 0.44f));
        c.fill(ellipse(0.5f, 0.3f, 0.07f));
        c.stroke(line(0.5f, 0.46f, 0.5f, 0.74f));
    }

    void drawProducts(const UnitCanvas& c)
    {
        // Two columns and two rows: the tiles span 0.08 to 0.46 and 0.54 to 0.92, which leaves the
        // same gap of 0.08 between them as at the edges.
        for (const float x : { 0.08f, 0.54f })
            for (const float y : { 0.08f, 0.54f })
                c.fill(roundedBox(x, y, 0.38f, 0.38f, 0.06f));
    }

    void drawBell(const UnitCanvas& c)
    {
        juce::Path bell;
        bell.startNewSubPath(0.1f, 0.76f);
        bell.lineTo(0.22f, 0.62f);
        bell.lineTo(0.22f, 0.42f);
        bell.cubicTo(0.22f, 0.2f, 0.36f, 0.1f, 0.5f, 0.1f);
        bell.cubicTo(0.64f, 0.1f, 0.78f, 0.2f, 0.78f, 0.42f);
        bell.lineTo(0.78f, 0.62f);
        bell.lineTo(0.9f, 0.76f);
        bell.closeSubPath();
        c.fill(bell);
        c.fill(ellipse(0.5f, 0.86f, 0.08f));
    }

    void drawOpenHand(const UnitCanvas& c)
    {
        juce::Path hand;
        hand.addRoundedRectangle(0.24f, 0.46f, 0.56f, 0.46f, 0.16f);
        // The four fingers differ only in where they start. Each reaches down to 0.6, well inside
        // the palm that begins at 0.46, so no seam shows.
        const float fingerTops[] = { 0.2f, 0.08f, 0.1f, 0.22f };
        for (int i = 0; i < 4; ++i)
            hand.addRoundedRectangle(0.25f + 0.14f * (float) i, fingerTops[i], 0.11f, 0.6f - fingerTops[i], 0.055f);
        juce::Path thumb;
        thumb.addRoundedRectangle(0.17f, 0.4f, 0.12f, 0.42f, 0.06f);
        // The pivot (0.29, 0.82) is the lower right corner of the thumb's box, so the thumb swings
        // outwards to the left while its base stays on the palm.
        thumb.applyTransform(juce::AffineTransform::rotation(-0.55f, 0.29f, 0.82f));
        hand.addPath(thumb);
        // Palm, fingers and thumb are one path and are filled once, so a translucent colour would
        // not get darker where they overlap.
        c.fill(hand);
    }

    void drawDie(const UnitCanvas& c)
    {
        c.stroke(roundedBox(0.08f, 0.08f, 0.84f, 0.84f, 0.16f));
        const juce::Point<float> fivePips[] = { { 0.3f, 0.3f }, { 0.7f, 0.3f }, { 0.5f, 0.5f }, { 0.3f, 0.7f }, { 0.7f, 0.7f } };
        for (const auto& pip : fivePips)
            c.fill(ellipse(pip.x, pip.y, 0.08f));
    }


    // An arrow round a circle, its head at the top.
    void drawCircularArrow(const UnitCanvas& c, bool clockwise)
    {
        const float twoPi = juce::MathConstants<float>::twoPi;
        juce::Path arc;
        // The arc starts 0.9 radians to one side of the top and goes round until it ends exactly
        // at the top. The opening of 0.9 radians is where the arrowhead goes.
        arc.addCentredArc(0.5f, 0.54f, 0.36f, 0.36f, 0.0f, clockwise ? 0.9f : -0.9f, clockwise ? twoPi : -twoPi, true);
        c.stroke(arc);
        // The head sits at the end of the arc: the centre 0.54 minus the radius 0.36 gives the
        // height 0.18 used for its tip. It points right for clockwise and left for anticlockwise.
        const float tip = clockwise ? 0.66f : 0.34f, back = clockwise ? 0.44f : 0.56f;
        juce::Path head;
        head.addTriangle(tip, 0.18f, back, 0.04f, back, 0.32f);
        c.fill(head);
    }

    void drawReset(const UnitCanvas& c) { drawCircularArrow(c, false); }

    void drawRotate(const UnitCanvas& c)
    {
        c.stroke(roundedBox(0.36f, 0.4f, 0.28f, 0.28f, 0.03f));
        drawCircularArrow(c, true);
    }

    void drawBookmark(const UnitCanvas& c)
    {
        // The point at (0.5, 0.7) cuts the notch into the lower edge. The path has to be closed,
        // or the left side of the ribbon would be missing.
        juce::Path ribbon = polyline({ { 0.22f, 0.06f }, { 0.78f, 0.06f }, { 0.78f, 0.94f }, { 0.5f, 0.7f }, { 0.22f, 0.94f } });
        ribbon.closeSubPath();
        c.stroke(ribbon);
    }

    void drawPrinter(const UnitCanvas& c)
    {
        c.stroke(polyline({ { 0.28f, 0.34f }, { 0.28f, 0.08f }, { 0.72f, 0.08f }, { 0.72f, 0.34f } }));
        c.stroke(roundedBox(0.06f, 0.34f, 0.88f, 0.36f, 0.08f));
        // The filled sheet starts inside the printer's body and ends at 0.94, so it appears to
        // come out of the lower edge at 0.7.
        c.fill(roundedBox(0.28f, 0.6f, 0.44f, 0.34f, 0.02f));
    }

    void drawFourWayArrow(const UnitCanvas& c)
    {
        juce::Path arrows;
        // One arm pointing up is built and turned about the centre by 0, 90, 180 and 270 degrees.
        // The arms are gathered in one path, so their overlap in the middle is filled once.
        for (int quarter = 0; quarter < 4; ++quarter)
        {
            juce::Path arm;
            arm.addArrow({ 0.5f, 0.5f, 0.5f, 0.02f }, 0.09f, 0.28f, 0.22f);
            arm.applyTransform(juce::AffineTransform::rotation((float) quarter * juce::MathConstants<float>::halfPi, 0.5f, 0.5f));
            arrows.addPath(arm);
        }
        c.fill(arrows);
    }

    void drawLasso(const UnitCanvas& c)
    {
        juce::Path loop;
        loop.addEllipse(0.06f, 0.08f, 0.88f, 0.56f);
        c.stroke(loop);
        juce::Path tail;
        tail.startNewSubPath(0.3f, 0.6f);
        tail.cubicTo(0.36f, 0.74f, 0.18f, 0.78f, 0.24f, 0.96f);
        c.stroke(tail);
    }

    // Pencil and pipette stand upright, then lean so their tips point down to the left.
    juce::Path leaning(juce::Path upright)
    {
        // An eighth of a turn clockwise about the centre takes a tip at (0.5, 0.98) to about
        // (0.16, 0.84).
        upright.applyTransform(juce::AffineTransform::rotation(juce::MathConstants<float>::pi * 0.25f, 0.5f, 0.5f));
        return upright;
    }

    void drawEyeDropper(const UnitCanvas& c)
    {
        juce::Path solid;
        solid.addRoundedRectangle(0.38f, 0.0f, 0.24f, 0.22f, 0.1f);
        solid.addRectangle(0.28f, 0.22f, 0.44f, 0.08f);
        solid.addTriangle(0.44f, 0.78f, 0.56f, 0.78f, 0.5f, 0.98f);
        c.fill(leaning(solid));
        // The glass tube is only outlined while cap, collar and tip are solid, so it needs a
        // separate path. Both go through the same rotation and stay aligned.
        c.stroke(leaning(roundedBox(0.42f, 0.32f, 0.16f, 0.46f, 0.02f)));
    }

    void drawPencil(const UnitCanvas& c)
    {
        juce::Path pencil;
        // The narrow gaps, from 0.14 to 0.18 and from 0.74 to 0.76, separate the end cap, the
        // shaft and the point although they are all filled in one colour.
        pencil.addRoundedRectangle(0.38f, 0.02f, 0.24f, 0.12f, 0.04f);
        pencil.addRectangle(0.38f, 0.18f, 0.24f, 0.56f);
        pencil.addTriangle(0.38f, 0.76f, 0.62f, 0.76f, 0.5f, 0.98f);
        c.fill(leaning(pencil));
    }

    void drawLetterT(const UnitCanvas& c)
    {
        juce::Path letter;
        letter.addRectangle(0.14f, 0.1f, 0.72f, 0.15f);
        letter.addRectangle(0.425f, 0.1f, 0.15f, 0.8f);
        c.fill(letter);
    }

    // A box seen from a corner: the things placed on the picture.
    void drawObject(const UnitCanvas& c)
    {
        // The outline is a hexagon, and the three inner edges drawn below meet in its centre.
        // Together they read as the top and two sides of a cube.
        juce::Path cube = polyline({ { 0.5f, 0.06f }, { 0.9f, 0.28f }, { 0.9f, 0.72f }, { 0.5f, 0.94f },
                                     { 0.1f, 0.72f }, { 0.1f, 0.28f } });
        cube.closeSubPath();
        c.stroke(cube);
        c.stroke(polyline({ { 0.1f, 0.28f }, { 0.5f, 0.5f }, { 0.9f, 0.28f } }));
        c.stroke(line(0.5f, 0.5f, 0.5f, 0.94f));
    }

    void drawCamera(const UnitCanvas& c)
    {
        juce::Path top = polyline({ { 0.3f, 0.28f }, { 0.38f, 0.14f }, { 0.62f, 0.14f }, { 0.7f, 0.28f } });
        c.stroke(top);
        c.stroke(roundedBox(0.06f, 0.28f, 0.88f, 0.6f, 0.1f));
        c.stroke(ellipse(0.5f, 0.58f, 0.16f));
    }

    void drawPadlock(const UnitCanvas& c, bool open)
    {
        juce::Path shackle;
        shackle.startNewSubPath(0.7f, 0.46f);
        shackle.lineTo(0.7f, 0.3f);
        // The arc continues the right leg, because the last argument starts no new subpath, and
        // runs anticlockwise over the top to (0.3, 0.3). A closed lock then adds the left leg down
        // to the body; an open one stops in the air.
        shackle.addCentredArc(0.5f, 0.3f, 0.2f, 0.2f, 0.0f, juce::MathConstants<float>::halfPi,
                              -juce::MathConstants<float>::halfPi, false);
        if (! open)
            shackle.lineTo(0.3f, 0.46f);
        c.stroke(shackle);
        c.fill(roundedBox(0.18f, 0.46f, 0.64f, 0.46f, 0.08f));
    }

    void drawLock(const UnitCanvas& c) { drawPadlock(c, false); }
    void drawUnlock(const UnitCanvas& c) { drawPadlock(c, true); }

    void drawStar(const UnitCanvas& c)
    {
        juce::Path star;
        star.addStar({ 0.5f, 0.54f }, 5, 0.2f, 0.46f);
        c.fill(star);
    }

    void drawClone(const UnitCanvas& c)
    {
        c.stroke(roundedBox(0.06f, 0.06f, 0.56f, 0.56f, 0.08f));
        // The filled copy is drawn after the outlined one and covers the corner where they
        // overlap, between 0.38 and 0.62, so it appears to lie in front.
        c.fill(roundedBox(0.38f, 0.38f, 0.56f, 0.56f, 0.08f));
    }

    void drawSmallPlus(const UnitCanvas& c)
    {
        // Stroked on the canvas, unlike drawPlus, so the sign can be placed inside another glyph
        // and its lines get thinner with the nested square.
        c.stroke(line(0.5f, 0.14f, 0.5f, 0.86f));
        c.stroke(line(0.14f, 0.5f, 0.86f, 0.5f));
    }

    void drawSmallCross(const UnitCanvas& c)
    {
        c.stroke(line(0.18f, 0.18f, 0.82f, 0.82f));
        c.stroke(line(0.18f, 0.82f, 0.82f, 0.18f));
    }

    void drawClose(const UnitCanvas& c)
    {
        c.stroke(ellipse(0.5f, 0.5f, 0.44f));
        // The cross is drawn in a nested canvas, so its lines are thinner than the ring: 0.56 of
        // the width, as long as the one pixel minimum does not apply.
        drawSmallCross(c.within({ 0.22f, 0.22f, 0.56f, 0.56f }));
    }

    void drawPlacementFrame(const UnitCanvas& c)
    {
        // Four separate corner marks leave the sides open. The corners stay within 0.26 of the
        // edges, clear of most of the inner square from 0.24 to 0.76 that placed gives its glyph.
        c.stroke(polyline({ { 0.04f, 0.26f }, { 0.04f, 0.04f }, { 0.26f, 0.04f } }));
        c.stroke(polyline({ { 0.74f, 0.04f }, { 0.96f, 0.04f }, { 0.96f, 0.26f } }));
        c.stroke(polyline({ { 0.96f, 0.74f }, { 0.96f, 0.96f }, { 0.74f, 0.96f } }));
        c.stroke(polyline({ { 0.26f, 0.96f }, { 0.04f, 0.96f }, { 0.04f, 0.74f } }));
    }


    // The share menu's glyphs, drawn white on a tile so each row's picture reads at 28 pixels.
    void drawEnvelope(const UnitCanvas& c)
    {
        c.stroke(roundedBox(0.08f, 0.22f, 0.84f, 0.56f, 0.06f));
        c.stroke(polyline({ { 0.1f, 0.26f }, { 0.5f, 0.56f }, { 0.9f, 0.26f } }));
    }

    void drawSpeechBubble(const UnitCanvas& c)
    {
        c.fill(roundedBox(0.08f, 0.14f, 0.84f, 0.56f, 0.16f));
        juce::Path tail;
        // The tail starts at 0.64, inside the bubble that ends at 0.7, so the two filled shapes
        // join without a seam.
        tail.addTriangle(0.26f, 0.64f, 0.48f, 0.64f, 0.22f, 0.9f);
        c.fill(tail);
    }

    void drawPerson(const UnitCanvas& c)
    {
        c.fill(ellipse(0.5f, 0.3f, 0.18f));
        juce::Path body;
        body.startNewSubPath(0.14f, 0.92f);
        body.cubicTo(0.14f, 0.56f, 0.86f, 0.56f, 0.86f, 0.92f);
        body.closeSubPath();
        c.fill(body);
    }

    void drawFollow(const UnitCanvas& c)
    {
        // The figure takes the lower left and the plus the upper right. Their squares overlap a
        // little, between 0.6 and 0.76 across, where the figure itself is empty near the top.
        drawPerson(c.within({ 0.0f, 0.08f, 0.76f, 0.76f }));
        drawSmallPlus(c.within({ 0.6f, 0.0f, 0.4f, 0.4f }));
    }

    void drawGear(const UnitCanvas& c)
    {
        juce::Path teeth;
        teeth.addStar({ 0.5f, 0.5f }, 8, 0.34f, 0.46f, juce::MathConstants<float>::pi / 8.0f);
        teeth.addEllipse(0.36f, 0.36f, 0.28f, 0.28f);
        // With the even-odd rule the circle inside the star becomes a hole. The default non-zero
        // rule could fill it and leave a solid wheel.
        teeth.setUsingNonZeroWinding(false);
        c.fill(teeth);
    }

    void drawGlobe(const UnitCanvas& c)
    {
        c.stroke(ellipse(0.5f, 0.5f, 0.42f));
        juce::Path meridian;
        meridian.addEllipse(0.32f, 0.08f, 0.36f, 0.84f);
        c.stroke(meridian);
        c.stroke(line(0.08f, 0.5f, 0.92f, 0.5f));
    }

    void drawNewsletter(const UnitCanvas& c)
    {
        c.stroke(roundedBox(0.16f, 0.06f, 0.68f, 0.88f, 0.06f));
        for (const float y : { 0.3f, 0.46f, 0.62f })
            c.stroke(line(0.3f, y, 0.7f, y));
    }

    void drawSendTo(const UnitCanvas& c)
    {
        // The frame is left open at its upper right corner, where the arrow passes through on its
        // way out.
        c.stroke(polyline({ { 0.46f, 0.2f }, { 0.1f, 0.2f }, { 0.1f, 0.9f }, { 0.8f, 0.9f }, { 0.8f, 0.56f } }));
        c.fill(solidArrow(0.36f, 0.64f, 0.96f, 0.04f));
    }

    void drawLetterSmallT(const UnitCanvas& c)
    {
        juce::Path t;
        t.startNewSubPath(0.46f, 0.1f);
        t.lineTo(0.46f, 0.72f);
        t.quadraticTo(0.46f, 0.88f, 0.66f, 0.88f);
        c.stroke(t);
        c.stroke(line(0.28f, 0.36f, 0.68f, 0.36f));
    }

    void drawTwoDots(const UnitCanvas& c)
    {
        c.fill(ellipse(0.3f, 0.5f, 0.16f));
        c.stroke(ellipse(0.7f, 0.5f, 0.14f));
    }

    void drawBird(const UnitCanvas& c)
    {
        juce::Path bird;
        bird.startNewSubPath(0.08f, 0.62f);
        bird.quadraticTo(0.34f, 0.78f, 0.56f, 0.66f);
        bird.quadraticTo(0.8f, 0.52f, 0.78f, 0.28f);
        bird.lineTo(0.94f, 0.22f);
        bird.lineTo(0.8f, 0.16f);
        bird.quadraticTo(0.6f, 0.04f, 0.5f, 0.3f);
        bird.quadraticTo(0.3f, 0.32f, 0.14f, 0.2f);
        bird.quadraticTo(0.14f, 0.44f, 0.3f, 0.52f);
        bird.closeSubPath();
        c.fill(bird);
    }

    void drawAppTiles(const UnitCanvas& c)
    {
        for (const float x : { 0.14f, 0.54f })
            for (const float y : { 0.14f, 0.54f })
                c.stroke(roundedBox(x, y, 0.32f, 0.32f, 0.06f));
    }

    // A glyph by the key a name holds, in tables searched from the top.
    struct NamedGlyph
    {
        // The key is a plain pointer to a string literal, so the tables own nothing and may live
        // as long as the program.
        const char* key;
        Glyph glyph;
    };

    template <size_t N, typename Match>
    Glyph lookUp(const NamedGlyph (&table)[N], Match matches)
    {
        // The first match wins and the rest are not looked at. No match gives null, which callers
        // have to test before they call the glyph.
        for (const NamedGlyph& entry : table)
            if (matches(entry.key))
                return entry.glyph;
        return nullptr;
    }

    Glyph shareGlyph(const std::string& name)
    {
        static const NamedGlyph table[] = {
            { "share_fb", drawFollow },          { "share_tweet", drawBird },
            { "share_mail", drawEnvelope },      { "share_mms", drawSpeechBubble },
            { "share_contact", drawPerson },     { "share_settings", drawGear },
            { "share_newsletter", drawNewsletter }, { "share_send_to", drawSendTo },
            { "share_corv-site", drawGlobe },    { "share_instagram", drawCamera },
            { "share_tmblr", drawLetterSmallT }, { "share_flkr", drawTwoDots },
            { "share_unknown_app_icon", drawAppTiles }, { "share_save", drawSave },
            { "share_preset", drawBookmark },    { "share_info", drawInfo },
            { "share_print", drawPrinter },      { "share_CloseButton", drawClose },
        };
        // Whole names are compared here, not parts. A share name with a suffix is therefore not
        // found, and drawUiIcon carries on with its later stages.
        return lookUp(table, [&name](const char* key) { return name == key; });
    }

    // A rounded tile in the accent colour with the glyph in white on it.
    void drawShareTile(juce::Graphics& g, juce::Rectangle<float> bounds, Glyph glyph)
    {
        // At 28 pixels the tile is about 24.6 wide and the glyph on it about 14.8, since the tile
        // loses 6 percent a side and the glyph another 20.
        const auto tile = squareIn(bounds).reduced(squareIn(bounds).getWidth() * 0.06f);
        g.setColour(juce::Colour(81, 196, 212));
        g.fillRoundedRectangle(tile, tile.getWidth() * 0.22f);
        g.setColour(juce::Colours::white);
        glyph({ g, tile.reduced(tile.getWidth() * 0.2f) });
    }

    // An open chevron, the scroll arrows of the preset bar's style row.
    void drawChevron(juce::Graphics& g, Area a, const std::string& name)
    {
        const Area s = squareIn(a).reduced(squareIn(a).getWidth() * 0.22f);
        juce::Path p = polyline({ { s.getX() + s.getWidth() * 0.3f, s.getY() },
                                  { s.getX() + s.getWidth() * 0.7f, s.getCentreY() },
                                  { s.getX() + s.getWidth() * 0.3f, s.getBottom() } });
        // The chevron is built pointing right and mirrored about its centre for left. Up and down
        // have no form of their own here and also show the right-hand one.
        if (arrowDirection(name) == 2)
            p.applyTransform(juce::AffineTransform::scale(-1.0f, 1.0f, s.getCentreX(), s.getCentreY()));
        g.strokePath(p, juce::PathStrokeType(juce::jmax(2.0f, s.getWidth() * 0.16f), juce::PathStrokeType::curved,
                                             juce::PathStrokeType::rounded));
    }

    // The wide toolbar buttons show their glyph centred, at its own proportions.
    using Draw = std::function<void(juce::Graphics&, Area, const std::string&)>;

    // Adapts a plain glyph function to the signature the family table uses. The name is ignored,
    // so a glyph wrapped this way varies with state only through the colour already set.
    Draw square(Glyph glyph)
    {
        return [glyph](juce::Graphics& g, Area a, const std::string&) { glyph({ g, squareIn(a) }); };
    }

    // A glyph with a small sign (add, delete, a style's brush) in its lower right corner; the
    // glyph leaves a gap round the sign so both read at toolbar size.
    Draw badged(Glyph glyph, Glyph badge)
    {
        return [glyph, badge](juce::Graphics& g, Area a, const std::string&) {
            const UnitCanvas c { g, squareIn(a) };
            {
                // The excluded corner is exactly where the sign goes, so the clip has to be
                // restored before the sign is drawn. The inner braces end its lifetime at that
                // point.
                const juce::Graphics::ScopedSaveState keepClip(g);
                // The cut starts at half the square and the sign at 0.56. In a 50 pixel square the
                // glyph stops at 25 and the sign begins at 28. The cut is rounded outwards to
                // whole pixels.
                g.excludeClipRegion(Area(0.5f, 0.5f, 0.5f, 0.5f).transformedBy(c.toSquare()).getSmallestIntegerContainer());
                glyph(c.within({ 0.0f, 0.0f, 0.84f, 0.84f }));
            }
            badge(c.within({ 0.56f, 0.56f, 0.44f, 0.44f }));
        };
    }

    // A glyph inside four corner marks: the tool that places it on the picture.
    Draw placed(Glyph glyph)
    {
        return [glyph](juce::Graphics& g, Area a, const std::string&) {
            const UnitCanvas c { g, squareIn(a) };
            drawPlacementFrame(c);
            // The glyph gets the middle 52 percent of the square, and its strokes shrink to match,
            // so the corner marks look heavier than what they surround.
            glyph(c.within({ 0.24f, 0.24f, 0.52f, 0.52f }));
        };
    }

    // Lets the pixel-based brush serve as a glyph, so that it can be a badge or a panel icon like
    // the glyphs made for the canvas.
    void drawSmallBrush(const UnitCanvas& c) { drawBrush(c.g, c.square); }
    void drawPlacedBox(const UnitCanvas& c) { c.fill(roundedBox(0.2f, 0.2f, 0.6f, 0.6f, 0.06f)); }

    // The empty picture well: a dashed frame round a picture and an arrow dropping into it. Big
    // wells take thin lines, not the glyphs' stroke that grows with the size.
    void drawDropBox(juce::Graphics& g, Area a)
    {
        const float shortSide = juce::jmin(a.getWidth(), a.getHeight());
        const float thickness = juce::jmax(1.5f, shortSide * 0.025f);
        const float dash = juce::jmax(4.0f, shortSide * 0.06f);
        const float dashes[] = { dash, dash * 0.7f };
        juce::Path frame, dashed;
        // The stroke is centred on its path, so moving the frame inwards by half the thickness
        // keeps the dashes inside the area.
        frame.addRoundedRectangle(a.reduced(thickness * 0.5f), shortSide * 0.08f);
        // createDashedStroke writes the outlines of the dashes into a new path. That path is then
        // filled; stroking it would only trace the edges of each dash.
        juce::PathStrokeType(thickness, juce::PathStrokeType::mitered, juce::PathStrokeType::butt)
            .createDashedStroke(dashed, frame, dashes, 2);
        g.fillPath(dashed);

        const UnitCanvas inner { g, squareIn(a.reduced(shortSide * 0.2f)) };
        drawPicture(inner.within({ 0.18f, 0.36f, 0.64f, 0.64f }));
        inner.fill(solidArrow(0.5f, 0.0f, 0.5f, 0.42f));
    }


    // The tab and panel icons ("icon_tab_…", "icon_Mtab_…", "icon_segment_…", "layer_…"): a
    // glyph for the word after the prefix.
    void drawHouse(const UnitCanvas& c)
    {
        juce::Path roof = polyline({ { 0.08f, 0.5f }, { 0.5f, 0.1f }, { 0.92f, 0.5f } });
        c.stroke(roof);
        c.stroke(polyline({ { 0.2f, 0.42f }, { 0.2f, 0.9f }, { 0.8f, 0.9f }, { 0.8f, 0.42f } }));
        c.fill(roundedBox(0.42f, 0.62f, 0.16f, 0.28f, 0.02f));
    }

    void drawSliders(const UnitCanvas& c)
    {
        const float knobs[] = { 0.3f, 0.66f, 0.46f };
        for (int i = 0; i < 3; ++i)
        {
            // The rows lie at 0.2, 0.5 and 0.8, and each knob's horizontal position comes from the
            // array above.
            const float y = 0.2f + 0.3f * (float) i;
            c.stroke(line(0.08f, y, 0.92f, y));
            c.fill(ellipse(knobs[i], y, 0.1f));
        }
    }

    void drawPalette(const UnitCanvas& c)
    {
        c.stroke(ellipse(0.5f, 0.5f, 0.42f));
        // The first element names its type so that the type of the whole list can be deduced; the
        // others can then be plain braces.
        for (const auto& [x, y] : { std::pair { 0.32f, 0.36f }, { 0.5f, 0.26f }, { 0.68f, 0.36f }, { 0.34f, 0.6f } })
            c.fill(ellipse(x, y, 0.08f));
    }

    void drawDotGrid(const UnitCanvas& c)
    {
        for (const float x : { 0.2f, 0.5f, 0.8f })
            for (const float y : { 0.2f, 0.5f, 0.8f })
                c.fill(ellipse(x, y, 0.08f));
    }

    void drawBorder(const UnitCanvas& c)
    {
        c.stroke(roundedBox(0.08f, 0.08f, 0.84f, 0.84f, 0.06f));
        c.stroke(roundedBox(0.28f, 0.28f, 0.44f, 0.44f, 0.02f));
    }

    void drawVignette(const UnitCanvas& c)
    {
        c.stroke(roundedBox(0.06f, 0.14f, 0.88f, 0.72f, 0.06f));
        juce::Path oval;
        oval.addEllipse(0.2f, 0.26f, 0.6f, 0.48f);
        c.stroke(oval);
    }

    void drawCloud(const UnitCanvas& c)
    {
        juce::Path cloud;
        cloud.addEllipse(0.1f, 0.42f, 0.36f, 0.36f);
        cloud.addEllipse(0.28f, 0.22f, 0.44f, 0.44f);
        cloud.addEllipse(0.54f, 0.38f, 0.38f, 0.38f);
        // The rectangle fills the hollows between the three puffs and gives the cloud a flat base
        // at 0.78, level with the bottom of the left puff.
        cloud.addRectangle(0.28f, 0.5f, 0.46f, 0.28f);
        c.fill(cloud);
    }

    void drawSnowflake(const UnitCanvas& c)
    {
        for (int i = 0; i < 3; ++i)
        {
            // Three lines through the centre, 60 degrees apart, make six arms. Sine goes with x
            // and cosine with y, so the first line is vertical.
            const float angle = juce::MathConstants<float>::pi * (float) i / 3.0f;
            const float dx = 0.42f * std::sin(angle), dy = 0.42f * std::cos(angle);
            c.stroke(line(0.5f - dx, 0.5f - dy, 0.5f + dx, 0.5f + dy));
        }
    }

    void drawMoon(const UnitCanvas& c)
    {
        juce::Path moon;
        moon.addEllipse(0.1f, 0.1f, 0.8f, 0.8f);
        moon.addEllipse(0.32f, 0.02f, 0.72f, 0.72f);
        // Under the even-odd rule the clip is the area covered by exactly one of the two circles:
        // the crescent, and also the part of the second circle that sticks out of the first.
        moon.setUsingNonZeroWinding(false);
        const juce::Graphics::ScopedSaveState keep(c.g);
        c.g.reduceClipRegion(moon, c.toSquare());
        // Filling only the first circle, with centre 0.5 and radius 0.4, drops that second part,
        // so just the crescent is left. The saved state removes the clip again on return.
        c.fill(ellipse(0.5f, 0.5f, 0.4f));
    }

    void drawLayers(const UnitCanvas& c, bool frontFilled)
    {
        const juce::Path back = roundedBox(0.06f, 0.06f, 0.56f, 0.56f, 0.06f);
        const juce::Path front = roundedBox(0.38f, 0.38f, 0.56f, 0.56f, 0.06f);
        // The outlined sheet is drawn first, so the filled one always covers the overlap and
        // appears to be on top.
        c.stroke(frontFilled ? back : front);
        c.fill(frontFilled ? front : back);
    }

    void drawToFront(const UnitCanvas& c) { drawLayers(c, true); }
    void drawToBack(const UnitCanvas& c) { drawLayers(c, false); }

    void drawSelection(const UnitCanvas& c)
    {
        juce::Path box = roundedBox(0.1f, 0.1f, 0.8f, 0.8f, 0.04f);
        // The box is converted to pixels before it is dashed, because dash lengths and stroke
        // width are pixel values here. The result goes straight to the Graphics, since the
        // canvas's fill would scale it a second time.
        box.applyTransform(c.toSquare());
        juce::Path dashed;
        const float dash = c.square.getWidth() * 0.12f;
        const float dashes[] = { dash, dash * 0.7f };
        juce::PathStrokeType(strokeFor(c.square)).createDashedStroke(dashed, box, dashes, 2);
        c.g.fillPath(dashed);
    }

    void drawOval(const UnitCanvas& c)
    {
        juce::Path oval;
        oval.addEllipse(0.08f, 0.2f, 0.84f, 0.6f);
        c.stroke(oval);
    }

    void drawTarget(const UnitCanvas& c)
    {
        c.stroke(ellipse(0.5f, 0.5f, 0.3f));
        // Four short marks cross the ring from outside to inside: the ring's edge at the top is at
        // 0.2, the mark runs from 0.04 to 0.26. The centre stays empty.
        for (const auto& [x1, y1, x2, y2] : { std::tuple { 0.5f, 0.04f, 0.5f, 0.26f }, { 0.5f, 0.74f, 0.5f, 0.96f },
                                             { 0.04f, 0.5f, 0.26f, 0.5f }, { 0.74f, 0.5f, 0.96f, 0.5f } })
            c.stroke(line(x1, y1, x2, y2));
    }

    void drawTaper(const UnitCanvas& c)
    {
        juce::Path wedge;
        wedge.addTriangle(0.08f, 0.36f, 0.08f, 0.64f, 0.92f, 0.5f);
        c.fill(wedge);
    }

    void drawSun(const UnitCanvas& c)
    {
        c.fill(ellipse(0.5f, 0.5f, 0.2f));
        for (int i = 0; i < 8; ++i)
        {
            // Eight rays, 45 degrees apart, run from 0.32 to 0.44 from the centre. The disc ends
            // at 0.2, so a gap stays between it and the rays.
            const float angle = juce::MathConstants<float>::twoPi * (float) i / 8.0f;
            c.stroke(line(0.5f + 0.32f * std::cos(angle), 0.5f + 0.32f * std::sin(angle), 0.5f + 0.44f * std::cos(angle),
                          0.5f + 0.44f * std::sin(angle)));
        }
    }

    void drawContrast(const UnitCanvas& c)
    {
        c.stroke(ellipse(0.5f, 0.5f, 0.4f));
        juce::Path half;
        // Angles run clockwise from the top, so 0 to pi is the right half. The last argument is
        // the size of an inner hole; zero makes a solid half disc.
        half.addPieSegment(0.1f, 0.1f, 0.8f, 0.8f, 0.0f, juce::MathConstants<float>::pi, 0.0f);
        c.fill(half);
    }

    void drawDrops(const UnitCanvas& c)
    {
        for (const auto& [x, y] : { std::pair { 0.28f, 0.2f }, { 0.66f, 0.34f }, { 0.4f, 0.62f } })
        {
            juce::Path drop;
            drop.startNewSubPath(x, y);
            // Each side bulges by 0.07, half the control point's offset of 0.14. The drop is
            // pointed at the top and 0.26 high.
            drop.quadraticTo(x + 0.14f, y + 0.2f, x, y + 0.26f);
            drop.quadraticTo(x - 0.14f, y + 0.2f, x, y);
            drop.closeSubPath();
            c.fill(drop);
        }
    }

    void drawDiagonal(const UnitCanvas& c)
    {
        c.stroke(roundedBox(0.08f, 0.08f, 0.84f, 0.84f, 0.06f));
        c.stroke(line(0.16f, 0.84f, 0.84f, 0.16f));
    }

    void drawLines(const UnitCanvas& c, bool horizontal)
    {
        // The same four positions serve as y for horizontal lines and as x for vertical ones.
        for (const float t : { 0.2f, 0.4f, 0.6f, 0.8f })
            c.stroke(horizontal ? line(0.1f, t, 0.9f, t) : line(t, 0.1f, t, 0.9f));
    }

    void drawHorizontalLines(const UnitCanvas& c) { drawLines(c, true); }
    void drawVerticalLines(const UnitCanvas& c) { drawLines(c, false); }

    void drawPaper(const UnitCanvas& c)
    {
        juce::Path page = polyline({ { 0.18f, 0.06f }, { 0.62f, 0.06f }, { 0.84f, 0.28f }, { 0.84f, 0.94f }, { 0.18f, 0.94f } });
        page.closeSubPath();
        c.stroke(page);
        // The fold starts and ends on the two corners of the cut edge, so it closes the triangle
        // that the page's outline leaves open.
        c.stroke(polyline({ { 0.62f, 0.06f }, { 0.62f, 0.28f }, { 0.84f, 0.28f } }));
    }

    void drawColourDot(const UnitCanvas& c) { c.fill(ellipse(0.5f, 0.5f, 0.36f)); }

    void drawEmbed(const UnitCanvas& c)
    {
        c.stroke(roundedBox(0.08f, 0.08f, 0.84f, 0.84f, 0.06f));
        c.fill(roundedBox(0.3f, 0.3f, 0.4f, 0.4f, 0.04f));
    }

    void drawSquareOutline(const UnitCanvas& c) { c.stroke(roundedBox(0.14f, 0.14f, 0.72f, 0.72f, 0.06f)); }

    void drawDropShadow(const UnitCanvas& c, float dx, float dy)
    {
        // The offset box comes first, in the current colour, and the translucent black box covers
        // most of it. The colour stays black afterwards, so this has to be the last thing drawn
        // with the glyph colour.
        c.fill(roundedBox(0.18f + dx, 0.18f + dy, 0.6f, 0.6f, 0.06f));
        c.g.setColour(juce::Colours::black.withAlpha(0.6f));
        c.fill(roundedBox(0.18f, 0.18f, 0.6f, 0.6f, 0.06f));
    }

    void drawShadowNone(const UnitCanvas& c) { drawSquareOutline(c); }
    void drawShadowDown(const UnitCanvas& c) { drawDropShadow(c, 0.0f, 0.14f); }
    void drawShadowDownRight(const UnitCanvas& c) { drawDropShadow(c, 0.14f, 0.14f); }

    // A square whose named side is drawn heavy.
    void drawBorderSide(const UnitCanvas& c, const std::string& side)
    {
        const juce::Path frame = roundedBox(0.14f, 0.14f, 0.72f, 0.72f, 0.0f);
        {
            const juce::Graphics::ScopedSaveState keep(c.g);
            // The lower opacity is meant only for the thin frame. The saved state ends with the
            // braces, so the heavy sides are drawn at full strength.
            c.g.setOpacity(0.4f);
            c.stroke(frame);
        }
        // A side that is none of the five words draws only the faint frame. With "all", the four
        // bars overlap in the corners.
        const bool all = side == "all";
        if (all || side == "top") c.fill(roundedBox(0.08f, 0.08f, 0.84f, 0.14f, 0.02f));
        if (all || side == "bottom") c.fill(roundedBox(0.08f, 0.78f, 0.84f, 0.14f, 0.02f));
        if (all || side == "left") c.fill(roundedBox(0.08f, 0.08f, 0.14f, 0.84f, 0.02f));
        if (all || side == "right") c.fill(roundedBox(0.78f, 0.08f, 0.14f, 0.84f, 0.02f));
    }

    void drawEyeClosed(const UnitCanvas& c)
    {
        juce::Path lid;
        lid.startNewSubPath(0.06f, 0.46f);
        lid.quadraticTo(0.5f, 0.86f, 0.94f, 0.46f);
        c.stroke(lid);
        for (const float x : { 0.26f, 0.5f, 0.74f })
            c.stroke(line(x, 0.66f + (x == 0.5f ? 0.06f : 0.0f), x + (x - 0.5f) * 0.3f, 0.84f));
    }

    void drawChain(const UnitCanvas& c)
    {
        juce::Path links;
        // The corner radius is half the height, which makes each link a capsule. The two overlap
        // between 0.44 and 0.56.
        links.addRoundedRectangle(0.06f, 0.34f, 0.5f, 0.32f, 0.16f);
        links.addRoundedRectangle(0.44f, 0.34f, 0.5f, 0.32f, 0.16f);
        c.stroke(links);
    }

    void drawGrippers(const UnitCanvas& c)
    {
        for (const float y : { 0.3f, 0.5f, 0.7f })
            c.stroke(line(0.18f, y, 0.82f, y));
    }

    // The first word the name holds picks the glyph; longer words come before the words they hold.
    Glyph panelGlyph(const std::string& word)
    {
        // Keys match anywhere in the word, so a new row must not stand below a shorter key it
        // contains. "grain_horizontal" holds "rain", "brushcolor" holds "color" and "texture"
        // holds "text"; each stands above the key it would otherwise fall to.
        static const NamedGlyph table[] = {
            { "shadow_none", drawShadowNone }, { "shadow_downright", drawShadowDownRight },
            { "shadow_down", drawShadowDown }, { "grain_horizontal", drawHorizontalLines },
            { "grain_vertical", drawVerticalLines }, { "select-color", drawEyeDropper }, { "selection_image", drawPicture },
            { "home", drawHouse }, { "adjust", drawSliders }, { "style", drawSmallBrush }, { "colorpalette", drawPalette },
            { "brushcolor", drawPalette }, { "color", drawColourDot }, { "tint", drawPalette }, { "texture", drawDotGrid },
            { "border", drawBorder }, { "vignette", drawVignette }, { "overlay", drawClone }, { "cloud", drawCloud },
            { "snowflake", drawSnowflake }, { "holiday", drawStar }, { "hallows", drawMoon }, { "info", drawInfo },
            { "duplicate", drawClone }, { "to-front", drawToFront }, { "box_front", drawToFront },
            { "to-back", drawToBack }, { "box_back", drawToBack }, { "select", drawSelection }, { "grid", drawProducts },
            { "puzzle", drawAppTiles }, { "random", drawDie }, { "ellipse", drawOval }, { "content", drawPicture },
            { "focus", drawTarget }, { "taper", drawTaper }, { "brighten", drawSun }, { "luminescent", drawSun },
            { "contrast", drawContrast }, { "blackwhite", drawContrast }, { "invert", drawContrast },
            { "freeform", drawLasso }, { "rain", drawDrops }, { "background_layer", drawToBack },
            { "funobject", drawObject }, { "diagnol", drawDiagonal }, { "smudge", drawSmallBrush }, { "corv", drawStar },
            { "vintage", drawCamera }, { "swap", drawRotate }, { "append_preset", drawBookmark }, { "embed", drawEmbed },
            { "image", drawPicture }, { "paper", drawPaper }, { "hide", drawEyeClosed }, { "show", drawEye },
            { "link", drawChain }, { "grippers", drawGrippers }, { "text", drawLetterT }, { "eye-dropper", drawEyeDropper },
        };
        return lookUp(table, [&word](const char* key) { return word.find(key) != std::string::npos; });
    }

    // The part of a panel icon's name after its prefix, or empty for other names.
    std::string panelIconWord(const std::string& name)
    {
        // The prefix has to be at the very start: "icon_tab_home" gives "home". A name that is
        // nothing but a prefix gives an empty word, which the caller treats like a name without
        // one.
        for (const char* prefix : { "icon_Mtab_", "icon_tab_", "icon_tab-", "icon_segment_", "layer_" })
            if (name.rfind(prefix, 0) == 0)
                return name.substr(std::strlen(prefix));
        return {};
    }

    // The first family whose keyword the name contains draws the glyph.
    struct Family
    {
        // The keyword may match anywhere in a name. The drawer is a std::function, not a plain
        // function pointer, because square, badged and placed return lambdas that capture their
        // glyphs.
        const char* keyword;
        Draw draw;
    };

    const std::vector<Family>& families()
    {
        // The table is built on the first call and kept. Row order is part of its meaning:
        // "unlock" holds "lock", "butn_reset" holds "butn", "save-preset" holds both "save" and
        // "preset". A new row goes above the shorter keywords its names contain, and should be
        // checked against the names that rows below it serve now.
        static const std::vector<Family> table = {
            { "arrow_scroll", [](auto& g, Area a, auto& n) { drawChevron(g, a, n); } },
            // Ahead of "bar", which their names hold.
            { "Ellipse_New", square(drawOval) },
            { "swipe_bars", square(drawGrippers) },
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
            { "tab", [](auto& g, Area a, auto& n) { drawTab(g, a, n); } },
            { "Tab", [](auto& g, Area a, auto& n) { drawTab(g, a, n); } },
            // The small buttons' glyphs come before the button backgrounds their names would fall
            // to, but not the phone's bottom-bar pictures: backgrounds, whatever they are named after.
            { "_phone", [](auto& g, Area a, auto&) { drawButton(g, a); } },
            { "close", square(drawClose) },
            { "edit", square(drawPencil) },
            { "favorite", square(drawStar) },
            { "unlock", square(drawUnlock) },
            { "lock", square(drawLock) },
            { "clone", square(drawClone) },
            // The small buttons round a selected item and the pickers' buttons show their glyph.
            { "butn_reset", square(drawReset) },
            { "butn_randcolor", square(drawPalette) },
            { "butn_add_custom", square(drawSmallPlus) },
            { "butn_b-info", square(drawInfo) },
            { "butn", [](auto& g, Area a, auto&) { drawButton(g, a); } },
            { "utton", [](auto& g, Area a, auto&) { drawButton(g, a); } },
            // Ahead of the plain signs their names hold too.
            { "save-preset", badged(drawBookmark, drawSmallPlus) },
            { "delete-preset", badged(drawBookmark, drawSmallCross) },
            { "image-add", badged(drawPicture, drawSmallPlus) },
            { "image-placement", placed(drawPicture) },
            { "object-add", badged(drawObject, drawSmallPlus) },
            { "object-placement", placed(drawObject) },
            { "text-add", badged(drawLetterT, drawSmallPlus) },
            { "text-placement", placed(drawLetterT) },
            { "pan-", square(drawOpenHand) },
            // The ellipse tools' buttons: an ellipse with its sign, clear of the labels beside them.
            { "ellipseadd", badged(drawOval, drawSmallPlus) },
            { "ellipsedelete", badged(drawOval, drawSmallCross) },
            { "add", [](auto& g, Area a, auto&) { drawPlus(g, a); } },
            { "delete", [](auto& g, Area a, auto&) { drawCross(g, a); } },
            { "clear", [](auto& g, Area a, auto&) { drawCross(g, a); } },
            { "circle", [](auto& g, Area a, auto&) { g.fillEllipse(a); } },
            { "dot", [](auto& g, Area a, auto&) { g.fillEllipse(a); } },
            // The toolbar's and tools' own glyphs, after every family above so those keep theirs.
            { "get-photo", square(drawOpenPhoto) },
            { "save", square(drawSave) },
            { "zoom-in", square([](const UnitCanvas& c) { drawMagnifier(c, true); }) },
            { "zoom-out", square([](const UnitCanvas& c) { drawMagnifier(c, false); }) },
            { "one-to-one", square(drawOneToOne) },
            { "original", square(drawEye) },
            { "crop", square(drawCrop) },
            { "info", square(drawInfo) },
            { "products", square(drawProducts) },
            { "news", square(drawBell) },
            { "random-style", badged(drawDie, drawSmallBrush) },
            { "random", square(drawDie) },
            // Ahead of "reset", which every preset name holds.
            { "preset", square(drawBookmark) },
            { "reset", square(drawReset) },
            { "print", square(drawPrinter) },
            { "rotate", square(drawRotate) },
            { "move", square(drawFourWayArrow) },
            { "lasso", square(drawLasso) },
            { "dropper", square(drawEyeDropper) },
            { "take-pict", square(drawCamera) },
            { "placement", placed(drawPlacedBox) },
            { "box_big", [](auto& g, Area a, auto&) { drawDropBox(g, a); } },
            { "box_small", [](auto& g, Area a, auto&) { drawDropBox(g, a); } },
            { "drag-image", [](auto& g, Area a, auto&) { drawDropBox(g, a); } },
            { "ellipse", square(drawOval) },
            { "diagnol", square(drawDiagonal) },
            { "layer_duplicate", square(drawClone) },
            { "layer_fx", square(drawSun) },
        };
        return table;
    }


    // Families that draw a surface, not a glyph: a panel icon's word skips them.
    bool isSurfaceFamily(const char* keyword)
    {
        for (const char* surface : { "tab", "Tab", "seg", "bar", "shadow", "circle", "dot", "butn", "utton", "_phone",
                                     "divider", "panel" })
            if (std::strcmp(keyword, surface) == 0)
                return true;
        return false;
    }

    // A tab, segment or layer panel icon: the glyph families for the word after its prefix,
    // then the panel glyphs, then a plain square so no icon shows a placeholder.
    bool drawPanelIcon(juce::Graphics& g, Area area, const std::string& name)
    {
        // Returns false only when the name has no panel prefix or nothing after it. Once there is
        // a word, something is drawn and drawUiIcon stops there.
        const std::string word = panelIconWord(name);
        if (word.empty())
            return false;
        const UnitCanvas c { g, squareIn(area) };
        // This test comes before the glyph table, whose "border" row would match as well and lose
        // the side. Seven characters are cut off, so "border_top" passes "top".
        if (word.rfind("border_", 0) == 0)
        {
            drawBorderSide(c, word.substr(7));
            return true;
        }
        if (const Glyph glyph = panelGlyph(word))
        {
            glyph(c);
            return true;
        }
        for (const Family& f : families())
            if (! isSurfaceFamily(f.keyword) && contains(word, f.keyword))
            {
                // The word chose the family, but the drawer gets the full name, so state and
                // direction words in the name still take effect. It also gets the whole area, not
                // the square.
                f.draw(g, area, name);
                return true;
            }
        drawSquareOutline(c);
        return true;
    }

    // The theme suffix names a colour set, not a light glyph.
    std::string withoutTheme(const std::string& name)
    {
        // Six is the length of "_light". Without the cut, "save-preset_light" would match the
        // "light" row, which stands above "save-preset", and come out as a bulb.
        return isLightTheme(name) ? name.substr(0, name.size() - 6) : name;
    }
}

juce::Image drawUiIcon(const std::string& name, int width, int height)
{
    juce::Image image(juce::Image::ARGB, width, height, true);
    juce::Graphics g(image);
    // Set before any stage runs, because many drawers use the current colour without setting one.
    g.setColour(glyphColour(name));

    // Thin strips (bars, dividers) use their whole area; glyphs keep a margin.
    const Area bounds = image.getBounds().toFloat();
    const float shortSide = juce::jmin(bounds.getWidth(), bounds.getHeight());
    // A side of 54 pixels gets a margin of about 6.5; below 8 pixels there is none, so that a thin
    // strip is not narrowed further.
    const float margin = shortSide >= 8.0f ? shortSide * 0.12f : 0.0f;
    const Area area = bounds.reduced(margin);

    // The preset bar's tabs fill their pictures to the edges.
    if (contains(name, "style-bar-stretch"))
    {
        // "style-bar-stretch" also contains "style-bar", so it has to be recognised before the
        // tabs below.
        drawTabBarBackground(g, bounds);
        return image;
    }
    if (contains(name, "style-bar") || contains(name, "app-name"))
    {
        drawRowTab(g, bounds, name);
        return image;
    }

    // A true result means the surface is already drawn and the picture is done. It gets the full
    // bounds, without the glyph margin.
    if (surfaceArt::drawSurface(g, bounds, name))
        return image;
    // Share names come before the families because several hold a family's keyword: "share_save"
    // would otherwise show the toolbar's save glyph without a tile.
    if (const Glyph glyph = shareGlyph(name))
    {
        drawShareTile(g, bounds, glyph);
        return image;
    }

    if (drawPanelIcon(g, area, name))
        return image;

    // The shortened name is used only to find the family. The drawer still receives the full one,
    // so it can see the theme and the state.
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
    // The unsigned 32-bit product wraps around, as the hash needs. The cast to an unsigned byte
    // keeps characters above 127 from being sign-extended, which would give other values where
    // char is signed.
    for (const char c : name)
        seed = (seed ^ (juce::uint8) c) * 16777619u;
    // The remainder by 360 picks one of 360 hues. Saturation and brightness are fixed, so
    // backdrops differ in hue alone.
    const juce::Colour top = juce::Colour::fromHSV((float) (seed % 360) / 360.0f, 0.25f, 0.55f, 1.0f);
    g.setGradientFill(juce::ColourGradient(top, 0.0f, 0.0f, top.darker(0.8f), 0.0f, (float) height, false));
    g.fillAll();
    g.setColour(juce::Colours::white.withAlpha(0.15f));
    // Each stripe moves right by the full height as it rises, so the first has to start that far
    // left of the picture to cover the upper left corner. The minimum step of 8 also keeps the
    // loop moving when the width is under 12 and the division gives zero.
    for (int x = -height; x < width; x += juce::jmax(8, width / 12))
        g.drawLine((float) x, (float) height, (float) (x + height), 0.0f, juce::jmax(1.0f, (float) width / 200.0f));
    return image;
}

juce::Image drawCategoryIcon(int categoryIndex, int size)
{
    juce::Image image(juce::Image::ARGB, size, size, true);
    juce::Graphics g(image);
    const Area tile = image.getBounds().toFloat().reduced((float) size * 0.04f);
    // Dividing by 18 spreads the hues evenly for indices 0 to 17. Index 18 would come back to the
    // first hue.
    const juce::Colour hue = juce::Colour::fromHSV((float) categoryIndex / 18.0f, 0.6f, 0.85f, 1.0f);
    g.setGradientFill(juce::ColourGradient(hue.brighter(0.3f), tile.getX(), tile.getY(), hue.darker(0.4f), tile.getRight(),
                                           tile.getBottom(), false));
    g.fillRoundedRectangle(tile, (float) size * 0.18f);

    // A regular figure with three to eight corners tells the categories apart.
    juce::Path motif;
    const Area inner = tile.reduced((float) size * 0.25f);
    // The corners repeat after six categories: index 0 and index 6 are both triangles. They still
    // differ in hue, and the second is turned by 1.8 radians. At 256 pixels the figure's radius is
    // about 54.
    motif.addPolygon(inner.getCentre(), 3 + categoryIndex % 6, inner.getWidth() * 0.5f, (float) categoryIndex * 0.3f);
    g.setColour(juce::Colours::white.withAlpha(0.9f));
    g.fillPath(motif);
    return image;
}
