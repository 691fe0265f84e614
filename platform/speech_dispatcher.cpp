// speech-dispatcher through its C client library, found at run time.
#include <dlfcn.h>

#include <memory>
#include <string>
#include <utility>

#include "platform/speech.h"

namespace vrd::platform {
namespace {

// The client library's interface as far as it is used here (libspeechd.h):
// the connection is opaque, priorities and modes are its enumerations.
struct SpdConnection;
enum SpdPriority : int { kSpdPriorityText = 3 };
enum SpdConnectionMode : int { kSpdModeSingle = 0 };
using SpdOpen = SpdConnection* (*)(const char* client_name, const char* connection_name,
                                   const char* user_name, int mode);
using SpdSay = int (*)(SpdConnection* connection, int priority, const char* text);
using SpdCancel = int (*)(SpdConnection* connection);
using SpdSetLanguage = int (*)(SpdConnection* connection, const char* language);
using SpdClose = void (*)(SpdConnection* connection);

constexpr const char* kLibrary = "libspeechd.so.2";
// The story is Japanese: a voice for it is asked for, the service's default
// voice stays where it has none.
constexpr const char* kLanguage = "ja";

struct LibraryCloser {
  void operator()(void* handle) const { dlclose(handle); }
};

class SpeechDispatcherOutput final : public SpeechOutput {
 public:
  explicit SpeechDispatcherOutput(std::string client_name) : client_name_(std::move(client_name)) {}
  ~SpeechDispatcherOutput() override {
    if (connection_ != nullptr) close_(connection_);
  }
  SpeechDispatcherOutput(const SpeechDispatcherOutput&) = delete;
  SpeechDispatcherOutput& operator=(const SpeechDispatcherOutput&) = delete;

  void Say(std::string_view utf8, bool interrupt) override {
    if (!Connect()) return;
    if (interrupt) cancel_(connection_);
    say_(connection_, kSpdPriorityText, std::string(utf8).c_str());
  }

  void Silence() override {
    if (connection_ != nullptr) cancel_(connection_);
  }

 private:
  template <typename Function>
  bool Find(Function& function, const char* name) {
    function = reinterpret_cast<Function>(dlsym(library_.get(), name));
    return function != nullptr;
  }

  bool Connect() {
    if (tried_) return connection_ != nullptr;
    tried_ = true;
    library_.reset(dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL));
    if (!library_) return false;
    SpdOpen open = nullptr;
    SpdSetLanguage set_language = nullptr;
    if (!Find(open, "spd_open") || !Find(say_, "spd_say") || !Find(cancel_, "spd_cancel") ||
        !Find(close_, "spd_close") || !Find(set_language, "spd_set_language")) {
      return false;
    }
    connection_ = open(client_name_.c_str(), "main", nullptr, kSpdModeSingle);
    if (connection_ != nullptr) set_language(connection_, kLanguage);
    return connection_ != nullptr;
  }

  std::string client_name_;
  bool tried_ = false;
  // Declared before the connection's functions: the library is closed last.
  std::unique_ptr<void, LibraryCloser> library_;
  SpdConnection* connection_ = nullptr;
  SpdSay say_ = nullptr;
  SpdCancel cancel_ = nullptr;
  SpdClose close_ = nullptr;
};

}  // namespace

std::unique_ptr<SpeechOutput> MakeSpeechDispatcherOutput(std::string client_name) {
  return std::make_unique<SpeechDispatcherOutput>(std::move(client_name));
}

}  // namespace vrd::platform
