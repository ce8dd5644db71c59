/*
 * Checks the sandbox core service the way a caller reaches it, finding the type, its property and
 * its method by name and calling what comes back.
 */
#include "support/EngineFixture.h"

#include "sdk/services/GameServices.h"

namespace {

using sdk::services::TypeRegistry;

class GameServicesTest : public EngineTest { };

TEST_F(GameServicesTest, NothingIsFoundUntilRegisteredAndAResetForgetsIt)
{
    EXPECT_EQ(TypeRegistry::Find(sdk::services::SandboxCoreTypeName), nullptr);
    sdk::services::RegisterSandboxCore();
    const auto* core = TypeRegistry::Find(sdk::services::SandboxCoreTypeName);
    ASSERT_NE(core, nullptr);
    EXPECT_EQ(core->Property("Missing"), nullptr);
    EXPECT_EQ(core->Method("Missing"), nullptr);
    EXPECT_EQ((*core->Property("State"))(), "Uninitialized");

    (*core->Method("InitializeAsync"))();
    EXPECT_EQ((*core->Property("State"))(), "Initializing");
    // With the next ten frames the total is 1.1 s, so the state has to change between 0.9 s and
    // 1.1 s.
    Frames(45, 0.02); // 0.9 s
    EXPECT_EQ((*core->Property("State"))(), "Initializing");
    Frames(10, 0.02);
    EXPECT_EQ((*core->Property("State"))(), "Initialized");

    engine::Engine::Reset();
    EXPECT_EQ(TypeRegistry::Find(sdk::services::SandboxCoreTypeName), nullptr);
}

} // namespace
