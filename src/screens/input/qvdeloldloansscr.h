#pragma once
// "Delete Old Zimbabwe $ Loans" (Tqvdeloldloans): deletes the company's loans dated before February
// 2009 with their transactions (input/loanrepairs.h). The button runs and closes; F9 runs.
#include <QDialog>

class QLineEdit;
class QPushButton;

namespace qv {

class Tqvdeloldloans : public QDialog {
public:
    explicit Tqvdeloldloans(QWidget* parent = nullptr);
    void btngenClick();
    // The run (F9). True when it committed.
    bool deleteoldloans();

protected:
    void showEvent(QShowEvent* e) override;

private:
    QLineEdit *edtcompany, *edtcompanyname, *edtnumber, *edtname;
    QPushButton *btngen, *btnexit;
    bool started_ = false;
};

} // namespace qv
