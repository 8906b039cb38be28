/*
 * Defines the visitor's virtual destructor out of line, which gives the class's vtable one home.
 */
#include "ZrModernGridsItemModelHierarchyVisitor.h"

ZrModernGrids::ItemModelHierarchyVisitor::~ItemModelHierarchyVisitor() = default;
