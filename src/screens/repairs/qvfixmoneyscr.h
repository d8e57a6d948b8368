#pragma once
// "Correct US$ Flags in YTD Transactions" (Sundry Options > not used anymore > Reset US$ Flags):
// the capture type and an allowance or deduction code chosen from the company's code tables, the
// deduction code's description shown. A screen of lookups only: its Save button and image have no
// action and F9 does nothing, so it changes no stored data.
#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QToolButton;

namespace qv {

class Tqvfixmoney : public QDialog {
    Q_OBJECT
public:
    explicit Tqvfixmoney(QWidget* parent = nullptr);

    void FormActivate();
    void cmballdedDblClick();
    void edtallowcodeClick();
    void edtdednClick();
    void edtallowcodeExit();
    void edtdednExit();
    void dbgdednCellClick(int row);

protected:
    void showEvent(QShowEvent* e) override;
    void done(int r) override;   // the code tables are closed with the screen
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void fillGrids();
    void showDeduction();
    void paint(QWidget* w, bool editing);
    void closeTables();

    QLineEdit *edtcompany, *edtcompanyname, *edtyear, *edtperiod, *edtpaydate;
    QComboBox* cmballded;
    QLineEdit *edtallowcode, *edtdedn, *edtdesc;
    QTableWidget *dbgallow, *dbgdedn;
    QPushButton *btnexit, *btnupdate;
    QToolButton *imgexit, *imgupdate;
    bool activated_ = false;
};

} // namespace qv
