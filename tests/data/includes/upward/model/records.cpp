#include "model/records.h"
#include "view/chartarea.h"
