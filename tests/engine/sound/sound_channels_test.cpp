/*
 * Plays voices, effects and music from small generated archives on the test platform, and reads
 * the result from the sound slots, the script values and the mixed samples. SoundFixture writes
 * the archives, switches sound output on and starts the engine; tests then call the sound commands
 * directly or let a script line do it. Time passes only as the tests advance it, so lengths and
 * volumes can be checked exactly. Names repeated across archives with sounds of different length
 * or kind show which archive was chosen.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "engine/archive/bytes.h"
#include "engine/sound/music.h"
#include "engine/sound/ogg_voice.h"
#include "engine/sound/sound.h"
#include "engine/sound/sound_commands.h"
#include "engine/sound/wady.h"
#include "tests/engine/engine_fixture.h"
#include "tests/engine/sound/ogg_encoder.h"

namespace vrd {
namespace {

using testing::Bytes;

// A block-coded mono effect of `samples` samples (one code block of none).
Bytes Effect(std::uint32_t samples) {
  // The header is followed by a bare block head: four unread bytes, a code count of zero and the
  // start value. Only the first sample sounds; the rest of the PCM length is silence.
  Bytes entry(sound::kWadyHeaderSize + 10, 0);
  std::copy_n("WADY", 4, entry.begin());
  // The PCM length in bytes, which sets how long the effect plays: 4410 samples at 22050 Hz last
  // 0.2 seconds.
  WriteLe32(entry.data() + 20, samples * 2);
  entry[32] = 1;
  entry[34] = 1;
  WriteLe32(entry.data() + 36, 22050);
  // Bytes per second: 22050 samples of two bytes.
  WriteLe32(entry.data() + 40, 44100);
  entry[44] = 2;
  entry[46] = 16;
  entry[sound::kWadyHeaderSize + 8] = 0xE8;  // start value 1000
  entry[sound::kWadyHeaderSize + 9] = 0x03;
  return entry;
}

// A byte-coded mono track at 1 kHz, looping from its start. Second s holds
// the sample (s + 1) x 512 throughout (a byte 0x80 + n sets the predictor to
// n x 512), so where play has got to shows which second the buffer holds.
constexpr std::int16_t kTrackSecondStep = 512;
Bytes Track(std::uint32_t seconds) {
  // One byte per sample at 1 kHz. The loop start and loop predictors stay zero in the header.
  const std::uint32_t bytes = seconds * 1000;
  Bytes entry(sound::kWadyHeaderSize, 0);
  std::copy_n("WADY", 4, entry.begin());
  entry[5] = 1;
  entry[6] = 1;
  WriteLe32(entry.data() + 8, 1000);
  WriteLe32(entry.data() + 12, bytes);
  WriteLe32(entry.data() + 20, bytes * 2);
  for (std::uint32_t second = 0; second < seconds; ++second) {
    // These codes set the sample outright, so a second's value does not depend on what was decoded
    // before it. This holds up to 63 seconds: the last byte is then 0xBF for 32256, while 0xC0
    // would turn negative.
    entry.insert(entry.end(), 1000, static_cast<std::uint8_t>(0x81 + second));
  }
  return entry;
}

// An engine with sound on and a known set of archives. The same name may stand in several of them
// on purpose: BOTH is long in voice archive 1 and short in archive 3, and DUAL is a voice as well
// as an effect.
class SoundFixture {
 public:
  explicit SoundFixture(const std::string& main = "*sleep 0") : engine({{"MAIN", main}}) {
    // One second against 0.2 seconds, so that the 500 ms probe in Started can tell the two apart.
    const Bytes long_voice = testing::EncodeOggTone(22050, 1.0);
    const Bytes short_voice = testing::EncodeOggTone(22050, 0.2);
    const auto& folder = engine.folder.path();
    testing::WriteFile(
        folder / "mg_ogg1.vrd",
        testing::ArchiveBytes(
            {{"V1", long_voice}, {"V1X", short_voice}, {"BOTH", long_voice}, {"DUAL", long_voice}},
            false));
    testing::WriteFile(folder / "mg_ogg3.vrd",
                       testing::ArchiveBytes({{"BOTH", short_voice}}, false));
    testing::WriteFile(
        folder / "mg_se0.vrd",
        testing::ArchiveBytes(
            {{"DUAL", Effect(4410)}, {"SEH2A", Effect(4410)}, {"PLAIN", Effect(4410)}}, false));
    testing::WriteFile(
        folder / "mg_se2.vrd",
        testing::ArchiveBytes({{"LOOP", Effect(4410)}, {"SEH4ABCD2_2", Effect(4410)}}, false));
    testing::WriteFile(folder / "mg_bgm.vrd", testing::ArchiveBytes({{"M01", Track(6)}}, false));
    // Output has to be on before the sound is set up; without it InitSound returns false and the
    // slots stay empty.
    engine.platform.SetSoundOutput(true);
    form = &engine.Start();
    sound::InitSound(*form);
  }

  // What the last command started: the voice's length, an effect, a loop.
  std::string Started() {
    const auto& slots = form->sound.slots;
    // The voice is looked at first, so an effect sounding beside a voice would not be reported. A
    // voice that has already ended falls through to the other slots.
    if (slots[sound::kVoiceSlot] != 0 && sound::IsVoicePlaying(*form)) {
      // This moves the platform's clock, so a second call may give another answer.
      engine.platform.AdvanceTime(500);
      return sound::IsVoicePlaying(*form) ? "long voice" : "short voice";
    }
    if (slots[sound::kEffectSlot] != 0) return "effect";
    if (slots[sound::kLoopingEffectSlot] != 0) return "loop " + form->sound.looping_effect;
    return "nothing";
  }

  testing::EngineFixture engine;
  // Set by the constructor to the form that Start returned; the tests use it without a null check.
  TForm1* form = nullptr;
};

// Each row performs one command on a fresh fixture and names what should be heard. The rows cover
// the order in which archives are searched, the switches that silence a command, and the names
// that are replaced by a variant.
TEST(SoundChannelsTest, ArchiveOrderSwitchesAndCategories) {
  struct Case {
    const char* label;
    std::function<void(TForm1&)> act;
    std::string started;
  };
  // The name \" V1\\r\" shows that the space and carriage return around a name are dropped before
  // the lookup.
  const std::vector<Case> cases = {
      {"voice archive 3 wins", [](TForm1& f) { sound::CommandVoice(f, "BOTH"); }, "short voice"},
      {"voice", [](TForm1& f) { sound::CommandVoice(f, " V1\r"); }, "long voice"},
      {"voices before effects", [](TForm1& f) { sound::CommandSe(f, "DUAL"); }, "long voice"},
      {"CV1 off",
       [](TForm1& f) {
         // With voices of this kind off, the search goes on to the effect of the same name instead
         // of giving up.
         f.config.cv1 = 0;
         sound::CommandSe(f, "DUAL");
       },
       "effect"},
      {"category on", [](TForm1& f) { sound::CommandSe(f, "SEH2A"); }, "effect"},
      {"category off",
       [](TForm1& f) {
         // The digit after SEH picks the category, here 2 for SEH2A.
         f.config.se_categories[2] = 0;
         sound::CommandSe(f, "SEH2A");
       },
       "nothing"},
      {"voice command not filtered",
       [](TForm1& f) {
         // The same category is off here, yet the effect sounds: the filter belongs to the effect
         // command, not to the voice command, which also finds effects.
         f.config.se_categories[2] = 0;
         sound::CommandVoice(f, "SEH2A");
       },
       "effect"},
      {"SE_ENA off",
       [](TForm1& f) {
         f.config.se_enabled = 0;
         sound::CommandSe(f, "PLAIN");
       },
       "nothing"},
      {"effect archive 2 loops", [](TForm1& f) { sound::CommandSe(f, "LOOP"); }, "loop LOOP"},
      {"level variant",
       [](TForm1& f) {
         // The level replaces the digit at the end of the name, so _0 becomes _2.
         f.config.se_levels[1] = 2;
         sound::CommandSeLoop(f, "SEH4ABCD2_0");
       },
       "loop SEH4ABCD2_2"},
      {"skip",
       [](TForm1& f) {
         f.flags.skip_state = 1;
         sound::CommandVoice(f, "V1");
       },
       "nothing"},
      {"names variant",
       [](TForm1& f) {
         // With this value at 1 the name with an X added is tried, and V1X is the short voice.
         f.values.table.S(6) = 1;
         sound::CommandVoice(f, "V1");
       },
       "short voice"},
  };
  for (const Case& c : cases) {
    // A fresh fixture per row keeps one row's switches from reaching the next.
    SoundFixture fixture;
    c.act(*fixture.form);
    EXPECT_EQ(fixture.Started(), c.started) << c.label;
  }
}

// Here the names come from script lines in lower or mixed case, while the archives hold them in
// capitals. Category and level must still be recognised; the name of the running loop keeps the
// script's spelling.
TEST(SoundChannelsTest, ScriptNamesInAnyCaseKeepTheirCategoryAndLevel) {
  struct Case {
    const char* line;
    std::function<void(shell::Configuration&)> set;
    std::string started;
  };
  const std::vector<Case> cases = {
      {"*se seh2a", [](shell::Configuration& c) { c.se_categories[2] = 0; }, "nothing"},
      {"*se Seh2a", [](shell::Configuration&) {}, "effect"},
      {"*seloop seh4abcd2_0", [](shell::Configuration& c) { c.se_categories[4] = 0; }, "nothing"},
      {"*seloop seh4abcd2_0", [](shell::Configuration& c) { c.se_levels[1] = 2; },
       "loop seh4abcd2_2"},
  };
  for (const Case& c : cases) {
    SoundFixture fixture(c.line);
    // The switches are set before RunUntil, because the script line makes its sound during that
    // run.
    c.set(fixture.form->config);
    fixture.engine.RunUntil(100);
    EXPECT_EQ(fixture.Started(), c.started) << c.line;
  }
}

// V1 is recorded under the variant that played, V1X, whereas BOTH has no variant and keeps its
// plain name. The page list puts a space after each name, including the last.
TEST(SoundChannelsTest, VoiceCommandKeepsTheNameForReplayAndThePage) {
  SoundFixture fixture;
  fixture.form->values.table.S(6) = 1;
  sound::CommandVoice(*fixture.form, "V1");
  sound::CommandVoice(*fixture.form, "BOTH");
  EXPECT_EQ(fixture.form->sound.last_voice, "BOTH");
  EXPECT_EQ(fixture.form->text.page_voice_list, "V1X BOTH ");
  // Silence first, so that a voice heard afterwards can only come from the replay, which finds the
  // short BOTH of archive 3 again.
  sound::StopAllChannels(*fixture.form);
  EXPECT_FALSE(sound::IsVoicePlaying(*fixture.form));
  sound::ReplayVoice(*fixture.form);
  EXPECT_EQ(fixture.Started(), "short voice");
}

TEST(SoundChannelsTest, LoopingEffectRunsUntilStopped) {
  SoundFixture fixture;
  sound::CommandSe(*fixture.form, "LOOP");
  // Ten times the effect's 0.2 seconds: it can still be playing only because it loops.
  fixture.engine.platform.AdvanceTime(2000);
  EXPECT_NE(fixture.form->sound.slots[sound::kLoopingEffectSlot], 0u);
  EXPECT_TRUE(fixture.form->platform.Sound().IsPlaying(
      fixture.form->sound.slots[sound::kLoopingEffectSlot]));
  // Stopping clears both the slot and the remembered name.
  sound::StopLoopingEffect(*fixture.form);
  EXPECT_EQ(fixture.form->sound.slots[sound::kLoopingEffectSlot], 0u);
  EXPECT_EQ(fixture.form->sound.looping_effect, "");
}

TEST(SoundChannelsTest, LeftClickStopsTheVoiceUnlessThroughOrWaitKindFour) {
  struct Case {
    int cv_through;
    int wait_kind;
    int click_guard;
    bool stops;
  };
  // With wait kind 1 a click guard of 5 keeps the voice going, while a guard of 2 lets the click
  // stop it.
  for (const Case& c : {Case{0, 0, 0, true}, Case{1, 0, 0, false}, Case{0, 4, 0, false},
                        Case{0, 1, 5, false}, Case{0, 1, 2, true}}) {
    SoundFixture fixture;
    TForm1& form = *fixture.form;
    sound::CommandVoice(form, "V1");
    form.config.cv_through = c.cv_through;
    form.flags.wait_kind = c.wait_kind;
    form.flags.click_guard = c.click_guard;
    form.PBMouseDown(platform::MouseButton::Left, {}, 10, 10);
    // No time has been advanced since the one-second voice began, so only the click can have ended
    // it.
    EXPECT_EQ(!sound::IsVoicePlaying(form), c.stops)
        << c.cv_through << " " << c.wait_kind << " " << c.click_guard;
  }
}

TEST(SoundChannelsTest, TrailingSilenceIsCutToTheLastSoundButNeverBelowHalf) {
  struct Case {
    std::vector<std::int16_t> samples;
    std::size_t kept;
  };
  // The cut falls after the last nonzero sample, or at half the length if that is later. In the
  // second row the zero between 2 and 5 stays, and 4 of 6 samples are kept. In the third the sound
  // ends after 1 sample, but half of 8 keeps 4.
  for (const Case& c :
       {Case{{1, 2, 3, 4, 0, 0, 0, 0}, 4}, Case{{1, 2, 0, 5, 0, 0}, 4},
        Case{{9, 0, 0, 0, 0, 0, 0, 0}, 4}, Case{{0, 0, 0, 0}, 2}, Case{{1, 2, 3, 4}, 4}}) {
    EXPECT_EQ(sound::KeptVoiceSamples(c.samples), c.kept);
  }
  // A tone of 0.5 seconds and 0.3 of silence must shrink to between 0.4 and 0.6 seconds, 8820 to
  // 13230 samples. The bounds are loose because Vorbis is lossy and the end of the tone is not
  // reproduced exactly.
  const auto voice = sound::DecodeOggVoice(testing::EncodeOggTone(22050, 0.5, 0.3));
  ASSERT_TRUE(voice.has_value());
  EXPECT_EQ(voice->format.channels, 1);
  EXPECT_EQ(voice->format.rate, 22050);
  EXPECT_LT(voice->samples.size(), 22050u * 6 / 10);
  EXPECT_GT(voice->samples.size(), 22050u * 4 / 10);
  EXPECT_FALSE(sound::DecodeOggVoice(Bytes(100, 'O')).has_value());
}

TEST(SoundMusicTest, FadeStopsTheTrackOnceTheVolumePassesTheQuietest) {
  struct Case {
    int vol3;
    int step;
    int ticks;
  };
  // The track stops when the volume falls below -3000; reaching it is not enough. From -1800 in
  // steps of 30, tick 40 arrives at -3000 and tick 41 stops. From -2990 in steps of 5 it goes
  // -2995, -3000, -3005: three ticks.
  for (const Case& c : {Case{-1800, 30, 41}, Case{0, 100, 31}, Case{-2990, 5, 3}}) {
    SoundFixture fixture;
    TForm1& form = *fixture.form;
    form.config.vol3 = c.vol3;
    sound::RequestMusic(form, 1);
    ASSERT_NE(form.sound.slots[sound::kMusicSlot], 0u);
    // A negative request starts a fade by that step instead of naming a track, and the requested
    // number in S(5) is 0 at once, while the track still sounds.
    sound::RequestMusic(form, -c.step);
    EXPECT_EQ(form.values.table.S(5), 0);
    int ticks = 0;
    // Each refill takes one fade step. The cap ends the loop if the track should never stop.
    while (form.sound.slots[sound::kMusicSlot] != 0 && ticks < 1000) {
      sound::RefillMusic(form);
      ++ticks;
    }
    EXPECT_EQ(ticks, c.ticks) << c.vol3 << " " << c.step;
  }
}

TEST(SoundMusicTest, RequestsByNumberAndTheMusicSwitch) {
  SoundFixture fixture;
  TForm1& form = *fixture.form;
  sound::CommandMusic(form, "1");
  const auto playing = form.sound.slots[sound::kMusicSlot];
  ASSERT_NE(playing, 0u);
  sound::CommandMusic(form, "1");  // the same number does not restart
  EXPECT_EQ(form.sound.slots[sound::kMusicSlot], playing);
  sound::CommandMusic(form, "7");  // absent: stays stopped, yet counts as requested
  EXPECT_EQ(form.values.table.S(5), 7);
  // Track 1 starts anew, since 7 was the last request.
  sound::CommandMusic(form, "1");
  form.config.bgm_enabled = 0;
  // With the switch off, a restart leaves the music stopped and the number in S(3); the restart
  // after switching it on brings track 1 back.
  sound::RestartMusic(form);
  EXPECT_EQ(form.sound.slots[sound::kMusicSlot], 0u);
  EXPECT_EQ(form.values.table.S(3), 1);
  form.config.bgm_enabled = 1;
  sound::RestartMusic(form);
  EXPECT_NE(form.sound.slots[sound::kMusicSlot], 0u);
  EXPECT_EQ(form.values.table.S(5), 1);
}

TEST(SoundMusicTest, VolumeChangesReachThePlayingMusicAndTheRefillKeepsItGoing) {
  SoundFixture fixture;
  TForm1& form = *fixture.form;
  form.config.vol3 = 0;
  sound::RequestMusic(form, 1);
  auto& platform = fixture.engine.platform;
  // Eleven seconds: past the track's end, and far past the four seconds the
  // buffer held at the start. The six-second track has looped to its last
  // second; without the refill the buffer would still play its fourth.
  for (int tick = 0; tick < 200; ++tick) {
    platform.AdvanceTime(platform::kTimerPeriodMs);
    sound::RefillMusic(form);
  }
  std::vector<std::int16_t> loud = platform.MixFor(20);
  // Eleven seconds into a six-second loop is second 5, counted from 0, which holds 6 x 512 = 3072.
  // A buffer left without refills would give 4 x 512 = 2048.
  EXPECT_EQ(loud[100], 6 * kTrackSecondStep);
  form.config.vol3 = -2000;
  sound::ApplyVolumes(form);
  std::vector<std::int16_t> quiet = platform.MixFor(20);
  // A volume of -2000 is a tenth of the amplitude: 3072 becomes about 307, with 1 allowed for
  // rounding. The second mix is 20 ms later and still inside the same second of the track.
  EXPECT_NEAR(quiet[100], 6 * kTrackSecondStep / 10, 1);
}

// Output is never switched on here. The calls must then do nothing, reporting no sound and leaving
// the slots zero, so that a game runs on a machine without audio.
TEST(SoundChannelsTest, WithoutOutputEverythingSucceedsSilently) {
  testing::EngineFixture engine({{"MAIN", "*sleep 0"}});
  TForm1& form = engine.Start();
  EXPECT_FALSE(sound::InitSound(form));
  EXPECT_EQ(sound::PlaySoundByName(form, "ANYTHING"), 0);
  sound::RequestMusic(form, 3);
  sound::RefillMusic(form);
  sound::ApplyVolumes(form);
  EXPECT_FALSE(sound::IsVoicePlaying(form));
  EXPECT_EQ(form.sound.slots, (std::array<platform::SoundBufferId, sound::kSlotCount>{}));
}

// Name slot 7 sounds on every change of the hovered clickable area, also
// when the pointer leaves the areas, and not while it stays.
TEST(SoundChannelsTest, TheHoverSoundOfAreasPlaysOnEveryChange) {
  testing::EngineFixture engine(
      {{"MAIN", "*string 7,HOVER\n*clickmap town\n{\n{\n}"},
       {"MAP", ":TOWN\n2\nStation,100,100,200,200\nPort,300,100,400,200\n:TOWNX\n0"}});
  testing::WriteFile(engine.folder.path() / "mg_se0.vrd",
                     testing::ArchiveBytes({{"HOVER", Effect(4410)}}, false));
  engine.platform.SetSoundOutput(true);
  TForm1& form = engine.Start();
  engine.RunUntil(300);
  // The script must have reached its wait on the map, or the moves below would not be tested
  // against the areas.
  ASSERT_EQ(form.flags.choice_wait, 4);
  // The rows depend on their order, as each move starts where the last one ended. Hovered is the
  // area's number counted from 1, and 0 outside them: x 150 lies in Station, x 350 in Port.
  const struct {
    int x, y;
    int hovered;
    bool sounds;
  } moves[] = {{150, 150, 1, true}, {160, 160, 1, false}, {350, 150, 2, true},
               {500, 500, 0, true}, {510, 510, 0, false}, {150, 150, 1, true}};
  for (const auto& move : moves) {
    // Emptying the slot first means that a sound found there after the move was started by that
    // move.
    sound::StopSlot(form, sound::kEffectSlot);
    form.PBMouseMove({}, move.x, move.y);
    EXPECT_EQ(form.script.choices.hovered, move.hovered) << move.x << ',' << move.y;
    EXPECT_EQ(form.sound.slots[sound::kEffectSlot] != 0, move.sounds) << move.x << ',' << move.y;
  }
}

}  // namespace
}  // namespace vrd
