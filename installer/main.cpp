#include <cstdio>
#include <cstring>

namespace {

void printHelp(std::FILE* out) {
    std::fprintf(out,
                 "Usage: VelmoInstaller [--help] [--version]\n"
                 "\n"
                 "Installs Velmo Pixo.\n"
                 "\n"
                 "  --help      show this text\n"
                 "  --version   show the installer's version\n");
}

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0) {
            printHelp(stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("VelmoInstaller %s\n", VELMO_INSTALLER_VERSION);
            return 0;
        }
        std::fprintf(stderr, "VelmoInstaller: unknown option %s\n\n", argv[i]);
        printHelp(stderr);
        return 64;
    }
    printHelp(stdout);
    return 0;
}
