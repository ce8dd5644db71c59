/*
 * Checks that a symbol's win effect takes its frame texture from the line that won. SetUp gives
 * the symbol three frames and an effect template whose instances share one material; the tests
 * then add effects for different results and read the texture back from the live particle. Between
 * results the particle is destroyed, so each AddParticle is judged on a new effect.
 */
#include "support/EngineFixture.h"

#include "Slots/RCPayline.h"
#include "Slots/RCZLSymbol.h"

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/media/Material.h"
#include "engine/media/ParticleSystem.h"
#include "engine/media/Shader.h"
#include "engine/media/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <memory>
#include <stdexcept>

namespace {

class RCZLSymbolTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        shared = engine::Material::Create(engine::Shader::Find(engine::Shader::ParticlesDefault));
        shared->mainTexture(engine::Texture::Create(2, 2, "template"));
        RCSymbolData skull;
        skull.type = RCSymbolType::Symbol_9;
        // Every effect the template makes shares one material, as templates may.
        skull.particle = engine::Prefab("Effect", [material = shared](engine::Transform* parent) {
            auto* object = engine::GameObject::Create("Effect", parent);
            object->AddComponent<engine::ParticleSystem>()->material(material);
            return object;
        });
        for (int i = 0; i < 3; ++i)
            frames.push_back(engine::Texture::Create(2, 2, "line" + std::to_string(i + 1)));
        auto* rect = engine::RectTransform::Create("Symbol");
        rect->gameObject()->AddComponent<engine::Image>();
        symbol = rect->gameObject()->AddComponentWith<RCZLSymbol>([&](RCZLSymbol& s) {
            s.data = {skull};
            s.paylineFrameTextures = frames;
        });
        symbol->SetType(RCSymbolType::Symbol_9);
        // One line more than there are frames, for the out-of-range test. Paylines point into this
        // vector, so it must not grow while one is in use.
        for (int n = 1; n <= 4; ++n)
            lines.push_back({n, nullptr, {}});
    }

    // Gives null when there is no effect, so a missing particle shows up as a failed comparison,
    // not as a crash.
    std::shared_ptr<engine::Texture> EffectTexture() const
    {
        return symbol->particle() ? symbol->particle()->material()->mainTexture() : nullptr;
    }

    std::shared_ptr<engine::Material> shared;
    std::vector<std::shared_ptr<engine::Texture>> frames;
    std::vector<RCLine> lines;
    RCZLSymbol* symbol = nullptr;
};

TEST_F(RCZLSymbolTest, EachLineGivesTheEffectItsOwnFrameAndTheScatterTheFirst)
{
    const RCPayline third(&lines[2]);
    symbol->AddParticle(&third, 1);
    EXPECT_EQ(EffectTexture(), frames[2]);
    // The effect must have been given a material of its own; writing to the shared one would
    // change the frame of every other effect.
    EXPECT_EQ(shared->mainTexture()->name(), "template") << "the template's material is left alone";

    symbol->DestroyParticle();
    const RCScatterPlayLine scatter;
    symbol->AddParticle(&scatter, 1);
    EXPECT_EQ(EffectTexture(), frames[0]);

    symbol->DestroyParticle();
    symbol->AddParticle(nullptr, 1);
    EXPECT_EQ(EffectTexture()->name(), "template") << "without a result the effect keeps its look";
}

TEST_F(RCZLSymbolTest, ALineBeyondTheFramesIsAnError)
{
    const RCPayline fourth(&lines[3]);
    EXPECT_THROW(symbol->FrameForPayline(fourth), std::out_of_range);
    EXPECT_THROW(symbol->AddParticle(&fourth, 1), std::out_of_range);
    // With no frames at all even the scatter, which takes the first one, has nothing to use.
    symbol->paylineFrameTextures.clear();
    EXPECT_THROW(symbol->FrameForPayline(RCScatterPlayLine()), std::out_of_range);
}

} // namespace
