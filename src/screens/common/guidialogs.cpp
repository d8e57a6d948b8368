/*
 * Puts messages, questions and choosers on screen through Qt's static dialog functions, each of
 * which blocks until the user answers. Questions are reduced to a bool or an Answer, with every
 * unexpected result falling on the cautious side. Messages and errors pass through clerkText
 * first; question texts are shown as given.
 */
#include "screens/common/guidialogs.h"

#include "platform/enginetext.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

namespace qv {

namespace {
QString title() { return QApplication::applicationDisplayName().isEmpty() ? QStringLiteral("Quorin Payroll") : QApplication::applicationDisplayName(); }
// Null when no window of the program is active; the dialog then opens without a parent.
QWidget* parent() { return QApplication::activeWindow(); }
} // namespace

// The engine's own words are never shown as they stand (platform/enginetext.h).
void GuiDialogs::message(const QString& text) { QMessageBox::information(parent(), title(), clerkText(text)); }

bool GuiDialogs::confirm(const QString& text)
{
    // Only an explicit Yes gives true; closing the box does not.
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
    // Closing the box ends here as well, so it is never taken for a No.
    return Answer::Cancel;
}

void GuiDialogs::error(const QString& text) { QMessageBox::critical(parent(), title(), clerkText(text)); }

bool GuiDialogs::inputText(const QString& caption, const QString& prompt, QString& value)
{
    bool ok = false;
    QString v = QInputDialog::getText(parent(), caption, prompt, QLineEdit::Normal, value, &ok);
    // Cancelling leaves the caller's value untouched, while OK may store an empty text.
    if (ok) value = v;
    return ok;
}

QString GuiDialogs::openFileName(const QString& caption, const QString& folder, const QString& filter)
{
    // An empty result means the user cancelled, as in the two choosers below.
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


} // namespace qv
