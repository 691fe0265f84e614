/*
 * Shows a tree of script targets over the game picture and calls the one the player picks.
 * LoadScenarioTrees parses the trees and loads the sprites, ShowTree draws the top-level rows and
 * starts the choice wait, HoverTree follows the pointer and ConfirmTree makes the call. The unlit
 * tree page is kept in spare_buffer, and hovering restores from it before drawing lit rows or
 * children. Hovering also stores the target in the state's selected string, which is all that
 * ConfirmTree looks at.
 */
#include "engine/modes/scenario_tree.h"

#include <algorithm>

#include "engine/archive/ascii.h"
#include "engine/modes/data_fields.h"
#include "engine/modes/mode_call.h"
#include "engine/modes/mode_drawing.h"
#include "engine/picture/picture_loader.h"
#include "engine/render/pixel_ops.h"
#include "engine/render/screen.h"
#include "engine/script/commands.h"
#include "engine/shell/tform1.h"
#include "engine/text/glyphs.h"
#include "engine/text/message_window.h"

namespace vrd::modes {
namespace {

using G = TreeGeometry;

constexpr int kMaxDepth = 9;
constexpr int kNormalColour = 0;
constexpr int kLitColour = 2;
constexpr int kLabelX = 233;

// Labels go through the message glyphs, 10 pixels a byte from x.
void DrawLabel(TForm1& form, render::Picture& target, std::string_view text, int x, int y,
               int colour) {
  const int length = static_cast<int>(text.size());
  // The glyph routine takes a centre, so half the text width is added: four bytes at x = 233 give
  // 233 - 10 + 20 = 243.
  text::DrawCentredText(form, text, x - 10 + length * 5, target, colour, y);
}

void DrawSprite(render::Picture& target, const render::Picture& sprite, int x, int y) {
  // A picture without a size is skipped, which leaves the labels usable on their own.
  if (sprite.width > 0) render::SpriteSideBySide(target, x, sprite, y);
}

bool Visible(TForm1& form, const TreeNode& node) {
  return form.values.t_flags.Test(node.flag);
}

// The tree number comes from the caller of ShowTree and may be out of range, which gives null. The
// pointer leads into the loaded trees and is good until they are loaded again.
const Tree* CurrentTree(TForm1& form) {
  TreeState& t = form.modes.tree;
  if (t.tree < 0 || t.tree >= static_cast<int>(t.trees.size())) return nullptr;
  return &t.trees[static_cast<std::size_t>(t.tree)];
}

// Row numbers count what is on the screen; t.rows turns them into node indices, since hidden and
// deeper nodes take no row. Row 0 has its own sprite and position.
void DrawRow(TForm1& form, const Tree& tree, int row, bool lit) {
  TreeState& t = form.modes.tree;
  render::Picture& target = form.screen.display_buffer;
  const TreeNode& node = tree[static_cast<std::size_t>(t.rows[static_cast<std::size_t>(row)])];
  if (row == 0) {
    DrawSprite(target, lit ? t.root_lit : t.root, 143, 17);
    DrawLabel(form, target, node.label, kLabelX, 24, lit ? kLitColour : kNormalColour);
  } else {
    DrawSprite(target, lit ? t.node_lit : t.node, G::kLeftX, G::kRowStep * row + 10);
    DrawLabel(form, target, node.label, kLabelX, G::kRowStep * row + 24,
              lit ? kLitColour : kNormalColour);
  }
}

// Passing -1, or a row past the last child, lights none of them.
void DrawChildren(TForm1& form, const Tree& tree, int lit_row) {
  TreeState& t = form.modes.tree;
  for (int j = 0; j < static_cast<int>(t.children.size()); ++j) {
    const bool lit = j == lit_row;
    const G::Point at = G::ChildPicture(j, t.offset);
    const render::Picture& sprite =
        j == 0 ? (lit ? t.first_child_lit : t.first_child) : (lit ? t.child_lit : t.child);
    DrawSprite(form.screen.display_buffer, sprite, at.x, at.y);
    const G::Point label = G::ChildLabel(j, t.offset);
    DrawLabel(form, form.screen.display_buffer,
              tree[static_cast<std::size_t>(t.children[static_cast<std::size_t>(j)])].label,
              label.x, label.y, lit ? kLitColour : kNormalColour);
  }
}

// Collects the visible nodes one level below a line. The first line after it sets the level, even
// if that line is hidden; deeper lines are passed over and a shallower one ends the search. After
// a top-level line, depths 1, 2, 1, 0 give the first and third.
void ListChildren(TForm1& form, const Tree& tree, int line, int row) {
  TreeState& t = form.modes.tree;
  t.children.clear();
  const std::size_t first = static_cast<std::size_t>(line) + 1;
  if (first >= tree.size()) return;
  const int depth = tree[first].depth;
  for (std::size_t i = first; i < tree.size() && tree[i].depth >= depth; ++i) {
    if (tree[i].depth != depth || !Visible(form, tree[i])) continue;
    t.children.push_back(static_cast<int>(i));
    if (static_cast<int>(t.children.size()) == kMaxTreeChildren) break;
  }
  // The position depends on how many children were found, so it is worked out last.
  t.offset = G::ChildOffset(row, static_cast<int>(t.children.size()));
}

}  // namespace

// Builds one tree per block of lines, nodes in file order with their depth taken from the leading
// spaces, so a parent is simply the nearest shallower line above. Nodes beyond kMaxTreeNodes are
// dropped, and an END once kMaxTrees trees exist stops the reading.
std::vector<Tree> ParseTrees(const std::vector<std::string>& lines) {
  std::vector<Tree> trees(1);
  for (const std::string& line : lines) {
    if (line.empty()) continue;
    if (EqualsIgnoringAsciiCase(line, "ALLEND")) break;
    if (EqualsIgnoringAsciiCase(line, "END")) {
      if (static_cast<int>(trees.size()) == kMaxTrees) break;
      trees.emplace_back();
      continue;
    }
    Tree& tree = trees.back();
    if (static_cast<int>(tree.size()) >= kMaxTreeNodes) continue;
    std::string_view text = line;
    int depth = 0;
    while (depth < kMaxDepth && text.starts_with(' ')) {
      text.remove_prefix(1);
      ++depth;
    }
    // The label and the flag end at a comma; the target is the rest.
    std::vector<std::string_view> fields = SplitAtCommas(text);
    // A target may contain commas itself. From "  A,12,s:x,y" come depth 2, label "A", flag 12 and
    // target "s:x,y"; the pointer difference works because the fields are views into the same
    // text.
    if (fields.size() > 3) {
      fields[2] = text.substr(static_cast<std::size_t>(fields[2].data() - text.data()));
    }
    // Missing fields become empty. A node with an empty target is one that opens children when
    // hovered.
    fields.resize(3);
    tree.push_back({std::string(fields[0]), script::ParseCommandNumber(fields[1]),
                    std::string(fields[2]), depth});
  }
  // An END right before the end of the data has opened a tree that got no nodes. Empty trees in
  // the middle stay, so the numbers of later ones do not shift.
  if (trees.back().empty()) trees.pop_back();
  return trees;
}

void LoadScenarioTrees(TForm1& form) {
  TreeState& t = form.modes.tree;
  t.trees = ParseTrees(LoadDataLines(form, "seltree"));
  // The names with a trailing apostrophe are the unlit pictures, those without are the lit ones.
  const std::pair<std::string_view, render::Picture*> pictures[] = {
      {"TreeA'", &t.root},    {"TreeA", &t.root_lit},      {"TreeB'", &t.node},
      {"TreeB", &t.node_lit}, {"8TreeA'", &t.first_child}, {"8TreeA", &t.first_child_lit},
      {"8TreeB'", &t.child},  {"8TreeB", &t.child_lit},
  };
  for (const auto& [name, picture] : pictures) archive::LoadPicture(form.archives, name, *picture);
}

void ShowTree(TForm1& form, int number) {
  TreeState& t = form.modes.tree;
  t.tree = number;
  const Tree* tree = CurrentTree(form);
  // With no such tree, or an empty one, the choice wait is not started.
  if (tree == nullptr || tree->empty()) return;
  text::CommandWinClose(form);
  form.flags.modal_busy = 1;
  auto& screen = form.screen;
  screen.spare_buffer = screen.display_buffer;
  archive::LoadPicture(form.archives, "TreeMain", t.frame);
  DrawSprite(screen.spare_buffer, t.frame, 16, 14);
  t.selected.clear();
  t.children.clear();
  // The first node gets a row whatever its flag or depth; the others need depth 0 and a set flag.
  t.rows = {0};
  for (int i = 1; i < static_cast<int>(tree->size()); ++i) {
    const TreeNode& node = (*tree)[static_cast<std::size_t>(i)];
    if (node.depth == 0 && Visible(form, node)) t.rows.push_back(i);
  }
  screen.display_buffer = screen.spare_buffer;
  for (int row = 0; row < static_cast<int>(t.rows.size()); ++row) DrawRow(form, *tree, row, false);
  // DrawRow paints on the display, so the finished page is copied back as the clean state
  // HoverTree restores.
  screen.spare_buffer = screen.display_buffer;
  render::PresentDisplay(form);
  form.flags.choice_wait = shell::kChoiceTree;
  form.flags.modal_busy = 0;
}

// Divides the page by x and y: the margins show the plain tree, the left column lights a row, and
// the right column lights a child of the row opened last.
void HoverTree(TForm1& form, int x, int y) {
  TreeState& t = form.modes.tree;
  const Tree* tree = CurrentTree(form);
  if (tree == nullptr) return;
  auto& screen = form.screen;
  const int rows = static_cast<int>(t.rows.size());
  if (x <= 150 || y <= 16) {
    screen.display_buffer = screen.spare_buffer;
  } else if (x <= G::kLeftEndX && y < G::RowsBottom(rows)) {
    screen.display_buffer = screen.spare_buffer;
    // Capped because the area's lower edge may lie below the last row.
    const int row = std::min(G::LeftRowAt(y), rows - 1);
    DrawRow(form, *tree, row, true);
    const int line = t.rows[static_cast<std::size_t>(row)];
    t.selected = (*tree)[static_cast<std::size_t>(line)].target;
    // A row with its own target can be confirmed directly; one without lists its children, and
    // nothing is selected until one of them is hovered.
    if (t.selected.empty()) {
      ListChildren(form, *tree, line, row);
      DrawChildren(form, *tree, -1);
    }
  } else if (x > G::kLeftEndX && x <= G::kRightEndX) {
    // Only the children's area is restored, so the parent row on the left stays lit while the
    // pointer is among its children.
    CopyInPlace(screen.spare_buffer, 335, 17, 345, 750, screen.display_buffer);
    if (y < t.offset) {
      t.selected.clear();
      DrawChildren(form, *tree, -1);
    } else {
      const int row = G::ChildRowAt(y, t.offset);
      DrawChildren(form, *tree, row);
      // Below the last child there is nothing to choose, and the selection becomes empty.
      t.selected =
          row < static_cast<int>(t.children.size())
              ? (*tree)[static_cast<std::size_t>(t.children[static_cast<std::size_t>(row)])].target
              : std::string();
    }
  } else {
    screen.display_buffer = screen.spare_buffer;
    t.selected.clear();
  }
  render::PresentDisplay(form);
}

bool TreeHasSelection(const TForm1& form) {
  return !form.modes.tree.selected.empty();
}

void ConfirmTree(TForm1& form) {
  TreeState& t = form.modes.tree;
  if (t.selected.empty()) return;
  // The views passed to the call point into this copy, so they hold even if the selection changes
  // during it.
  const std::string target = t.selected;
  const std::size_t colon = target.find(':');
  const std::string_view whole = target;
  // "ev01:top" calls "ev01" with "top"; without a colon the whole target is the first part and the
  // second is empty.
  CallFromMode(form, whole.substr(0, colon),
               colon == std::string::npos ? std::string_view() : whole.substr(colon + 1));
  text::SelectTextColour(form, kNormalColour);
  // The composite picture takes the place of the tree page before the wait ends.
  form.screen.display_buffer = form.screen.composite;
  render::PresentDisplay(form);
  form.flags.choice_wait = shell::kChoiceNone;
}

}  // namespace vrd::modes
