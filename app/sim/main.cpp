// runehold-sim: the headless program. Runs the engine with a fixed step for a given game time.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/Engine.h"

int main(int argc, char** argv) {
    double seconds = 10;
    unsigned long long seed = 1;
    double step = 1.0 / 60.0;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto next = [&](const char* what) -> std::string {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "runehold-sim: %s needs a value\n", what);
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--seconds")
            seconds = std::stod(next("--seconds"));
        else if (a == "--seed")
            seed = std::stoull(next("--seed"));
        else if (a == "--step")
            step = std::stod(next("--step"));
        else {
            std::fprintf(stderr, "runehold-sim: unknown argument '%s'\n", a.c_str());
            return 2;
        }
    }
    platform::Engine engine;
    engine.random().Seed(seed);
    engine.RunFor(seconds, step);
    std::printf("ran %.1f game seconds in %llu frames (seed %llu)\n", engine.clock().time(),
                static_cast<unsigned long long>(engine.clock().frameCount()), seed);
    return 0;
}
