#pragma once
// The dialogs of the program with a screen: Qt's standard message boxes, input box and file and
// folder choosers, over the active window. main() installs them (qv::setDialogs).
#include "platform/dialogs.h"

namespace qv {

class GuiDialogs : public Dialogs {
public:
    void message(const QString& text) override;
    bool confirm(const QString& text) override;        // No is the default button
    bool okCancel(const QString& text) override;       // Cancel is the default button
    Answer yesNoCancel(const QString& text) override;  // Cancel is the default button
    void error(const QString& text) override;
    bool inputText(const QString& caption, const QString& prompt, QString& value) override;
    QString openFileName(const QString& caption, const QString& folder, const QString& filter) override;
    QString saveFileName(const QString& caption, const QString& folder, const QString& filter) override;
    QString folderName(const QString& caption, const QString& folder) override;
};

} // namespace qv
