/*
 * Holds the one dialogs object that callers reach through dialogs(), and implements the console
 * and scripted kinds. The console kind writes each text to standard error and returns a refusal at
 * once, without waiting. The scripted kind records the text first and then takes its reply from
 * one of two queues, one of answers and one of texts, so replies must be queued in the order the
 * questions will come.
 */
#include "platform/dialogs.h"

#include <cstdio>

namespace qv {

namespace {
// Built on first use, so dialogs() works before setDialogs() has been called.
std::unique_ptr<Dialogs>& current()
{
    static std::unique_ptr<Dialogs> d = std::make_unique<ConsoleDialogs>();
    return d;
}

void say(const char* kind, const QString& text)
{
    std::fprintf(stderr, "[%s] %s\n", kind, text.toLocal8Bit().constData());
    std::fflush(stderr);
}
} // namespace

Dialogs& dialogs() { return *current(); }

// Ownership of the old object passes to the caller. A reference kept from dialogs() still points
// to that old object and dangles once the caller drops it.
std::unique_ptr<Dialogs> setDialogs(std::unique_ptr<Dialogs> d)
{
    auto old = std::move(current());
    current() = d ? std::move(d) : std::make_unique<ConsoleDialogs>();
    return old;
}

// ---- console: nothing is taken as consent ----
void ConsoleDialogs::message(const QString& text) { say("message", text); }

bool ConsoleDialogs::confirm(const QString& text)
{
    say("question, answered No", text);
    return false;
}

bool ConsoleDialogs::okCancel(const QString& text)
{
    say("question, answered Cancel", text);
    return false;
}

Answer ConsoleDialogs::yesNoCancel(const QString& text)
{
    say("question, answered Cancel", text);
    return Answer::Cancel;
}

void ConsoleDialogs::error(const QString& text) { say("error", text); }

// The value is left as the caller had it, so only the result tells of the cancel.
bool ConsoleDialogs::inputText(const QString& caption, const QString& prompt, QString&)
{
    say("input, cancelled", prompt.isEmpty() ? caption : prompt);
    return false;
}

QString ConsoleDialogs::openFileName(const QString& caption, const QString&, const QString&)
{
    say("file to open, cancelled", caption);
    return {};
}

QString ConsoleDialogs::saveFileName(const QString& caption, const QString&, const QString&)
{
    say("file to save, cancelled", caption);
    return {};
}

QString ConsoleDialogs::folderName(const QString& caption, const QString&)
{
    say("folder, cancelled", caption);
    return {};
}

// ---- scripted ----
QStringList ScriptedDialogs::texts() const
{
    QStringList l;
    for (const auto& e : entries_) l << e.text;
    return l;
}

QStringList ScriptedDialogs::texts(Kind k) const
{
    QStringList l;
    for (const auto& e : entries_)
        if (e.kind == k) l << e.text;
    return l;
}

bool ScriptedDialogs::saw(const QString& text) const
{
    for (const auto& e : entries_)
        if (e.text == text) return true;
    return false;
}

QString ScriptedDialogs::last() const { return entries_.empty() ? QString() : entries_.back().text; }

Answer ScriptedDialogs::next()
{
    if (answers_.empty()) return defaultAnswer_;
    Answer a = answers_.front();
    answers_.pop_front();
    return a;
}

// Input and the three choosers share this queue: with "A" and "B" queued, an input followed by a
// file chooser gets "A", then "B". On an empty queue t stays unchanged.
bool ScriptedDialogs::nextText(QString& t)
{
    if (texts_.empty()) return false;
    t = texts_.front();
    texts_.pop_front();
    return true;
}

void ScriptedDialogs::message(const QString& text) { entries_.push_back({Kind::Message, text}); }

bool ScriptedDialogs::confirm(const QString& text)
{
    entries_.push_back({Kind::Confirm, text});
    Answer a = next();
    // Yes and Ok count alike, so one default answer serves both kinds of two-way question.
    return a == Answer::Yes || a == Answer::Ok;
}

bool ScriptedDialogs::okCancel(const QString& text)
{
    entries_.push_back({Kind::OkCancel, text});
    Answer a = next();
    return a == Answer::Yes || a == Answer::Ok;
}

Answer ScriptedDialogs::yesNoCancel(const QString& text)
{
    entries_.push_back({Kind::YesNoCancel, text});
    Answer a = next();
    // Ok becomes Yes, so a caller testing for Yes, No or Cancel never meets a fourth value.
    return a == Answer::Ok ? Answer::Yes : a;
}

void ScriptedDialogs::error(const QString& text) { entries_.push_back({Kind::Error, text}); }

bool ScriptedDialogs::inputText(const QString& caption, const QString& prompt, QString& value)
{
    entries_.push_back({Kind::Input, prompt.isEmpty() ? caption : prompt});
    QString t;
    if (!nextText(t)) return false;
    value = t;
    return true;
}

QString ScriptedDialogs::openFileName(const QString& caption, const QString&, const QString&)
{
    entries_.push_back({Kind::OpenFile, caption});
    QString t;
    // The result can be ignored: with no text queued, t stays empty, which callers read as
    // cancelled.
    nextText(t);
    return t;
}

QString ScriptedDialogs::saveFileName(const QString& caption, const QString&, const QString&)
{
    entries_.push_back({Kind::SaveFile, caption});
    QString t;
    nextText(t);
    return t;
}

QString ScriptedDialogs::folderName(const QString& caption, const QString&)
{
    entries_.push_back({Kind::Folder, caption});
    QString t;
    nextText(t);
    return t;
}

} // namespace qv
