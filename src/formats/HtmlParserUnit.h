#pragma once
// The HTML unit in one include: the tag tree, its attribute reading and
// position-based edits, and the entity codec.

#include "formats/HtmlEntities.h"
#include "formats/HtmlParser.h"
#include "formats/HtmlParserEdit.h"
