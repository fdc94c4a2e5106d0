// The start-up benchmark's anchor: the least a program linked with SDL does before it can answer
// the game's first command, with SDL's dummy video driver. Reads lines from standard input and
// answers each with {"ok":true}, until the input ends.
#include <SDL.h>

#include <cstdio>

int main() {
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "SDL_Init: %s\n", SDL_GetError());
    return 1;
  }
  char line[256];
  while (std::fgets(line, sizeof line, stdin)) {
    std::fputs("{\"ok\":true}\n", stdout);
    std::fflush(stdout);
  }
  SDL_Quit();
  return 0;
}
