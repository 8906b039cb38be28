#include "ZrFileExtractor.h"
