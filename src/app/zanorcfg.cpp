// zanorcfg: the configurator's file work without a screen.
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--version") == 0) {
        std::puts("zanorcfg 4.0.4.6");
        return 0;
    }
    std::puts("usage: zanorcfg --help | --version");
    return argc > 1 && std::strcmp(argv[1], "--help") == 0 ? 0 : 2;
}
