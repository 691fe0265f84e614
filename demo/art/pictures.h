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

// The extra modes' screens. Pictures drawn with a mask are laid out as the engine reads them:
// the colour beside its opacity.
// Recollection: the screen and its twin with every tab, button and slot lit.
Canvas PaintRecollectionScreen();
Canvas PaintRecollectionScreenLit();
// Gallery page 0 or 1 and the music room, each in three looks: 0 the page, 1 lit (hover),
// 2 with its pictures in place (and its buttons pressed); the plate over an entry not yet
// seen and the digit strip of the completion percentage.
Canvas PaintGalleryPicture(int page, int look);
Canvas PaintMusicRoomPicture(int look);
Canvas PaintGalleryPlate();
Canvas PaintPercentDigits();
// The scenario tree's frame and node plates (normal or lit).
enum class TreePart { kFrame, kRoot, kLeftNode, kFirstChild, kChild };
Canvas PaintTreePicture(TreePart part, bool lit);
// Map mode: the town chart by night or at dusk, and the six characters' icons.
Canvas PaintTownChart(bool dusk);
Canvas PaintMapIcons();
// The jealousy meter at level 1-9 (5 is the middle).
Canvas PaintJealousyMeter(int level);
// The backdrop of the credits.
Canvas PaintCreditsCard();

}  // namespace vrd::demo_art
