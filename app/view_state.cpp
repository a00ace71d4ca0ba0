/*
 * Defines the single view object that the header declares extern.
 */
#include "app/view_state.h"

ViewState view;
