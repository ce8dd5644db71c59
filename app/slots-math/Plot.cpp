/*
 * Paints two charts side by side on a fixed-size image in memory and saves the result as a PNG.
 * WritePlot lays down the background and title, then gives each chart a Box; the charts turn
 * values into pixels with small xOf and yOf lambdas. Lines, rectangles and text all end in Blend,
 * which composites one pixel and drops those outside the image. Later drawing covers earlier
 * drawing, so the order of calls decides what stays visible.
 */
#include "Plot.h"

#include "uikit/Raster.h"

#include "engine/device/ScreenCapture.h"
#include "engine/media/FontSet.h"
#include "engine/media/Texture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

using engine::Color;

// The Boxes and text positions in WritePlot are fixed pixels chosen within this size, so a change
// here needs a change there too.
constexpr int Width = 1600;
constexpr int Height = 800;

const Color Background = Color::FromBytes(24, 20, 32);
const Color Frame = Color::FromBytes(90, 84, 110);
const Color Ink = Color::FromBytes(236, 232, 244);
const Color Gold = Color::FromBytes(244, 190, 60);
const Color Cyan = Color::FromBytes(90, 200, 240);
// Gold's own colour at alpha 60 of 255, about 24%, so grid lines drawn before the band still show
// through it.
const Color Band = Color::FromBytes(244, 190, 60, 60);

void Blend(uikit::raster::Image& image, int x, int y, Color c)
{
    if (x < 0 || y < 0 || x >= image.width() || y >= image.height())
        return;
    // The image holds premultiplied colour, so the new colour is premultiplied first and the old
    // one is then scaled by 1 - p.a and added.
    const Color p = uikit::raster::Image::Premultiply(c);
    Color& d = image.at(x, y);
    d = {p.r + d.r * (1 - p.a), p.g + d.g * (1 - p.a), p.b + d.b * (1 - p.a), p.a + d.a * (1 - p.a)};
}

void FillRect(uikit::raster::Image& image, int x0, int y0, int x1, int y1, Color c)
{
    // x1 and y1 are exclusive, and the range is cut to the image before looping. An empty or
    // reversed rectangle draws nothing.
    for (int y = std::max(0, y0); y < std::min(image.height(), y1); ++y)
        for (int x = std::max(0, x0); x < std::min(image.width(), x1); ++x)
            Blend(image, x, y, c);
}

// A line `width` pixels thick, stamped in small squares along its length.
void Line(uikit::raster::Image& image, double x0, double y0, double x1, double y1, Color c, int width = 2)
{
    // The longer axis sets the number of stamps, so they land about a pixel apart and a steep line
    // has no holes.
    const double length = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
    // At least one step, so a line of zero length still draws a dot and t never divides by zero.
    const int steps = std::max(1, static_cast<int>(length));
    for (int i = 0; i <= steps; ++i) {
        const double t = static_cast<double>(i) / steps;
        // Centres the stamp on the line: a width of 3 covers x - 1 to x + 1, a width of 2 covers x
        // - 1 and x.
        const int x = static_cast<int>(std::lround(x0 + (x1 - x0) * t)) - width / 2;
        const int y = static_cast<int>(std::lround(y0 + (y1 - y0) * t)) - width / 2;
        for (int dy = 0; dy < width; ++dy)
            for (int dx = 0; dx < width; ++dx)
                Blend(image, x + dx, y + dy, c);
    }
}

// Text with its top-left corner at (x, y); `anchor` 0 left, 0.5 centred, 1 right.
void Text(uikit::raster::Image& image, const std::string& text, int x, int y, float size, Color c, float anchor = 0,
          bool bold = false)
{
    engine::FontSet& fonts = engine::FontSet::Shared();
    const engine::FontSet::LineImage line = fonts.Render(text, "", size, bold, false, engine::Color32::FromColor(c));
    // The anchor moves the text left by that share of its width: for 200 pixels, 0.5 starts at x -
    // 100 and 1 at x - 200.
    const int left = x - static_cast<int>(anchor * static_cast<float>(line.width));
    for (int j = 0; j < line.height; ++j)
        for (int i = 0; i < line.width; ++i) {
            const engine::Color32 p = line.pixels[static_cast<std::size_t>(j * line.width + i)];
            if (p.a > 0)
                Blend(image, left + i, y + j, p.ToColor());
        }
}

// The format must take exactly one double. Results longer than 63 characters are cut off.
std::string Format(const char* format, double value)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

// Pixel edges of a chart's plotting area, with y0 at the top. Titles, tick labels and captions go
// outside it, so a Box needs margins on the image.
struct Box {
    int x0, y0, x1, y1;
};

void DrawFrame(uikit::raster::Image& image, const Box& b)
{
    Line(image, b.x0, b.y0, b.x1, b.y0, Frame, 1);
    Line(image, b.x0, b.y1, b.x1, b.y1, Frame, 1);
    Line(image, b.x0, b.y0, b.x0, b.y1, Frame, 1);
    Line(image, b.x1, b.y0, b.x1, b.y1, Frame, 1);
}

// Bars of the fraction of spins per win bin, both axes logarithmic.
void Distribution(uikit::raster::Image& image, const MathPlot& plot, const Box& b)
{
    DrawFrame(image, b);
    Text(image, "Win distribution (share of spins, log scale)", (b.x0 + b.x1) / 2, b.y0 - 44, 24, Ink, 0.5f, true);
    constexpr int LowestPower = -7;
    // Maps 1e-7 to the bottom edge and 1 to the top. With y from 140 to 700, a share of 0.001 has
    // l = -3, is 4/7 of the way up, and lands at 700 - 320 = 380. Smaller shares are clamped to
    // the bottom.
    auto yOf = [&](double f) {
        const double l = std::clamp(std::log10(f), static_cast<double>(LowestPower), 0.0);
        return b.y1 - (l - LowestPower) / -LowestPower * (b.y1 - b.y0);
    };
    for (int p = LowestPower; p <= 0; ++p) {
        const double y = yOf(std::pow(10.0, p));
        Line(image, b.x0, y, b.x1, y, Color(1, 1, 1, 0.08f), 1);
        Text(image, "1e" + std::to_string(p), b.x0 - 10, static_cast<int>(y) - 10, 16, Ink, 1);
    }
    // Without bins the width below would divide by zero; the frame, title and grid are already
    // drawn.
    const std::size_t bins = plot.fractions.size();
    if (bins == 0)
        return;
    const double w = static_cast<double>(b.x1 - b.x0) / static_cast<double>(bins);
    for (std::size_t i = 0; i < bins; ++i) {
        const double f = plot.fractions[i];
        // Both edges come from i * w, so rounding does not add up across the bars, and the
        // one-pixel insets leave a gap. With w = 10, bar 3 runs from b.x0 + 31 up to, not
        // including, b.x0 + 39.
        const int x0 = b.x0 + static_cast<int>(static_cast<double>(i) * w) + 1;
        const int x1 = b.x0 + static_cast<int>(static_cast<double>(i + 1) * w) - 1;
        if (f > 0)
            FillRect(image, x0, static_cast<int>(yOf(f)), x1, b.y1, i == 0 ? Frame : Cyan);
        // Labels bins 0, 1, 6, 11 and so on, as a label under every bar would overlap.
        const bool labelled = i == 0 || (i >= 1 && (i - 1) % 5 == 0);
        if (labelled) {
            const std::string label = i == 0 ? "0" : Format("%g", plot.binStarts[i]);
            Text(image, label, x0, b.y1 + 8, 16, Ink);
        }
    }
    Text(image, "spin win in bets (grey: no win)", (b.x0 + b.x1) / 2, b.y1 + 34, 18, Ink, 0.5f);
}

// The observed return by spins played against the exact return and its 95% band.
void Convergence(uikit::raster::Image& image, const MathPlot& plot, const Box& b)
{
    DrawFrame(image, b);
    Text(image, "Observed return converging on the exact one", (b.x0 + b.x1) / 2, b.y0 - 44, 24, Ink, 0.5f, true);
    // An empty path still gets an axis, from 10 to a million spins.
    const double firstSpins = plot.path.empty() ? 10 : static_cast<double>(plot.path.front().first);
    const double lastSpins = plot.path.empty() ? 1e6 : static_cast<double>(std::max(10LL, plot.path.back().first));
    // The axis runs over whole decades: a path from 2,500 to 400,000 spins gives 3 to 6. The
    // maximum below keeps it at least one decade wide, so xOf never divides by zero.
    const double lx0 = std::floor(std::log10(std::max(1.0, firstSpins)));
    const double lx1 = std::max(lx0 + 1, std::ceil(std::log10(lastSpins)));
    // The vertical range is the band's half width at the left edge, where it is widest. A
    // deviation of 10 at 1,000 spins gives 19.6 / 31.6, about 0.62. The lower limit of 0.05 keeps
    // hi above lo even when the deviation is zero.
    const double spread = std::clamp(plot.deviation * 1.96 / std::sqrt(std::pow(10.0, lx0)), 0.05, 2.0);
    const double lo = std::max(0.0, plot.exactReturn - spread), hi = plot.exactReturn + spread;
    auto xOf = [&](double spins) { return b.x0 + (std::log10(spins) - lx0) / (lx1 - lx0) * (b.x1 - b.x0); };
    // Returns outside lo to hi are drawn flat along the frame's edge instead of leaving the chart.
    auto yOf = [&](double r) { return b.y1 - (std::clamp(r, lo, hi) - lo) / (hi - lo) * (b.y1 - b.y0); };
    for (int p = static_cast<int>(lx0); p <= static_cast<int>(lx1); ++p) {
        const double x = xOf(std::pow(10.0, p));
        Line(image, x, b.y0, x, b.y1, Color(1, 1, 1, 0.08f), 1);
        Text(image, "1e" + std::to_string(p), static_cast<int>(x), b.y1 + 8, 16, Ink, 0.5f);
    }
    for (int i = 0; i <= 4; ++i) {
        const double r = lo + (hi - lo) * i / 4;
        Text(image, Format("%.0f%%", r * 100), b.x0 - 10, static_cast<int>(yOf(r)) - 10, 16, Ink, 1);
    }
    // The band narrows as 1.96 deviations over the root of the spins.
    for (int x = b.x0; x <= b.x1; ++x) {
        // The inverse of xOf: turns a pixel column back into a number of spins.
        const double spins = std::pow(10.0, lx0 + (x - b.x0) / static_cast<double>(b.x1 - b.x0) * (lx1 - lx0));
        const double half = 1.96 * plot.deviation / std::sqrt(spins);
        // A higher return has a smaller y, so the upper limit of the band gives the rectangle's
        // top.
        FillRect(image, x, static_cast<int>(yOf(plot.exactReturn + half)), x + 1,
                 static_cast<int>(yOf(plot.exactReturn - half)), Band);
    }
    const double ey = yOf(plot.exactReturn);
    Line(image, b.x0, ey, b.x1, ey, Gold, 2);
    // Starts at the second point, as each segment joins a point to the one before; a path of one
    // point draws no line. It comes last of the curves, so it stays visible over the band and the
    // gold line.
    for (std::size_t i = 1; i < plot.path.size(); ++i)
        Line(image, xOf(static_cast<double>(plot.path[i - 1].first)), yOf(plot.path[i - 1].second),
             xOf(static_cast<double>(plot.path[i].first)), yOf(plot.path[i].second), Cyan, 3);
    Text(image, "spins played", (b.x0 + b.x1) / 2, b.y1 + 34, 18, Ink, 0.5f);
    Text(image, Format("exact %.2f%% (gold), 95%% band; observed (blue)", plot.exactReturn * 100), b.x1 - 10, b.y0 + 10,
         18, Ink, 1);
}

} // namespace

std::string WritePlot(const MathPlot& plot, const std::string& path)
{
    uikit::raster::Image image(Width, Height);
    FillRect(image, 0, 0, Width, Height, Background);
    Text(image, plot.title, Width / 2, 16, 30, Gold, 0.5f, true);
    Distribution(image, plot, {90, 140, 760, 700});
    Convergence(image, plot, {900, 140, 1560, 700});
    const std::shared_ptr<engine::Texture> texture = image.ToTexture("plot");
    return engine::ScreenCapture::SaveAsPng(*texture, path);
}
