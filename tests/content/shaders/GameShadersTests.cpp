/*
 * Registers the game's two shaders with the engine and follows a property value through a material
 * to the effect input the renderer reads. Registration comes first, since lookup by name finds
 * nothing before it, and it must be repeated after an engine reset.
 */
#include "support/EngineFixture.h"

#include "content/shaders/GameShaders.h"

#include "engine/media/Material.h"
#include "engine/media/Shader.h"

namespace {

using engine::Material;
using engine::Shader;
using engine::ShaderEffect;

class GameShadersTest : public EngineTest {
};

TEST_F(GameShadersTest, TheBlurAndTheShineFeedTheRenderersEffectsFromTheirProperties)
{
    EXPECT_EQ(Shader::Find(content::BlurShader), nullptr) << "the engine does not know them";
    content::RegisterGameShaders();

    struct Case {
        const char* shader;
        ShaderEffect::Kind kind;
        const char* input;
        float defaultValue;
    };
    for (const Case& c : {Case{content::BlurShader, ShaderEffect::Kind::Blur9, "_BlurSize", 1},
                          Case{content::ShineShader, ShaderEffect::Kind::ShineBand, "_ShineLocation", 0}}) {
        auto shader = Shader::Find(c.shader);
        ASSERT_TRUE(shader) << c.shader;
        EXPECT_EQ(shader->effect().kind, c.kind) << c.shader;
        EXPECT_TRUE(shader->FindProperty("_MainTex")) << c.shader;
        Material material(shader);
        EXPECT_FLOAT_EQ(material.EffectInput(0), c.defaultValue) << c.shader;
        // The value 3 differs from both defaults, 1 for the blur and 0 for the shine, so reading
        // it back proves that the named property drives input 0.
        material.SetFloat(c.input, 3);
        EXPECT_FLOAT_EQ(material.EffectInput(0), 3) << c.shader;
    }
    // Input 1 is checked on a fresh material, so this is the default.
    EXPECT_FLOAT_EQ(Material(Shader::Find(content::ShineShader)).EffectInput(1), 0.25f) << "shine width";

    // An engine reset leaves the engine's own shaders; registering again brings them back.
    engine::Engine::Reset();
    EXPECT_EQ(Shader::Find(content::ShineShader), nullptr);
    content::RegisterGameShaders();
    EXPECT_TRUE(Shader::Find(content::ShineShader));
}

} // namespace
