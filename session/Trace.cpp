/*
 * Builds each trace line by hand as one JSON object, and manages where the lines go. The helpers
 * append `"key":value` followed by a comma, and each object's closing brace overwrites its last
 * comma. TraceOutput opens the destination before the game starts and hands out a stream pointer,
 * which is null when there is no trace. Write failures are reported only at Finish, from the
 * stream's state after a flush.
 */
#include "session/Trace.h"

#include <cerrno>
#include <cstdio>
#include <iostream>

#include "lib/SystemFiles.h"
#include "session/RenamedFile.h"

namespace vexa {

namespace {

void JsonString(std::string& out, const std::string& s) {
  out += '"';
  for (const char c : s) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '"') out += "\\\"";
    else if (c == '\\') out += "\\\\";
    else if (u < 0x20) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", u);
      out += buf;
    } else out += c;
  }
  out += '"';
}

void JsonStrings(std::string& out, const std::vector<std::string>& list) {
  out += '[';
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (i) out += ',';
    JsonString(out, list[i]);
  }
  out += ']';
}

// Every field ends with a comma. The writer of the enclosing object turns the last one into the
// closing brace.
void Field(std::string& out, const char* key, std::int64_t value) {
  out += '"';
  out += key;
  out += "\":";
  out += std::to_string(value);
  out += ',';
}

void Flag(std::string& out, const char* key, bool value) {
  out += '"';
  out += key;
  out += "\":";
  out += value ? "true," : "false,";
}

void FighterObject(std::string& out, const char* key, const Fighter& f) {
  out += '"';
  out += key;
  out += "\":{";
  Field(out, "x", f.x);
  Field(out, "y", f.y);
  Field(out, "targetX", f.targetX);
  Flag(out, "attacking", f.attacking);
  Flag(out, "guarding", f.guarding);
  Field(out, "exp", f.exp);
  Field(out, "maxHp", f.maxHp);
  Field(out, "attack", f.attack);
  Field(out, "maxAp", f.maxAp);
  Field(out, "hp", f.hp);
  Field(out, "ap", f.ap);
  // Replaces the comma after "ap" with the brace, then adds the comma the next member needs.
  out.back() = '}';
  out += ',';
}

}  // namespace

std::string TraceRecord(std::int64_t step, const GameState& g, const Journal& journal, std::uint32_t frameSum) {
  std::string out = "{";
  Field(out, "step", step);
  Field(out, "random", std::int64_t{g.random.seed});
  Field(out, "stage", g.saveBlock.stage);
  Field(out, "trainingCount", g.saveBlock.trainingCount);
  Flag(out, "battleOn", g.battleOn);
  Flag(out, "ending", g.ending);
  Field(out, "selectedCommand", g.selectedCommand);
  Field(out, "retryClicks", g.retryClicks);
  Field(out, "scriptNext", g.scriptNext);
  Field(out, "scriptCount", g.scriptCount);
  Field(out, "enemyMode", g.enemyMode);
  Field(out, "enemyPhase", g.enemyPhase);
  Flag(out, "clickLatch", g.clickLatch);
  Flag(out, "rightHeld", g.rightHeld);
  out += "\"log\":{";
  Field(out, "count", g.messageLog.count);
  Field(out, "freshCount", g.messageLog.freshCount);
  Field(out, "scroll", g.messageLog.scroll);
  // Closes "log" the same way: its last comma becomes the brace.
  out.back() = '}';
  out += ',';
  FighterObject(out, "player", g.player);
  FighterObject(out, "enemy", g.enemy);
  out += "\"messages\":";
  JsonStrings(out, journal.messages);
  out += ",\"sounds\":";
  JsonStrings(out, journal.sounds);
  char crc[16];
  // Eight lowercase hex digits, zero-padded, so 0x1a2b becomes "00001a2b"; the buffer holds these
  // eight plus the terminating zero.
  std::snprintf(crc, sizeof crc, "%08x", frameSum);
  out += ",\"frame\":\"";
  out += crc;
  out += "\"}";
  return out;
}

bool TraceOutput::Open(const std::string& path, std::ostream& err) {
  path_ = path;
  // An empty path leaves `stream_` null. Stream hands that on, and Finish then succeeds without
  // writing.
  if (path.empty()) return true;
  if (path == "-") {
    stream_ = &std::cout;
    return true;
  }
  // Cleared before the open, so a reason read after a failure comes from this attempt and not from
  // an older call.
  errno = 0;
  // Truncating replaces any earlier trace at that path instead of appending to it.
  file_.open(PathOf(path), std::ios::binary | std::ios::trunc);
  if (!file_) {
    err << "vexa: cannot write the trace " << path << ": " << SystemReason() << '\n';
    return false;
  }
  stream_ = &file_;
  return true;
}

// Used on the error path, so the lines written before an exception still reach the file.
void TraceOutput::Flush() {
  if (stream_) stream_->flush();
}

bool TraceOutput::Finish(std::ostream& err) {
  if (!stream_) return true;
  errno = 0;
  stream_->flush();
  // Checked after the flush, because a failed write at any earlier line leaves the stream failed;
  // one check covers the whole run.
  if (*stream_) return true;
  err << "vexa: cannot write the trace " << path_ << ": " << SystemReason() << '\n';
  return false;
}

}  // namespace vexa
