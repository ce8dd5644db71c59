#include "engine/core/Engine.h"
#include "engine/media/Material.h"
#include "engine/media/Shader.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class MaterialShaderTest : public ::testing::Test {
protected:
    void TearDown() override { Shader::ResetRegistry(); }
};

TEST_F(MaterialShaderTest, FindsBuiltInShadersByName)
{
    struct Case {
        const char* name;
        const char* property;
    };
    for (const Case& c : {Case{"UI/Default", "_MainTex"}, Case{"UI/FastBlur9", "_BlurSize"},
                          Case{"UI/Shine", "_ShineLocation"}, Case{"UI/Shine", "_ShineWidth"}}) {
        auto shader = Shader::Find(c.name);
        ASSERT_NE(shader, nullptr) << c.name;
        EXPECT_EQ(shader->name(), c.name);
        EXPECT_NE(shader->FindProperty(c.property), nullptr) << c.name << " " << c.property;
    }
    EXPECT_EQ(Shader::Find("UI/NoSuchShader"), nullptr);
    EXPECT_EQ(Shader::Find("ui/default"), nullptr); // names are exact
}

TEST_F(MaterialShaderTest, UnregisteredShaderIsGoneUntilReset)
{
    auto kept = Material::Create(Shader::Find("UI/FastBlur9"));
    EXPECT_TRUE(Shader::Unregister("UI/FastBlur9"));
    EXPECT_FALSE(Shader::Unregister("UI/FastBlur9"));
    EXPECT_EQ(Shader::Find("UI/FastBlur9"), nullptr);
    EXPECT_EQ(kept->shader()->name(), "UI/FastBlur9"); // materials keep their shader
    Shader::ResetRegistry();
    EXPECT_NE(Shader::Find("UI/FastBlur9"), nullptr);

    // A test that removed a shader does not leave the next one without it.
    Shader::Unregister("UI/Shine");
    Shader::Register("Custom/Thing", {});
    Engine::Reset();
    EXPECT_NE(Shader::Find("UI/Shine"), nullptr);
    EXPECT_EQ(Shader::Find("Custom/Thing"), nullptr);
}

TEST_F(MaterialShaderTest, FloatsFallBackToShaderDefaults)
{
    Material m(Shader::Find("UI/Shine"));
    EXPECT_FLOAT_EQ(m.GetFloat("_ShineWidth"), 0.25f);
    EXPECT_FLOAT_EQ(m.GetFloat("_ShineLocation"), 0.0f);
    EXPECT_FLOAT_EQ(m.GetFloat("_Unknown"), 0.0f);
    m.SetFloat("_ShineLocation", 0.7f);
    m.SetFloat("_ShineLocation", 0.8f);
    EXPECT_FLOAT_EQ(m.GetFloat("_ShineLocation"), 0.8f);

    struct Case {
        const char* name;
        bool has;
    };
    m.SetFloat("_Extra", 1);
    for (const Case& c : {Case{"_MainTex", true}, Case{"_ShineWidth", true}, Case{"_Extra", true},
                          Case{"_BlurSize", false}})
        EXPECT_EQ(m.HasProperty(c.name), c.has) << c.name;
}

TEST_F(MaterialShaderTest, CopiesAreIndependentInstances)
{
    auto shared = Material::Create(Shader::Find("UI/Shine"));
    auto tex = Texture::Create(2, 2, "capture");
    shared->SetFloat("_ShineWidth", 0.1f);
    shared->mainTexture(tex);

    auto instance = std::make_shared<Material>(*shared);
    instance->SetFloat("_ShineWidth", 0.5f);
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
