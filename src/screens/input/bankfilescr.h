#pragma once
// "Read Bank Account Details" (Tqvbankinput) and "Import Account Numbers" (Tqvinacnt): the bank
// particulars of employees read from a CSV file (input/bankimport.h). One run per opening; the
// screen closes after it.
#include <QDialog>

class QLineEdit;
class QListWidget;
class QPushButton;

namespace qv {

class BankFileScreen : public QDialog {
public:
    // The button: asks the screen's question with the path, then runs; Cancel stays on the screen.
    bool btnreadClick();
    // F9: runs at once, without the question.
    bool runNow();
    QString filePath() const;

protected:
    BankFileScreen(QWidget* parent, const char* name, const QString& caption, bool headerBox);
    void showEvent(QShowEvent* e) override;
    virtual QString defaultName() const = 0;
    virtual QString question() const = 0;
    virtual bool runFile(const QString& path) = 0;
    int headerLines() const;

private:
    void FormActivate();
    void takeFile();
    bool run(bool ask);

    QLineEdit *edtcompany, *edtcompanyname, *edttaxyear, *edtupdates, *edtperiod, *edtpdaysleft;
    QLineEdit *edtfilename, *edtfolder, *edtmodified, *edtlines = nullptr;
    QListWidget* flbcurrent;
    QPushButton *btnread, *btnexit;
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

protected:
    QString defaultName() const override;
    QString question() const override;
    bool runFile(const QString& path) override;
};

// Registers "Tqvbankinput" and "Tqvinacnt" for the menu.
void installBankFileScreens();

} // namespace qv
