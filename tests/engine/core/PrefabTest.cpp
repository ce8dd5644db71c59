/*
 * Checks that a prefab can carry typed data which is readable before anything is built.
 * SymbolTemplate pairs a weight table with a builder that counts its runs; the tests read the
 * table, copy the prefab, instantiate it and ask for wrong types, using the count to tell reading
 * from building.
 */
#include "support/EngineFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"

#include <stdexcept>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Scene data of a symbol template: its weight table.
struct SymbolData {
    std::vector<int> percents;
};

class Weights : public Behaviour {
public:
    std::vector<int> percents;
    std::vector<int> seenInAwake;

protected:
    // The builder assigns percents after AddComponent, so this copy holds the table only if Awake
    // waits until the builder has filled the component in.
    void Awake() override { seenInAwake = percents; }
};

using PrefabTest = EngineTest;

Prefab SymbolTemplate(int* builds)
{
    // The builder keeps the builds pointer, so the counter must outlive the prefab and its copies.
    return Prefab::WithData("Symbol", SymbolData{{50, 30, 20}}, [builds](const SymbolData& data, Transform* parent) {
        ++*builds;
        auto* go = GameObject::Create("Symbol", parent);
        go->AddComponent<Weights>()->percents = data.percents;
        return go;
    });
}

TEST_F(PrefabTest, ATemplatesDataIsReadWithoutBuildingItAndIsWhatItBuildsFrom)
{
    int builds = 0;
    const Prefab symbol = SymbolTemplate(&builds);
    EXPECT_EQ(symbol.Data<SymbolData>().percents, (std::vector<int>{50, 30, 20}));
    EXPECT_TRUE(symbol.HasData<SymbolData>());
    EXPECT_EQ(builds, 0);
    EXPECT_EQ(SceneManager::GetActiveScene().rootCount(), 0);

    const Prefab copy = symbol; // copies share the one table
    // Compares addresses, not contents: equal but separate tables would fail.
    EXPECT_EQ(&copy.Data<SymbolData>(), &symbol.Data<SymbolData>());
    auto* weights = copy.Instantiate<Weights>();
    EXPECT_EQ(builds, 1);
    EXPECT_EQ(weights->seenInAwake, (std::vector<int>{50, 30, 20}));
}

TEST_F(PrefabTest, ReadingDataOfAnotherTypeOrOfNoneIsAClearError)
{
    int builds = 0;
    const Prefab symbol = SymbolTemplate(&builds);
    const Prefab plain("Plain", [](Transform* parent) { return GameObject::Create("Plain", parent); });
    struct Other { };
    EXPECT_FALSE(symbol.HasData<Other>());
    EXPECT_FALSE(plain.HasData<SymbolData>());
    // Turns a logic_error into its text. Without a throw it gives "no error", which the searches
    // below do not find, so a missing error fails the test.
    auto message = [](auto read) {
        try {
            read();
        } catch (const std::logic_error& e) {
            return std::string(e.what());
        }
        return std::string("no error");
    };
    const std::string wrongType = message([&] { symbol.Data<int>(); });
    EXPECT_NE(wrongType.find("'Symbol'"), std::string::npos) << wrongType;
    EXPECT_NE(wrongType.find("SymbolData"), std::string::npos) << wrongType;
    EXPECT_NE(wrongType.find("int"), std::string::npos) << wrongType;
    const std::string none = message([&] { plain.Data<SymbolData>(); });
    EXPECT_NE(none.find("'Plain' has no data"), std::string::npos) << none;
    // Neither the type checks nor the failed reads may run the builder.
    EXPECT_EQ(builds, 0);
}

} // namespace
