// The program paused from its start, as Space leaves it: a test build for the
// host's window, where no key reaches the program. Never installed.
#include "app/startup.h"
#include "app/view_state.h"

int main(int argc, char** argv)
{
    view.running = false;
    runNimbral(argc, argv);
}
