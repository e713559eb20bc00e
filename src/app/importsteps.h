#pragma once

#include "import/csvimport.h"


// The import's steps as the editor takes them: the items laid out from each new one (so a line
// added later grows from real line heights) and the charts after a placed chart pushed along its
// line when `AutoMove` is on. The window and the batch import share them.
CsvImportSteps EditorImportSteps(Schedule &schedule, const Settings &settings, const WorkingCalendar &calendar);
