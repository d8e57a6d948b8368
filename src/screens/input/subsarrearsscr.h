#pragma once
// Three small take-on screens, each a modal form from its menu item:
//   Tqvuname "Uniform Names": the names of the seven uniform items, saved together (F9);
//   Tqvsubs "Subscriptions": an employee's subscription of a pay period of the calendar year;
//     F9 saves, F6 deletes the row shown ("Deleting Expense"), F3/F4 step (past either end the
//     screen closes), the save question before leaving a changed employee;
//   Tqvarrears "Takeon of Arrears to Employees": an employee's initial arrears and the amount paid
//     back this month with the running position; "&Update Record (F9)" saves and moves on, the F9
//     key saves and closes, Esc closes without the question, F1 shows the procedure.
// The saves are the functions of input/uniformnames.h, input/subscriptions.h and input/arrears.h.
#include <QDialog>
#include <QString>
#include <QStringList>

#include <array>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class QToolButton;

namespace qv {

class Tqvuname : public QDialog {
public:
    explicit Tqvuname(QWidget* parent = nullptr);
    bool BitBtn2Click();

protected:
    void showEvent(QShowEvent* e) override;

private:
    QLineEdit* edtcompany;
    std::array<QLineEdit*, 8> edtitem{};
    QPushButton *BitBtn2, *BitBtn4;
    bool activated_ = false;
};

class Tqvsubs : public QDialog {
public:
    explicit Tqvsubs(QWidget* parent = nullptr);
    bool BitBtn3Click();
    bool deletesubs();
    void btnnextClick();
    void btnpriorClick();
    QString shownEmployee() const { return shown_; }

protected:
    void showEvent(QShowEvent* e) override;
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* ev) override;   // a click in the employee number

private:
    void FormActivate();
    void showsubsemployee(const QString& number);
    void showlatestsubs();
    void showsubsperiod();
    void showsubs(int period);
    void clearsubs();
    bool asksavesubs();
    void step(int direction);

    QLineEdit *edtcompany, *edtempno, *edtfirst, *edtrefer, *edtamt, *edtyear, *edtperiod, *edtpaydate;
    QComboBox *dblpname, *cmbperiod, *cmbnstflag;
    QDateEdit* dtpsubdate;
    QWidget* DBNav1 = nullptr;   // record navigator of the list
    QTableWidget* dbgmaster;
    QPushButton *BitBtn3, *BitBtn1, *btnnext, *btnprior;
    QToolButton *imgupdate, *imgexit;
    QStringList employees_;
    QString shown_;
    bool activated_ = false, changed_ = false, loading_ = false;
};

class Tqvarrears : public QDialog {
public:
    explicit Tqvarrears(QWidget* parent = nullptr);
    // The button: stores the employee and moves to the next one.
    bool btnupdateClick();
    // The F9 key: stores the employee and closes.
    bool saveAndClose();
    void btnnextClick();
    void btnpriorClick();
    QString shownEmployee() const { return shown_; }

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* ev) override;   // a click in the employee number

private:
    void FormActivate();
    void showarrearsemployee(const QString& number);
    void showbalance();
    bool writearrears();
    void asksavearrears();
    void steparrears(int direction);
    void takeBoxes();
    void toggleHelp();
    void closearrears();

    QLineEdit *edtcompany, *edtempno, *edtname, *edtfirst;
    QLineEdit *edtarrears, *edtxtranet, *edtpdtodate, *edtnet, *edtpdnow, *edtoutst;
    QTableWidget* dbgpmaster;
    QPlainTextEdit* Memo1;
    QPushButton *btnnext, *btnprior, *btnupdate;
    QToolButton *imgf1, *imgupdate, *imgexit;
    QStringList employees_;
    QString shown_;
    double initial_ = 0, paidnow_ = 0;
    bool activated_ = false, changed_ = false, loading_ = false, closing_ = false;
    bool cleared_ = false;   // the number was emptied by a click: no employee in hand
};

} // namespace qv
