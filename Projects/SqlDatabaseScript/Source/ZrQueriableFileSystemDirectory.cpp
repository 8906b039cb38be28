/*
 * Defines the directory interface's virtual destructor outside its header.
 */
#include "ZrQueriableFileSystemDirectory.h"

ZrQueriableFileSystemDirectory::~ZrQueriableFileSystemDirectory() = default;
