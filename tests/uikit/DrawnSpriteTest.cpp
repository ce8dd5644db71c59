#include "uikit/DrawnSprite.h"

#include <gtest/gtest.h>

using namespace uikit;
using engine::Color;
using engine::Color32;

namespace {

void ExpectNear(Color32 actual, Color32 expected, int tolerance, const char* where)
{
    EXPECT_NEAR(actual.r, expected.r, tolerance) << where;
    EXPECT_NEAR(actual.g, expected.g, tolerance) << where;
    EXPECT_NEAR(actual.b, expected.b, tolerance) << where;
    EXPECT_NEAR(actual.a, expected.a, tolerance) << where;
}

TEST(DrawnSpriteTest, RoundedRectWithBorder)
{
    const Color fill(0.2f, 0.4f, 1.0f), border(1, 1, 0);
    auto sprite = uikit::DrawnSprite::RoundedRect(100, 60, 20, fill, 4, border, "Button");
    const auto& t = *sprite->texture();
    EXPECT_EQ(sprite->name(), "Button");
    ASSERT_EQ(t.width(), 100);
    ASSERT_EQ(t.height(), 60);
    ExpectNear(t.GetPixel32(50, 30), Color32::FromColor(fill), 1, "centre");
    ExpectNear(t.GetPixel32(50, 1), Color32::FromColor(border), 1, "top edge");
    ExpectNear(t.GetPixel32(98, 30), Color32::FromColor(border), 1, "right edge");
    EXPECT_EQ(t.GetPixel32(0, 0).a, 0);
    EXPECT_EQ(t.GetPixel32(99, 59).a, 0);
    // Anti-aliased: the corner arc has partly covered pixels.
    int partial = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            partial += t.GetPixel32(x, y).a > 0 && t.GetPixel32(x, y).a < 255;
    EXPECT_GT(partial, 10);
    // The slices keep the corners out of the stretched middle.
    const auto b = sprite->border();
    EXPECT_GE(b.left, 20);
    EXPECT_GE(b.top, 20);
    EXPECT_LE(b.left + b.right, 100);
}

TEST(DrawnSpriteTest, VerticalFillGradient)
{
    auto t = uikit::DrawnSprite::RoundedRect(40, 100, 0, uikit::Fill(Color::red(), Color::blue()))->texture();
    EXPECT_GT(t->GetPixel32(20, 0).r, 245);
    EXPECT_GT(t->GetPixel32(20, 99).b, 245);
    EXPECT_EQ(t->GetPixel32(0, 0).a, 255); // no radius, square corners
    for (int y = 1; y < 100; ++y)
        EXPECT_LE(t->GetPixel32(20, y).r, t->GetPixel32(20, y - 1).r);
}

TEST(DrawnSpriteTest, GradientsBlendWithoutDarkening)
{
    // Fading white to clear must stay white where it is visible.
    auto fade = uikit::DrawnSprite::LinearGradient(8, 64, Color::white(), Color::clear())->texture();
    const Color32 mid = fade->GetPixel32(4, 32);
    EXPECT_NEAR(mid.a, 128, 4);
    EXPECT_EQ(mid.r, 255);
    auto side = uikit::DrawnSprite::LinearGradient(64, 8, Color::black(), Color::white(), uikit::GradientDirection::LeftToRight)->texture();
    EXPECT_LT(side->GetPixel32(0, 4).r, 8);
    EXPECT_GT(side->GetPixel32(63, 4).r, 247);

    auto glow = uikit::DrawnSprite::RadialGradient(64, 64, Color::yellow(), Color(1, 1, 0, 0))->texture();
    EXPECT_GT(glow->GetPixel32(32, 32).a, 245);
    EXPECT_EQ(glow->GetPixel32(0, 0).a, 0);
    EXPECT_LT(glow->GetPixel32(32, 0).a, 10); // just inside the ellipse
    EXPECT_GT(glow->GetPixel32(32, 16).a, glow->GetPixel32(32, 4).a);
}

TEST(DrawnSpriteTest, RingAndCircle)
{
    auto ring = uikit::DrawnSprite::Ring(100, 10, Color::green())->texture();
    EXPECT_EQ(ring->GetPixel32(50, 50).a, 0);    // hollow
    EXPECT_EQ(ring->GetPixel32(50, 5).a, 255);   // on the band
    EXPECT_EQ(ring->GetPixel32(50, 20).a, 0);    // inside the band
    EXPECT_EQ(ring->GetPixel32(2, 2).a, 0);      // outside
    auto circle = uikit::DrawnSprite::Circle(50, Color::white());
    EXPECT_FALSE(circle->hasBorder());
    EXPECT_EQ(circle->texture()->GetPixel32(25, 25).a, 255);
    EXPECT_EQ(circle->texture()->GetPixel32(3, 3).a, 0);
    EXPECT_THROW(uikit::DrawnSprite::Ring(0, 1, Color::white()), std::invalid_argument);
}

} // namespace

// A check mark, not a filled box: its elbow low on the left third and its long stroke up to the
// top right are drawn; the rest of the square stays clear.
TEST(DrawnSpriteTest, TickDrawsACheckMark)
{
    auto tick = uikit::DrawnSprite::Tick(100, 14, Color::white())->texture();
    for (const auto& [x, y] : {std::pair{41, 75}, std::pair{61, 51}, std::pair{80, 29}, std::pair{22, 56}}) {
        SCOPED_TRACE(testing::Message() << x << "," << y);
        EXPECT_EQ(tick->GetPixel32(x, y).a, 255);
    }
    for (const auto& [x, y] : {std::pair{18, 20}, std::pair{82, 75}, std::pair{50, 95}, std::pair{50, 50}}) {
        SCOPED_TRACE(testing::Message() << x << "," << y);
        EXPECT_EQ(tick->GetPixel32(x, y).a, 0);
    }
}
