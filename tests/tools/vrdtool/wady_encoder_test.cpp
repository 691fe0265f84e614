/*
 * Checks the two WADY encoders, the WAV reader and the sound side of pack and extract. Synthetic
 * music and speech are encoded, decoded by the engine and judged by signal-to-noise ratio, since
 * the coding loses detail; a separate test uses samples that must come back exactly. Byte coding
 * is decoded through DecodeMusic and block coding through DecodeEffect, and the two must not be
 * mixed. The command tests run whole archives through RunPack and RunExtract, where the archive's
 * file name decides how a sound is stored.
 */
#include "tools/vrdtool/wady_encoder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <sstream>

#include "engine/sound/wady.h"
#include "tests/tools/vrdtool/test_files.h"
#include "tools/vrdtool/commands.h"
#include "tools/vrdtool/wav_file.h"

namespace vrd::tool {
namespace {

using Bytes = std::vector<std::uint8_t>;
using testing::ReadFile;
using testing::ScratchFolder;
using testing::WriteFile;

constexpr double kPi = 3.14159265358979;

// Chords of sines under a slow envelope with a plucked melody on top, left and
// right slightly different: what music spends its samples on.
PcmAudio MusicLike(int rate, int channels, double seconds) {
  // Samples are interleaved, one per channel for each frame, so the sample count is frames times
  // channels.
  PcmAudio audio{channels, rate, {}};
  const auto frames = static_cast<std::size_t>(seconds * rate);
  const double chord[] = {220.0, 277.18, 329.63, 440.0};
  const double melody[] = {659.25, 587.33, 523.25, 783.99};
  for (std::size_t f = 0; f < frames; ++f) {
    const double t = static_cast<double>(f) / rate;
    // Swings between 0.2 and 1.0 once every two seconds, so quiet and loud passages both occur.
    const double envelope = 0.6 + 0.4 * std::sin(2 * kPi * 0.5 * t);
    double pad = 0;
    for (const double hz : chord) pad += std::sin(2 * kPi * hz * t);
    const double note_time = std::fmod(t, 0.25);
    // A new note starts every quarter second and the four notes repeat each second; note_time
    // restarts with it, so each pluck decays from its own beginning.
    const double note = melody[static_cast<int>(t / 0.25) % 4];
    const double pluck = std::exp(-8 * note_time) * std::sin(2 * kPi * note * t);
    for (int c = 0; c < channels; ++c) {
      // Four sines add up to at most 4, so the peak is below 3500 * 4 + 9000 = 23000 and fits 16
      // bits without a clamp.
      const double value = 3500 * envelope * pad + (c == 0 ? 9000 : 7000) * pluck;
      audio.samples.push_back(static_cast<std::int16_t>(std::lround(value)));
    }
  }
  return audio;
}

// Voiced bursts (a buzzing glottal pulse through two formants) separated by
// noise and silence, like syllables.
PcmAudio SpeechLike(int rate, double seconds) {
  PcmAudio audio{1, rate, {}};
  std::mt19937 random(7);
  // The standard fixes the generator's sequence but not the distribution's algorithm, so exact
  // samples can differ between standard libraries. Compare against thresholds, not stored values.
  std::normal_distribution<double> noise(0, 1);
  // Position and velocity of the two resonators. They live outside the loop because each sample
  // continues from the last one, which lets the sound ring on after the excitation stops.
  double f1 = 0, f1v = 0, f2 = 0, f2v = 0;
  const auto frames = static_cast<std::size_t>(seconds * rate);
  for (std::size_t f = 0; f < frames; ++f) {
    const double t = static_cast<double>(f) / rate;
    // Each 0.3 second syllable has 0.18 seconds of voice, 0.06 of noise and 0.06 of silence.
    const double syllable = std::fmod(t, 0.3);
    const double pitch = 110 + 30 * std::sin(2 * kPi * 1.3 * t);
    double excitation = 0;
    if (syllable < 0.18) {
      // A pulse that is on for the first tenth of each pitch period, with the pitch moving between
      // 80 and 140 Hz.
      excitation = std::fmod(t * pitch, 1.0) < 0.1 ? 1.0 : 0.0;
    } else if (syllable < 0.24) {
      excitation = 0.15 * noise(random);
    }
    // Two resonators, around 700 Hz and 1200 Hz.
    auto resonate = [&](double& y, double& v, double hz, double in) {
      const double w = 2 * kPi * hz / rate;
      // The velocity is updated first and the position then uses the new value; this order keeps
      // the oscillation stable, and the factor 0.97 damps it.
      v = 0.97 * v - w * y + in;
      y = y + w * v;
      return y;
    };
    const double value =
        resonate(f1, f1v, 700, excitation) + 0.5 * resonate(f2, f2v, 1200, excitation);
    // Unlike the music, the resonators have no simple peak bound, so the value is clamped before
    // the cast.
    audio.samples.push_back(static_cast<std::int16_t>(std::clamp(value * 900, -32768.0, 32767.0)));
  }
  return audio;
}

// Non-fatal checks, as the function returns a value; a failed decode gives no samples and the
// caller's size or content comparison then fails too.
std::vector<std::int16_t> DecodeMusic(const Bytes& entry) {
  const auto wave = sound::DecodeWadyByteSound(entry);
  EXPECT_TRUE(wave && wave->complete);
  return wave ? wave->samples : std::vector<std::int16_t>{};
}

std::vector<std::int16_t> DecodeEffect(const Bytes& entry) {
  const auto wave = sound::DecodeWadyEffect(entry);
  EXPECT_TRUE(wave && wave->complete);
  return wave ? wave->samples : std::vector<std::int16_t>{};
}

// Measured thresholds sit a little under what the encoders reach (see the
// SNR table in the README); the greedy search is what the trellis must beat.
TEST(WadyEncoderTest, RoundTripsThroughTheEngineDecoderWithGoodSnr) {
  struct Case {
    const char* what;
    PcmAudio audio;
    bool bytes;
    double min_snr;
  };
  const Case cases[] = {
      {"music, byte coding", MusicLike(11025, 2, 0.5), true, 30},
      {"speech, byte coding", SpeechLike(11025, 0.6), true, 24},
      {"music, block coding", MusicLike(11025, 2, 0.5), false, 30},
      {"speech, block coding", SpeechLike(11025, 0.6), false, 24},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Both codings sit behind one call so that only the beam width varies: 8 keeps several
    // candidates, 1 is the greedy search.
    auto encode = [&](int beam) {
      return c.bytes ? EncodeWadyBytes(c.audio, 0, "test", {beam})
                     : EncodeWadyBlocks(c.audio, "test", {beam});
    };
    const auto searched = encode(8);
    const auto greedy = encode(1);
    ASSERT_TRUE(searched && greedy);
    const auto decoded = c.bytes ? DecodeMusic(*searched) : DecodeEffect(*searched);
    // Fatal, because a ratio over sequences of different length would mean nothing.
    ASSERT_EQ(decoded.size(), c.audio.samples.size());
    const double snr = SignalToNoiseDb(c.audio.samples, decoded);
    const double greedy_snr =
        SignalToNoiseDb(c.audio.samples, c.bytes ? DecodeMusic(*greedy) : DecodeEffect(*greedy));
    EXPECT_GT(snr, c.min_snr);
    EXPECT_GE(snr, greedy_snr);
  }
}

TEST(WadyEncoderTest, ExactWhereTheFormatCanBeExact) {
  // Silence, multiples of 512 and small steps are all reachable exactly;
  // blocks of 300 samples or more end with the codes that restart from zero.
  for (const std::size_t frames : {0, 1, 299, 300, 301, 2000}) {
    SCOPED_TRACE(frames);
    PcmAudio audio{2, 8000, {}};
    for (std::size_t f = 0; f < frames; ++f) {
      // Left jumps once from 0 to 1024 halfway through; right climbs in steps of 4 up to 196 and
      // falls back to 0 every 50 frames. With 1 frame, frames / 2 is 0, so left starts at 1024
      // straight away.
      audio.samples.push_back(static_cast<std::int16_t>(f < frames / 2 ? 0 : 1024));
      audio.samples.push_back(static_cast<std::int16_t>(4 * (f % 50)));
    }
    const auto block = EncodeWadyBlocks(audio, "test");
    ASSERT_TRUE(block);
    EXPECT_EQ(DecodeEffect(*block), audio.samples);
    const auto bytes = EncodeWadyBytes(audio, 0, "test");
    ASSERT_TRUE(bytes);
    EXPECT_EQ(DecodeMusic(*bytes), audio.samples);
  }
}

TEST(WadyEncoderTest, LoopResumesWithThePredictorsOfItsFirstFrame) {
  const PcmAudio audio = MusicLike(8000, 2, 0.5);
  const std::uint32_t loop = 1234;
  const auto entry = EncodeWadyBytes(audio, loop, "test");
  ASSERT_TRUE(entry);
  const auto header = sound::ParseWadyHeader(*entry);
  ASSERT_TRUE(header);
  // The caller counts the loop in frames, the header in samples: 1234 stereo frames become 2468.
  EXPECT_EQ(header->loop_start, loop * 2);
  // Decoding from the loop start with the stored predictors gives the same
  // samples as the first pass.
  const auto whole = DecodeMusic(*entry);
  std::int16_t left = header->loop_left;
  std::int16_t right = header->loop_right;
  std::vector<std::int16_t> again(whole.size() - loop * 2);
  // The coded data begins at byte 48 and takes one byte per sample, so the loop starts at 48 +
  // 2468. The last argument is a frame count: of 8000 samples 5532 remain, which is 2766 frames.
  sound::DecodeWadyBytes(std::span(*entry).subspan(48 + loop * 2), again, header->multiplier, left,
                         right, 2, again.size() / 2);
  EXPECT_TRUE(std::equal(again.begin(), again.end(), whole.begin() + loop * 2));
  // A loop start equal to the frame count is one past the last frame and would leave nothing to
  // repeat.
  EXPECT_FALSE(EncodeWadyBytes(audio, static_cast<std::uint32_t>(audio.frames()), "test"));
}

// Writes a valid 16-bit mono WAV and then patches the little-endian format tag, the channel count
// and the bits per sample in its header. The other header fields and the 8 samples stay as they
// were, so a refusal has to come from the patched fields.
Bytes Wav(std::uint16_t tag, int channels, int bits, int rate = 22050) {
  PcmAudio audio{1, rate, std::vector<std::int16_t>(8, 100)};
  Bytes wav = WriteWav(audio);
  wav[20] = static_cast<std::uint8_t>(tag), wav[21] = static_cast<std::uint8_t>(tag >> 8);
  wav[22] = static_cast<std::uint8_t>(channels);
  wav[34] = static_cast<std::uint8_t>(bits);
  return wav;
}

// Takes its argument by value, so the caller's bytes stay whole. At 36 bytes a WAV keeps its
// 12-byte RIFF header and 24-byte fmt chunk but loses the data chunk.
Bytes Truncated(Bytes bytes, std::size_t size) {
  bytes.resize(size);
  return bytes;
}

TEST(WavFileTest, ReadsPcmAndRefusesOtherFormatsByName) {
  struct Case {
    const char* what;
    Bytes wav;
    const char* message;  // empty: accepted
  };
  const Case cases[] = {
      {"16-bit mono PCM", Wav(1, 1, 16), ""},
      {"floating point", Wav(3, 1, 32), "floating point"},
      {"ADPCM", Wav(2, 1, 4), "ADPCM"},
      {"8-bit PCM", Wav(1, 1, 8), "8-bit"},
      {"24-bit PCM", Wav(1, 1, 24), "24-bit"},
      {"three channels", Wav(1, 3, 16), "3 channels"},
      {"rate 0", Wav(1, 1, 16, 0), "sample rate"},
      {"not RIFF", Bytes{'O', 'g', 'g', 'S'}, "not a RIFF WAVE"},
      {"no data", Truncated(WriteWav({1, 8000, {}}), 36), "no data chunk"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto read = ReadWav(c.wav, "in.wav");
    ASSERT_EQ(read.ok(), std::string(c.message).empty());
    if (!read) {
      EXPECT_NE(read.error().find(c.message), std::string::npos) << read.error();
      continue;
    }
    EXPECT_EQ(read->samples, std::vector<std::int16_t>(8, 100));
    // Writing what was read must reproduce the input byte for byte.
    EXPECT_EQ(WriteWav(*read), c.wav);
  }
}

struct Outcome {
  int code;
  std::string err;
};

// Keeps the exit code and the error text and drops normal output, which these tests do not look
// at.
Outcome Pack(const PackOptions& options) {
  std::ostringstream out, err;
  return {RunPack(options, out, err), err.str()};
}

// pack --encode, then extract --decode: WAVs come back as WAVs, the music's
// loop as NAME.loop, Ogg voices unchanged.
TEST(WadyCommandsTest, PackEncodesAndExtractDecodesByArchive) {
  ScratchFolder folder;
  // 18000 frames at 4000 Hz: a low rate keeps the test quick while 4.5 seconds stays above the 4
  // second minimum for music.
  const PcmAudio music = MusicLike(4000, 1, 4.5);
  WriteFile(folder / "M01.wav", WriteWav(music));
  // Only the WAV is passed to pack; the loop file is found by its matching name beside it.
  WriteFile(folder / "M01.loop", "4000\n");
  const PcmAudio effect = SpeechLike(11025, 0.2);
  WriteFile(folder / "SE1.wav", WriteWav(effect));
  WriteFile(folder / "V1.ogg", "OggS voice");

  struct Case {
    const char* archive;
    const char* file;
    const PcmAudio* source;  // nullptr: stored as it is
    const char* extracted;
  };
  const Case cases[] = {
      {"mg_bgm.vrd", "M01.wav", &music, "M01.wav"},
      {"mg_se0.vrd", "SE1.wav", &effect, "SE1.wav"},
      {"mg_ogg1.vrd", "V1.ogg", nullptr, "V1.ogg"},
      {"mg_wav1.vrd", "SE1.wav", nullptr, "SE1.wav"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.archive);
    const auto archive = folder / c.archive;
    ASSERT_EQ(Pack({.archive = archive, .encode = true, .files = {folder / c.file}}).code, kExitOk);
    std::ostringstream out, err;
    // One output folder per archive, because two of them extract a file called SE1.wav.
    const auto into = folder / (std::string(c.archive) + ".out");
    ASSERT_EQ(RunExtract({.archive = archive, .output_dir = into, .decode = true}, out, err),
              kExitOk)
        << err.str();
    const std::string extracted = ReadFile(into / c.extracted);
    if (!c.source) {
      // Stored sounds must survive unchanged, even a WAV and even with decode switched on.
      EXPECT_EQ(extracted, ReadFile(folder / c.file));
      continue;
    }
    const auto decoded = ReadWav(Bytes(extracted.begin(), extracted.end()), c.extracted);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->rate, c.source->rate);
    EXPECT_GT(SignalToNoiseDb(c.source->samples, decoded->samples), 24);
  }
  EXPECT_EQ(ReadFile(folder / "mg_bgm.vrd.out" / "M01.loop"), "4000\n");
}

TEST(WadyCommandsTest, RefusesWhatTheEngineCannotPlay) {
  ScratchFolder folder;
  // Each file is meant to break one rule only. FAST.wav, for example, is long enough, so its rate
  // alone can be refused, and LONG.wav is sound music that is merely in an archive for Ogg voices.
  WriteFile(folder / "LONG.wav", WriteWav(MusicLike(4000, 1, 4.5)));
  WriteFile(folder / "SHORT.wav", WriteWav(MusicLike(4000, 1, 1)));
  WriteFile(folder / "FAST.wav", WriteWav(MusicLike(48000, 1, 4.5)));
  WriteFile(folder / "FLOAT.wav", Wav(3, 1, 32));
  WriteFile(folder / "LATE.wav", WriteWav(MusicLike(4000, 1, 4.5)));
  // 18000 - 15000 leaves 3000 frames, which is 0.75 seconds at 4000 Hz and too short a loop.
  WriteFile(folder / "LATE.loop", "15000");
  WriteFile(folder / "BAD.wav", WriteWav(MusicLike(4000, 1, 4.5)));
  WriteFile(folder / "BAD.loop", "start");
  struct Case {
    const char* archive;
    const char* file;
    const char* message;
  };
  const Case cases[] = {
      {"mg_bgm.vrd", "SHORT.wav", "at least 4 seconds"},
      {"mg_bgm.vrd", "FAST.wav", "at most 44100 Hz"},
      {"mg_bgm.vrd", "LATE.wav", "shorter than 1 second"},
      {"mg_bgm.vrd", "BAD.wav", "as a number"},
      {"mg_se1.vrd", "FLOAT.wav", "floating point"},
      {"mg_ogg1.vrd", "LONG.wav", "Ogg Vorbis"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const auto outcome =
        Pack({.archive = folder / c.archive, .encode = true, .files = {folder / c.file}});
    EXPECT_EQ(outcome.code, kExitFailure);
    EXPECT_NE(outcome.err.find(c.message), std::string::npos) << outcome.err;
  }
}

}  // namespace
}  // namespace vrd::tool
