// A library user's program in C++: the same round trip as the C consumer.
#include <iostream>
#include <string>

#include "morvex.h"

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::cerr << "usage: consumer NAME DATA\n";
        return 2;
    }
    std::string block(289, '\0');
    std::string name(33, '\0');
    std::string data(256, '\0');
    UtlBuildBlock(argv[1], argv[2], block.data());
    UtlSplitBlock(block.c_str(), name.data(), data.data());
    std::cout << block.c_str() << '\n' << name.c_str() << '\n' << data.c_str() << '\n';
    return 0;
}
