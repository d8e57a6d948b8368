#pragma once
// Every message box, confirmation and file chooser of the program goes through qv::Dialogs.
// The GUI implementation (qv::GuiDialogs, screens/common/guidialogs.h: Qt's standard boxes) lives
// with the screens, so that this library and the engine need no widgets; main() installs it. Until
// then the console dialogs below are in use. The scripted one (tests) records every text and
// answers from a queue.
#include <QString>
#include <QStringList>
#include <deque>
#include <memory>
#include <vector>

namespace qv {

enum class Answer { Yes, No, Ok, Cancel };

class Dialogs {
public:
    virtual ~Dialogs() = default;
    virtual void message(const QString& text) = 0;                 // plain message, OK only
    virtual bool confirm(const QString& text) = 0;                 // Yes/No: true for Yes
    virtual bool okCancel(const QString& text) = 0;                // OK/Cancel: true for OK
    virtual Answer yesNoCancel(const QString& text) = 0;           // Yes/No/Cancel
    virtual void error(const QString& text) = 0;                   // error box
    // Input of one line of text; false when the operator cancels.
    virtual bool inputText(const QString& caption, const QString& prompt, QString& value) = 0;
    // File and folder choosers; an empty result means cancelled.
    virtual QString openFileName(const QString& caption, const QString& folder, const QString& filter) = 0;
    virtual QString saveFileName(const QString& caption, const QString& folder, const QString& filter) = 0;
    virtual QString folderName(const QString& caption, const QString& folder) = 0;
};

// The dialogs in use: ConsoleDialogs until a program installs its own.
Dialogs& dialogs();
// Replaces the dialogs in use (main() installs GuiDialogs, tests ScriptedDialogs); returns the
// previous one. nullptr puts ConsoleDialogs back.
std::unique_ptr<Dialogs> setDialogs(std::unique_ptr<Dialogs> d);

// For a program or a run with no screen: every text goes to the standard error output, and
// nothing is taken as the operator's consent. A Yes/No question is answered No, an OK/Cancel
// question Cancel, a Yes/No/Cancel question Cancel; text input and the file and folder choosers
// are cancelled. A destructive step that asks first therefore never runs unattended.
class ConsoleDialogs : public Dialogs {
public:
    void message(const QString& text) override;
    bool confirm(const QString& text) override;
    bool okCancel(const QString& text) override;
    Answer yesNoCancel(const QString& text) override;
    void error(const QString& text) override;
    bool inputText(const QString& caption, const QString& prompt, QString& value) override;
    QString openFileName(const QString& caption, const QString& folder, const QString& filter) override;
    QString saveFileName(const QString& caption, const QString& folder, const QString& filter) override;
    QString folderName(const QString& caption, const QString& folder) override;
};

// Records every text shown and answers from a script. An answer that the script does not hold
// falls back to the default answer (Yes / OK, empty text, empty file name).
class ScriptedDialogs : public Dialogs {
public:
    enum class Kind { Message, Confirm, OkCancel, YesNoCancel, Error, Input, OpenFile, SaveFile, Folder };
    struct Entry {
        Kind kind;
        QString text;
    };

    // Queue answers; they are used in order by whatever asks next.
    void answer(Answer a) { answers_.push_back(a); }
    void answerText(const QString& t) { texts_.push_back(t); }
    void setDefaultAnswer(Answer a) { defaultAnswer_ = a; }

    const std::vector<Entry>& entries() const { return entries_; }
    QStringList texts() const;             // every text, in order
    QStringList texts(Kind k) const;       // the texts of one kind
    bool saw(const QString& text) const;   // was this exact text shown?
    QString last() const;                  // the last text shown, or empty
    void clear() { entries_.clear(); }
    std::size_t pendingAnswers() const { return answers_.size() + texts_.size(); }

    void message(const QString& text) override;
    bool confirm(const QString& text) override;
    bool okCancel(const QString& text) override;
    Answer yesNoCancel(const QString& text) override;
    void error(const QString& text) override;
    bool inputText(const QString& caption, const QString& prompt, QString& value) override;
    QString openFileName(const QString& caption, const QString& folder, const QString& filter) override;
    QString saveFileName(const QString& caption, const QString& folder, const QString& filter) override;
    QString folderName(const QString& caption, const QString& folder) override;

private:
    Answer next();
    bool nextText(QString& t);
    std::vector<Entry> entries_;
    std::deque<Answer> answers_;
    std::deque<QString> texts_;
    Answer defaultAnswer_ = Answer::Yes;
};

} // namespace qv
