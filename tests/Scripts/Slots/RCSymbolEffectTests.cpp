/*
 * Makes a symbol with a one-entry data table and a particle prefab, asks it for its win effect,
 * and checks which parent the effect gets. The two tests differ in whether an RCReels with an
 * effect layer sits above the symbol. No frame is played, so the effect has to exist as soon as
 * AddParticle returns.
 */
#include "support/EngineFixture.h"

#include "Slots/RCReels.h"
#include "Slots/RCSymbol.h"

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/media/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace {

// A symbol's win effect has no canvas of its own, so it must be made where the scene wants it
// drawn: the machine's effect layer, above the reels; the scene root only when there is none.
class RCSymbolEffectTest : public EngineTest {
protected:
    // A null parent puts the symbol at the scene root, with no reel set above it. The data is
    // filled in before SetType is called, so that the type has an entry with a particle to use.
    RCSymbol* MakeSymbol(engine::Transform* parent)
    {
        RCSymbolData cherry;
        cherry.type = RCSymbolType::Symbol_3;
        cherry.particle = engine::Prefab("Burst", [](engine::Transform* p) {
            auto* object = engine::GameObject::Create("Burst", p);
            object->AddComponent<engine::ParticleSystem>();
            return object;
        });
        auto* rect = engine::RectTransform::Create("Symbol", parent);
        rect->gameObject()->AddComponent<engine::Image>();
        auto* symbol = rect->gameObject()->AddComponentWith<RCSymbol>([&](RCSymbol& s) { s.data = {cherry}; });
        symbol->SetType(RCSymbolType::Symbol_3);
        return symbol;
    }
};

TEST_F(RCSymbolEffectTest, TheEffectIsMadeOnTheMachinesEffectLayerAtTheSymbol)
{
    auto* machine = engine::GameObject::Create("Reels");
    auto* layer = engine::GameObject::Create("Effects");
    auto* reels = machine->AddComponent<RCReels>();
    reels->effectLayer = layer->transform();
    RCSymbol* symbol = MakeSymbol(machine->transform());
    // The layer is not an ancestor of the symbol, so the effect can match it only if the symbol's
    // world position is carried over.
    symbol->transform()->position({120, 340, 0});

    symbol->AddParticle(nullptr, 1);

    ASSERT_NE(symbol->particle(), nullptr);
    engine::Transform* effect = symbol->particle()->transform();
    EXPECT_EQ(effect->parent(), layer->transform());
    EXPECT_FLOAT_EQ(effect->position().x, 120);
    EXPECT_FLOAT_EQ(effect->position().y, 340);
}

TEST_F(RCSymbolEffectTest, WithoutALayerTheEffectIsMadeAtTheSceneRoot)
{
    RCSymbol* symbol = MakeSymbol(nullptr);
    symbol->AddParticle(nullptr, 1);
    ASSERT_NE(symbol->particle(), nullptr);
    EXPECT_EQ(symbol->particle()->transform()->parent(), nullptr);
}

} // namespace
