/*
 * Deletes an object through its virtual destructor; it must come from new.
 */
#include "ZrObject.h"

void ZrObject::deleteObject()
{
    delete this;
}

ZrObject::~ZrObject() = default;
