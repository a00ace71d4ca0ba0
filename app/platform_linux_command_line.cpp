// How command lines are written on Linux: with the options its users and
// screen-saver hosts expect of a program.
#include "app/platform.h"

CommandLineConventions commandLineConventions()
{
    return CommandLineConventions::kUnixOptions;
}
