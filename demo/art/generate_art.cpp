// demo_art_generator: paints every picture of the demo game and writes them as PNG files.
//
//   demo_art_generator OUTPUT_DIR [--preview]
//
// The build runs it and packs the PNGs into the game's picture archive. Backgrounds and the
// item sheet are RGB; character and event pictures are RGBA (their alpha becomes the mask
// picture when packed). With --preview it also writes preview_*.png: scenes composed the
// way the engine shows them, for checking the art by eye. Output is deterministic.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "demo/art/canvas.h"
#include "demo/art/pictures.h"
#include "demo/art/png_file.h"

namespace {

using vrd::demo_art::Canvas;
using vrd::demo_art::Expression;
using vrd::demo_art::PngChannels;
using vrd::demo_art::TreePart;

// One row of the picture table: what to paint, what to call the file and which channels to write.
struct PictureJob {
  const char* name;  // entry name in the archive = file name without .png
  // A plain function pointer is enough because the lambdas in the table capture nothing. Arguments
  // such as an expression or a page number are therefore fixed inside each lambda.
  Canvas (*paint)();
  PngChannels channels;
};

// Pictures are painted and written in this order, and names must be unique, since each one becomes
// a file in the same directory. Gallery pages count from 0 and their second argument is the look
// (0 plain, 1 lit, 2 with pictures in place), so "Agal2_lit" is (1, 1). The meter rows are centred
// on 5: a P suffix subtracts its number and a T suffix adds it, so "TOREN_P02" passes 3 and
// "TOREN_T03" passes 8.
constexpr PictureJob kPictures[] = {
    {"Ahill_night", vrd::demo_art::PaintHillNight, PngChannels::kRgb},
    {"Ahill_dusk", vrd::demo_art::PaintHillDusk, PngChannels::kRgb},
    {"Atown_night", vrd::demo_art::PaintTownNight, PngChannels::kRgb},
    {"Asky_meteor", vrd::demo_art::PaintSkyMeteor, PngChannels::kRgb},
    {"Bmina_normal", [] { return vrd::demo_art::PaintMina(Expression::kNormal); },
     PngChannels::kRgba},
    {"Bmina_smile", [] { return vrd::demo_art::PaintMina(Expression::kSmile); },
     PngChannels::kRgba},
    {"Bsorato_normal", [] { return vrd::demo_art::PaintSorato(Expression::kNormal); },
     PngChannels::kRgba},
    {"Bsorato_smile", [] { return vrd::demo_art::PaintSorato(Expression::kSmile); },
     PngChannels::kRgba},
    {"Bstar_event", vrd::demo_art::PaintStarEvent, PngChannels::kRgba},
    {"Pparts", vrd::demo_art::PaintItemSheet, PngChannels::kRgb},
    {"Asky_tall", vrd::demo_art::PaintTallSky, PngChannels::kRgb},
    {"Ostar", vrd::demo_art::PaintStarSprite, PngChannels::kRgb},
    {"Atitle", vrd::demo_art::PaintTitleScreen, PngChannels::kRgb},
    {"Aend_card", vrd::demo_art::PaintEndCard, PngChannels::kRgb},
    {"Atown_map", vrd::demo_art::PaintTownMap, PngChannels::kRgb},
    {"sys_qbtn", vrd::demo_art::PaintQuickButtonSheet, PngChannels::kRgb},
    {"AUTO_BAR", vrd::demo_art::PaintAutoBar, PngChannels::kRgb},
    {"AUTO_CR", vrd::demo_art::PaintAutoMarker, PngChannels::kRgb},
    {"sys_clickw", vrd::demo_art::PaintClickMarker, PngChannels::kRgb},
    {"sys_sw", vrd::demo_art::PaintChoiceButton, PngChannels::kRgb},
    {"sys_sw2", vrd::demo_art::PaintLongChoiceButton, PngChannels::kRgb},
    {"sys_bl_bar", vrd::demo_art::PaintBacklogBar, PngChannels::kRgb},
    {"sys_bl_cur", vrd::demo_art::PaintBacklogThumb, PngChannels::kRgb},
    {"sys_blVR", vrd::demo_art::PaintVoiceIcon, PngChannels::kRgb},
    {"ss_kaiso", vrd::demo_art::PaintRecollectionScreen, PngChannels::kRgb},
    {"ss_kaiso2", vrd::demo_art::PaintRecollectionScreenLit, PngChannels::kRgb},
    {"Agal1", [] { return vrd::demo_art::PaintGalleryPicture(0, 0); }, PngChannels::kRgb},
    {"Agal1_lit", [] { return vrd::demo_art::PaintGalleryPicture(0, 1); }, PngChannels::kRgb},
    {"Agal1_open", [] { return vrd::demo_art::PaintGalleryPicture(0, 2); }, PngChannels::kRgb},
    {"Agal2", [] { return vrd::demo_art::PaintGalleryPicture(1, 0); }, PngChannels::kRgb},
    {"Agal2_lit", [] { return vrd::demo_art::PaintGalleryPicture(1, 1); }, PngChannels::kRgb},
    {"Agal2_open", [] { return vrd::demo_art::PaintGalleryPicture(1, 2); }, PngChannels::kRgb},
    {"Amusic", [] { return vrd::demo_art::PaintMusicRoomPicture(0); }, PngChannels::kRgb},
    {"Amusic_lit", [] { return vrd::demo_art::PaintMusicRoomPicture(1); }, PngChannels::kRgb},
    {"Amusic_open", [] { return vrd::demo_art::PaintMusicRoomPicture(2); }, PngChannels::kRgb},
    {"sys_vwplate", vrd::demo_art::PaintGalleryPlate, PngChannels::kRgb},
    {"sys_vwnum", vrd::demo_art::PaintPercentDigits, PngChannels::kRgb},
    {"TreeMain", [] { return vrd::demo_art::PaintTreePicture(TreePart::kFrame, false); },
     PngChannels::kRgb},
    {"TreeA'", [] { return vrd::demo_art::PaintTreePicture(TreePart::kRoot, false); },
     PngChannels::kRgb},
    {"TreeA", [] { return vrd::demo_art::PaintTreePicture(TreePart::kRoot, true); },
     PngChannels::kRgb},
    {"TreeB'", [] { return vrd::demo_art::PaintTreePicture(TreePart::kLeftNode, false); },
     PngChannels::kRgb},
    {"TreeB", [] { return vrd::demo_art::PaintTreePicture(TreePart::kLeftNode, true); },
     PngChannels::kRgb},
    {"8TreeA'", [] { return vrd::demo_art::PaintTreePicture(TreePart::kFirstChild, false); },
     PngChannels::kRgb},
    {"8TreeA", [] { return vrd::demo_art::PaintTreePicture(TreePart::kFirstChild, true); },
     PngChannels::kRgb},
    {"8TreeB'", [] { return vrd::demo_art::PaintTreePicture(TreePart::kChild, false); },
     PngChannels::kRgb},
    {"8TreeB", [] { return vrd::demo_art::PaintTreePicture(TreePart::kChild, true); },
     PngChannels::kRgb},
    {"amapa", [] { return vrd::demo_art::PaintTownChart(false); }, PngChannels::kRgb},
    {"amapb", [] { return vrd::demo_art::PaintTownChart(true); }, PngChannels::kRgb},
    {"mapchar", vrd::demo_art::PaintMapIcons, PngChannels::kRgb},
    {"TOREN_00", [] { return vrd::demo_art::PaintJealousyMeter(5); }, PngChannels::kRgb},
    {"TOREN_P01", [] { return vrd::demo_art::PaintJealousyMeter(4); }, PngChannels::kRgb},
    {"TOREN_P02", [] { return vrd::demo_art::PaintJealousyMeter(3); }, PngChannels::kRgb},
    {"TOREN_P03", [] { return vrd::demo_art::PaintJealousyMeter(2); }, PngChannels::kRgb},
    {"TOREN_P04", [] { return vrd::demo_art::PaintJealousyMeter(1); }, PngChannels::kRgb},
    {"TOREN_T01", [] { return vrd::demo_art::PaintJealousyMeter(6); }, PngChannels::kRgb},
    {"TOREN_T02", [] { return vrd::demo_art::PaintJealousyMeter(7); }, PngChannels::kRgb},
    {"TOREN_T03", [] { return vrd::demo_art::PaintJealousyMeter(8); }, PngChannels::kRgb},
    {"TOREN_T04", [] { return vrd::demo_art::PaintJealousyMeter(9); }, PngChannels::kRgb},
    {"Acredits", vrd::demo_art::PaintCreditsCard, PngChannels::kRgb},
};

// Where the engine puts a picture of `width` centred on x (left 250, right 550, centre 400),
// at the top of the screen.
void DrawAtSlot(Canvas& scene, const Canvas& picture, int centre_x) {
  // `centre_x` is a centre while DrawOver takes a left edge, so half the width is subtracted. A
  // picture 300 wide at 400 starts at column 250; one wider than twice `centre_x` gets a negative
  // offset.
  scene.DrawOver(picture, centre_x - picture.width() / 2, 0);
}

// Scenes as a player sees them: background, then the character or event pictures.
bool WritePreviews(const std::filesystem::path& dir) {
  // Each entry owns its canvases, and `background` is also the surface the scene is composed on.
  struct Preview {
    const char* name;
    Canvas background;
    Canvas left;
    Canvas right;
  };
  // A canvas of zero width stands for an empty slot; the loop below tests the width before
  // drawing.
  const Canvas none(0, 0);
  // The backgrounds and side characters of all the scenes are painted here, before the first file
  // is written, so they are in memory together.
  Preview previews[] = {
      {"preview_hill_night", vrd::demo_art::PaintHillNight(),
       vrd::demo_art::PaintMina(Expression::kNormal),
       vrd::demo_art::PaintSorato(Expression::kSmile)},
      {"preview_hill_dusk", vrd::demo_art::PaintHillDusk(),
       vrd::demo_art::PaintSorato(Expression::kNormal),
       vrd::demo_art::PaintMina(Expression::kSmile)},
      {"preview_town_night", vrd::demo_art::PaintTownNight(),
       vrd::demo_art::PaintMina(Expression::kSmile), none},
      {"preview_star_event", vrd::demo_art::PaintSkyMeteor(), none, none},
  };
  bool ok = true;
  for (Preview& preview : previews) {
    // A reference, so the figures are drawn straight into the entry's background without copying
    // it. The background is no longer clean afterwards and serves one scene only.
    Canvas& scene = preview.background;
    // This scene is chosen by its name, so renaming the entry above without changing this string
    // would drop the event picture. The string_view makes it a comparison of text, not of
    // pointers.
    if (std::string_view(preview.name) == "preview_star_event") {
      DrawAtSlot(scene, vrd::demo_art::PaintStarEvent(), 400);
    }
    // The slot centres are 300 pixels apart, so wider pictures can overlap, and the right one then
    // lies on top because it is drawn second.
    if (preview.left.width() > 0) DrawAtSlot(scene, preview.left, 250);
    if (preview.right.width() > 0) DrawAtSlot(scene, preview.right, 550);
    const std::string error = vrd::demo_art::WritePng(dir / (std::string(preview.name) + ".png"),
                                                      scene, PngChannels::kRgb);
    // An empty string means success. A failure is reported and remembered, but the remaining
    // scenes are still written.
    if (!error.empty()) {
      std::fprintf(stderr, "demo_art_generator: %s\n", error.c_str());
      ok = false;
    }
  }
  return ok;
}

}  // namespace

// Exit codes: 0 when everything was written, 1 when the directory or any picture failed, 2 for a
// wrong command line.
int main(int argc, char** argv) {
  std::filesystem::path output_dir;
  bool preview = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--preview") {
      preview = true;
    } else if (output_dir.empty() && !arg.starts_with("-")) {
      output_dir = arg;
    } else {
      // An unknown option or a second directory clears the path, which the check after the loop
      // turns into the usage message. Stopping here matters: otherwise "--bad out" would go on to
      // accept "out" and run.
      output_dir.clear();
      break;
    }
  }
  if (output_dir.empty()) {
    std::fprintf(stderr, "usage: demo_art_generator OUTPUT_DIR [--preview]\n");
    return 2;
  }
  std::error_code error;
  // The overload with an error code reports failure without throwing, and a directory that already
  // exists is not an error.
  std::filesystem::create_directories(output_dir, error);
  if (error) {
    std::fprintf(stderr, "demo_art_generator: %s: %s\n", output_dir.string().c_str(),
                 error.message().c_str());
    return 1;
  }

  const auto start = std::chrono::steady_clock::now();
  int failures = 0;
  for (const PictureJob& job : kPictures) {
    // The canvas lives for one turn of the loop, so the pictures from the table are not all held
    // in memory at once.
    const Canvas picture = job.paint();
    const std::string message = vrd::demo_art::WritePng(
        output_dir / (std::string(job.name) + ".png"), picture, job.channels);
    // One failed file does not stop the run, so a single run reports all the files that could not
    // be written.
    if (!message.empty()) {
      std::fprintf(stderr, "demo_art_generator: %s\n", message.c_str());
      ++failures;
    }
  }
  // The meteor animation has its own writer and is not in the table; it follows the same
  // convention of an empty string for success.
  if (const std::string message = vrd::demo_art::WriteMeteorAnimation(output_dir / "NMETEOR");
      !message.empty()) {
    std::fprintf(stderr, "demo_art_generator: %s\n", message.c_str());
    ++failures;
  }
  // Without the option the previews are not even painted. Several failed previews add just one to
  // the count, which is enough because only zero or non-zero matters below.
  if (preview && !WritePreviews(output_dir)) ++failures;
  const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now() - start);
  // The number is the size of the table, so it leaves out the animation and the previews and does
  // not drop when a write fails. The time covers painting as well as writing.
  std::printf("demo_art_generator: %zu pictures in %lld ms\n", std::size(kPictures),
              static_cast<long long>(elapsed.count()));
  return failures == 0 ? 0 : 1;
}
