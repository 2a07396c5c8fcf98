/*
 * Reads in binary mode through stream buffer iterators, so blanks and line ends come through
 * unchanged.
 */
#include "read_whole_file.h"

#include <fstream>
#include <iterator>

namespace quorvel {

std::string ReadWholeFile(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace quorvel
