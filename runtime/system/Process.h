#pragma once
#include <string>
#include <vector>

namespace rt {

// Starts a program with an argument vector (argv[0] is looked up on PATH), never through a
// shell. The child inherits standard input, output and error and no other descriptor.
// Returns the child's process id, or -1 with `error` set when it cannot be started.
int spawnProcess(const std::vector<std::string>& argv, std::string* error = nullptr);

// Waits for a child started by spawnProcess and gives its exit status (-1 when it did not
// exit normally).
int waitProcess(int pid);

// Lets a child run on its own: it is reaped in the background when it ends.
void detachProcess(int pid);

}  // namespace rt
