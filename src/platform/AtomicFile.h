#pragma once
// Whole-file replacement lives with the rest of the file API.
#include "platform/FileContent.h"
