/*
 * Exercises the named shader registry and the materials built on its shaders. Register checks a
 * shader's effect inputs against its declared properties before the name can be found, and a
 * material then answers reads from its own values first and the shader's defaults second. The
 * registry is static state shared by the whole process, so the fixture resets it after each test.
 * Materials hold their shader by shared pointer and so outlive its registration.
 */
#include "engine/core/Engine.h"
#include "engine/media/Material.h"
#include "engine/media/Shader.h"

#include <gtest/gtest.h>

#include <vector>

using namespace engine;

namespace {

// A shine shader as a game registers one.
std::shared_ptr<const Shader> RegisterShine()
{
    using T = ShaderPropertyType;
    return Shader::Register("Test/Shine",
                            {{"_MainTex", T::Texture, 0}, {"_ShineLocation", T::Float, 0}, {"_ShineWidth", T::Float, 0.25f}},
                            ShaderEffect::ShineBand("_ShineLocation", "_ShineWidth"));
}

class MaterialShaderTest : public ::testing::Test {
protected:
    // Tests here register and unregister under fixed names; without the reset, what one leaves
    // behind would decide what the next one finds.
    void TearDown() override { Shader::ResetRegistry(); }
};

TEST_F(MaterialShaderTest, TheEngineNamesOnlyItsOwnShaders)
{
    for (const char* name : {"UI/Default", "Particles/Default"}) {
        auto shader = Shader::Find(name);
        ASSERT_NE(shader, nullptr) << name;
        EXPECT_EQ(shader->name(), name);
        EXPECT_NE(shader->FindProperty("_MainTex"), nullptr) << name;
        EXPECT_EQ(shader->effect().kind, ShaderEffect::Kind::None) << name;
    }
    // The game's blur and shine come from the game.
    EXPECT_EQ(Shader::Find("UI/FastBlur9"), nullptr);
    EXPECT_EQ(Shader::Find("UI/Shine"), nullptr);
    EXPECT_EQ(Shader::Find("ui/default"), nullptr); // names are exact
}

TEST_F(MaterialShaderTest, RegisteredShadersLastUntilReset)
{
    auto kept = Material::Create(RegisterShine());
    EXPECT_EQ(Shader::Find("Test/Shine"), kept->shader());
    // The first call removes the name and reports true; the second finds nothing to remove and
    // reports false rather than throwing.
    EXPECT_TRUE(Shader::Unregister("Test/Shine"));
    EXPECT_FALSE(Shader::Unregister("Test/Shine"));
    EXPECT_EQ(Shader::Find("Test/Shine"), nullptr);
    EXPECT_EQ(kept->shader()->name(), "Test/Shine"); // materials keep their shader

    // A test that added or removed a shader does not leave the next one with its registry.
    RegisterShine();
    // Even a built-in shader can be unregistered. Engine::Reset must bring it back and also drop
    // the game's own, so both directions are checked.
    Shader::Unregister("UI/Default");
    Engine::Reset();
    EXPECT_NE(Shader::Find("UI/Default"), nullptr);
    EXPECT_EQ(Shader::Find("Test/Shine"), nullptr);
}

TEST_F(MaterialShaderTest, EffectInputsMustNameFloatProperties)
{
    using T = ShaderPropertyType;
    const std::vector<Shader::Property> props{{"_MainTex", T::Texture, 0}, {"_BlurSize", T::Float, 1}};
    EXPECT_NO_THROW(Shader::Register("Ok", props, ShaderEffect::Blur9("_BlurSize")));
    struct Case {
        const char* why;
        ShaderEffect effect;
    };
    // Each case breaks one rule: the name differs only in the case of one letter, the property
    // exists but is a texture, ShineBand gets one input where RegisterShine gives it two, and None
    // gets one although it takes none.
    for (const Case& c : {Case{"misspelt", ShaderEffect::Blur9("_Blursize")}, Case{"a texture", ShaderEffect::Blur9("_MainTex")},
                          Case{"too few", ShaderEffect{ShaderEffect::Kind::ShineBand, {"_BlurSize"}}},
                          Case{"too many", ShaderEffect{ShaderEffect::Kind::None, {"_BlurSize"}}}}) {
        EXPECT_THROW(Shader::Register("Bad", props, c.effect), std::invalid_argument) << c.why;
        // A refused registration must leave no entry behind under its name.
        EXPECT_EQ(Shader::Find("Bad"), nullptr) << c.why;
    }
}

TEST_F(MaterialShaderTest, FloatsAndEffectInputsFallBackToShaderDefaults)
{
    Material m(RegisterShine());
    EXPECT_FLOAT_EQ(m.GetFloat("_ShineWidth"), 0.25f);
    EXPECT_FLOAT_EQ(m.GetFloat("_ShineLocation"), 0.0f);
    EXPECT_FLOAT_EQ(m.GetFloat("_Unknown"), 0.0f);
    m.SetFloat("_ShineLocation", 0.7f);
    // A second set replaces the first value, so the read below gives 0.8 and not 0.7.
    m.SetFloat("_ShineLocation", 0.8f);
    EXPECT_FLOAT_EQ(m.GetFloat("_ShineLocation"), 0.8f);
    // Inputs are numbered in the order ShineBand was given them: 0 is _ShineLocation, set to 0.8;
    // 1 is _ShineWidth, never set, so its default 0.25; 2 is past the end and gives 0.
    EXPECT_FLOAT_EQ(m.EffectInput(0), 0.8f);
    EXPECT_FLOAT_EQ(m.EffectInput(1), 0.25f);
    EXPECT_FLOAT_EQ(m.EffectInput(2), 0.0f);

    struct Case {
        const char* name;
        bool has;
    };
    // The shader does not declare _Extra, yet setting it is enough for HasProperty to report it.
    // _BlurSize is neither declared nor set.
    m.SetFloat("_Extra", 1);
    for (const Case& c : {Case{"_MainTex", true}, Case{"_ShineWidth", true}, Case{"_Extra", true},
                          Case{"_BlurSize", false}})
        EXPECT_EQ(m.HasProperty(c.name), c.has) << c.name;
}

TEST_F(MaterialShaderTest, CopiesAreIndependentInstances)
{
    auto shared = Material::Create(RegisterShine());
    auto tex = Texture::Create(2, 2, "capture");
    shared->SetFloat("_ShineWidth", 0.1f);
    shared->mainTexture(tex);

    auto instance = std::make_shared<Material>(*shared);
    instance->SetFloat("_ShineWidth", 0.5f);
    // Setting null clears the texture on the copy alone; the shared material must still return its
    // own.
    instance->SetTexture("_MainTex", nullptr);
    EXPECT_FLOAT_EQ(shared->GetFloat("_ShineWidth"), 0.1f);
    EXPECT_EQ(shared->GetTexture("_MainTex"), tex);
    EXPECT_FLOAT_EQ(instance->GetFloat("_ShineWidth"), 0.5f);
    EXPECT_EQ(instance->mainTexture(), nullptr);
    EXPECT_EQ(instance->shader(), shared->shader());
}

TEST_F(MaterialShaderTest, NeedsAShader)
{
    EXPECT_THROW(Material(nullptr), std::invalid_argument);
    Material m(Shader::Find("UI/Default"));
    EXPECT_THROW(m.shader(nullptr), std::invalid_argument);
}

} // namespace
