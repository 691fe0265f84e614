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

// Scenes with lettering or outlines, 800x600, opaque: the title screen, the end card and
// the town with its map places marked.
Canvas PaintTitleScreen();
Canvas PaintEndCard();
Canvas PaintTownMap();

// The engine's system pictures, opaque, each with its opacity laid out beside or below
// the colours: quick-button sheet ("sys_qbtn"), auto-speed bar and marker ("AUTO_BAR",
// "AUTO_CR"), click-wait marker ("sys_clickw"), choice buttons ("sys_sw", "sys_sw2").
Canvas PaintQuickButtonSheet();
Canvas PaintAutoBar();
Canvas PaintAutoMarker();
Canvas PaintClickMarker();
Canvas PaintChoiceButton();
Canvas PaintLongChoiceButton();

// The backlog's scroll bar, thumb and voice icon, each its colour beside its mask.
Canvas PaintBacklogBar();
Canvas PaintBacklogThumb();
Canvas PaintVoiceIcon();

}  // namespace vrd::demo_art
