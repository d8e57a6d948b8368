#pragma once
// What the clerk reads when the database refuses something. The database engine's own message
// ("Dynamic SQL Error SQL error code = -206 Column unknown ...", with the statement after it) is
// for the maker, not the clerk: the windows show the program's own words instead, naming what
// failed and why in plain terms, and the engine's text goes to the error log with the time.
#include <QString>

namespace qv {

// True when the text holds the engine's own words or a statement.
bool holdsEngineText(const QString& text);

// The text as the clerk is shown it: the text itself when it holds no engine words; otherwise the
// program's part of it (or, when there is none, what was being done) with the cause in plain
// words and where the log is, the whole text written to the log first.
QString clerkText(const QString& text);

// The error log: <files folder>/errorlog.txt.
QString errorLogFile();
// Adds `text` to the error log with the time.
void writeErrorLog(const QString& text);

} // namespace qv
