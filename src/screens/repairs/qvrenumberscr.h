#pragma once
// The twin screens "Renumber Employees" (Tqvrenumber: the renumbered switch) and "Set ID Number"
// (Tqvplongid: the ID numbers into the pay-master rows), of repairs/longids.h. The run button asks
// OK/Cancel, runs with the start and current time, employee and count shown, and closes the
// screen either way; F9 runs at once, without question or display, and leaves it open.
#include "repairs/repairrun.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace qv {

class RenumberFrame : public QDialog {
    Q_OBJECT
public:
    void FormActivate();
    void btnfixClick();
    void btnexitClick();

protected:
    RenumberFrame(const QString& objectName, const QString& button, const QString& question, bool totals, QWidget* parent);
    // The screen's action; `display` shows the employee being read.
    virtual RepairOutcome action(bool display) = 0;
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

    QLineEdit *edtcompany, *edtcompanyname, *edtstarttime, *edtcurrenttime, *edtnumber, *edtname, *edtread, *edttotal;
    QProgressBar* gauge;
    QPushButton *btnfix, *btnexit;

private:
    QString question_;
    bool showTotal_ = false;
    bool running_ = false;
};

class Tqvrenumber : public RenumberFrame {
    Q_OBJECT
public:
    explicit Tqvrenumber(QWidget* parent = nullptr);

protected:
    RepairOutcome action(bool display) override;
};

class Tqvplongid : public RenumberFrame {
    Q_OBJECT
public:
    explicit Tqvplongid(QWidget* parent = nullptr);

protected:
    RepairOutcome action(bool display) override;
};

} // namespace qv
