#include <cstdio>

int main() {
    std::puts("wobbleton: nothing to show yet");
    return 0;
}
