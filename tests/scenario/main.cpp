// Placeholder until the scenario runner lands.
#include <cstdio>
int main() {
    std::puts("scenario runner not built yet");
    return 1;
}
