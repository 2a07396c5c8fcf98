// libFuzzer entry: every input is a help file's text. Building its document
// must not crash, must end soon (the run's -timeout), and must give either a
// reason to refuse it or a document that keeps every promise of the builder.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "help_document_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const quorvel::help::HelpDocument document = quorvel::help::BuildHelpDocument(text);
    const std::string problem = quorvel::help::CheckHelpDocument(document);
    if (!problem.empty()) {
        std::fprintf(stderr, "help document broken: %s\n", problem.c_str());
        std::abort();
    }
    return 0;
}
