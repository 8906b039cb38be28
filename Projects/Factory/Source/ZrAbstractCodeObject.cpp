#include "ZrAbstractCodeObject.h"

ZrAbstractCodeObject::ZrAbstractCodeObject() = default;

ZrAbstractCodeObject::~ZrAbstractCodeObject() = default;
