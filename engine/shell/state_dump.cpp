/*
 * Writes the engine's state as one JSON object, so that a run can be inspected or compared
 * afterwards. DumpStateJson walks the form's values, script, text and flags and hands them one by
 * one to JsonWriter, which builds the string and puts in the commas. Engine text is converted from
 * CP932 on the way, while keys and paths go in unconverted. The form is only read.
 */
#include "engine/shell/state_dump.h"

#include <cstdio>
#include <string_view>

#include "engine/persist/auto_save.h"
#include "engine/shell/tform1.h"
#include "platform/text_codec.h"

namespace vrd::shell {
namespace {

// Commas depend on two flags instead of a stack of open brackets: first_ is true right after an
// opening bracket, after_key_ between a key and its value. The caller must pair Open with Close
// and give each key exactly one value; nothing here checks it.
class JsonWriter {
 public:
  void Key(std::string_view key) {
    Separator();
    Quoted(key);
    out_ += ':';
    after_key_ = true;
  }
  void Int(long long value) {
    Separator();
    out_ += std::to_string(value);
  }
  // long long holds the full unsigned 32-bit range, so a virtual time above 2147483647 isn't
  // written as negative.
  void Field(std::string_view key, long long value) {
    Key(key);
    Int(value);
  }
  void Bool(bool value) {
    Separator();
    out_ += value ? "true" : "false";
  }
  // Engine text arrives as CP932 and is written as UTF-8.
  void Text(std::string_view cp932) { String(platform::Cp932ToUtf8Lossy(cp932)); }
  void String(std::string_view utf8) {
    Separator();
    Quoted(utf8);
  }
  void Open(char bracket) {
    Separator();
    out_ += bracket;
    first_ = true;
  }
  // After a closing bracket the enclosing level holds at least that one element, so first_ goes
  // false even when the closed pair was empty. This gives "[],1" its comma.
  void Close(char bracket) {
    out_ += bracket;
    first_ = false;
  }
  std::string Take() { return std::move(out_); }

 private:
  void Quoted(std::string_view utf8) {
    out_ += '"';
    // unsigned char matters: as a signed char, a UTF-8 byte from 0x80 up would be negative and
    // fall into the control-character branch.
    for (unsigned char c : utf8) {
      if (c == '"' || c == '\\') {
        out_ += '\\';
        out_ += static_cast<char>(c);
      } else if (c < 0x20) {
        char escape[8];
        std::snprintf(escape, sizeof escape, "\\u%04x", c);
        out_ += escape;
      } else {
        out_ += static_cast<char>(c);
      }
    }
    out_ += '"';
  }
  // For {"a":1,"b":2} the key a finds first_ true and writes no comma, its value uses up
  // after_key_, and the key b then finds both false and writes one.
  void Separator() {
    if (after_key_) {
      after_key_ = false;
      return;
    }
    if (!first_) out_ += ',';
    first_ = false;
  }
  std::string out_;
  bool first_ = true;
  bool after_key_ = false;
};

// Lists the numbers of the bits that are set, not the bits themselves: with 3 and 17 set it writes
// [3,17].
template <typename Flags>
void SetBits(JsonWriter& json, const Flags& flags) {
  json.Open('[');
  for (int n = 0; n < Flags::kBits; ++n) {
    if (flags.Test(n)) json.Int(n);
  }
  json.Close(']');
}

}  // namespace

std::string DumpStateJson(const TForm1& form, std::uint32_t virtual_time_ms) {
  JsonWriter json;
  json.Open('{');
  json.Field("virtual_time_ms", virtual_time_ms);
  json.Field("RandomSeed", form.random.seed());
  const auto& table = form.values.table;
  json.Key("V");
  json.Open('[');
  for (int i = 0; i < 1000; ++i) json.Int(table.V(i));
  json.Close(']');
  json.Key("S");
  json.Open('[');
  for (int i = 0; i < 200; ++i) json.Int(table.S(i));
  json.Close(']');
  json.Key("G");
  json.Open('[');
  for (int i = 0; i < 10; ++i) json.Int(table.G(i));
  json.Close(']');
  json.Key("F");
  SetBits(json, form.values.f_flags);
  json.Key("E");
  SetBits(json, form.values.e_flags);
  json.Key("T");
  SetBits(json, form.values.t_flags);
  json.Key("NameSlots");
  json.Open('[');
  for (int i = 0; i < script::kNameSlotCount; ++i) json.Text(form.values.names.Get(i));
  json.Close(']');

  const auto& script = form.script;
  json.Key("ScriptName");
  json.Text(script.script_name);
  json.Key("LastScriptName");
  json.Text(script.last_script_name);
  json.Field("ScriptPos", script.script_pos);
  json.Field("ScriptSize", script.script_size);
  json.Field("LineStart", script.line_start);
  json.Field("ScriptRunning", script.running);
  json.Key("CallStack");
  json.Open('[');
  for (int i = 0; i < script.call_depth; ++i) {
    json.Open('{');
    json.Key("script");
    json.Text(script.call_stack[i].script_name);
    json.Field("return_pos", script.call_stack[i].return_pos);
    json.Close('}');
  }
  json.Close(']');

  const auto& choices = script.choices;
  json.Key("Choices");
  json.Open('{');
  json.Field("count", choices.count);
  json.Field("hovered", choices.hovered);
  json.Key("options");
  json.Open('[');
  // count is written above as it stands, but the loop also stops at kMaxChoices, so a larger count
  // doesn't carry the index beyond that limit.
  for (int i = 0; i < choices.count && i < script::kMaxChoices; ++i) {
    const auto& option = choices.options[static_cast<std::size_t>(i)];
    json.Open('{');
    json.Key("caption");
    json.Text(option.caption);
    json.Key("enabled");
    json.Bool(option.enabled);
    json.Field("body_offset", option.body_offset);
    json.Close('}');
  }
  json.Close(']');
  json.Close('}');
  json.Key("ChoiceRecord");
  json.Open('{');
  json.Field("state", table.S(sys::kChoiceRecordState));
  json.Key("start_script");
  json.Text(script.choice_record.start_script);
  json.Key("chosen");
  json.Open('[');
  for (int i = 0; i < table.S(sys::kRecordedChoices) && i < script::kMaxRecordedChoices; ++i) {
    json.Int(script.choice_record.chosen[static_cast<std::size_t>(i)]);
  }
  json.Close(']');
  json.Close('}');

  const auto& text = form.text;
  json.Key("TextPage");
  json.Open('[');
  for (const auto& row : text.char_grid) {
    // Empty cells are NUL bytes; a row reads up to its last character.
    std::string bytes;
    // Empty cells inside a row turn into spaces to keep later characters in their columns: A, NUL,
    // B, NUL reads "A B" after the trim. An empty row is still written, so the array index is the
    // row number.
    for (std::uint8_t byte : row) bytes += byte == 0 ? ' ' : static_cast<char>(byte);
    while (!bytes.empty() && bytes.back() == ' ') bytes.pop_back();
    // Converted a row at a time, because a CP932 character can take two bytes and so two cells.
    json.Text(bytes);
  }
  json.Close(']');
  json.Key("Cursor");
  json.Open('{');
  json.Field("column", text.column);
  json.Field("row", text.row);
  json.Close('}');
  json.Field("WindowLayout", text.window_layout);
  json.Field("TextWindowShown", form.flags.text_window_shown);
  json.Field("AutoWait", form.flags.auto_wait);
  json.Field("AutoSpeed", table.S(sys::kAutoSpeed));
  json.Field("RememberedAutoSpeed", table.S(sys::kRememberedAutoSpeed));

  const auto& flags = form.flags;
  json.Field("RunMode", flags.run_mode);
  json.Field("WaitKind", flags.wait_kind);
  json.Field("ChoiceWait", flags.choice_wait);
  json.Field("SleepTicks", flags.sleep_ticks);
  json.Field("TextDelayTicks", flags.text_delay_ticks);
  json.Field("VoiceWait", flags.voice_wait);
  json.Field("SkipState", flags.skip_state);
  json.Field("FatalStop", flags.fatal_stop);
  json.Field("TimerTicks", flags.timer_ticks);
  json.Key("Closed");
  json.Bool(form.Closed());
  json.Key("SaveFolder");
  json.String(form.persist.folder.string());
  // The automatic saves, newest first, by file name and running number (not
  // by the time they were made: a run replays to the same dump).
  json.Key("AutoSaves");
  json.Open('[');
  for (const persist::AutoSlotInfo& save : persist::ListAutoSlots(form)) {
    json.Open('{');
    json.Key("file");
    json.String(persist::SlotPath(form, save.slot).filename().string());
    json.Field("sequence", save.sequence);
    json.Close('}');
  }
  json.Close(']');
  json.Close('}');
  std::string out = json.Take();
  out += '\n';
  return out;
}

}  // namespace vrd::shell
