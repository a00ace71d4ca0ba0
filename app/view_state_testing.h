// The view state's knob for tests; the program never links it.
#pragma once

// Puts every variable of the view state back to its start value, frames wanted
// again and none counted.
void resetViewState();
