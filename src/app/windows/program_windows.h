#pragma once

#include "kit/qt/window_forms.h"

// The program's windows for the Qt kit: the forms of src/app/windows/ compiled by uic (the
// start-up window "Initialize", the main window "Tarnel" with one form per page, the wallpaper
// "Preview"), and the pictures their style sheets name (":/windows/...").
WindowForms program_window_forms();
