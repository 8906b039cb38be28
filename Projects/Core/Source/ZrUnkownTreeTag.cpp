/*
 * Builds the exception text by placing the name, quoted, into a fixed sentence.
 */
#include "ZrUnkownTreeTag.h"

ZrUnkownTreeTag::ZrUnkownTreeTag(const std::string &name)
    : std::runtime_error("Tag \"" + name + "\" does not exist")
{
}
