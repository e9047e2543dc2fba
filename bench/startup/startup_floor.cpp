// The floor of the start-up benchmark: the least a program can do to show the demo disc's
// face with the same display library. It loads the background picture, opens a borderless
// window of the launcher's outer size, centred, blits the picture at the launcher's client
// offset and waits to be killed.
//
// Usage: startup_floor <background.bmp>

#include <SDL.h>

#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <background.bmp>\n", argv[0]);
    return 2;
  }
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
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
    if (!SDL_WaitEvent(&event) || event.type == SDL_QUIT) {
      break;
    }
  }
  SDL_FreeSurface(picture);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
