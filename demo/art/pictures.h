// Every picture of the demo game, each painted from scratch by its own function.
#pragma once

#include <filesystem>
#include <string>

#include "demo/art/canvas.h"

namespace vrd::demo_art {

// Backgrounds, 800x600, opaque.
Canvas PaintHillNight();
Canvas PaintHillDusk();
Canvas PaintTownNight();
Canvas PaintSkyMeteor();

// Character pictures, 320x600 with alpha around the figure.
enum class Expression { kNormal, kSmile };
Canvas PaintMina(Expression expression);
Canvas PaintSorato(Expression expression);

// The event illustration, 600x600 with a soft-edged frame.
Canvas PaintStarEvent();

// The stargazing scene: the night sky twice as tall as the screen, for a pan; and the
// star sprite of the object commands, 48x96: the image above, its mask below.
Canvas PaintTallSky();
Canvas PaintStarSprite();

// The shooting star as the frames of an animation with its description "anim.txt" (see
// vrdtool anim), written into `folder`; the sound is added by the build. Returns an empty
// string on success, otherwise what went wrong.
std::string WriteMeteorAnimation(const std::filesystem::path& folder);

// Small interface items on the cyan key colour, for rectangle copies onto the window.
Canvas PaintItemSheet();

// The backlog's scroll bar, thumb and voice icon, each its colour beside its mask.
Canvas PaintBacklogBar();
Canvas PaintBacklogThumb();
Canvas PaintVoiceIcon();

}  // namespace vrd::demo_art
