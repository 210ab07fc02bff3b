#include "runtime/system/Process.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <thread>

extern char** environ;

namespace rt {

int spawnProcess(const std::vector<std::string>& argv, std::string* error) {
    if (argv.empty() || argv[0].empty()) {
        if (error) *error = "No program to start";
        return -1;
    }
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    // The child keeps only its standard input, output and error: every other descriptor of
    // this process (files, sockets, the display connection) is closed before the program runs,
    // whether or not it was opened close-on-exec.
    posix_spawn_file_actions_t actions;
    int rc = ::posix_spawn_file_actions_init(&actions);
    pid_t pid = -1;
    if (rc == 0) {
        rc = ::posix_spawn_file_actions_addclosefrom_np(&actions, 3);
        if (rc == 0) rc = ::posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
        ::posix_spawn_file_actions_destroy(&actions);
    }
    if (rc != 0) {
        if (error) *error = "Cannot start " + argv[0] + ": " + std::strerror(rc);
        return -1;
    }
    return pid;
}

int waitProcess(int pid) {
    int status = 0;
    pid_t rc;
    do {
        rc = ::waitpid(pid, &status, 0);
    } while (rc < 0 && errno == EINTR);
    if (rc < 0 || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

void detachProcess(int pid) {
    if (pid > 0) std::thread([pid] { waitProcess(pid); }).detach();
}

}  // namespace rt
