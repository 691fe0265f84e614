#include "platform/sdl/x11_window_watch.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdlib>

namespace vrd::platform {
namespace {

// Xlib's handlers are per process, and there is one game window.
struct WatchState {
  Display* display = nullptr;
  Window window = 0;
  bool window_gone = false;
  XErrorHandler previous_error_handler = nullptr;
  XIOErrorHandler previous_io_error_handler = nullptr;
  void (*on_connection_lost)(void*) = nullptr;
  void* context = nullptr;
  bool connection_lost = false;
  // Set while asking about windows that may not exist; an error then only
  // means the answer is no.
  bool probing = false;
};
WatchState state;

int OnXError(Display* display, XErrorEvent* error) {
  if (state.probing) return 0;
  if (state.window_gone || error->resourceid == state.window) {
    state.window_gone = true;
    return 0;
  }
  return state.previous_error_handler != nullptr ? state.previous_error_handler(display, error) : 0;
}

// Xlib ends the process if this returns, so it never does. Calls made from the
// callback on the dead connection may land here again; by then the closing
// work is done or cannot be done.
int OnXIoError(Display*) {
  if (!state.connection_lost) {
    state.connection_lost = true;
    if (state.on_connection_lost != nullptr) state.on_connection_lost(state.context);
  }
  std::exit(EXIT_SUCCESS);
}

// The window a window manager names on a root or on itself as its check window.
Window CheckWindowOn(Display* display, Window window) {
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == 0) return 0;
  Atom type = 0;
  int format = 0;
  unsigned long items = 0;
  unsigned long remaining = 0;
  unsigned char* data = nullptr;
  Window found = 0;
  state.probing = true;
  if (XGetWindowProperty(display, window, check, 0, 1, False, XA_WINDOW, &type, &format, &items,
                         &remaining, &data) == Success &&
      type == XA_WINDOW && format == 32 && items == 1 && data != nullptr) {
    found = *reinterpret_cast<Window*>(data);
  }
  if (data != nullptr) XFree(data);
  state.probing = false;
  return found;
}

}  // namespace

std::unique_ptr<X11WindowWatch> X11WindowWatch::Attach(SDL_Window* window,
                                                       void (*on_connection_lost)(void*),
                                                       void* context) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
    return nullptr;
  }
  state = WatchState{};
  state.display = info.info.x11.display;
  state.window = info.info.x11.window;
  state.on_connection_lost = on_connection_lost;
  state.context = context;
  state.previous_error_handler = XSetErrorHandler(OnXError);
  state.previous_io_error_handler = XSetIOErrorHandler(OnXIoError);
  // DestroyNotify reaches SDL's event queue only as a raw window-system event.
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
  return std::unique_ptr<X11WindowWatch>(new X11WindowWatch());
}

X11WindowWatch::~X11WindowWatch() {
  SDL_EventState(SDL_SYSWMEVENT, SDL_DISABLE);
  XSetErrorHandler(state.previous_error_handler);
  XSetIOErrorHandler(state.previous_io_error_handler);
  state = WatchState{};
}

bool X11WindowWatch::WindowManagerPresent() const {
  if (state.display == nullptr || state.window_gone) return false;
  const Window check = CheckWindowOn(state.display, DefaultRootWindow(state.display));
  // A window manager that has gone leaves the root's property behind; its
  // check window, if still there, names itself.
  return check != 0 && CheckWindowOn(state.display, check) == check;
}

bool X11WindowWatch::ReportsWindowDestroyed(const SDL_SysWMmsg* message) {
  if (message == nullptr || message->subsystem != SDL_SYSWM_X11) return false;
  const XEvent& event = message->msg.x11.event;
  if (event.type != DestroyNotify || event.xdestroywindow.window != state.window) return false;
  state.window_gone = true;
  return true;
}

bool X11WindowWatch::WindowGone() const {
  return state.window_gone;
}

}  // namespace vrd::platform
