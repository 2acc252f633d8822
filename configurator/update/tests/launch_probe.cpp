// Started by the launcher tests. PROBE_ARGS: file that receives the arguments, one a line;
// PROBE_SLEEP_MS: how long to live; PROBE_EXIT: the exit code.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

int main(int argc, char **argv) {
    if (const char *file = std::getenv("PROBE_ARGS")) {
        if (FILE *f = std::fopen(file, "w")) {
            for (int i = 1; i < argc; ++i)
                std::fprintf(f, "%s\n", argv[i]);
            std::fclose(f);
        }
    }
    if (const char *ms = std::getenv("PROBE_SLEEP_MS"))
        std::this_thread::sleep_for(std::chrono::milliseconds(std::atol(ms)));
    // Writing after the configurator is gone must not kill the probe.
    std::printf("probe done\n");
    std::fflush(stdout);
    const char *code = std::getenv("PROBE_EXIT");
    return code ? std::atoi(code) : 0;
}
