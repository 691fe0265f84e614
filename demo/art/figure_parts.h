// Pieces shared by the character pictures: cut-out painting with a soft drop shadow on the
// layer below, cel shading along an edge, anime-style eyes, mouths and the figure outline.
#pragma once

#include "demo/art/canvas.h"
#include "demo/art/mask.h"

namespace vrd::demo_art {

// Light comes from the upper left in every character picture; shading offsets follow it.
constexpr int kShadeDx = 7;
constexpr int kShadeDy = 5;

// Paints `part` like a piece of paper laid on the figure: a soft shadow falls on whatever is
// already painted below it, then the part itself.
void PaintCutOut(Canvas& canvas, const Mask& part, Color color);
// A darker band along the part's lower-right edge, `dx`/`dy` pixels deep.
void ShadeEdge(Canvas& canvas, const Mask& part, Color shadow, int dx = kShadeDx, int dy = kShadeDy,
               float opacity = 1.0f);

struct EyeLook {
  float width = 34;
  float height = 30;
  Color iris_dark;
  Color iris_light;
  Color pupil;
  Color lash;
  Color sclera = Rgb(0xFFFCF8);
  float lash_width = 5;
  // Smiling raises the lower lid, hiding part of the iris (0 = open, ~0.3 = a happy squint).
  float lower_lid_raise = 0;
};

// `outer_side` is +1 when the outer corner of the eye is to the right in the picture (the
// figure's left eye) and -1 for the other eye.
void PaintEye(Canvas& canvas, Vec2 centre, int outer_side, const EyeLook& look);
// A closed, happy eye: an upward arc.
void PaintClosedEye(Canvas& canvas, Vec2 centre, int outer_side, const EyeLook& look);

// A brow: a tapered stroke from the inner end to the outer end.
void PaintBrow(Canvas& canvas, Vec2 inner, Vec2 middle, Vec2 outer, float width, Color color);

// An open mouth: a lens with a straight-ish top and round bottom, the tongue in its lower
// part and, optionally, teeth along the top.
void PaintOpenMouth(Canvas& canvas, Vec2 centre, float width, float depth, bool teeth);
// A closed mouth: a short curved line (`curve` > 0 bends it into a smile).
void PaintClosedMouth(Canvas& canvas, Vec2 centre, float width, float curve, Color color);

// Soft pink cheeks.
void PaintBlush(Canvas& canvas, Vec2 left, Vec2 right, float strength);

// Returns the figure with a thin dark outline behind it, so it reads against any
// background.
Canvas WithOutline(const Canvas& figure, Color color, int radius);

}  // namespace vrd::demo_art
