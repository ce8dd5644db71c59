// A shape made by the painting helpers knows the box it lies in, and painting visits only the
// pixels near it: what it paints is what painting every pixel of the image would.

#include "content/art/Paint.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

namespace paint = content::paint;
using content::Image;
using engine::Color;

bool SamePixels(const Image& a, const Image& b)
{
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const Color p = a.at(x, y), q = b.at(x, y);
            if (p.r != q.r || p.g != q.g || p.b != q.b || p.a != q.a)
                return false;
        }
    return true;
}

TEST(PaintTest, AShapePaintsWhatItsDistanceEverywhereWouldPaint)
{
    struct Shape {
        const char* name;
        paint::Distance distance;
    };
    // Inside the image, across its edge, thin and thick, and a degenerate stroke of one point.
    const std::vector<Shape> shapes{
        {"circle", paint::Circle(40, 30, 12.3f)},
        {"circle over the edge", paint::Circle(2, 58, 20)},
        {"rounded rect", paint::RoundedRect(50, 32, 30, 14, 9)},
        {"square", paint::RoundedRect(20.5f, 20.5f, 6, 6, 0)},
        {"stroke", paint::Stroke({{5, 50}, {30, 10}, {70, 40}, {95, 12}}, 7.5f)},
        {"hairline", paint::Stroke({{10, 10}, {90, 11}}, 0.4f)},
        {"dot", paint::Stroke({{60, 30}}, 10)},
    };
    struct Op {
        const char* name;
        std::function<void(Image&, const paint::Distance&)> paint;
    };
    const std::vector<Op> ops{
        {"fill", [](Image& i, const paint::Distance& d) { paint::FillShape(i, d, {Color(1, 0.5f, 0.2f, 1), Color(0, 0, 1, 0.7f)}); }},
        {"stroke", [](Image& i, const paint::Distance& d) { paint::StrokeShape(i, d, 3.5f, Color(1, 1, 1, 0.8f)); }},
        {"glow", [](Image& i, const paint::Distance& d) { paint::Glow(i, d, 17, Color(1, 0.9f, 0.3f, 0.9f)); }},
        {"glow inside", [](Image& i, const paint::Distance& d) { paint::Glow(i, d, 9, Color(0.2f, 1, 0.4f, 0.5f), true); }},
    };
    for (const Shape& shape : shapes)
        for (const Op& op : ops) {
            Image bounded(100, 64), everywhere(100, 64);
            op.paint(bounded, shape.distance);
            const paint::Distance& d = shape.distance;
            op.paint(everywhere, [&d](float x, float y) { return d(x, y); });
            EXPECT_TRUE(SamePixels(bounded, everywhere)) << op.name << " of the " << shape.name;
        }
}

} // namespace
