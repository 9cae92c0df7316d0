#include "calc/FloatEnvironment.h"
#include "cli/Batch.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    ostavel::InitFloatEnvironment();
    std::ios::sync_with_stdio(false);
    const std::vector<std::string> args(argv, argv + argc);
    return ostavel::cli::Main(args, std::cin, std::cout, std::cerr,
                              ostavel::cli::LocaleDecimalSeparator());
}
