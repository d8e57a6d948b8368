// The program: the application object, the end at a system's request, then the program's run
// (app/program.h).
#include "app/program.h"
#include "app/termination.h"

int main(int argc, char** argv)
{
    qv::blockTerminationSignals();              // before any thread: see termination.h
    qv::Application app(argc, argv);
    qv::installTerminationHandler(&app);
    return qv::runProgram(QApplication::arguments());
}
