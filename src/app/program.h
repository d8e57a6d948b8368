#pragma once
// The program as main() runs it: the application object, which reports every exception that an
// event handler lets out instead of letting it end the process, and the run of the program on it
// (session, hooks, screens, the start screen, the end). main() only makes the application object
// and calls runProgram; the tests of the whole program run it the same way, in-process.
#include <QApplication>
#include <QStringList>

namespace qv {

class Application : public QApplication {
    Q_OBJECT
public:
    Application(int& argc, char** argv);

    // Delivers the event; an exception thrown by the receiver's handler stops there: the
    // operator is told (qv::dialogs().error), work the company connection had not committed is
    // rolled back (a handler cut off half-way must not be committed later), and the program
    // goes on. Returns false for such an event.
    bool notify(QObject* receiver, QEvent* event) override;
};

// Reports an exception that reached the event loop (what Application::notify does with it).
void reportEscapedException(const QString& text);

// The program on the application object that exists: the company session with its hooks, the
// screens, the start screen (`arguments` as on the command line: --company CODE connects that
// company at start), the event loop until the program ends, then the session closed. Returns the
// exit code. The caller has made the application object (a qv::Application in the program).
int runProgram(const QStringList& arguments);

} // namespace qv
