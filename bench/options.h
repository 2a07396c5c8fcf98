// The few --name value options the bench programs take.
#pragma once

#include <string>

namespace bench {

class Options {
public:
    Options(int argc, char** argv) : argc_(argc), argv_(argv) {}

    // The value after --name, or `fallback` when the option is absent.
    std::string Text(const char* name, const std::string& fallback = {}) const;
    int Number(const char* name, int fallback) const;

private:
    int argc_;
    char** argv_;
};

// True when `path` names an executable file.
bool IsProgram(const std::string& path);

}  // namespace bench
