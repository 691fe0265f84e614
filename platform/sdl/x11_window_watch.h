// The game's window on an X11 display, watched for what SDL does not report:
// whether a window manager runs (SDL's full screen is a request to one), and
// the window or the whole connection taken away from outside (xkill, a tool
// that destroys the window, the X server going down). Without this, Xlib's
// default handlers end the process with an error and exit code 1 before the
// engine could save what closing saves.
#pragma once

#include <SDL.h>

#include <memory>

namespace vrd::platform {

class X11WindowWatch {
 public:
  // nullptr when `window` is not on an X11 display. `on_connection_lost` runs
  // once if the connection to the display breaks; the process then ends with
  // exit code 0, since nothing can be drawn or asked any more.
  static std::unique_ptr<X11WindowWatch> Attach(SDL_Window* window,
                                                void (*on_connection_lost)(void* context),
                                                void* context);
  ~X11WindowWatch();
  X11WindowWatch(const X11WindowWatch&) = delete;
  X11WindowWatch& operator=(const X11WindowWatch&) = delete;

  // Whether a window manager following the desktop conventions (EWMH) manages
  // the screen.
  bool WindowManagerPresent() const;

  // Looks at a raw event (SDL_SYSWMEVENT); true when it reports that another
  // client destroyed the window.
  bool ReportsWindowDestroyed(const SDL_SysWMmsg* message);

  // Once the window is gone, every X error is its echo and is ignored.
  bool WindowGone() const;

 private:
  X11WindowWatch() = default;
};

}  // namespace vrd::platform
