#include "platform/dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

namespace qv {

namespace {
std::unique_ptr<Dialogs>& current()
{
    static std::unique_ptr<Dialogs> d = std::make_unique<GuiDialogs>();
    return d;
}
QString title() { return QApplication::applicationDisplayName().isEmpty() ? QStringLiteral("Quorin Payroll") : QApplication::applicationDisplayName(); }
QWidget* parent() { return QApplication::activeWindow(); }
} // namespace

Dialogs& dialogs() { return *current(); }

std::unique_ptr<Dialogs> setDialogs(std::unique_ptr<Dialogs> d)
{
    auto old = std::move(current());
    current() = d ? std::move(d) : std::make_unique<GuiDialogs>();
    return old;
}

// ---- GUI ----
void GuiDialogs::message(const QString& text) { QMessageBox::information(parent(), title(), text); }

bool GuiDialogs::confirm(const QString& text)
{
    return QMessageBox::question(parent(), title(), text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
}

bool GuiDialogs::okCancel(const QString& text)
{
    return QMessageBox::question(parent(), title(), text, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel) == QMessageBox::Ok;
}

Answer GuiDialogs::yesNoCancel(const QString& text)
{
    auto r = QMessageBox::question(parent(), title(), text, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                                   QMessageBox::Cancel);
    if (r == QMessageBox::Yes) return Answer::Yes;
    if (r == QMessageBox::No) return Answer::No;
    return Answer::Cancel;
}

void GuiDialogs::error(const QString& text) { QMessageBox::critical(parent(), title(), text); }

bool GuiDialogs::inputText(const QString& caption, const QString& prompt, QString& value)
{
    bool ok = false;
    QString v = QInputDialog::getText(parent(), caption, prompt, QLineEdit::Normal, value, &ok);
    if (ok) value = v;
    return ok;
}

QString GuiDialogs::openFileName(const QString& caption, const QString& folder, const QString& filter)
{
    return QFileDialog::getOpenFileName(parent(), caption, folder, filter);
}

QString GuiDialogs::saveFileName(const QString& caption, const QString& folder, const QString& filter)
{
    return QFileDialog::getSaveFileName(parent(), caption, folder, filter);
}

QString GuiDialogs::folderName(const QString& caption, const QString& folder)
{
    return QFileDialog::getExistingDirectory(parent(), caption, folder);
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
