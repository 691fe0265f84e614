// Dialogs and pop-up menus in the window, drawn with ImGui as modal popups over
// the picture.
//
// A dialog's Draw does not run inside an ImGui frame: it is recorded as a list
// of controls, and the next frame draws that list and keeps what the player did
// to each control for the Draw after it. A Draw may then open a message box,
// a menu or another dialog, whose own frames draw this dialog's last complete
// list beneath them, which ImGui could not do from the middle of a frame.
#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/sdl/sdl_key_map.h"
#include "platform/sdl/sdl_platform_impl.h"
#include "platform/text_codec.h"

namespace vrd::platform {

class ModalUi {
 public:
  virtual ~ModalUi() = default;
  // One turn of the modal loop; false once it is done.
  virtual bool Update() = 0;
  // Draws the popup at a canvas whose play area starts at row `play_top`, with
  // `inner` (whatever is up over it) inside it. Only the innermost one takes
  // the player's input.
  virtual void Draw(float play_top, bool innermost, const std::function<void()>& inner) = 0;
  virtual void KeyDown(SDL_Keycode keycode) = 0;
  // A controller's press. A modal that reads the controller itself takes it
  // (true); the others leave it to ImGui's navigation.
  virtual bool PadDown(PadButton /*button*/) { return false; }
  virtual bool ReadsPadItself() const { return false; }
  virtual void Close() = 0;
  // Everything it shows, in UTF-8, for the glyphs the font needs.
  virtual const std::string& ShownText() const = 0;

  std::string popup_id;  // "###..." unique to this one
  bool closing = false;  // the last frame, which takes the popup down
  // The text field being edited, in canvas pixels, as of the last frame.
  std::optional<SDL_Rect> text_field;
};

namespace {

constexpr std::uint32_t kModalFrameMs = 15;
constexpr ImGuiWindowFlags kDialogFlags =
    ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoCollapse |
    ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoScrollbar |
    ImGuiWindowFlags_NoScrollWithMouse;

enum class ItemKind {
  MoveTo,
  SameLine,
  Separator,
  NextWidth,
  Text,
  Picture,
  Button,
  Checkbox,
  RadioButton,
  Slider,
  SpinBox,
  TextInput,
  Combo,
  ColourPicker,
  ListView,
  BeginTabBar,
  BeginTab,
  EndTab,
  EndTabBar,
};

// One recorded call of a dialog's Draw. Strings are UTF-8 except `text` of a
// text field, which stays CP932 as the engine gave it.
struct Item {
  ItemKind kind = ItemKind::Text;
  std::string key;    // the control's identity from one frame to the next
  std::string label;  // as ImGui takes it: "##" hides the rest
  int x = 0;          // MoveTo position, NextWidth and Picture size
  int y = 0;
  bool flag = false;  // enabled, checked, selected, tab shown
  int number = 0;     // value, selected item or row
  int min = 0;
  int max = 0;
  std::size_t max_bytes = 0;
  std::string text;
  std::vector<std::string> strings;  // combo items, column captions
  std::vector<int> widths;           // column widths
  std::vector<std::vector<std::string>> rows;
  Colour colour;
  SDL_Texture* picture = nullptr;
};

// What the player did to one control, kept for the next Draw.
struct ControlEvent {
  bool flag = false;
  int number = 0;
  std::string text;  // CP932
  Colour colour;
  ListEvents list;
};

std::string Utf8Of(ImWchar c) {
  std::string out;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

// Keeps a text field within CP932: characters it lacks are refused as they are
// typed, and characters just typed past the byte limit are taken back out.
int LimitTextField(ImGuiInputTextCallbackData* data) {
  if (data->EventFlag == ImGuiInputTextFlags_CallbackCharFilter) {
    return Utf8ToCp932(Utf8Of(data->EventChar)) ? 0 : 1;
  }
  const std::size_t max_bytes = *static_cast<const std::size_t*>(data->UserData);
  auto cp932_size = [&] {
    return Utf8ToCp932Lossy(std::string_view(data->Buf, static_cast<std::size_t>(data->BufTextLen)))
        .size();
  };
  while (data->BufTextLen > 0 && cp932_size() > max_bytes) {
    const int end = data->CursorPos > 0 ? data->CursorPos : data->BufTextLen;
    int start = end - 1;
    while (start > 0 && (static_cast<unsigned char>(data->Buf[start]) & 0xC0) == 0x80) --start;
    data->DeleteChars(start, end - start);
  }
  return 0;
}

// Index of the item that closes the block opened at `open` (or items.size()).
std::size_t BlockEnd(std::span<const Item> items, std::size_t open) {
  const ItemKind opener = items[open].kind;
  const ItemKind closer = opener == ItemKind::BeginTab ? ItemKind::EndTab : ItemKind::EndTabBar;
  int depth = 0;
  for (std::size_t i = open; i < items.size(); ++i) {
    // A tab that is not shown has no content and no EndTab.
    if (items[i].kind == opener && (opener != ItemKind::BeginTab || items[i].flag)) ++depth;
    if (items[i].kind == closer && --depth == 0) return i;
  }
  return items.size();
}

class DialogModal;

// The DialogUi a Draw talks to: it records the controls and answers from what
// the player did to them in the last frame drawn.
class RecordingUi final : public DialogUi {
 public:
  RecordingUi(DialogModal& modal, SDL_Renderer* renderer) : modal_(modal), renderer_(renderer) {}

  std::vector<Item> recorded;
  std::vector<TexturePtr> textures;  // the pictures, alive while the list is shown

  void MoveTo(int x, int y) override {
    Item& item = Add(ItemKind::MoveTo, {});
    item.x = x;
    item.y = y;
  }
  void SameLine() override { Add(ItemKind::SameLine, {}); }
  void Separator() override { Add(ItemKind::Separator, {}); }
  void NextWidth(int width) override { Add(ItemKind::NextWidth, {}).x = width; }
  void Text(std::string_view text) override {
    Add(ItemKind::Text, {}).text = Cp932ToUtf8Lossy(text);
  }
  void Picture(const FrameView& picture, int width, int height) override;

  bool Button(std::string_view label, bool enabled) override {
    Item& item = Add(ItemKind::Button, label);
    item.flag = enabled;
    return enabled && TakeEvent(item).has_value();
  }
  bool Checkbox(std::string_view label, bool& value) override {
    return Hold(Add(ItemKind::Checkbox, label), value, &ControlEvent::flag, &Item::flag);
  }
  bool RadioButton(std::string_view label, bool selected) override {
    Item& item = Add(ItemKind::RadioButton, label);
    item.flag = selected;
    return TakeEvent(item).has_value();
  }
  bool Slider(std::string_view label, int& value, int min, int max) override {
    return Number(ItemKind::Slider, label, value, min, max);
  }
  bool SpinBox(std::string_view label, int& value, int min, int max) override {
    return Number(ItemKind::SpinBox, label, value, min, max);
  }
  bool TextInput(std::string_view label, std::string& text, std::size_t max_bytes) override {
    Item& item = Add(ItemKind::TextInput, label);
    item.max_bytes = max_bytes;
    return Hold(item, text, &ControlEvent::text, &Item::text);
  }
  bool Combo(std::string_view label, int& selected, std::span<const std::string> items) override {
    Item& item = Add(ItemKind::Combo, label);
    for (const std::string& text : items) item.strings.push_back(Cp932ToUtf8Lossy(text));
    return Hold(item, selected, &ControlEvent::number, &Item::number);
  }
  bool ColourPicker(std::string_view label, Colour& colour) override {
    return Hold(Add(ItemKind::ColourPicker, label), colour, &ControlEvent::colour, &Item::colour);
  }
  ListEvents ListView(std::string_view label, std::span<const ListColumn> columns,
                      std::span<const std::vector<std::string>> rows, int selected_row,
                      int visible_rows) override {
    Item& item = Add(ItemKind::ListView, label);
    for (const ListColumn& column : columns) {
      item.strings.push_back(Cp932ToUtf8Lossy(column.caption));
      item.widths.push_back(column.width);
    }
    for (const std::vector<std::string>& row : rows) {
      std::vector<std::string>& shown = item.rows.emplace_back();
      for (const std::string& cell : row) shown.push_back(Cp932ToUtf8Lossy(cell));
    }
    item.number = selected_row;
    item.min = std::max(visible_rows, 1);
    const std::optional<ControlEvent> event = TakeEvent(item);
    return event ? event->list : ListEvents{};
  }

  bool BeginTabBar(std::string_view label) override {
    tab_bars_.push_back({Add(ItemKind::BeginTabBar, label).key, true});
    return true;
  }
  bool BeginTab(std::string_view label) override;
  void EndTab() override { Add(ItemKind::EndTab, {}); }
  void EndTabBar() override {
    Add(ItemKind::EndTabBar, {});
    if (!tab_bars_.empty()) tab_bars_.pop_back();
  }

  bool KeyPressed(Key key) override;
  bool CloseRequested() override;

 private:
  struct TabBar {
    std::string key;
    bool first_tab = true;
  };

  Item& Add(ItemKind kind, std::string_view label) {
    Item& item = recorded.emplace_back();
    item.kind = kind;
    item.label = Cp932ToUtf8Lossy(label);
    std::string key = std::to_string(static_cast<int>(kind)) + ":" + std::string(label);
    key += "#" + std::to_string(occurrences_[key]++);
    item.key = std::move(key);
    return item;
  }
  std::optional<ControlEvent> TakeEvent(const Item& item);
  // A control that holds a value: the player's change from the last frame
  // goes into `value`, which is then what `item` shows.
  template <typename T>
  bool Hold(Item& item, T& value, T ControlEvent::*changed, T Item::*shown) {
    const std::optional<ControlEvent> event = TakeEvent(item);
    if (event) value = (*event).*changed;
    item.*shown = value;
    return event.has_value();
  }
  bool Number(ItemKind kind, std::string_view label, int& value, int min, int max) {
    Item& item = Add(kind, label);
    item.min = min;
    item.max = max;
    if (!Hold(item, value, &ControlEvent::number, &Item::number)) return false;
    value = std::clamp(value, min, max);
    item.number = value;
    return true;
  }

  DialogModal& modal_;
  SDL_Renderer* renderer_;
  std::map<std::string, int, std::less<>> occurrences_;
  std::vector<TabBar> tab_bars_;
};

class DialogModal final : public ModalUi {
 public:
  DialogModal(Dialog& dialog, SDL_Renderer* renderer)
      : dialog_(dialog),
        renderer_(renderer),
        title_(Cp932ToUtf8Lossy(dialog.Title())),
        width_(std::max(dialog.Width(), 1)),
        height_(std::max(dialog.Height(), 1)) {}

  bool Update() override {
    RecordingUi ui(*this, renderer_);
    const bool open = dialog_.Draw(ui);
    items_ = std::move(ui.recorded);
    pictures_ = std::move(ui.textures);
    shown_text_ = title_;
    for (const Item& item : items_) {
      shown_text_ += item.label;
      shown_text_ += item.text;
      for (const std::string& text : item.strings) shown_text_ += text;
      for (const std::vector<std::string>& row : item.rows) {
        for (const std::string& cell : row) shown_text_ += cell;
      }
    }
    // Text being typed into a field is shown before the dialog hears of it:
    // its glyphs are needed as soon as it is typed.
    for (const auto& [key, field] : text_fields_) {
      if (!field.buffer.empty()) shown_text_ += field.buffer.data();
    }
    events_.clear();
    TakeOnePressOfEachKey();
    close_requested_ = false;
    return open;
  }

  void Draw(float play_top, bool innermost, const std::function<void()>& inner) override;

  void KeyDown(SDL_Keycode keycode) override {
    // A text field being edited takes its keys for itself.
    if (ImGui::GetIO().WantTextInput) return;
    const Key key = KeyFromSdl(keycode);
    if (key != Key::None) keys_.push_back(key);
  }
  void Close() override { close_requested_ = true; }
  const std::string& ShownText() const override { return shown_text_; }

 private:
  friend class RecordingUi;

  struct TextField {
    std::vector<char> buffer;  // UTF-8, as ImGui edits it
    bool editing = false;
  };

  // A frame takes one press of each key; further presses of it that came
  // before the frame (key repeat outrunning a slow frame) wait for the next
  // frames, so that none is lost.
  void TakeOnePressOfEachKey() {
    std::vector<Key> taken;
    std::vector<Key> later;
    for (const Key key : keys_) {
      const bool seen = std::find(taken.begin(), taken.end(), key) != taken.end();
      (seen ? later : taken).push_back(key);
    }
    keys_ = std::move(later);
  }
  void DrawItems();
  void DrawListView(const Item& item, float width);
  ControlEvent& EventFor(const Item& item) { return events_[item.key]; }

  Dialog& dialog_;
  SDL_Renderer* renderer_;
  std::string title_;
  int width_;
  int height_;

  // The last complete Draw, as drawn until the next one is complete.
  std::vector<Item> items_;
  std::vector<TexturePtr> pictures_;
  std::string shown_text_;
  bool collecting_ = false;  // input is taken in this frame
  ImVec2 client_origin_;

  std::map<std::string, ControlEvent, std::less<>> events_;
  std::vector<Key> keys_;
  bool close_requested_ = false;
  std::map<std::string, std::string, std::less<>> shown_tabs_;  // tab bar key -> tab label
  std::map<std::string, TextField, std::less<>> text_fields_;
  std::map<std::string, int, std::less<>> list_rows_in_view_;  // list key -> selected row
};

void RecordingUi::Picture(const FrameView& picture, int width, int height) {
  Item& item = Add(ItemKind::Picture, {});
  item.x = width;
  item.y = height;
  if (picture.pixels == nullptr || picture.width <= 0 || picture.height <= 0) return;
  TexturePtr texture(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_BGR24, SDL_TEXTUREACCESS_STATIC,
                                       picture.width, picture.height));
  if (!texture || SDL_UpdateTexture(texture.get(), nullptr, picture.pixels,
                                    static_cast<int>(picture.stride)) != 0) {
    return;
  }
  const bool scaled = picture.width != width || picture.height != height;
  SDL_SetTextureScaleMode(texture.get(), scaled ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
  item.picture = texture.get();
  textures.push_back(std::move(texture));
}

bool RecordingUi::BeginTab(std::string_view label) {
  Item& item = Add(ItemKind::BeginTab, label);
  if (tab_bars_.empty()) return false;
  TabBar& bar = tab_bars_.back();
  const auto shown = modal_.shown_tabs_.find(bar.key);
  item.flag = shown == modal_.shown_tabs_.end() ? bar.first_tab : shown->second == item.label;
  bar.first_tab = false;
  return item.flag;
}

bool RecordingUi::KeyPressed(Key key) {
  return std::find(modal_.keys_.begin(), modal_.keys_.end(), key) != modal_.keys_.end();
}

bool RecordingUi::CloseRequested() {
  return modal_.close_requested_;
}

std::optional<ControlEvent> RecordingUi::TakeEvent(const Item& item) {
  const auto found = modal_.events_.find(item.key);
  if (found == modal_.events_.end()) return std::nullopt;
  ControlEvent event = std::move(found->second);
  modal_.events_.erase(found);
  return event;
}

void DialogModal::Draw(float play_top, bool innermost, const std::function<void()>& inner) {
  const std::string name = title_ + popup_id;
  if (!closing && !ImGui::IsPopupOpen(popup_id.c_str())) ImGui::OpenPopup(popup_id.c_str());
  // The client area is centred over the play area; the title bar sits above it.
  const float title_height = ImGui::GetFrameHeight();
  client_origin_ = ImVec2(std::round((kPlayAreaWidth - width_) / 2.0f),
                          std::round(play_top + (kPlayAreaHeight - height_) / 2.0f));
  ImGui::SetNextWindowPos(ImVec2(client_origin_.x, client_origin_.y - title_height));
  ImGui::SetNextWindowSize(
      ImVec2(static_cast<float>(width_), static_cast<float>(height_) + title_height));
  bool open = true;
  // A window's face rather than a popup's white, so that white fields show.
  ImGui::PushStyleColor(ImGuiCol_PopupBg, ImGui::GetStyleColorVec4(ImGuiCol_WindowBg));
  const bool shown = ImGui::BeginPopupModal(name.c_str(), &open, kDialogFlags);
  ImGui::PopStyleColor();
  if (!shown) {
    if (!open && innermost) close_requested_ = true;
    return;
  }
  collecting_ = innermost && !closing;
  text_field.reset();
  ImGui::PushStyleVar(ImGuiStyleVar_FrameBorderSize, 1.0f);
  DrawItems();
  ImGui::PopStyleVar();
  // The last frame still shows the dialog as it was: the popup goes from the
  // next frame on.
  if (closing) ImGui::CloseCurrentPopup();
  inner();
  ImGui::EndPopup();
}

void DialogModal::DrawItems() {
  std::optional<float> next_width;
  std::vector<const Item*> tab_bars;
  for (std::size_t i = 0; i < items_.size(); ++i) {
    const Item& item = items_[i];
    const char* label = item.label.c_str();
    const std::optional<float> width = std::exchange(next_width, std::nullopt);
    if (width && item.kind != ItemKind::Button && item.kind != ItemKind::ListView &&
        item.kind != ItemKind::Text) {
      ImGui::SetNextItemWidth(*width);
    }
    switch (item.kind) {
      case ItemKind::MoveTo:
        ImGui::SetCursorScreenPos(ImVec2(client_origin_.x + static_cast<float>(item.x),
                                         client_origin_.y + static_cast<float>(item.y)));
        break;
      case ItemKind::SameLine:
        ImGui::SameLine();
        break;
      case ItemKind::Separator:
        ImGui::Separator();
        break;
      case ItemKind::NextWidth:
        next_width = static_cast<float>(item.x);
        break;
      case ItemKind::Text:
        if (width) ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + *width);
        ImGui::TextUnformatted(item.text.c_str());
        if (width) ImGui::PopTextWrapPos();
        break;
      case ItemKind::Picture: {
        const ImVec2 size(static_cast<float>(item.x), static_cast<float>(item.y));
        if (item.picture != nullptr) {
          ImGui::Image(item.picture, size);
        } else {
          ImGui::Dummy(size);
        }
        break;
      }
      case ItemKind::Button:
        ImGui::BeginDisabled(!item.flag);
        if (ImGui::Button(label, ImVec2(width.value_or(0.0f), 0.0f)) && collecting_) {
          EventFor(item);
        }
        ImGui::EndDisabled();
        break;
      case ItemKind::Checkbox: {
        bool value = item.flag;
        if (ImGui::Checkbox(label, &value) && collecting_) EventFor(item).flag = value;
        break;
      }
      case ItemKind::RadioButton:
        if (ImGui::RadioButton(label, item.flag) && collecting_) EventFor(item);
        break;
      case ItemKind::Slider: {
        int value = item.number;
        if (ImGui::SliderInt(label, &value, item.min, item.max) && collecting_) {
          EventFor(item).number = value;
        }
        break;
      }
      case ItemKind::SpinBox: {
        int value = item.number;
        if (ImGui::InputInt(label, &value) && collecting_) {
          EventFor(item).number = std::clamp(value, item.min, item.max);
        }
        break;
      }
      case ItemKind::TextInput: {
        TextField& field = text_fields_[item.key];
        // Half-width katakana take one byte in CP932 and three in UTF-8.
        field.buffer.resize(item.max_bytes * 3 + 1);
        if (!field.editing) {
          const std::string shown = Cp932ToUtf8Lossy(item.text);
          const std::size_t size = std::min(shown.size(), field.buffer.size() - 1);
          std::copy_n(shown.begin(), size, field.buffer.begin());
          field.buffer[size] = '\0';
        }
        std::size_t max_bytes = item.max_bytes;
        const bool edited = ImGui::InputText(
            label, field.buffer.data(), field.buffer.size(),
            ImGuiInputTextFlags_CallbackCharFilter | ImGuiInputTextFlags_CallbackEdit,
            LimitTextField, &max_bytes);
        field.editing = ImGui::IsItemActive();
        if (field.editing) {
          const ImVec2 min = ImGui::GetItemRectMin();
          const ImVec2 size = ImGui::GetItemRectSize();
          text_field = SDL_Rect{static_cast<int>(min.x), static_cast<int>(min.y),
                                static_cast<int>(size.x), static_cast<int>(size.y)};
        }
        if (edited && collecting_) {
          if (std::optional<std::string> cp932 = Utf8ToCp932(field.buffer.data())) {
            EventFor(item).text = std::move(*cp932);
          }
        }
        break;
      }
      case ItemKind::Combo: {
        const char* preview = item.number >= 0 && item.number < std::ssize(item.strings)
                                  ? item.strings[static_cast<std::size_t>(item.number)].c_str()
                                  : "";
        if (ImGui::BeginCombo(label, preview)) {
          for (std::size_t choice = 0; choice < item.strings.size(); ++choice) {
            const int number = static_cast<int>(choice);
            ImGui::PushID(number);
            if (ImGui::Selectable(item.strings[choice].c_str(), number == item.number) &&
                collecting_) {
              EventFor(item).number = number;
            }
            ImGui::PopID();
          }
          ImGui::EndCombo();
        }
        break;
      }
      case ItemKind::ColourPicker: {
        float rgb[3] = {item.colour.red / 255.0f, item.colour.green / 255.0f,
                        item.colour.blue / 255.0f};
        if (ImGui::ColorEdit3(label, rgb) && collecting_) {
          auto byte = [](float value) {
            return static_cast<unsigned char>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
          };
          EventFor(item).colour = Colour{byte(rgb[2]), byte(rgb[1]), byte(rgb[0])};
        }
        break;
      }
      case ItemKind::ListView:
        DrawListView(item, width.value_or(0.0f));
        break;
      case ItemKind::BeginTabBar:
        if (ImGui::BeginTabBar(label)) {
          tab_bars.push_back(&item);
        } else {
          i = BlockEnd(items_, i);  // skips the tabs and the EndTabBar
        }
        break;
      case ItemKind::BeginTab: {
        const bool has_content = item.flag;
        if (tab_bars.empty()) break;
        if (ImGui::BeginTabItem(label)) {
          if (collecting_) shown_tabs_[tab_bars.back()->key] = item.label;
          if (has_content) break;  // drawn; its EndTab ends the tab item
          ImGui::EndTabItem();
        } else if (has_content) {
          i = BlockEnd(items_, i);  // skips the content and its EndTab
        }
        break;
      }
      case ItemKind::EndTab:
        ImGui::EndTabItem();
        break;
      case ItemKind::EndTabBar:
        if (tab_bars.empty()) break;
        tab_bars.pop_back();
        ImGui::EndTabBar();
        break;
    }
  }
}

void DialogModal::DrawListView(const Item& item, float width) {
  const int columns = static_cast<int>(item.strings.size());
  if (columns == 0) return;
  const float row_height = ImGui::GetTextLineHeight() + 2.0f * ImGui::GetStyle().CellPadding.y;
  const ImVec2 size(width, row_height * static_cast<float>(item.min + 1) + 2.0f);
  constexpr ImGuiTableFlags kFlags = ImGuiTableFlags_Borders | ImGuiTableFlags_RowBg |
                                     ImGuiTableFlags_ScrollY | ImGuiTableFlags_SizingStretchProp;
  if (!ImGui::BeginTable(item.label.c_str(), columns, kFlags, size)) return;
  ImGui::TableSetupScrollFreeze(0, 1);
  for (std::size_t column = 0; column < item.strings.size(); ++column) {
    const int column_width = item.widths[column];
    ImGui::TableSetupColumn(
        item.strings[column].c_str(),
        column_width > 0 ? ImGuiTableColumnFlags_WidthFixed : ImGuiTableColumnFlags_WidthStretch,
        column_width > 0 ? static_cast<float>(column_width) : 1.0f);
  }
  ControlEvent* event = nullptr;
  auto record = [&]() -> ListEvents& {
    if (event == nullptr) event = &EventFor(item);
    return event->list;
  };
  ImGui::TableNextRow(ImGuiTableRowFlags_Headers);
  for (int column = 0; column < columns; ++column) {
    ImGui::TableSetColumnIndex(column);
    ImGui::PushID(column);
    ImGui::TableHeader(item.strings[static_cast<std::size_t>(column)].c_str());
    if (ImGui::IsItemClicked() && collecting_) record().clicked_column = column;
    ImGui::PopID();
  }
  // The selection is scrolled into view when it changes, not on every frame,
  // so the player can still scroll away from it.
  int& row_in_view = list_rows_in_view_.try_emplace(item.key, -1).first->second;
  for (std::size_t row = 0; row < item.rows.size(); ++row) {
    const int number = static_cast<int>(row);
    ImGui::TableNextRow();
    ImGui::PushID(number);
    for (int column = 0; column < columns; ++column) {
      ImGui::TableSetColumnIndex(column);
      const std::vector<std::string>& cells = item.rows[row];
      const auto index = static_cast<std::size_t>(column);
      const char* cell = index < cells.size() ? cells[index].c_str() : "";
      if (column > 0) {
        ImGui::TextUnformatted(cell);
        continue;
      }
      constexpr ImGuiSelectableFlags kRowFlags =
          ImGuiSelectableFlags_SpanAllColumns | ImGuiSelectableFlags_AllowDoubleClick;
      if (ImGui::Selectable(cell, number == item.number, kRowFlags) && collecting_) {
        record().clicked_row = number;
        if (ImGui::IsMouseDoubleClicked(ImGuiMouseButton_Left)) record().activated_row = number;
      }
      if (number == item.number && row_in_view != number) {
        if (!ImGui::IsItemVisible()) ImGui::SetScrollHereY();
        row_in_view = number;
      }
    }
    ImGui::PopID();
  }
  ImGui::EndTable();
}

class MenuModal final : public ModalUi {
 public:
  MenuModal(std::span<const MenuItem> items, ImVec2 play_area_point)
      : items_(items.begin(), items.end()), point_(play_area_point) {
    for (MenuItem& item : items_) {
      item.caption = Cp932ToUtf8Lossy(item.caption);
      shown_text_ += item.caption;
    }
  }

  std::optional<int> choice() const { return choice_; }

  bool Update() override { return !done_; }
  void Draw(float play_top, bool innermost, const std::function<void()>& inner) override;
  void KeyDown(SDL_Keycode keycode) override {
    // Escape closes a menu, and so do the keys that open the game's menus
    // (Tab and X), so that pressing one again takes the menu away.
    if (keycode == SDLK_ESCAPE || keycode == SDLK_TAB || keycode == SDLK_x) done_ = true;
  }
  // The pad walks the entries (round at the ends), A takes the lit one, B
  // and Start close the menu.
  bool PadDown(PadButton button) override {
    if (button == PadButton::Up || button == PadButton::Down) {
      const int count = static_cast<int>(items_.size());
      const int step = button == PadButton::Up ? count - 1 : 1;
      int at = lit_ < 0 ? (button == PadButton::Up ? 0 : count - 1) : lit_;
      for (int tries = 0; tries < count; ++tries) {
        at = (at + step) % count;
        const MenuItem& item = items_[static_cast<std::size_t>(at)];
        if (item.id != kMenuSeparator && item.enabled) {
          lit_ = at;
          break;
        }
      }
    } else if (button == PadButton::A) {
      if (lit_ >= 0) {
        choice_ = items_[static_cast<std::size_t>(lit_)].id;
        done_ = true;
      }
    } else if (button == PadButton::B || button == PadButton::Start) {
      done_ = true;
    }
    return true;
  }
  bool ReadsPadItself() const override { return true; }
  void Close() override { done_ = true; }
  const std::string& ShownText() const override { return shown_text_; }

 private:
  std::vector<MenuItem> items_;
  std::string shown_text_;
  ImVec2 point_;
  ImVec2 size_{0.0f, 0.0f};  // as last drawn; the first frame of a popup is not shown
  bool opened_ = false;
  bool done_ = false;
  int lit_ = -1;  // the entry the pad has lit, -1 for none
  std::optional<int> choice_;
};

void MenuModal::Draw(float play_top, bool innermost, const std::function<void()>& inner) {
  constexpr ImGuiWindowFlags kMenuFlags = ImGuiWindowFlags_NoSavedSettings;
  if (closing) {
    if (ImGui::BeginPopup(popup_id.c_str(), kMenuFlags)) {
      ImGui::CloseCurrentPopup();
      ImGui::EndPopup();
    }
    return;
  }
  if (!opened_) {
    ImGui::OpenPopup(popup_id.c_str());
    opened_ = true;
  }
  // As the system's pop-up menus do, a menu that would run past the right or
  // the bottom edge of the window opens to the left of or above its point, so
  // that every entry can be reached.
  const ImVec2 display = ImGui::GetIO().DisplaySize;
  ImVec2 at(point_.x, play_top + point_.y);
  if (at.x + size_.x > display.x) at.x = std::max(0.0f, at.x - size_.x);
  if (at.y + size_.y > display.y) at.y = std::max(0.0f, at.y - size_.y);
  ImGui::SetNextWindowPos(at);
  if (!ImGui::BeginPopup(popup_id.c_str(), kMenuFlags)) {
    done_ = true;  // a click outside closed it
    return;
  }
  size_ = ImGui::GetWindowSize();
  for (std::size_t i = 0; i < items_.size(); ++i) {
    const MenuItem& item = items_[i];
    if (item.id == kMenuSeparator) {
      ImGui::Separator();
      continue;
    }
    ImGui::PushID(static_cast<int>(i));
    if (static_cast<int>(i) == lit_) {
      const ImVec2 row = ImGui::GetCursorScreenPos();
      const ImVec2 end(row.x + ImGui::GetContentRegionAvail().x,
                       row.y + ImGui::GetTextLineHeight());
      ImGui::GetWindowDrawList()->AddRectFilled(row, end,
                                                ImGui::GetColorU32(ImGuiCol_HeaderHovered));
    }
    if (ImGui::MenuItem(item.caption.c_str(), nullptr, item.checked, item.enabled) && innermost) {
      choice_ = item.id;
      done_ = true;
    }
    ImGui::PopID();
  }
  inner();
  ImGui::EndPopup();
}

}  // namespace

void SdlPlatform::RunModal(ModalUi& modal) {
  modal.popup_id = "###vrd_modal_" + std::to_string(++modal_serial_);
  modals_.push_back(&modal);
  RequestUiFrames();
  for (;;) {
    DrainEvents();
    if (!modal.Update()) break;
    AddGlyphsFor(modal.ShownText());
    FireDueTimer();
    RenderFrame();
    PlaceInputMethod(modal.text_field);
    // Wakes early for input; otherwise paces the popup's own frames.
    SDL_WaitEventTimeout(nullptr, kModalFrameMs);
  }
  modal.closing = true;
  RenderFrame();  // closes the popup inside ImGui
  modals_.pop_back();
  clicked_strip_ids_.clear();
  RenderFrame();  // the picture without it
}

void SdlPlatform::PlaceInputMethod(const std::optional<SDL_Rect>& text_field) {
  if (!text_field || text_field->w <= 0) return;
  // The input method's candidates open next to the field, in window pixels.
  const CanvasLayout layout = WindowLayout();
  const CanvasPlacement placement = PlaceCanvas(layout);
  const double scale = static_cast<double>(placement.width) / kPlayAreaWidth;
  auto place = [&](int canvas, int origin) {
    return origin + static_cast<int>(std::lround(canvas * scale));
  };
  SDL_Rect rect{place(text_field->x, placement.x), place(text_field->y, placement.y), 0, 0};
  rect.w = place(text_field->x + text_field->w, placement.x) - rect.x;
  rect.h = place(text_field->y + text_field->h, placement.y) - rect.y;
  SDL_SetTextInputRect(&rect);
}

void SdlPlatform::RunDialog(Dialog& dialog) {
  DialogModal modal(dialog, renderer_.get());
  RunModal(modal);
}

std::optional<int> SdlPlatform::ShowPopupMenu(std::span<const MenuItem> items, int x, int y) {
  if (items.empty()) return std::nullopt;
  MenuModal modal(items, ImVec2(static_cast<float>(x), static_cast<float>(y)));
  RunModal(modal);
  return modal.choice();
}

void SdlPlatform::DrawModals(std::size_t level) {
  if (level == modals_.size()) {
    if (!message_boxes_.empty()) DrawMessageBox(*message_boxes_.back());
    return;
  }
  const bool innermost = level + 1 == modals_.size() && message_boxes_.empty();
  modals_[level]->Draw(static_cast<float>(PlayAreaTop(WindowLayout())), innermost,
                       [this, level] { DrawModals(level + 1); });
}

void SdlPlatform::HandleModalInput(const SDL_Event& event) {
  RequestUiFrames();
  NoteHeldButton(event);
  if (event.type == SDL_KEYDOWN) modals_.back()->KeyDown(event.key.keysym.sym);
}

void SdlPlatform::PadToTopModal(PadButton button) {
  ModalUi& modal = *modals_.back();
  if (modal.PadDown(button)) return;
  // Elsewhere ImGui reads the controller itself at the next frame, A
  // choosing; B and Start leave the dialog as Escape does.
  if (button == PadButton::B || button == PadButton::Start) modal.KeyDown(SDLK_ESCAPE);
}

bool SdlPlatform::GamepadNavigation() {
  const bool wanted =
      game_controllers_on_ &&
      (!message_boxes_.empty() || (!modals_.empty() && !modals_.back()->ReadsPadItself()));
  // A dialog opened by a press (A on a menu entry) would see that button
  // still held in its first frame and take it as its own: ImGui reads the
  // controller only once every button has been let go.
  if (!wanted) {
    pad_navigation_armed_ = false;
  } else if (!pad_navigation_armed_) {
    pad_navigation_armed_ = !AnyControllerButtonHeld();
  }
  return pad_navigation_armed_;
}

void SdlPlatform::CloseTopModal() {
  modals_.back()->Close();
}

}  // namespace vrd::platform
