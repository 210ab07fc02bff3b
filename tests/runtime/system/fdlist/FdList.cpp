// Writes the numbers of the descriptors this process was started with, one per line, to the
// file named by its one argument (a regular file or a named pipe).
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    DIR* fds = ::opendir("/proc/self/fd");
    if (!fds) return 3;
    std::string list;
    while (dirent* e = ::readdir(fds)) {
        if (e->d_name[0] == '.') continue;
        if (std::atoi(e->d_name) == ::dirfd(fds)) continue;  // the listing itself
        list += e->d_name;
        list += '\n';
    }
    ::closedir(fds);
    int out = ::open(argv[1], O_WRONLY | O_CLOEXEC);
    if (out < 0) return 4;
    bool ok = ::write(out, list.data(), list.size()) == static_cast<ssize_t>(list.size());
    ::close(out);
    return ok ? 0 : 5;
}
