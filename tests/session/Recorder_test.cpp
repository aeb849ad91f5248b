/*
 * Checks that a Recorder's text, read back through ParseReplay, gives the seed, step count, save
 * image, starting language and events it was given. Each event is added with the step it belongs
 * to, and each StepDone closes a step, so the number of StepDone calls becomes the replay's steps.
 * A language switch added between mouse events keeps its place, both in the text and in the parsed
 * list.
 */
#include "session/Recorder.h"

#include <gtest/gtest.h>

#include <sstream>

namespace vexa {
namespace {

TEST(Recorder, KeepsEventsWithTheirStepsAndReadsBackAsAReplay) {
  Recorder rec(4242, SaveImage(34, 0xfe), Language::English);
  rec.Add(0, MouseEvent{MouseEventKind::Move, MouseButton::Left, ShiftState{}, 10, 20});
  rec.StepDone();
  rec.StepDone();
  // Two StepDone calls with nothing between them leave step 1 empty, so these events carry step 2
  // and the parsed steps are 0, 2, 2.
  rec.Add(2, MouseEvent{MouseEventKind::Down, MouseButton::Right, ShiftState{false, true, false}, -7, 3});
  rec.Add(2, MouseEvent{MouseEventKind::Up, MouseButton::Right, ShiftState{}, 650, 3});
  rec.StepDone();

  std::istringstream in(rec.Text());
  const Replay r = ParseReplay(in);
  EXPECT_EQ(r.seed, 4242u);
  EXPECT_EQ(r.steps, 3);
  EXPECT_EQ(r.save, SaveImage(34, 0xfe));
  EXPECT_EQ(r.language, Language::English);  // the language the game started in
  ASSERT_EQ(r.events.size(), 3u);
  EXPECT_EQ(r.events[0].step, 0);
  EXPECT_EQ(r.events[1].step, 2);
  EXPECT_EQ(r.events[1].kind, MouseEventKind::Down);
  EXPECT_EQ(r.events[1].button, MouseButton::Right);
  EXPECT_EQ(r.events[2].x, 650);
}

TEST(Recorder, KeepsASwitchOfLanguageInItsPlaceAmongTheEvents) {
  Recorder rec(7, {}, Language::Japanese);
  rec.Add(0, MouseEvent{MouseEventKind::Move, MouseButton::Left, ShiftState{}, 10, 20});
  rec.StepDone();
  rec.Add(1, Language::English);
  rec.Add(1, MouseEvent{MouseEventKind::Down, MouseButton::Left, ShiftState{true, false, false}, 10, 20});
  rec.StepDone();
  // The switch is written as its own line, "1 lang en", between the move of step 0 and the down of
  // step 1.
  EXPECT_NE(rec.Text().find("\n0 move none 10 20\n1 lang en\n1 down left 10 20\n"), std::string::npos) << rec.Text();

  std::istringstream in(rec.Text());
  const Replay r = ParseReplay(in);
  // The replay's own language stays the starting Japanese; only the event at index 1 carries the
  // switch.
  EXPECT_EQ(r.language, Language::Japanese);
  ASSERT_EQ(r.events.size(), 3u);
  EXPECT_EQ(r.events[1].language, Language::English);
}

TEST(Recorder, AGameStartedWithoutASaveSaysSo) {
  // With only a seed given, the text still holds a save line that parses to empty bytes, and the
  // language is Japanese.
  std::istringstream in(Recorder(1).Text());
  const Replay r = ParseReplay(in);
  ASSERT_TRUE(r.save);
  EXPECT_TRUE(r.save->empty());
  EXPECT_EQ(r.language, Language::Japanese);
}

}  // namespace
}  // namespace vexa
