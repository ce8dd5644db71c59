/*
 * Builds small object trees and checks how Transform links, name searches, component queries and
 * active state behave as the trees change. Sibling order, world placement and activity all derive
 * from the parent links, so most tests change a link or a flag and read the result back through
 * another call. The last test builds trees from a Prefab and checks that they share nothing.
 */
#include "support/EngineFixture.h"

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"

using namespace engine;

namespace {

class Marker : public Behaviour { };
class OtherMarker : public Behaviour { };

using HierarchyTest = EngineTest;

// Reads the names by index, so the result is the sibling order at the moment of the call.
std::vector<std::string> ChildNames(Transform* t)
{
    std::vector<std::string> names;
    for (int i = 0; i < t->childCount(); ++i)
        names.push_back(t->GetChild(i)->gameObject()->name());
    return names;
}

TEST_F(HierarchyTest, SiblingOrderOperations)
{
    auto* root = GameObject::Create("Root");
    for (const char* n : {"a", "b", "c", "d"})
        GameObject::Create(n, root->transform());
    Transform* r = root->transform();
    r->Find("d")->SetAsFirstSibling();
    EXPECT_EQ(ChildNames(r), (std::vector<std::string>{"d", "a", "b", "c"}));
    r->Find("d")->SetAsLastSibling();
    EXPECT_EQ(ChildNames(r), (std::vector<std::string>{"a", "b", "c", "d"}));
    // The index counts places after the object is taken out: without a the list is b, c, d, and a
    // put at 2 gives b, c, a, d.
    r->Find("a")->SetSiblingIndex(2);
    EXPECT_EQ(ChildNames(r), (std::vector<std::string>{"b", "c", "a", "d"}));
    EXPECT_EQ(r->Find("a")->GetSiblingIndex(), 2);
    r->Find("b")->SetSiblingIndex(99); // clamped to the end
    EXPECT_EQ(ChildNames(r), (std::vector<std::string>{"c", "a", "d", "b"}));
}

TEST_F(HierarchyTest, FindByPathIncludesInactiveChildren)
{
    auto* root = GameObject::Create("Panel");
    auto* layout = GameObject::Create("Layout", root->transform());
    auto* share = GameObject::Create("Share", layout->transform());
    // Share keeps its own flag but is now inactive through its parent. A path search from a
    // transform still reaches it, while the global search does not.
    layout->SetActive(false);
    EXPECT_EQ(root->transform()->Find("Layout/Share"), share->transform());
    EXPECT_EQ(root->transform()->Find("Layout/Missing"), nullptr);
    EXPECT_EQ(root->transform()->Find("Share"), nullptr); // direct children only
    EXPECT_EQ(GameObject::Find("Share"), nullptr);        // the global search skips inactive
    layout->SetActive(true);
    EXPECT_EQ(GameObject::Find("Panel/Layout/Share"), share);
}

TEST_F(HierarchyTest, ComponentQueriesRespectActivity)
{
    auto* root = GameObject::Create("Root");
    auto* a = GameObject::Create("A", root->transform());
    auto* b = GameObject::Create("B", a->transform());
    // B gets its marker before A does, so finding A's first below shows that the search follows
    // the tree from the top and not the order of creation.
    auto* mb = b->AddComponent<Marker>();
    auto* ma = a->AddComponent<Marker>();
    b->AddComponent<OtherMarker>();

    EXPECT_EQ(root->GetComponentInChildren<Marker>(), ma);
    EXPECT_EQ(root->GetComponentsInChildren<Marker>().size(), 2u);
    // The upward search starts at the object itself, so B finds its own marker before A's.
    EXPECT_EQ(b->GetComponentInParent<Marker>(), mb);
    EXPECT_EQ(b->GetComponentInParent<OtherMarker>(), b->GetComponent<OtherMarker>());
    // Root has no marker and no parent; the markers below it do not count in an upward search.
    EXPECT_EQ(root->GetComponentInParent<Marker>(), nullptr);

    // B goes inactive along with A, so the plain queries find nothing and only those passed true
    // still see both markers.
    a->SetActive(false);
    EXPECT_EQ(root->GetComponentInChildren<Marker>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Marker>(true), ma);
    EXPECT_EQ(root->GetComponentsInChildren<Marker>(true).size(), 2u);
    EXPECT_TRUE(Object::FindObjectsOfType<Marker>().empty());
    EXPECT_EQ(Object::FindObjectsOfType<Marker>(true).size(), 2u);
}

TEST_F(HierarchyTest, WorldPositionFollowsParentsAndSurvivesReparenting)
{
    auto* parent = GameObject::Create("Parent");
    parent->transform()->localPosition({10, 0, 0});
    parent->transform()->localScale({2, 2, 1});
    parent->transform()->localEulerAngles({0, 0, 90});
    auto* child = GameObject::Create("Child", parent->transform());
    child->transform()->localPosition({1, 0, 0});

    // Scale, then rotation, then offset: (1, 0, 0) doubles to (2, 0, 0), turns 90 degrees to (0,
    // 2, 0) and moves by 10 to (10, 2, 0).
    const Vector3 world = child->transform()->position();
    EXPECT_NEAR(world.x, 10, 1e-4);
    EXPECT_NEAR(world.y, 2, 1e-4);

    // With true the world placement is kept, so the parent's scale of 2 and turn of 90 degrees
    // move into the child's own local values.
    child->transform()->SetParent(nullptr, true);
    EXPECT_NEAR(child->transform()->position().x, 10, 1e-4);
    EXPECT_NEAR(child->transform()->position().y, 2, 1e-4);
    EXPECT_NEAR(child->transform()->localScale().x, 2, 1e-4);
    EXPECT_NEAR(child->transform()->localEulerAngles().z, 90, 1e-4);

    // With false the local values are kept, so the child moves in the world: local (10, 2) now
    // lands at (6, 20).
    child->transform()->SetParent(parent->transform(), false);
    EXPECT_NEAR(child->transform()->localPosition().x, 10, 1e-4);

    // Sets a world position under a scaled and turned parent, so the local one must be worked out
    // through the inverse of that parent's transform.
    child->transform()->position({0, 0, 0});
    EXPECT_NEAR(child->transform()->position().x, 0, 1e-4);
    EXPECT_NEAR(child->transform()->position().y, 0, 1e-4);
}

TEST_F(HierarchyTest, ReparentingUnderADescendantIsRefused)
{
    auto* a = GameObject::Create("A");
    auto* b = GameObject::Create("B", a->transform());
    // The link would close a loop between A and B. The call leaves both parents as they were and
    // throws nothing.
    a->transform()->SetParent(b->transform());
    EXPECT_EQ(a->transform()->parent(), nullptr);
    EXPECT_EQ(b->transform()->parent(), a->transform());
}

TEST_F(HierarchyTest, MovingUnderAnInactiveParentDisablesBehaviours)
{
    auto* off = GameObject::Create("Off");
    off->SetActive(false);
    auto* go = GameObject::Create("Go");
    auto* m = go->AddComponent<Marker>();
    EXPECT_TRUE(m->isActiveAndEnabled());
    // No flag of Go or its marker changes here; the new parent's state alone turns them off.
    go->transform()->SetParent(off->transform());
    EXPECT_FALSE(m->isActiveAndEnabled());
    EXPECT_FALSE(go->activeInHierarchy());
}

TEST_F(HierarchyTest, PrefabBuildsAFreshTreeEachTime)
{
    Prefab cell("Cell", [](Transform* parent) {
        auto* go = GameObject::Create("Cell", parent);
        GameObject::Create("Icon", go->transform());
        go->AddComponent<Marker>();
        return go;
    });
    auto* parent = GameObject::Create("Grid");
    // The typed form returns the Marker on the object that the builder returned, not the object
    // itself.
    auto* one = cell.Instantiate<Marker>(parent->transform());
    auto* two = cell.Instantiate<Marker>(parent->transform());
    EXPECT_NE(one, two);
    EXPECT_EQ(parent->transform()->childCount(), 2);
    EXPECT_NE(one->transform()->Find("Icon"), nullptr);
    // A default Prefab has no builder to run, so using it is an error and not a null result.
    EXPECT_THROW(Prefab().Instantiate(), std::logic_error);
}

} // namespace
