/*
 * Passes the command line to runNimbral; if that returns, the exit status is 0.
 */
#include "app/startup.h"

int main(int argc, char** argv)
{
    runNimbral(argc, argv);
}
