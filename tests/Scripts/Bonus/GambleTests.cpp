/*
 * Plays the double-or-nothing card game through its prefabs and follows the money from end to end.
 * A pending win becomes the stake when the gamble opens; a winning pick doubles it, a loss or a
 * tie zeroes it, and collecting hands it to the pay-out alert, which credits the bank. The first
 * tests check card values, drawing and the face table on their own; the rest move time on with
 * Step, because dealing, revealing and closing are timed. Step lengths are tied to those timings,
 * so a changed animation time means revisiting them.
 */
#include "Scripts/Bonus/GambleTestFixture.h"

#include "engine/core/Random.h"
#include "engine/tween/Tween.h"

#include <set>

namespace {

// Indices count from zero with Two as rank 0, which puts Queen at 10. Equality needs suit and rank
// to match, whereas the win cases pair two different suits, so equal ranks lose there although the
// cards are not equal.
TEST(RCCardValueTest, ValuesCompareByRankNameThemselvesAndDrawEveryCard)
{
    const RCCardValue queen(RCSuit::Heart, RCRank::Queen);
    EXPECT_EQ(queen.ToString(), "Heart, Queen");
    EXPECT_EQ(queen.suitIndex(), 2);
    EXPECT_EQ(queen.rankIndex(), 10);
    EXPECT_EQ(queen, RCCardValue(RCSuit::Heart, RCRank::Queen));
    EXPECT_NE(queen, RCCardValue(RCSuit::Spade, RCRank::Queen));

    struct Case {
        RCRank house, chosen;
        bool wins;
    };
    const Case cases[] = {
        {RCRank::Five, RCRank::Six, true},   {RCRank::Five, RCRank::Five, false}, // a tie loses
        {RCRank::Six, RCRank::Five, false},  {RCRank::Queen, RCRank::Ace, true},
        {RCRank::Three, RCRank::Two, false}, {RCRank::Three, RCRank::Three, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RCZLGambleContent::IsWin({RCSuit::Spade, c.house}, {RCSuit::Club, c.chosen}), c.wins)
            << RankName(c.house) << " against " << RankName(c.chosen);

    // The fixed seed makes the draws repeatable. 5000 draws over 52 cards come to about 96 for
    // each, so a missing card points to a wrong range and not to bad luck.
    engine::Random::InitState(7);
    std::set<std::pair<int, int>> seen;
    for (int i = 0; i < 5000; ++i) {
        const RCCardValue v = RCCardValue::random();
        seen.insert({v.suitIndex(), v.rankIndex()});
    }
    EXPECT_EQ(seen.size(), 52u) << "every suit and every rank comes up";
}

// With these bounds a King or Ace beats any house card and a Two loses to it. The test that picks
// one rank above or below the house card relies on this.
TEST(RCCardValueTest, HouseCardIsNeverTwoKingOrAce)
{
    engine::Random::InitState(11);
    std::set<int> ranks, suits;
    for (int i = 0; i < 5000; ++i) {
        const RCCardValue v = RCZLGambleContent::FirstCardValue(RCRank::Three, RCRank::King);
        ranks.insert(v.rankIndex());
        suits.insert(v.suitIndex());
    }
    EXPECT_EQ(*ranks.begin(), static_cast<int>(RCRank::Three));
    EXPECT_EQ(*ranks.rbegin(), static_cast<int>(RCRank::Queen)) << "the upper rank is excluded";
    EXPECT_EQ(ranks.size(), 10u) << "Three to Queen all come up";
    EXPECT_EQ(suits.size(), 4u);
}

TEST(RCCardValueTest, FaceTableRefusesAPlaceOutsideIt)
{
    // One row of two places makes (0, 1) the last valid place. One step past it in either
    // direction throws, as does a negative row, while looking up a card that is not in the table
    // gives null.
    RCCardList2D list;
    list.l0.resize(1);
    list.l0[0].l1.resize(2);
    list(0, 1).value = {RCSuit::Club, RCRank::Three};
    EXPECT_EQ(list(0, 1).value.rank, RCRank::Three);
    EXPECT_THROW(list(0, 2), std::out_of_range);
    EXPECT_THROW(list(1, 0), std::out_of_range);
    EXPECT_THROW(list(-1, 0), std::out_of_range);
    EXPECT_EQ(list.Find({RCSuit::Diamond, RCRank::Two}), nullptr);
}

TEST_F(GambleTest, CardsTurnWithAHalfTurnAndShowTheirFace)
{
    auto* card = cardPrefab.Instantiate<RCCard>(machine->transform());
    auto* image = card->GetComponent<engine::Image>();
    int presses = 0;
    // The counter rises only if the handler is given this very card, so one check covers both that
    // the press arrives and which card it reports.
    card->LoadWitValue({RCSuit::Diamond, RCRank::Jack}, false, [&](RCCard* c) { presses += c == card; });
    EXPECT_EQ(image->sprite(), back);
    card->OnClick();
    EXPECT_EQ(presses, 1);

    // The picture is swapped partway through the turn: the back is still there at 0.1 s, the face
    // is there at 0.25 s, and by 0.45 s the x scale is 1 again.
    card->flip(true);
    Step(0.1);
    EXPECT_EQ(image->sprite(), back) << "the face shows only once the card is edge on";
    Step(0.15);
    EXPECT_EQ(image->sprite()->name(), "Diamond, Jack");
    Step(0.2);
    EXPECT_FLOAT_EQ(card->transform()->localScale().x, 1);

    // Here the picture changes with no Step in between, whereas flip needs time to pass.
    card->SetFlip(false, false);
    EXPECT_EQ(image->sprite(), back);
}

TEST_F(GambleTest, CardsArePlacedAroundTheMiddleOfTheDeal)
{
    auto* content = dealPrefab.Instantiate<RCZLGambleContent>(machine->transform());
    const float step = CardSize.x + Space;
    struct Case {
        int idx, count;
        float offset, x;
    };
    // The expected x is offset + (idx - (count - 1) / 2) * step. Card 2 of 5 gives 0, the middle;
    // card 0 of 4 gives -1.5 * step, so an even row has no card in the middle.
    const Case cases[] = {
        {0, 5, 0, -2 * step}, {2, 5, 0, 0},           {4, 5, 0, 2 * step},
        {0, 4, 0, -1.5f * step}, {3, 4, 0, 1.5f * step}, {0, 5, DealWidth, DealWidth - 2 * step},
    };
    for (const Case& c : cases) {
        const engine::Vector2 at = content->PositionForIdx(c.idx, c.count, c.offset);
        EXPECT_FLOAT_EQ(at.x, c.x) << c.idx << " of " << c.count;
        EXPECT_FLOAT_EQ(at.y, 0);
    }
}

TEST_F(GambleTest, ADealSlidesItsCardsInOneAfterAnotherBeforeTakingAPick)
{
    bottom->win(50);
    bottom->OnGamble();
    Step(0.6);
    ASSERT_NE(deal(), nullptr);
    Step(); // Start: the cards are dealt
    ASSERT_EQ(deal()->cards().size(), 5u);
    const float step = CardSize.x + Space;
    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR(deal()->cards()[i]->transform()->localPosition().x, 2 * step, 0.5f)
            << "card " << i << " starts on the deck at the right end of the row, inside the table";
    EXPECT_TRUE(house()->flip());
    for (RCCard* c : playerCards())
        EXPECT_FALSE(c->flip());

    RCCard* early = playerCards().front();
    early->OnClick();
    EXPECT_FALSE(early->flip()) << "no pick while the cards slide in";

    // The cards leave the deck in turn. After a second card 0 has reached -2 * step, while card 3
    // is still to the right of its own place at 1 * step.
    Step(1.0);
    EXPECT_FLOAT_EQ(deal()->cards()[0]->transform()->localPosition().x, -2 * step) << "the first card is in";
    EXPECT_GT(deal()->cards()[3]->transform()->localPosition().x, step) << "the fourth is still moving";
    for (RCCard* c : deal()->cards())
        EXPECT_LE(c->transform()->localPosition().x, 2 * step + 0.5f) << "no card ever leaves the row";
    EXPECT_FALSE(deal()->enable());
    // Card 4 starts and ends at 2 * step, because the deck lies on its place. Its position alone
    // cannot show that dealing is over; enable does.
    Step(0.6);
    EXPECT_FLOAT_EQ(deal()->cards()[4]->transform()->localPosition().x, 2 * step);
    EXPECT_TRUE(deal()->enable()) << "a pick is taken once the last card is in";
    EXPECT_EQ(Plays("card_place"), 5);
}

TEST_F(GambleTest, TheFourFaceDownCardsOfADealNeverRepeat)
{
    // Sixty deals, because a faulty draw would repeat a card only now and then.
    for (int n = 0; n < 60; ++n) {
        auto* content = dealPrefab.Instantiate<RCZLGambleContent>(machine->transform());
        Step();
        std::set<std::pair<int, int>> values;
        auto cards = content->cards();
        ASSERT_EQ(cards.size(), 5u);
        // Index 0, the house card, is left out: it does not come from the deck. That is why 52
        // less four leaves 48 and not 47.
        for (std::size_t i = 1; i < cards.size(); ++i)
            values.insert({cards[i]->cardValue().suitIndex(), cards[i]->cardValue().rankIndex()});
        EXPECT_EQ(values.size(), 4u) << "deal " << n;
        EXPECT_EQ(content->cardDeck.size(), 48u) << "a fresh deck per deal, less the four drawn";
        engine::Object::Destroy(content->gameObject());
    }
    // Drawing the whole deck gives every card once.
    auto* content = dealPrefab.Instantiate<RCZLGambleContent>(machine->transform());
    // No Step has run since this deal was created, so its Start has not drawn anything and the
    // deck set here stays complete for the 52 draws.
    content->cardDeck = RCZLGambleContent::CreateCardDeck();
    EXPECT_EQ(content->cardDeck.front(), RCCardValue(RCSuit::Club, RCRank::Two));
    EXPECT_EQ(content->cardDeck.back(), RCCardValue(RCSuit::Spade, RCRank::Ace));
    std::set<std::pair<int, int>> all;
    for (int i = 0; i < 52; ++i) {
        const RCCardValue v = content->RandomCardValue();
        all.insert({v.suitIndex(), v.rankIndex()});
    }
    EXPECT_EQ(all.size(), 52u);
    EXPECT_TRUE(content->cardDeck.empty());
}

TEST_F(GambleTest, ThreeWinsDoubleFiftyToFourHundredAndCollectPaysIt)
{
    OpenWith(50);
    EXPECT_FLOAT_EQ(gamble->transform()->localScale().x, 0.9f);
    EXPECT_FALSE(bottom->showGamble()) << "the gamble button slides away once the panel is in";
    EXPECT_FLOAT_EQ(bottom->win(), 0) << "the stake is no longer a pending win";
    EXPECT_EQ(gamble->betText->text(), "50");
    EXPECT_EQ(gamble->bankText->text(), "0") << "the bank is what Collect pays: nothing yet";
    EXPECT_FALSE(gamble->interactable()) << "nothing to collect before a winning reveal";

    std::vector<std::string> shown;
    // The stake goes 50, 100, 200, 400. The bank text jumps from 0 to the same figure with the
    // first win, since only a won stake can be collected.
    for (int i = 0; i < 3; ++i) {
        WinADeal();
        shown.push_back(gamble->betText->text());
        EXPECT_EQ(gamble->bankText->text(), shown.back());
        EXPECT_EQ(gamble->resultText->text(), "") << "a new deal clears the last result";
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"100", "200", "400"}));
    EXPECT_TRUE(gamble->interactable());

    // The 400 passes to the alert at once, while the panel takes part of the next 0.6 s to shrink
    // away.
    gamble->OnCollect();
    EXPECT_FALSE(gamble->open());
    EXPECT_TRUE(payout->active());
    EXPECT_FLOAT_EQ(payout->reward(), 400);
    Step(0.6);
    EXPECT_FLOAT_EQ(gamble->transform()->localScale().x, 0);
    EXPECT_EQ(gamble->content(), nullptr);

    // Two calls stand for a double press. The bank must end at 1000 + 400, not 1000 + 800.
    payout->OnCollect();
    payout->OnCollect();
    EXPECT_FLOAT_EQ(bank->bank(), 1400) << "paid once";
    EXPECT_FLOAT_EQ(bottom->win(), 0);
    Step(1.0);
    EXPECT_FLOAT_EQ(settings->coins(), 1400);
}

TEST_F(GambleTest, ALossZeroesTheStakeAndClosesWithNothingPending)
{
    OpenWith(50);
    RCCard* card = playerCards().front();
    // A tie: the same rank as the house card, another suit.
    const RCCardValue h = house()->cardValue();
    // Overwriting the value after the deal fixes the outcome whatever was drawn.
    card->cardValue({h.suit == RCSuit::Club ? RCSuit::Spade : RCSuit::Club, h.rank});
    card->OnClick();
    EXPECT_TRUE(card->flip());
    EXPECT_FALSE(gamble->interactable()) << "a losing reveal offers no collect";
    EXPECT_EQ(gamble->resultText->text(), "TIE") << "the table says so at the pick";
    EXPECT_EQ(gamble->betText->text(), "0") << "and the stake is gone at once";
    gamble->OnCollect();
    EXPECT_TRUE(gamble->open()) << "collect is refused after a losing reveal";

    // The reveal runs in stages after the pick: nothing has moved at 1.0 s, the house card is up
    // at 1.3 s, and by 2.2 s the panel is closed and the deal dropped. The texts checked above do
    // not wait for any of this.
    Step(1.0);
    EXPECT_FLOAT_EQ(house()->transform()->localPosition().y, 0);
    Step(0.3);
    EXPECT_FLOAT_EQ(house()->transform()->localPosition().y, 25) << "the house card rises: ties go to the house";
    Step(0.9);
    EXPECT_EQ(gamble->betText->text(), "0");
    EXPECT_FALSE(gamble->open());
    EXPECT_EQ(deal(), nullptr);
    Step(0.6);
    EXPECT_FLOAT_EQ(gamble->transform()->localScale().x, 0);
    EXPECT_FLOAT_EQ(bottom->win(), 0);
    EXPECT_FALSE(payout->active());
    // Still the starting 1000: the stake came from the pending win and was not yet in the bank, so
    // losing it takes nothing out.
    EXPECT_FLOAT_EQ(bank->bank(), 1000);
    EXPECT_FALSE(bottom->showGamble());

    // The stake lost is on the meters, in memory and on disk alike, with no other change after.
    ASSERT_TRUE(settings->Flush());
    EXPECT_EQ(settings->Meters(bank->machine).gambleLost, 50);
    EXPECT_EQ(ReadSavedMeters(settings->metersPath()).Machine(bank->machine).gambleLost, 50);
}

TEST_F(GambleTest, CollectingDuringARevealPaysTheStakeOfThatMomentAndNoLateStepRuns)
{
    // Just before the winning card rises, and just before the deal would end: each pending step
    // falls inside the deal's fade-out.
    for (double wait : {0.9, 2.1}) {
        SCOPED_TRACE(wait);
        // Read anew in each round: the first one adds 200, so the second starts from 1200.
        const float before = bank->bank();
        OpenWith(100);
        RCCard* card = PlayerCard(true);
        card->OnClick();
        EXPECT_TRUE(gamble->interactable()) << "a winning reveal may be collected at once";
        EXPECT_EQ(gamble->resultText->text(), "WIN");
        EXPECT_EQ(gamble->betText->text(), "200") << "the doubled stake is shown the moment the deal is won";
        EXPECT_EQ(gamble->bankText->text(), "200");
        Step(wait);
        // Kept because deal() turns null at the collect, while the object lives on through its
        // fade-out and could still run a pending step.
        RCZLGambleContent* revealing = deal();
        int results = 0;
        // The handler refers to a counter local to this round, so the deal has to be gone before
        // the round ends; the long Step below sees to that.
        revealing->ResultEvent.Subscribe([&](bool, RCZLGambleContent*) { ++results; });
        const float rise = card->transform()->localPosition().y;
        gamble->OnCollect();
        EXPECT_EQ(deal(), nullptr);
        EXPECT_FALSE(revealing->enable());
        EXPECT_FLOAT_EQ(payout->reward(), 200) << "what the table showed at the press";

        // Together 0.18 s, short of the fade, so the card and the deal still exist when they are
        // read. The time since the pick is then 1.08 s in the first round and 2.28 s in the
        // second.
        Step(0.12); // the deal fades out for 0.2 s
        Step(0.06);
        EXPECT_EQ(results, 0) << "the ended deal reports no result";
        EXPECT_FLOAT_EQ(card->transform()->localPosition().y, rise) << "nor raises its card";

        Step(3.0);
        EXPECT_EQ(engine::Object::FindObjectOfType<RCZLGambleContent>(), nullptr) << "the deal is gone, no new one";
        EXPECT_EQ(gamble->betText->text(), "200") << "no late doubling";
        EXPECT_FALSE(gamble->open());
        EXPECT_FLOAT_EQ(gamble->transform()->localScale().x, 0);

        payout->OnCollect();
        Step(1.0);
        EXPECT_FLOAT_EQ(bank->bank(), before + 200);
        Step(0.5);
    }
}

TEST_F(GambleTest, EveryPickSaysWinLoseOrTieOnTheTable)
{
    struct Case {
        const char* name;
        int rankAboveHouse; // the picked card's rank less the house card's
        const char* result;
        const char* stake;
    };
    // With a stake of 50 a win shows 100. A tie and a loss both show 0 and differ only in the
    // result text.
    const Case cases[] = {{"higher", 1, "WIN", "100"}, {"equal", 0, "TIE", "0"}, {"lower", -1, "LOSE", "0"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenWith(50);
        RCCard* card = playerCards().front();
        const RCCardValue h = house()->cardValue();
        // House ranks run from Three to Queen, so one step down is Two at the lowest and one step
        // up is King at the highest: the cast stays within the ranks.
        card->cardValue({h.suit == RCSuit::Club ? RCSuit::Spade : RCSuit::Club,
                         static_cast<RCRank>(static_cast<int>(h.rank) + c.rankAboveHouse)});
        card->OnClick();
        EXPECT_EQ(gamble->resultText->text(), c.result);
        EXPECT_EQ(gamble->betText->text(), c.stake);
        // Only the win can be collected; the other two results close the panel by themselves in
        // the 3 s that follow. Collecting the alert afterwards leaves nothing open for the next
        // round.
        if (gamble->interactable())
            gamble->OnCollect();
        Step(3.0);
        if (payout->active())
            payout->OnCollect();
        Step(1.5);
        EXPECT_FALSE(gamble->open());
    }
}

TEST_F(GambleTest, TheOpeningTakesEveryTouchFromItsFirstFrame)
{
    bottom->win(50);
    bottom->OnGamble();
    // Blocking touches and accepting them are separate switches. The panel shields what lies
    // behind it from the start, but its own buttons work only once it is fully in.
    EXPECT_TRUE(gamble->canvas->blocksRaycasts()) << "nothing behind the panel (Spin) can be pressed as it scales in";
    EXPECT_FALSE(gamble->canvas->interactable());
    Step(0.3);
    EXPECT_TRUE(gamble->canvas->blocksRaycasts());
    Step(0.3);
    EXPECT_TRUE(gamble->canvas->interactable());
}

TEST_F(GambleTest, AWinPendingBesideTheGambleIsPaidWhenItClosesNeverWiped)
{
    {
        SCOPED_TRACE("a lost deal closes the panel");
        OpenWith(50);
        // Set after the opening has turned the first win into the stake, so these 30 are not part
        // of the gamble and must outlive its loss: 1000 + 30.
        bottom->win(30);
        PlayerCard(false)->OnClick();
        Step(1.0);
        Step(1.2);
        EXPECT_FALSE(gamble->open());
        Step(0.6);
        EXPECT_FLOAT_EQ(bottom->win(), 0);
        EXPECT_FLOAT_EQ(bank->bank(), 1030);
    }
    {
        SCOPED_TRACE("the pay-out alert is collected");
        OpenWith(50);
        WinADeal();
        gamble->OnCollect();
        // This time the 30 arrive while the alert is open. Collecting it pays the doubled stake of
        // 100 and the 30 together, and clears the pending win at once.
        bottom->win(30);
        payout->OnCollect();
        EXPECT_FLOAT_EQ(bottom->win(), 0);
        Step(1.5);
        EXPECT_FLOAT_EQ(bank->bank(), 1030 + 100 + 30);
    }
}

TEST_F(GambleTest, ASecondOpeningWhileOpenIsIgnored)
{
    bottom->win(80);
    bottom->OnGamble();
    gamble->Appear(80, nullptr); // a second press of the gamble button while the panel scales in
    Step(0.6);
    WaitForDeal();
    EXPECT_EQ(engine::Object::FindObjectsOfType<RCZLGambleContent>().size(), 1u);
    // The first extra call came during the scale-in, this one comes with a deal on the table. If
    // it got through, the stake would read 500.
    gamble->Appear(500, nullptr);
    EXPECT_EQ(gamble->betText->text(), "80");
}

TEST_F(GambleTest, LeavingMidGambleCreditsTheStakeShown)
{
    struct Case {
        const char* name;
        int wins;
        bool collect; // leave with the pay-out alert still open
        float credited;
    };
    // The credit is 60 doubled once per win: 60, then 240 after two, 120 after one. In the last
    // case the stake has already passed to the alert, so the gamble must not pay it too.
    const Case cases[] = {
        {"before any pick", 0, false, 60},
        {"after two wins", 2, false, 240},
        {"pay-out alert open", 1, true, 120},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenWith(60);
        for (int i = 0; i < c.wins; ++i)
            WinADeal();
        if (c.collect)
            gamble->OnCollect();
        // Read after the wins and the collect, when the stake is not yet part of the coins.
        const float coins = settings->coins();
        engine::Object::Destroy(machine);
        // The machine is taken down by this Step. The credit goes to the settings object, which
        // has to outlive the machine.
        Step();
        EXPECT_FLOAT_EQ(settings->coins(), coins + c.credited);
        BuildMachine(); // a fresh machine for the next case
    }
}

TEST_F(GambleTest, QuittingAfterCollectingPaysNothingMore)
{
    OpenWith(60);
    WinADeal();
    gamble->OnCollect();
    payout->OnCollect();
    const float coins = settings->coins();
    EXPECT_FLOAT_EQ(coins, 1120);
    // This takes down the whole engine, not just the machine. The 120 are already in the coins, so
    // neither the gamble nor the alert may credit them again. The settings may be gone afterwards,
    // hence the check of the instance before reading it.
    engine::Engine::Reset();
    EXPECT_FLOAT_EQ(RCGameSettings::instance ? RCGameSettings::instance->coins() : coins, coins);
}

} // namespace
