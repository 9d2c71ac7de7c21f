// Stand-in for the programs the update fetches and starts (the new main program and the
// keyword database installer). It installs nothing: it writes "<its own file name>.ran"
// beside itself, holding its process id and arguments, and exits, so a test or the demo
// can see that the copy it served was really started.
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

int main(int argc, char** argv) {
    std::error_code error;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return 1;
    const auto marker = self.parent_path() / (self.filename().string() + ".ran");
    const auto temporary = marker.string() + ".tmp";
    std::FILE* file = std::fopen(temporary.c_str(), "w");
    if (!file)
        return 1;
    bool written = std::fprintf(file, "%ld\n", static_cast<long>(getpid())) > 0;
    for (int i = 1; i < argc; ++i)
        written = written && std::fprintf(file, "%s\n", argv[i]) > 0;
    if (std::fclose(file) != 0 || !written) {
        std::remove(temporary.c_str());
        return 1;
    }
    return std::rename(temporary.c_str(), marker.c_str()) == 0 ? 0 : 1;
}
