// Active skills on the real main scene: bought with gold, cast with the tower's mana during a stage.
#include "magic/UIActiveSkill.h"
#include "magic/UIActiveSkillListItem.h"
#include "persistence/StatisticsManager.h"
#include "platform/widgets/Button.h"
#include "scenario/StageFlowFixture.h"

namespace runehold::scenario {
namespace {

// Buys the first skill, then casts it whenever it is ready until the map reaches stage 2. The
// purchase has to come first, since the button is locked until the skill has a level.
TEST_F(StageFlow, AStageIsClearedByActiveSkillsAloneCastWhenTheManaAllows) {
    Build();
    StartPlaying();
    ASSERT_GE(map().activeSkills.size(), 4u);
    UIActiveSkill* meteor = map().activeSkills[0].get();
    ASSERT_NE(meteor, nullptr);
    EXPECT_EQ(map().nextSkill(), meteor);
    EXPECT_FALSE(meteor->skillButton->interactable) << "not acquired yet";

    // Bought through its row in the tower menu.
    auto* row = map().AddChild<UIActiveSkillListItem>();
    row->SetSkill(meteor);
    player().SetGold(BigInt(1e6));
    row->LevelUpSkill(1);
    ASSERT_EQ(meteor->level(), 1);
    // Once the first skill is acquired, the next one to get is the second in the list.
    EXPECT_EQ(map().nextSkill(), map().activeSkills[1].get());
    wizard().SetLevel(40);

    ASSERT_EQ(map().stageNo(), 1);
    int casts = 0;
    ASSERT_TRUE(RunUntil(
        [&] {
            // The condition is also what acts: each time it is checked, it casts if the cooldown
            // is over, the mana covers the cost and there is a monster to hit.
            const bool ready = !meteor->isCoolingDown() &&
                               tower().currManaPoint() >= BigInt(static_cast<double>(meteor->manaCost)) &&
                               ObjectManager::instance()->GetMonsterCount() > 0;
            if (ready) {
                meteor->PlaySkill();
                ++casts;
            }
            return map().stageNo() >= 2;
        },
        300));
    EXPECT_GE(casts, 1);
    // Equal counts show that each cast made when those checks passed was carried out.
    EXPECT_EQ(GAMEManager::instance()->statMgr()->GetStatistics("UseSkill", meteor->skillName()), casts);
    EXPECT_LE(tower().currManaPoint().value, tower().maxManaPoint().value);
}

}  // namespace
}  // namespace runehold::scenario
