#include "support/EngineFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/media/ParticleSystem.h"

using namespace engine;

namespace {

using ParticleRandomTest = EngineTest;

// How many particles a frame spawns depends on the frame's length; the game's own draws (the
// reels, bonus picks, cards) must come out the same however many there were.
TEST_F(ParticleRandomTest, EffectsLeaveTheGamesDrawsAlone)
{
    Random::InitState(77);
    const float first = Random::value();
    const int second = Random::Range(0, 1000);

    Random::InitState(77);
    auto* go = GameObject::Create("Sparks");
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->startLifetime(MinMaxCurve(0.2f, 0.8f));
    ps->shapeRadius(10);
    ps->Emit(50);
    Frames(5, 0.05);
    ASSERT_GT(ps->particleCount(), 0);
    EXPECT_EQ(Random::value(), first);
    EXPECT_EQ(Random::Range(0, 1000), second);
}

} // namespace
