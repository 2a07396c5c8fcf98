/*
 * Looks options up by scanning argv afresh each time; Number goes through Text, so an absent
 * option and an empty value both give its fallback.
 */
#include "options.h"

#include <unistd.h>

#include <cstring>

namespace bench {

std::string Options::Text(const char* name, const std::string& fallback) const {
    // Stops one short of the end, so a name given last, with no value after it, counts as absent.
    for (int i = 1; i + 1 < argc_; ++i)
        if (argv_[i][0] == '-' && argv_[i][1] == '-' && std::strcmp(argv_[i] + 2, name) == 0)
            return argv_[i + 1];
    return fallback;
}

int Options::Number(const char* name, int fallback) const {
    const std::string text = Text(name);
    return text.empty() ? fallback : std::stoi(text);
}

bool IsProgram(const std::string& path) { return !path.empty() && access(path.c_str(), X_OK) == 0; }

}  // namespace bench
