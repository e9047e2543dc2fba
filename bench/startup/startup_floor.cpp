// The floor of the start-up benchmark: the least a program can do to show the disc's face
// with the same display library set up the same way. It loads the background picture,
// opens a borderless window of the launcher's outer size, centred, blits the picture at the
// launcher's client offset and ends when Enter is pressed, as the launcher does.
//
// SDL gets the hints and the environment the launcher's SDL display gives it
// (platform/win32/backend/sdl/sdl_display.cpp): with SDL's defaults the window surface would
// go through OpenGL, whose driver alone costs more than the whole launcher, and the ratio
// would flatter the launcher.
//
// Usage: startup_floor <background.bmp>

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// The launcher's settings, kept in step with its SDL display.
bool StartVideoAsTheLauncherDoes() {
  SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "x11", SDL_HINT_OVERRIDE);
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  SDL_SetHint(SDL_HINT_WINDOW_NO_ACTIVATION_WHEN_SHOWN, "0");
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  const char* composeFile = std::getenv("XCOMPOSEFILE");
  const std::string savedComposeFile = composeFile != nullptr ? composeFile : "";
  setenv("XCOMPOSEFILE", "/dev/null", 1);
  const bool started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  if (composeFile != nullptr) {
    setenv("XCOMPOSEFILE", savedComposeFile.c_str(), 1);
  } else {
    unsetenv("XCOMPOSEFILE");
  }
  return started;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <background.bmp>\n", argv[0]);
    return 2;
  }
  if (!StartVideoAsTheLauncherDoes()) {
    std::fprintf(stderr, "SDL_Init: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Surface* picture = SDL_LoadBMP(argv[1]);
  if (picture == nullptr) {
    std::fprintf(stderr, "SDL_LoadBMP: %s\n", SDL_GetError());
    return 1;
  }
  const int frame = 3;
  SDL_Window* window = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        picture->w + 2 * frame, picture->h + 2 * frame,
                                        SDL_WINDOW_BORDERLESS);
  if (window == nullptr) {
    std::fprintf(stderr, "SDL_CreateWindow: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Event event;
  for (;;) {
    // Drawn again on every exposure, as any real program must.
    SDL_Surface* screen = SDL_GetWindowSurface(window);
    SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 0xF0, 0xF0, 0xF0));
    SDL_Rect at = {frame, frame, picture->w, picture->h};
    SDL_BlitSurface(picture, nullptr, screen, &at);
    SDL_UpdateWindowSurface(window);
    if (!SDL_WaitEvent(&event) || event.type == SDL_QUIT) break;
    if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_RETURN) break;
  }
  SDL_FreeSurface(picture);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
