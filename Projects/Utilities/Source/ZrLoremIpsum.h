#pragma once

#include "ZrUtilitiesExport.h"

#include <QString>

// Placeholder text from the words of the Lorem ipsum passage.
namespace ZrLoremIpsum {

// That many words picked with rand(), joined by single blanks; empty for 0 or less. The
// generator is never seeded here, so a run repeats the words of the previous run.
ZRUTILITIES_EXPORT QString Generate(int wordCount);

} // namespace ZrLoremIpsum
