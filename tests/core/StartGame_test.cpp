/*
 * Tests the real main form's start-up, headless, with no window and a fixed seed, each in its own
 * temporary folder; a test writes "save.dat" first when it needs one. It covers the first start's
 * values, restoring a valid save, and damaged or implausible saves that start a fresh game with
 * `damagedSave` set. It also covers keeping damaged bytes aside once, the largest training count,
 * a restart that keeps its surfaces, the enemy's mirrored pictures, the restart on the tenth retry
 * click and the mouse handlers' latches. The fixture's destructor tears down in a fixed order, so
 * no state left by one test reaches the next.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <limits>

#include "command/UnitCommand.h"
#include "core/StartGame.h"
#include "core/UnitForm.h"
#include "core/UnitMain.h"
#include "lib/BrixTimer.h"
#include "lib/Journal.h"
#include "support/Files.h"
#include "support/TempFolder.h"

namespace vexa {
namespace {

using ::testing::ElementsAre;

// The real main form, headless, in an empty folder: start-up as the player meets it.
class StartUp : public ::testing::Test {
 protected:
  // The form goes first, then the timers it may have left registered, then the journal hook, so
  // nothing fires into the next test or writes into this fixture's freed journal.
  ~StartUp() override {
    form.reset();
    TBrixTimer::Clear();
    AttachJournal(nullptr);
  }
  void Start() {
    // Hooked in before the form is built, so start-up's messages are collected; the tests then
    // check exactly those.
    AttachJournal(&journal);
    // No window and no scheduler tick, so the tests drive BattleTick and the handlers by hand; the
    // seed 1234 shows up as `g.random.seed`.
    form = std::make_unique<TFormMain>(g, nullptr, nullptr, 1234);
  }
  void WriteSave(SaveBlock block) { ASSERT_EQ(SaveGameBlock(block), "【成功】"); }

  // Declared first, so it is built before the game and the form and destroyed after them.
  test::TempFolder folder;
  Journal journal;
  GameState g;
  std::unique_ptr<TFormMain> form;
};

TEST_F(StartUp, WithoutASaveTheGameBeginsAtStageOne) {
  Start();
  EXPECT_EQ(g.player.maxHp, 50);
  EXPECT_EQ(g.player.hp, 50);
  EXPECT_EQ(g.player.attack, 5);
  EXPECT_EQ(g.player.maxAp, 100);
  EXPECT_EQ(g.player.ap, 100);
  EXPECT_EQ(g.player.exp, 0);
  EXPECT_EQ(g.player.x, 600);
  EXPECT_EQ(g.saveBlock.stage, 1);
  EXPECT_EQ(g.saveBlock.trainingCount, 0);
  EXPECT_TRUE(g.battleOn);
  EXPECT_EQ(g.enemy.hp, 60);
  EXPECT_EQ(g.scriptCount, 15);
  EXPECT_EQ(journal.messages, std::vector<std::string>(5, ""));  // the cleared panel only
  EXPECT_EQ(g.clientWidth, 600);
  EXPECT_EQ(g.random.seed, 1234u);
}

TEST_F(StartUp, AValidSaveRestoresThePlayerBetweenBattles) {
  // By the checks below, the fields run: exp 3, maxHp 70, attack 7, maxAp 110, stage 4, training
  // count 2.
  WriteSave(SaveBlock{3, 70, 7, 110, 4, 2});
  Start();
  EXPECT_EQ(g.player.maxHp, 70);
  EXPECT_EQ(g.player.hp, 70);
  EXPECT_EQ(g.player.attack, 7);
  EXPECT_EQ(g.player.maxAp, 110);
  EXPECT_EQ(g.player.ap, 110);
  EXPECT_EQ(g.player.exp, 3);
  EXPECT_EQ(g.saveBlock.stage, 4);
  EXPECT_EQ(g.saveBlock.trainingCount, 2);
  // A loaded save starts between battles, with no command selected.
  EXPECT_FALSE(g.battleOn);
  EXPECT_EQ(g.selectedCommand, -1);
  // The enemy keeps its unset values, since no battle was set up.
  EXPECT_EQ(g.enemy.hp, 0);
  EXPECT_EQ(g.enemy.x, -10);
  EXPECT_EQ(g.enemy.maxHp, 0);  // no enemy was set up
  EXPECT_EQ(journal.messages.back(), "ステージ4にいます。");
}

TEST_F(StartUp, ADamagedSaveStartsAFreshGameWithoutAWordInTheGame) {
  // Bytes that do not form a save: the game starts fresh and keeps quiet, only setting the flag.
  test::WriteFile("save.dat", std::string(34, '\x01'));
  Start();
  EXPECT_TRUE(g.battleOn);
  EXPECT_EQ(g.saveBlock.stage, 1);
  EXPECT_EQ(journal.messages, std::vector<std::string>(5, ""));
  EXPECT_TRUE(g.damagedSave);
}

// The player's damaged bytes survive the first save, which then works as ever.
TEST_F(StartUp, TheFirstSaveKeepsADamagedSaveAside) {
  const std::string damaged(20, '\x01');
  test::WriteFile("save.dat", damaged);
  Start();
  // The first keep copies the damaged bytes aside and clears the flag. The second, after a good
  // save, changes nothing and makes no numbered copy.
  ASSERT_TRUE(KeepDamagedSave(g));
  EXPECT_FALSE(g.damagedSave);
  EXPECT_EQ(test::ReadFile("save.dat.damaged"), damaged);
  ASSERT_EQ(SaveGameBlock(g.saveBlock), "【成功】");
  ASSERT_TRUE(KeepDamagedSave(g));  // once only: the new save is the game's own
  EXPECT_EQ(test::ReadFile("save.dat.damaged"), damaged);
  EXPECT_EQ(access("save.dat.damaged.1", F_OK), -1);
}

TEST_F(StartUp, NoSaveOrAFolderInItsPlaceIsNotADamagedSave) {
  Start();
  EXPECT_FALSE(g.damagedSave);
  form.reset();
  // A folder named "save.dat" is neither a save nor a damaged one.
  ASSERT_TRUE(std::filesystem::create_directory("save.dat"));
  Start();
  EXPECT_FALSE(g.damagedSave);
}

class ImplausibleSave : public StartUp, public ::testing::WithParamInterface<SaveBlock> {};

TEST_P(ImplausibleSave, CountsAsDamaged) {
  WriteSave(GetParam());
  Start();
  EXPECT_TRUE(g.battleOn);
  EXPECT_EQ(g.saveBlock.stage, 1);
  EXPECT_EQ(g.saveBlock.trainingCount, 0);
  EXPECT_EQ(g.player.maxHp, 50);
  EXPECT_EQ(journal.messages, std::vector<std::string>(5, ""));
  EXPECT_TRUE(g.damagedSave);
}

// Each block differs from {0, 50, 5, 100, 3, 0} in one field: stage 11, 10 or 0, attack
// 2000000000, maxAp 3, exp -1 or 1000, maxHp 256 or 49, training count -1.
INSTANTIATE_TEST_SUITE_P(Values, ImplausibleSave,
                         ::testing::Values(SaveBlock{0, 50, 5, 100, 11, 0}, SaveBlock{0, 50, 5, 100, 10, 0},
                                           SaveBlock{0, 50, 5, 100, 0, 0}, SaveBlock{0, 50, 2000000000, 100, 3, 0},
                                           SaveBlock{0, 50, 5, 3, 3, 0}, SaveBlock{-1, 50, 5, 100, 3, 0},
                                           SaveBlock{1000, 50, 5, 100, 3, 0}, SaveBlock{0, 256, 5, 100, 3, 0},
                                           SaveBlock{0, 49, 5, 100, 3, 0}, SaveBlock{0, 50, 5, 100, 3, -1}));

// Nothing but time bounds the count of trainings, so a save may hold the largest: it loads,
// and training once more keeps the count there instead of stopping the game.
TEST_F(StartUp, TrainingAtTheLargestCountKeepsTheCount) {
  test::WriteFile("save.dat", test::ReadFile(std::string(VEXA_SOURCE_DIR) + "/tests/hostile/training-max.save.dat"));
  Start();
  ASSERT_FALSE(g.damagedSave);
  ASSERT_EQ(g.saveBlock.trainingCount, std::numeric_limits<std::int32_t>::max());
  // Runs the Train command straight away, without a battle step.
  g.selectedCommand = static_cast<std::int32_t>(Command::Train);
  RunCommand(g);
  EXPECT_EQ(g.saveBlock.trainingCount, std::numeric_limits<std::int32_t>::max());
  EXPECT_TRUE(g.battleOn);
  EXPECT_EQ(g.saveBlock.stage, 4);
}

TEST_F(StartUp, ARestartKeepsEverySurface) {
  Start();
  // Compares raw pointers: StartGame must keep the same bitmaps instead of making new ones.
  const TBrixBitmap* before[] = {g.player.head.shape.get(), g.player.body.outline.get(), g.player.face.get(),
                                 g.enemy.foot.shape.get(), g.enemy.slash.get(), g.backbuffer.get()};
  StartGame(g);
  const TBrixBitmap* after[] = {g.player.head.shape.get(), g.player.body.outline.get(), g.player.face.get(),
                                g.enemy.foot.shape.get(), g.enemy.slash.get(), g.backbuffer.get()};
  EXPECT_TRUE(std::equal(std::begin(before), std::end(before), std::begin(after)));
}

TEST_F(StartUp, TheEnemysSinglePicturesAreMirrorsOfThePlayers) {
  Start();
  const TBrixBitmap& p = *g.player.face;
  const TBrixBitmap& e = *g.enemy.face;
  ASSERT_EQ(p.Width(), e.Width());
  // The player's column c must match the enemy's column width-1-c in every row.
  for (std::int32_t r = 0; r < p.Height(); ++r)
    for (std::int32_t c = 0; c < p.Width(); ++c)
      ASSERT_TRUE(SameColor(p.rows[r][c], e.rows[r][p.Width() - 1 - c])) << r << "," << c;
}

TEST_F(StartUp, TheTenthRetryClickRestartsFromTheSave) {
  WriteSave(SaveBlock{0, 60, 6, 105, 2, 1});
  Start();
  g.player.hp = 0;
  // The player is beaten and the count is preset; ten ticks then each see a click. The count ends
  // at 0 and the save's values come back: hp 60 and stage 2.
  g.retryClicks = 10;
  for (int i = 0; i < 10; ++i) {
    // Set anew before every tick, so each tick sees one click.
    g.clickLatch = true;
    BattleTick(g);
  }
  EXPECT_EQ(g.retryClicks, 0);
  EXPECT_EQ(g.player.hp, 60);
  EXPECT_EQ(g.saveBlock.stage, 2);
  EXPECT_EQ(journal.sounds.back(), "cap_tiron02-2.wav");
  EXPECT_EQ(journal.messages.back(), "ステージ2にいます。");
}

TEST_F(StartUp, TheFormsHandlersSetTheLatches) {
  Start();
  form->PaintBoxMainMouseDown(MouseButton::Right, ShiftState{false, true, false}, 300, 10);
  EXPECT_TRUE(g.rightHeld);
  // Each target is 48 less than the mouse x, clamped at 0: -40 gives 0, 200 gives 152 and 120
  // gives 72.
  form->PaintBoxMainMouseMove(ShiftState{false, true, false}, -40, 10);  // held outside the window
  EXPECT_TRUE(g.rightHeld);
  EXPECT_EQ(g.player.targetX, 0);
  form->PaintBoxMainMouseMove(ShiftState{}, 200, 10);  // released outside, back without buttons
  EXPECT_FALSE(g.rightHeld);
  EXPECT_EQ(g.player.targetX, 152);

  form->PaintBoxMainMouseDown(MouseButton::Left, ShiftState{true, false, false}, 100, 10);
  EXPECT_TRUE(g.clickLatch);
  form->PaintBoxMainMouseUp(MouseButton::Left, ShiftState{}, 120, 10);
  EXPECT_TRUE(g.clickLatch);  // the release only moves the target
  EXPECT_EQ(g.player.targetX, 72);

  // A right press and release at the same place leaves `rightHeld` cleared.
  form->PaintBoxMainMouseDown(MouseButton::Right, ShiftState{false, true, false}, 300, 10);
  form->PaintBoxMainMouseUp(MouseButton::Right, ShiftState{}, 300, 10);
  EXPECT_FALSE(g.rightHeld);
}

}  // namespace
}  // namespace vexa
