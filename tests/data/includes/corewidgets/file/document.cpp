#include "file/document.h"
#include "platform/ui/prompts.h"
