// Synthesises the demo game's sound effects and music track as 16-bit PCM WAV
// files: chimes and blips from decaying sines, wind and steps from filtered
// noise, and a short looping tune. Fixed seeds: every build writes the same
// samples.
//
// Usage: demo_sound_generator OUT_DIR
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr double kTau = 2 * std::numbers::pi;

struct Sound {
  int rate = 22050;
  int channels = 1;
  std::vector<float> samples;  // interleaved, -1..1
};

void PutLe(std::ofstream& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((value >> (8 * i)) & 0xFF));
}

bool WriteWav(const std::filesystem::path& path, const Sound& sound) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  const auto data_bytes = static_cast<std::uint32_t>(sound.samples.size() * 2);
  const auto block = static_cast<std::uint32_t>(sound.channels * 2);
  out.write("RIFF", 4);
  PutLe(out, 36 + data_bytes, 4);
  out.write("WAVEfmt ", 8);
  PutLe(out, 16, 4);
  PutLe(out, 1, 2);
  PutLe(out, static_cast<std::uint32_t>(sound.channels), 2);
  PutLe(out, static_cast<std::uint32_t>(sound.rate), 4);
  PutLe(out, static_cast<std::uint32_t>(sound.rate) * block, 4);
  PutLe(out, block, 2);
  PutLe(out, 16, 2);
  out.write("data", 4);
  PutLe(out, data_bytes, 4);
  for (float sample : sound.samples) {
    const auto value =
        static_cast<std::int16_t>(std::lround(std::clamp(sample, -1.0f, 1.0f) * 32000));
    PutLe(out, static_cast<std::uint16_t>(value), 2);
  }
  return static_cast<bool>(out);
}

// A small deterministic generator for the noise sounds.
class Noise {
 public:
  explicit Noise(std::uint32_t seed) : state_(seed) {}
  float Next() {
    state_ = state_ * 1664525u + 1013904223u;
    return static_cast<float>(state_ >> 8) / 8388608.0f - 1.0f;
  }

 private:
  std::uint32_t state_;
};

Sound Mono(double seconds) {
  Sound sound;
  sound.samples.assign(static_cast<std::size_t>(seconds * sound.rate), 0.0f);
  return sound;
}

// A bell: a few inharmonic partials, each decaying on its own.
void AddBell(Sound& sound, double at, double frequency, double level) {
  const double partials[][3] = {{1.0, 1.0, 2.5}, {2.76, 0.5, 4.0}, {5.4, 0.25, 7.0}};
  const auto start = static_cast<std::size_t>(at * sound.rate);
  for (std::size_t i = start; i < sound.samples.size(); ++i) {
    const double t = static_cast<double>(i - start) / sound.rate;
    double value = 0;
    for (const auto& p : partials)
      value += p[1] * std::sin(kTau * frequency * p[0] * t) * std::exp(-p[2] * t);
    sound.samples[i] += static_cast<float>(level * value);
  }
}

Sound StarChime() {
  Sound sound = Mono(1.6);
  const double notes[] = {1318.5, 1568.0, 1975.5, 2637.0};
  for (int n = 0; n < 4; ++n) AddBell(sound, 0.09 * n, notes[n], 0.18);
  return sound;
}

Sound Blip(double frequency, double seconds) {
  Sound sound = Mono(seconds);
  for (std::size_t i = 0; i < sound.samples.size(); ++i) {
    const double t = static_cast<double>(i) / sound.rate;
    const double envelope = std::min(1.0, t * 400) * std::exp(-t * 30);
    sound.samples[i] = static_cast<float>(0.4 * envelope * std::sin(kTau * frequency * t));
  }
  return sound;
}

Sound ChoiceChime() {
  Sound sound = Mono(0.45);
  AddBell(sound, 0.0, 987.8, 0.2);
  AddBell(sound, 0.08, 1318.5, 0.2);
  return sound;
}

// Footsteps on grass: two short bursts of low-passed noise.
Sound Steps() {
  Sound sound = Mono(0.9);
  Noise noise(7);
  float low = 0;
  for (std::size_t i = 0; i < sound.samples.size(); ++i) {
    const double t = static_cast<double>(i) / sound.rate;
    const double phase = std::fmod(t, 0.42);
    const double envelope = phase < 0.12 ? std::sin(std::numbers::pi * phase / 0.12) : 0.0;
    low += 0.2f * (noise.Next() - low);
    sound.samples[i] = static_cast<float>(0.8 * envelope) * low;
  }
  return sound;
}

// The shooting star of the animated scene: a rising hiss of noise that
// sweeps past, then the chime of the star as it fades.
Sound MeteorSweep() {
  Sound sound = Mono(2.2);
  Noise noise(23);
  float low = 0;
  for (std::size_t i = 0; i < sound.samples.size(); ++i) {
    const double t = static_cast<double>(i) / sound.rate;
    // Brighter (less filtered) as the star comes closer, then gone.
    const float openness = static_cast<float>(0.02 + 0.3 * std::min(1.0, t / 0.9));
    low += openness * (noise.Next() - low);
    const double envelope = t < 0.9 ? t / 0.9 : std::exp(-(t - 0.9) * 6);
    sound.samples[i] = static_cast<float>(0.5 * envelope) * low;
  }
  AddBell(sound, 0.95, 1568.0, 0.16);
  AddBell(sound, 1.1, 2093.0, 0.12);
  return sound;
}

// Wind for a looping effect: band-limited noise whose loudness swells twice
// per loop, so the loop's seam falls in a quiet trough.
Sound Wind() {
  Sound sound = Mono(4.0);
  Noise noise(11);
  float low = 0;
  float lower = 0;
  const double seconds = 4.0;
  for (std::size_t i = 0; i < sound.samples.size(); ++i) {
    const double t = static_cast<double>(i) / sound.rate;
    low += 0.05f * (noise.Next() - low);
    lower += 0.05f * (low - lower);
    const double swell = 0.35 + 0.65 * std::pow(std::sin(std::numbers::pi * 2 * t / seconds), 2);
    sound.samples[i] = static_cast<float>(2.5 * swell) * lower;
  }
  // Cross-fade the last 0.2 s into the first so the loop has no click.
  const auto fade = static_cast<std::size_t>(0.2 * sound.rate);
  const std::size_t n = sound.samples.size();
  for (std::size_t i = 0; i < fade; ++i) {
    const float w = static_cast<float>(i) / static_cast<float>(fade);
    sound.samples[i] = w * sound.samples[i] + (1 - w) * sound.samples[n - fade + i];
  }
  sound.samples.resize(n - fade);
  return sound;
}

double NoteFrequency(int semitones_from_a4) {
  return 440.0 * std::pow(2.0, semitones_from_a4 / 12.0);
}

// The night theme: a two-second intro, then an eight-second loop of soft pad
// chords under a music-box arpeggio. Every note of the loop ends inside it, so
// the loop point joins seamlessly.
Sound NightTheme(int& loop_frame) {
  Sound sound;
  sound.channels = 2;
  const double intro = 2.0;
  const double loop = 8.0;
  const auto frames = static_cast<std::size_t>((intro + loop) * sound.rate);
  sound.samples.assign(frames * 2, 0.0f);
  loop_frame = static_cast<int>(intro * sound.rate);

  const auto add_note = [&](double at, double length, int note, double level, double pan,
                            bool pad) {
    const double frequency = NoteFrequency(note);
    const auto start = static_cast<std::size_t>(at * sound.rate);
    const auto count = static_cast<std::size_t>(length * sound.rate);
    for (std::size_t k = 0; k < count && start + k < frames; ++k) {
      const double t = static_cast<double>(k) / sound.rate;
      const double envelope =
          pad ? std::sin(std::numbers::pi * t / length)
              : std::min(1.0, t * 200) * std::exp(-t * 3.0) * std::min(1.0, (length - t) * 40);
      double value = std::sin(kTau * frequency * t);
      if (pad) value = 0.6 * value + 0.3 * std::sin(kTau * frequency * 2.003 * t);
      value *= level * envelope;
      sound.samples[2 * (start + k)] += static_cast<float>(value * (1 - pan));
      sound.samples[2 * (start + k) + 1] += static_cast<float>(value * pan);
    }
  };
  // Intro: a slow rising arpeggio.
  const int intro_notes[] = {-9, -5, -2, 3, 7, 10, 15, 19};
  for (int i = 0; i < 8; ++i) add_note(0.25 * i, 1.0, intro_notes[i], 0.16, 0.3 + 0.05 * i, false);
  // Loop: four chords of two seconds (Am, F, C, G), pads and arpeggios.
  const int chords[4][3] = {{-12, -9, -5}, {-16, -12, -9}, {-21, -17, -14}, {-14, -10, -7}};
  for (int c = 0; c < 4; ++c) {
    const double at = intro + 2.0 * c;
    for (int voice = 0; voice < 3; ++voice) add_note(at, 2.0, chords[c][voice], 0.07, 0.5, true);
    for (int step = 0; step < 8; ++step) {
      const int note = chords[c][step % 3] + 24 + (step >= 3 && step < 6 ? 12 : 0);
      add_note(at + 0.25 * step, 0.24, note, 0.12, step % 2 ? 0.7 : 0.3, false);
    }
  }
  return sound;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUT_DIR\n", argv[0]);
    return 2;
  }
  const std::filesystem::path out = argv[1];
  std::filesystem::create_directories(out / "se0");
  std::filesystem::create_directories(out / "se1");
  std::filesystem::create_directories(out / "se2");
  std::filesystem::create_directories(out / "bgm");
  std::filesystem::create_directories(out / "anim");
  int loop_frame = 0;
  const Sound theme = NightTheme(loop_frame);
  bool ok = WriteWav(out / "se0" / "SE001.wav", StarChime()) &&
            WriteWav(out / "se0" / "SEH1STEP.wav", Steps()) &&
            WriteWav(out / "se1" / "SSE01.wav", Blip(1760.0, 0.12)) &&
            WriteWav(out / "se1" / "SSE02.wav", ChoiceChime()) &&
            WriteWav(out / "se1" / "SSE09.wav", Blip(1320.0, 0.08)) &&
            WriteWav(out / "se2" / "SEH3WIND.wav", Wind()) &&
            WriteWav(out / "bgm" / "M01.wav", theme) &&
            WriteWav(out / "anim" / "NMETEOR.wav", MeteorSweep());
  std::ofstream loop(out / "bgm" / "M01.loop", std::ios::trunc);
  loop << loop_frame << "\n";
  ok = ok && static_cast<bool>(loop);
  if (!ok) {
    std::fprintf(stderr, "%s: cannot write the sounds into %s\n", argv[0], out.string().c_str());
    return 1;
  }
  return 0;
}
