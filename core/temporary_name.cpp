/*
 * Makes and recognises temporary names from one shared prefix, so a sweep can find what a save
 * made. The suffix is random and nothing is reserved, so whoever creates the file must still
 * handle a name already taken.
 */
#include "temporary_name.h"

#include <sys/random.h>
#include <unistd.h>

#include <cctype>
#include <cstring>
#include <ctime>

namespace quorvel {
namespace {

std::string RandomSuffix() {
    static const char kChars[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    unsigned char bytes[kTemporarySuffixLength];
    if (::getrandom(bytes, sizeof bytes, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bytes)) {
        // No entropy yet (early boot): the name only has to differ from
        // those of other saves running now, which the pid and the clock do.
        unsigned long seed = static_cast<unsigned long>(::getpid()) * 2654435761UL ^
                             static_cast<unsigned long>(::clock());
        // Each byte shifts the seed three bits further, so neighbouring bytes share five bits.
        for (unsigned char& b : bytes) b = static_cast<unsigned char>(seed >>= 3);
    }
    std::string suffix;
    // The terminating zero is left out, giving 62 characters: byte 200 gives index 14, "O".
    for (const unsigned char b : bytes) suffix += kChars[b % (sizeof kChars - 1)];
    return suffix;
}

}  // namespace

std::string TemporaryPrefix(const std::string& name) { return "." + name + ".saving-"; }

std::string NewTemporaryName(const std::string& name) {
    return TemporaryPrefix(name) + RandomSuffix();
}

bool IsTemporaryName(const char* entry, const std::string& prefix) {
    const std::size_t length = std::strlen(entry);
    // The length is compared first, so the prefix comparison cannot read past the entry's end. For
    // "a.txt" the prefix has 14 characters and a match 20.
    if (length != prefix.size() + kTemporarySuffixLength ||
        prefix.compare(0, prefix.size(), entry, prefix.size()) != 0)
        return false;
    for (std::size_t i = prefix.size(); i < length; ++i)
        if (!std::isalnum(static_cast<unsigned char>(entry[i]))) return false;
    return true;
}

}  // namespace quorvel
