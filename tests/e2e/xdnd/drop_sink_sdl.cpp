// hm-xdnd-sink: a small SDL window that reports what is dropped on it, one
// line each on standard output: "begin", "file PATH", "text TEXT",
// "complete". Ends after the first complete drop, or after SECONDS.
//   hm-xdnd-sink TITLE [SECONDS]
#include <SDL.h>
#include <stdio.h>
#include <stdlib.h>

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 3) {
        fprintf(stderr, "usage: hm-xdnd-sink TITLE [SECONDS]\n");
        return 2;
    }
    Uint32 seconds = argc == 3 ? (Uint32)atoi(argv[2]) : 60;
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        fprintf(stderr, "hm-xdnd-sink: %s\n", SDL_GetError());
        return 1;
    }
    SDL_EventState(SDL_DROPFILE, SDL_ENABLE);
    SDL_EventState(SDL_DROPTEXT, SDL_ENABLE);
    SDL_Window* window = SDL_CreateWindow(argv[1], SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, 320, 240, 0);
    if (!window) {
        fprintf(stderr, "hm-xdnd-sink: %s\n", SDL_GetError());
        SDL_Quit();
        return 1;
    }
    int status = 1;
    Uint32 end = SDL_GetTicks() + seconds * 1000;
    bool done = false;
    while (!done && !SDL_TICKS_PASSED(SDL_GetTicks(), end)) {
        SDL_Event event;
        if (!SDL_WaitEventTimeout(&event, 100)) {
            continue;
        }
        switch (event.type) {
        case SDL_DROPBEGIN:
            printf("begin\n");
            break;
        case SDL_DROPFILE:
            printf("file %s\n", event.drop.file);
            SDL_free(event.drop.file);
            break;
        case SDL_DROPTEXT:
            printf("text %s\n", event.drop.file);
            SDL_free(event.drop.file);
            break;
        case SDL_DROPCOMPLETE:
            printf("complete\n");
            status = 0;
            done = true;
            break;
        case SDL_QUIT:
            done = true;
            break;
        }
        fflush(stdout);
    }
    SDL_DestroyWindow(window);
    SDL_Quit();
    return status;
}
