// The scenario tree: a two-level choice screen of the routes already reached,
// read from the definition "seltree" at start-up.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/render/picture.h"

namespace vrd {
class TForm1;
}

namespace vrd::modes {

struct TreeNode {
  std::string label;
  int flag = 0;        // T flag that makes the node visible
  std::string target;  // script[:label]; empty for a branch
  int depth = 0;
};
using Tree = std::vector<TreeNode>;  // line 0 is the root

inline constexpr int kMaxTrees = 7;
inline constexpr int kMaxTreeNodes = 500;
inline constexpr int kMaxTreeChildren = 15;

// Trees in file order; each ends at "END", all at "ALLEND".
std::vector<Tree> ParseTrees(const std::vector<std::string>& lines);

// Layout of the tree screen.
struct TreeGeometry {
  static constexpr int kRowStep = 50;
  static constexpr int kLeftX = 151;
  static constexpr int kLeftEndX = 367;
  static constexpr int kRightEndX = 679;
  static constexpr int kScreenHeight = 600;
  static constexpr int kMaxRowsBeforeShift = 12;
  // The left-column row under y (the caller has checked y < RowsBottom).
  static int LeftRowAt(int y) { return y > 42 ? (y - 10) / kRowStep : 0; }
  static int RowsBottom(int rows) { return kRowStep * rows + 10; }
  // The vertical offset of a branch's children hovered from row r.
  static int ChildOffset(int row, int count) {
    return count + row > kMaxRowsBeforeShift ? kScreenHeight - kRowStep * count : kRowStep * row;
  }
  static int ChildRowAt(int y, int offset) {
    return y - 17 < offset + 43 ? 0 : (y - offset - 10) / kRowStep;
  }
  struct Point {
    int x;
    int y;
  };
  static Point ChildPicture(int j, int offset) {
    return j == 0 ? Point{335, offset + 17} : Point{358, kRowStep * j + offset + 10};
  }
  static Point ChildLabel(int j, int offset) { return {490, kRowStep * j + offset + 24}; }
};

struct TreeState {
  std::vector<Tree> trees;
  // "TreeMain", then normal and highlighted root, left node, first and other child.
  render::Picture frame, root, root_lit, node, node_lit, first_child, first_child_lit, child,
      child_lit;
  int tree = 0;
  std::vector<int> rows;      // line per left-column row, row 0 the root
  std::vector<int> children;  // lines of the last branch hovered
  int offset = 0;
  std::string selected;
};

void LoadScenarioTrees(TForm1& form);
void ShowTree(TForm1& form, int number);
void HoverTree(TForm1& form, int x, int y);
// The choice confirmation while the tree is up: nothing without a selection.
bool TreeHasSelection(const TForm1& form);
void ConfirmTree(TForm1& form);

}  // namespace vrd::modes
