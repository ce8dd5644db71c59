// Pop-ups take turns: each opens only when those that asked before it have closed, none is lost,
// none opens twice, and a pop-up whose scene went leaves the queue without blocking it.

#include "support/EngineFixture.h"

#include "uikit/PopupQueue.h"

#include "engine/core/GameObject.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using uikit::PopupQueue;

class PopupQueueTest : public EngineTest {
protected:
    engine::GameObject* Popup(const std::string& name) { return engine::GameObject::Create(name); }
    // The callback adds the label to `opened` when the queue runs it, so the list records real
    // openings in order. The result tells only whether the pop-up opened during the call; one that
    // has to wait gives false and shows up in `opened` later.
    bool Ask(engine::GameObject* popup, const std::string& label)
    {
        return PopupQueue::Request(popup, [this, label] { opened.push_back(label); });
    }
    std::vector<std::string> opened;
};

TEST_F(PopupQueueTest, PopupsOpenOneAfterAnotherInTheOrderTheyAsked)
{
    auto* levelUp = Popup("level up");
    auto* bonus = Popup("bonus");
    auto* purchase = Popup("purchase");
    EXPECT_TRUE(Ask(levelUp, "level up"));
    EXPECT_FALSE(Ask(bonus, "bonus"));
    EXPECT_FALSE(Ask(purchase, "purchase"));
    EXPECT_EQ(opened, (std::vector<std::string>{"level up"}));
    EXPECT_TRUE(PopupQueue::IsWaiting(bonus));
    // The pop-up on screen is not counted, so three requests leave two waiting.
    EXPECT_EQ(PopupQueue::waitingCount(), 2u);

    PopupQueue::Closed(purchase); // one that was never shown withdraws
    PopupQueue::Closed(levelUp);
    EXPECT_EQ(opened, (std::vector<std::string>{"level up", "bonus"}));
    EXPECT_TRUE(PopupQueue::IsShowing(bonus));
    PopupQueue::Closed(levelUp); // a second report of the same close opens nothing more
    PopupQueue::Closed(bonus);
    EXPECT_EQ(opened, (std::vector<std::string>{"level up", "bonus"}));
    EXPECT_FALSE(PopupQueue::anyShowing());
}

TEST_F(PopupQueueTest, AskingAgainOpensInPlaceWhenShowingAndKeepsThePlaceWhenWaiting)
{
    auto* first = Popup("first");
    auto* second = Popup("second");
    auto* third = Popup("third");
    // Here the results don't matter: "first" takes the screen, and the other two line up behind
    // it.
    Ask(first, "first");
    Ask(second, "second");
    Ask(third, "third");
    EXPECT_TRUE(Ask(first, "first again")) << "the one on screen opens again over itself";
    // The newer callback replaces the older one without moving the pop-up back. The final list
    // therefore has "second, latest" before "third", and plain "second" does not appear.
    EXPECT_FALSE(Ask(second, "second, latest"));
    EXPECT_EQ(PopupQueue::waitingCount(), 2u) << "asking twice is one place in the queue";

    PopupQueue::Closed(first);
    PopupQueue::Closed(second);
    EXPECT_EQ(opened, (std::vector<std::string>{"first", "first again", "second, latest", "third"}));
}

TEST_F(PopupQueueTest, APopupWhoseSceneWentLeavesTheQueueAndTheNextOpens)
{
    auto* showing = Popup("alert in the machine");
    auto* waitingThere = Popup("second alert in the machine");
    auto* elsewhere = Popup("form kept across scenes");
    Ask(showing, "alert");
    Ask(waitingThere, "second alert");
    Ask(elsewhere, "form");
    // Neither pop-up is reported through Closed, so the queue has to notice by itself that both
    // objects are gone, the one showing and the one waiting next.
    engine::Object::Destroy(showing);
    engine::Object::Destroy(waitingThere);
    Step();
    Step();
    EXPECT_EQ(opened, (std::vector<std::string>{"alert", "form"})) << "neither lost nor blocked";
    EXPECT_TRUE(PopupQueue::IsShowing(elsewhere));
    EXPECT_EQ(PopupQueue::waitingCount(), 0u);
}

TEST_F(PopupQueueTest, AnOpeningThatClosesAtOnceHandsOverToTheNext)
{
    auto* blocker = Popup("blocker");
    auto* instant = Popup("instant");
    auto* last = Popup("last");
    Ask(blocker, "blocker");
    // This callback calls Closed while the queue is still opening it, so the queue is entered
    // again in the middle of a handover.
    PopupQueue::Request(instant, [this, instant] {
        opened.push_back("instant");
        PopupQueue::Closed(instant);
    });
    Ask(last, "last");
    // No frame is stepped here: this one call must open "instant", take its close and open "last"
    // before it returns.
    PopupQueue::Closed(blocker);
    EXPECT_EQ(opened, (std::vector<std::string>{"blocker", "instant", "last"}));
    EXPECT_TRUE(PopupQueue::IsShowing(last));
}

} // namespace
