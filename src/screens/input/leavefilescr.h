#pragma once
// The leave files' screens (input/leavefileimport.h), on the file-import screens' base.
//  - "Read Leave Excel File" (Tqvleaveinput): reportno 1 journals ("Journal" or "Leave Due",
//    chosen in the kind box, dated the From Date), reportno 2 leave taken. The button checks the
//    file, then asks; F9 runs at once.
//  - "Import Leave Journal" (Tqvlveinput): the leave journal file; the button passes over two
//    heading lines, F9 none. No menu item opens it.
#include "screens/input/bankfilescr.h"

class QComboBox;
class QDateEdit;

namespace qv {

class Tqvleaveinput : public BankFileScreen {
public:
    explicit Tqvleaveinput(QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* e) override;
    QString defaultName() const override;
    QString question() const override;
    bool confirmRun() override;
    bool runFile(const QString& path) override;

private:
    bool taken_;
    QComboBox* cmbad;
    QDateEdit* dtppaydate;
    bool shown_ = false;
};

class Tqvlveinput : public BankFileScreen {
public:
    explicit Tqvlveinput(QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* e) override;
    QString defaultName() const override;
    QString question() const override;
    bool confirmRun() override;
    bool runFile(const QString& path) override;

private:
    QLineEdit* edtdescr;
    QDateEdit* dtpdate;
    QComboBox* cmboldno;
    bool shown_ = false;
};

// Registers "Tqvleaveinput" and "Tqvlveinput".
void installLeaveFileScreens();

} // namespace qv
