#pragma once

#include "model/records.h"

#include <memory>

// A detached copy of the whole schedule: header values, visible and hidden items with their lines,
// charts and events, and memos. The copy shares nothing with the original, so it can be written
// on another thread while the user goes on editing.
std::unique_ptr<Schedule> CopySchedule(const Schedule &schedule);
