#pragma once
// The stores screens, each a modal form from the Stores menu:
//   Tqvitem "Stores Codes": the company's 50 stores items with their texts and prices (the first
//     openings create them); F9 saves, F3/F4 step, F6 deletes an item nobody holds stores in;
//   Tqvstore "Stores Usage by Employee": one employee at a time, a quantity per item and the sundry
//     amount, valued at the selling prices; F9 saves and moves on, F3/F4 step;
//   Tqvinputstores "Read Stores": the stores import (input/storesimport.h) from a file of the
//     company's csv folder; the button asks first, F9 runs at once; the screen closes after a run.
// The saves are the functions of input/storesusage.h.
#include <QDialog>
#include <QString>
#include <QStringList>

#include <array>
#include <vector>

#include "input/storesusage.h"
#include "screens/common/periodheading.h"

class QComboBox;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QTableWidget;
class QToolButton;

namespace qv {

class Tqvitem : public QDialog {
public:
    explicit Tqvitem(QWidget* parent = nullptr);
    bool btnupdateClick();
    bool btndeleteClick();
    void btnnextClick();
    void btnpriorClick();
    void dbgitemCellClick(int row);
    int shownCode() const;

protected:
    void showEvent(QShowEvent* e) override;
    void reject() override;

private:
    void FormActivate();
    void loadItems();
    void showItem(int index);
    bool askchanges();
    void takeTypedItem();

    QLineEdit *edtcompany, *edtitem, *edtdesc, *edtabbrev, *edtcost, *edtsell;
    QTableWidget* dbgitem;
    QPushButton *btnupdate, *btnnext, *btnprior, *btndelete;
    QToolButton *imgupdate, *imgdelete, *imgexit;
    std::vector<StoresItem> items_;
    int shown_ = -1;
    bool activated_ = false, changed_ = false, loading_ = false;
};

class Tqvstore : public QDialog {
public:
    explicit Tqvstore(QWidget* parent = nullptr);
    bool btnupdate2Click();
    void btnnextClick();
    void btnpriorClick();
    QString shownEmployee() const { return shown_; }

protected:
    void showEvent(QShowEvent* e) override;
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* ev) override;   // a click in the employee number or a quantity

private:
    void FormActivate();
    void showemployee(const QString& number);
    void showValues();
    void slotExit(int slot);
    bool askchanges();
    void step(int direction, bool ask);
    void leaveFocusedBox();

    QLineEdit *edtcompany, *edtempno, *edtfirst, *edttotal;
    QComboBox* dblpname;
    QWidget* DBNav1 = nullptr;   // record navigator of the list
    QTableWidget* dbgmaster;
    std::array<QLineEdit*, 51> edtitem{}, edtrate{}, edtq{}, edtamt{};
    QPushButton *btnupdate2, *btnnext, *btnprior;
    QToolButton *imgupdate, *imgexit;
    QStringList employees_;
    QString shown_;
    std::array<double, 51> values_{};
    bool activated_ = false, changed_ = false, loading_ = false;
};

class Tqvinputstores : public QDialog, protected PeriodHeading {
public:
    explicit Tqvinputstores(QWidget* parent = nullptr);
    // The button: asks "You are about to Input Stores Details  from " and the path, then runs.
    bool btnreadClick();
    // F9: runs at once and closes.
    bool runNow();
    QString filePath() const;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void FormActivate();
    void listFiles();
    void takeFile();
    bool run();

    QLineEdit *edtfilename, *edtfolder, *edtmodified;
    QLineEdit *edtnumber, *edtname, *edtcount, *edtemployees, *edtstarttime, *edtcurrenttime;
    QListWidget* flbcurrent;
    QProgressBar* gaugePaygen;
    QPushButton *btnread, *btnexit;
    bool activated_ = false;
};

// The stores, uniform-name, subscription and arrears screens.
void installStoresScreens();

} // namespace qv
