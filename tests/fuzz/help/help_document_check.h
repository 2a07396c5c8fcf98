// What every document the help builder makes must be, checked from its text
// alone: the fuzzer and the replay of its corpus hold each build to it.
#pragma once

#include <string>

#include "help_document.h"

namespace quorvel::help {

// Empty when `document` keeps every promise of help_document.h and
// help_budget.h: well-formed, only the kept tags and attributes, numbers in
// their ranges, links inside, pictures named by index, and nesting, counts
// and text within the budgets. Otherwise what is wrong and where.
std::string CheckHelpDocument(const HelpDocument& document);

}  // namespace quorvel::help
