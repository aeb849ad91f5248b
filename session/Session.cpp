/*
 * Holds one game's state and main form and runs its steps. Post hands input to the form at once,
 * and records it first when a recorder exists. Step runs the battle tick, composes the frame,
 * compares it with a whole redraw when asked, shows it, closes the recorder's step, writes the
 * trace line and rotates the journal, in that order. The journal is hooked in globally for the
 * session's life and unhooked when the session is destroyed or its constructor throws. `steps_`
 * numbers both recorded events and trace lines, so it only rises at the end of Step.
 */
#include "session/Session.h"

#include <string>
#include <utility>
#include <vector>

#include "core/LanguageSwitch.h"
#include "core/UnitMain.h"
#include "lib/FrameChecksum.h"
#include "paint/UnitPaint.h"
#include "session/Trace.h"

namespace vexa {

Session::Session(const SessionOptions& options)
    : g_(std::make_unique<GameState>()), screen_(options.screen), trace_(options.trace) {
  g_->language = options.language;
  // `whole_` exists only when frames are checked; otherwise ComposeFrame gets a null pointer and
  // Step skips the comparison.
  if (options.checkFrames) whole_ = std::make_unique<TBrixBitmap>();
  // Attached before start-up, whose messages belong to the first step's record.
  if (options.trace || options.keepJournal) {
    AttachJournal(&journal_);
    journalAttached_ = true;
  }
  try {
    std::function<void()> tick;
    // With the scheduler, the form's timer drives Step itself. Otherwise `tick` stays empty and
    // the owner calls Step.
    if (options.onScheduler) tick = [this] { Step(); };
    form_ = std::make_unique<TFormMain>(*g_, options.window, std::move(tick), options.seed);
  } catch (...) {
    // Unhooked here because the destructor does not run when a constructor throws, and the hook
    // would otherwise point at a destroyed `journal_`.
    if (journalAttached_) AttachJournal(nullptr);
    throw;
  }
  if (options.recordFrom) recorder_.emplace(options.seed, *options.recordFrom, options.language);
}

Session::~Session() {
  // The form goes before the journal is unhooked, so anything said while it closes still reaches
  // `journal_`.
  form_.reset();
  if (journalAttached_) AttachJournal(nullptr);
}

void Session::CompareWithWhole(const TBrixBitmap& frame) const {
  const std::vector<ColorTriple>& a = frame.Pixels();
  const std::vector<ColorTriple>& b = whole_->Pixels();
  // Compares up to the shorter buffer; the first pixel that differs throws. Its index splits into
  // x = i % width and y = i / width, so index 1205 at width 600 is 5,2.
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
    if (SameColor(a[i], b[i])) continue;
    const std::size_t w = static_cast<std::size_t>(frame.Width());
    throw VexaError("step " + std::to_string(steps_) + ": the frame drawn from what changed differs from the whole frame at " +
                    std::to_string(i % w) + "," + std::to_string(i / w));
  }
}

void Session::Post(const MouseEvent& e) {
  if (recorder_) recorder_->Add(steps_, e);
  switch (e.kind) {
    case MouseEventKind::Down: form_->PaintBoxMainMouseDown(e.button, e.held, e.x, e.y); break;
    case MouseEventKind::Up: form_->PaintBoxMainMouseUp(e.button, e.held, e.x, e.y); break;
    case MouseEventKind::Move: form_->PaintBoxMainMouseMove(e.held, e.x, e.y); break;
  }
}

void Session::Post(const LanguageSwitch& choice) {
  // A switch to the language already in use is dropped before recording, so recordings hold no
  // empty switches.
  if (choice.to == g_->language) return;
  if (recorder_) recorder_->Add(steps_, choice.to);
  SwitchLanguage(*g_, choice.to);
}

void Session::Step() {
  BattleTick(*g_);
  const FrameDamage& damage = ComposeFrame(*g_, whole_.get());
  // Compared before Show, so a frame that does not match throws before it reaches the screen.
  if (whole_ && g_->backbuffer) CompareWithWhole(*g_->backbuffer);
  // The screens: the window's (platform/sdl/WindowGame.cpp), the page's canvas
  // (platform/web/PageMain.cpp), PNG files or nothing (session/ReplayRun.cpp).
  if (screen_ && g_->backbuffer) screen_->Show(*g_->backbuffer, damage);
  if (recorder_) recorder_->StepDone();
  if (trace_) {
    // With no backbuffer the sum is 0. `traceSums_` carries state from one call to the next, so
    // every traced step sums its frame.
    const std::uint32_t sum = g_->backbuffer ? FrameCrcAfter(traceSums_, *g_->backbuffer, damage) : 0u;
    *trace_ << TraceRecord(steps_, *g_, journal_, sum) << '\n';
  }
  // The finished step's journal moves to `lastJournal_`, and a fresh one collects the next step.
  if (journalAttached_) lastJournal_ = std::exchange(journal_, Journal{});
  ++steps_;
}

}  // namespace vexa
