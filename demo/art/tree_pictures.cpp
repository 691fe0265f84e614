// The scenario tree: the frame "TreeMain" and the plates of its nodes, each drawn with its mask
// (colour beside opacity). The root and the first child of a branch are plain plates; the other
// nodes carry the branch line that joins them to the node above, so the plates of a column
// join up into one tree. Positions are the engine's: the root at (143, 17), the left column
// at (151, 50 r + 10), the first child at (335, y + 17) and the others at (358, 50 j + y + 10);
// labels start at x 233 (left) and 490 (right).
#include "demo/art/ornaments.h"
#include "demo/art/pictures.h"
#include "demo/art/sprite_layout.h"

namespace vrd::demo_art {
namespace {

constexpr float kPlateHeight = 40;
const Color kLine = Rgb(kGold);

void DrawPlate(Canvas& canvas, float x0, float y0, float x1, bool lit) {
  const float y1 = y0 + kPlateHeight;
  const Mask body = RoundedRectMask(x0, y0, x1, y1, 12);
  if (lit) {
    canvas.FillShaded(body, [y0](float, float y) {
      return Mix(Rgb(0xFFF1C0), Rgb(0xE0A83A), (y - y0) / kPlateHeight);
    });
    canvas.Fill(Ring(body, RoundedRectMask(x0 + 2, y0 + 2, x1 - 2, y1 - 2, 10)), Rgb(0xFFFFFF));
  } else {
    canvas.FillShaded(
        body,
        [y0](float, float y) { return Mix(Rgb(0x33407A), Rgb(0x151A3A), (y - y0) / kPlateHeight); },
        0.92f);
    canvas.Fill(Ring(body, RoundedRectMask(x0 + 2, y0 + 2, x1 - 2, y1 - 2, 10)), kLine, 0.9f);
  }
}

void DrawEmblem(Canvas& canvas, Vec2 centre, float size, bool lit) {
  canvas.Fill(PolygonMask(StarPoints(centre, size, size * 0.42f, 0)),
              lit ? Rgb(0xB0302A) : Rgb(kPaleGold));
}

Mask Line(Vec2 from, Vec2 to) {
  return StrokeMask({from, to}, 2.5f, 2.5f);
}

// Root: 192 x 40 at (143, 17).
Canvas RootLook(bool lit) {
  Canvas plate(192, 40);
  DrawPlate(plate, 0, 0, 192, lit);
  DrawEmblem(plate, {46, 20}, 14, lit);
  return plate;
}

// Left column: 184 x 50 at (151, 50 r + 10); the line down from the root runs at x 165.
Canvas LeftNodeLook(bool lit) {
  Canvas plate(184, 50);
  plate.Fill(Unite(Line({14, 0}, {14, 50}), Line({14, 27}, {32, 27})), kLine, 0.9f);
  DrawPlate(plate, 30, 7, 184, lit);
  DrawEmblem(plate, {55, 27}, 11, lit);
  return plate;
}

// First child: 345 x 40 at (335, y + 17); the branch comes in from the left and goes on down
// at x 362 to the next child.
Canvas FirstChildLook(bool lit) {
  Canvas plate(345, 40);
  plate.Fill(Unite(Line({0, 20}, {36, 20}), Line({27, 20}, {27, 40})), kLine, 0.9f);
  DrawPlate(plate, 35, 0, 345, lit);
  DrawEmblem(plate, {70, 20}, 11, lit);
  return plate;
}

// Other children: 322 x 50 at (358, 50 j + y + 10).
Canvas ChildLook(bool lit) {
  Canvas plate(322, 50);
  plate.Fill(Unite(Line({4, 0}, {4, 50}), Line({4, 27}, {14, 27})), kLine, 0.9f);
  DrawPlate(plate, 12, 7, 322, lit);
  DrawEmblem(plate, {47, 27}, 11, lit);
  return plate;
}

// The frame, 768 x 572 at (16, 14): a dark pane the tree is drawn on, the scene faintly
// showing through, with the emblem and the word "ROUTES" in the margin left of the root.
Canvas FrameLook() {
  Canvas frame(768, 572);
  const Mask pane = RoundedRectMask(2, 2, 766, 570, 16);
  frame.FillShaded(
      pane, [](float, float y) { return Mix(Rgb(0x101542), Rgb(0x05071C), y / 572); }, 0.8f);
  frame.Fill(Ring(pane, RoundedRectMask(5, 5, 763, 567, 13)), kLine, 0.9f);
  frame.Fill(Ring(RoundedRectMask(10, 10, 758, 562, 10), RoundedRectMask(11, 11, 757, 561, 9)),
             kLine, 0.4f);
  frame.Fill(CircleMask({62, 52}, 26).Blurred(8), Rgb(0xFFD98A), 0.35f);
  frame.Fill(PolygonMask(StarPoints({62, 52}, 28, 11, 0)), Rgb(kPaleGold));
  for (int i = 0; i < 6; ++i) {
    const char letter[2] = {"ROUTES"[i], 0};
    DrawCentredLabel(frame, letter, 62, 100.0f + 26.0f * static_cast<float>(i), 16, Rgb(0xAFC0E8));
  }
  return frame;
}

}  // namespace

Canvas PaintTreePicture(TreePart part, bool lit) {
  switch (part) {
    case TreePart::kFrame:
      return SideBySide(FrameLook());
    case TreePart::kRoot:
      return SideBySide(RootLook(lit));
    case TreePart::kLeftNode:
      return SideBySide(LeftNodeLook(lit));
    case TreePart::kFirstChild:
      return SideBySide(FirstChildLook(lit));
    case TreePart::kChild:
      return SideBySide(ChildLook(lit));
  }
  return Canvas(0, 0);
}

}  // namespace vrd::demo_art
