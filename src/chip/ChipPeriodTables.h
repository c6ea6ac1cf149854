#pragma once

#include "chip/ChipPeriod.h"

// The two period tables, rows for 5, 10, 20, 30, 60 and 100 bars.
namespace ChipPeriodTables {

// Chips bought within the last N bars, in blues; longest period first, so
// the larger silhouettes are painted under the smaller ones.
ChipPeriodTable within();

// Chips bought more than N bars ago, in reds and oranges; shortest period
// first (its silhouette, holding the most bars, is the largest).
ChipPeriodTable before();

}  // namespace ChipPeriodTables
