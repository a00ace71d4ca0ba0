#pragma once

constexpr char kInstanceMutexName[] = "Nimbral ScreenSaver";

constexpr char kAboutText[] =
    "Nimbral (c) 2026 the Nimbral developers\n"
    "\n"
    "Please send reports of problems, and suggestions, to bugs@nimbral.org";
