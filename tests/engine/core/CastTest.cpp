#include "support/EngineFixture.h"

#include "engine/core/Cast.h"
#include "engine/core/GameObject.h"

using namespace engine;

namespace {

struct Clickable {
    virtual ~Clickable() = default;
    int clicks = 0;
};
struct Padding {
    virtual ~Padding() = default;
    double room[4] = {};
};
struct LeftClickable : Clickable { };
struct RightClickable : Clickable { };

// Clickable sits at a different place in each type, and twice in Twice (ambiguous: no cast).
class Near : public Behaviour, public Clickable { };
class Far : public Behaviour, public Padding, public Clickable { };
class Twice : public Behaviour, public LeftClickable, public RightClickable { };
class Plain : public Behaviour { };

using CastTest = EngineTest;

TEST_F(CastTest, AgreesWithDynamicCastForEveryTypeEachTimeItIsAsked)
{
    auto* go = GameObject::Create("Mixed");
    std::vector<Component*> components{go->AddComponent<Far>(), go->AddComponent<Near>(), go->AddComponent<Twice>(),
                                       go->AddComponent<Plain>(), go->AddComponent<Far>(), go->transform()};
    for (int round = 0; round < 2; ++round) { // the first finds each type, the second remembers it
        for (Component* c : components) {
            SCOPED_TRACE(typeid(*c).name());
            EXPECT_EQ(Cast<Clickable>(c), dynamic_cast<Clickable*>(c));
            EXPECT_EQ(Cast<Padding>(c), dynamic_cast<Padding*>(c));
            EXPECT_EQ(Cast<Behaviour>(c), dynamic_cast<Behaviour*>(c));
            EXPECT_EQ(Cast<const Far>(static_cast<const Component*>(c)), dynamic_cast<const Far*>(c));
        }
    }
    Cast<Clickable>(components[0])->clicks = 3;
    EXPECT_EQ(static_cast<Far*>(components[0])->clicks, 3);
    EXPECT_EQ(static_cast<Far*>(components[4])->clicks, 0);
    EXPECT_EQ(Cast<Clickable>(static_cast<Component*>(nullptr)), nullptr);

    // GetComponent goes through it too: the second Far is found after the first.
    const std::vector<Far*> fars = go->GetComponents<Far>();
    ASSERT_EQ(fars.size(), 2u);
    EXPECT_EQ(fars[1], components[4]);
    EXPECT_EQ(go->GetComponent<Clickable>(), dynamic_cast<Clickable*>(components[0]));
}

} // namespace
