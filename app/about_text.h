/*
 * Joins the version macro into the about text at compile time, as adjacent literals.
 */
#pragma once

#include "base/version.h"

constexpr char kAboutText[] = "Nimbral " NIMBRAL_VERSION " (c) 2026 the Nimbral developers\n"
                              "\n"
                              "Please send reports of problems, and suggestions, to bugs@nimbral.org";
