// Reading text aloud, for players who follow the story by ear. The game's
// platforms use speech-dispatcher when it runs on the machine; tests use a
// recording stand-in.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vrd::platform {

class SpeechOutput {
 public:
  virtual ~SpeechOutput() = default;
  // Reads `utf8` aloud after what is still being read, or, with `interrupt`,
  // cuts that off first.
  virtual void Say(std::string_view utf8, bool interrupt) = 0;
  // Stops reading and drops what was waiting to be read.
  virtual void Silence() = 0;
};

class SilentSpeech final : public SpeechOutput {
 public:
  void Say(std::string_view, bool) override {}
  void Silence() override {}
};

// Keeps what it was asked to say, in order.
class RecordingSpeech final : public SpeechOutput {
 public:
  struct Utterance {
    std::string text;  // UTF-8
    bool interrupt = false;
  };
  void Say(std::string_view utf8, bool interrupt) override {
    said.push_back({std::string(utf8), interrupt});
  }
  void Silence() override { ++silenced; }

  std::vector<Utterance> said;
  int silenced = 0;
};

// speech-dispatcher, its client library looked up when the first text is to
// be read (libspeechd.so.2, loaded at run time, so the program neither links
// it nor needs it). Where the library or the service is missing, nothing is
// said and nothing else changes; the lookup is not repeated.
std::unique_ptr<SpeechOutput> MakeSpeechDispatcherOutput(std::string client_name);

}  // namespace vrd::platform
