#pragma once
// The shape the file imports of their own share: company and status boxes, the file name, the
// folder (a click opens the shared "Change Excel Folder" dialog and lists the folder chosen), the
// files of the folder with their last-modified time, the read and exit buttons. One run per
// opening; the screen closes after it.
// "Read Bank Account Details" (Tqvbankinput) and "Import Account Numbers" (Tqvinacnt): the bank
// particulars of employees read from a CSV file (input/bankimport.h).
#include "screens/common/periodheading.h"
#include <QDialog>

class QLineEdit;
class QListWidget;
class QPushButton;
class QVBoxLayout;

namespace qv {

class BankFileScreen : public QDialog, protected PeriodHeading {
public:
    // The button: asks the screen's question with the path, then runs; Cancel stays on the screen.
    bool btnreadClick();
    // F9: runs at once, without the question.
    bool runNow();
    QString filePath() const;
    // A click on the folder box: the shared folder dialog, then the folder's files.
    void pickFolder();

protected:
    BankFileScreen(QWidget* parent, const char* name, const QString& caption, bool headerBox);
    void showEvent(QShowEvent* e) override;
    virtual QString defaultName() const = 0;
    virtual QString question() const = 0;
    virtual bool runFile(const QString& path) = 0;
    int headerLines() const;
    // The button's question: true to run ("You are about to ..." with OK and Cancel).
    virtual bool confirmRun();
    // Whether the screen closes when the question is declined.
    virtual bool closesOnDecline() const { return false; }
    // The files listed ("*.csv" unless a screen says otherwise).
    void setFileMask(const QString& mask) { mask_ = mask; }
    QPushButton* readButton() const { return btnread; }
    // The screen's default file in the folder shown, put in the file name box again.
    void proposeDefaultFile();
    // Whether the run under way was asked for by the button (not F9).
    bool askedFirst() const { return asked_; }
    QVBoxLayout* mainLayout() const { return top_; }
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void FormActivate();
    void listFiles();
    void takeFile();
    bool run(bool ask);

    QLineEdit *edtfilename, *edtfolder, *edtmodified, *edtlines = nullptr;
    QListWidget* flbcurrent;
    QPushButton *btnread, *btnexit;
    QVBoxLayout* top_;
    QString mask_ = QStringLiteral("*.csv");
    bool asked_ = false;
    bool activated_ = false;
};

class Tqvbankinput : public BankFileScreen {
public:
    explicit Tqvbankinput(QWidget* parent = nullptr);

protected:
    QString defaultName() const override;
    QString question() const override;
    bool runFile(const QString& path) override;
};

class Tqvinacnt : public BankFileScreen {
public:
    explicit Tqvinacnt(QWidget* parent = nullptr);
    // Leaving after an import that committed marks the period's pay not generated.
    void reject() override;

protected:
    QString defaultName() const override;
    QString question() const override;
    bool runFile(const QString& path) override;

private:
    bool imported_ = false;
};

// Registers "Tqvbankinput" and "Tqvinacnt" for the menu.
void installBankFileScreens();

} // namespace qv
