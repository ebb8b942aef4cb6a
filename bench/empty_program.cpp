// The reference of the small-pair query: a C++ program that only starts and exits, linked
// against the same standard library as mocheng-cli.
#include <iostream>

int main() {
    std::cout.flush();
    return 0;
}
