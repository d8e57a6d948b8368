#pragma once
// The year-to-date take-on screens ("YTD Totals Takeon"): an employee's brought-forward figures of
// the viewed tax year as period 0 (periods/takeon.h). Tqvbfwd works on one currency in the mode
// of ctx().bfwdmode ("Y" entry, "Z" zeroise: the negatives of the updated periods, read-only,
// anything else view only); Tqvbfboth, the entry the menu offers, on ZWG and US$ side by side.
// Both browse the company's employees (grid, number box, F3/F4, past either end the screen closes),
// save with "Update (F9)" (then the next employee) or F9 (then close), delete with F6 after the
// question, and ask before leaving changed figures. Every save and deletion is one run (see
// takeon.h); a failed one is shown and keeps nothing.
#include "common/formatting.h"
#include "periods/takeon.h"

#include <QDialog>
#include <QStringList>
#include <map>

class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QToolButton;

namespace qv {

class ScreenKeys;

class TakeOnScreen : public QDialog {
    Q_OBJECT
public:
    TakeOnScreen(const QString& name, QWidget* parent);

    void btnupdateClick();    // "Update (F9)": save, then the next employee
    void saveAndClose();      // F9
    void btnnextClick();
    void btnpriorClick();
    void confirmdelete();     // F6 and the delete picture
    void exitScreen();        // Esc and the exit picture
    void edtempnoExit();
    void edtscryearClick();   // another tax year (the single-currency screen's year box)
    void dbgpmasterCellClick(int row);
    QString shownEmployee() const { return shown_; }
    bool activated() const { return activated_; }

protected:
    void showEvent(QShowEvent* e) override;
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* e) override;

    virtual void buildBoxes(QGridLayout* grid) = 0;
    virtual void opening() {}
    virtual void loadEmployee(const QString& number) = 0;   // fills the boxes
    virtual void recalc() = 0;                              // the worked-out boxes
    virtual takeon::TakeOn takeOn() = 0;                    // the boxes as a take-on
    virtual QString format(long double v) const;

    QLineEdit* amountBox(const char* name, bool computed = false);
    long double val(const char* name) const;
    void put(const char* name, long double v);
    QLineEdit* box(const char* name) const;
    void clearBoxes();
    bool savetakeon();
    void buildForm();   // called by each screen's constructor, which has its boxes
    void showEnd(bool last);   // the first or the last employee of the list, after the save question

    int year_ = 0;
    QString shown_;
    bool changed_ = false, loading_ = false;
    std::map<QString, QLineEdit*> boxes_;
    QStringList computed_;
    QLineEdit *edtcompany = nullptr, *edtcompanyname = nullptr, *edtscryear = nullptr, *edtempno = nullptr, *edtname = nullptr,
              *edtfirst = nullptr;
    QTableWidget* dbgpmaster = nullptr;
    QPushButton *btnnext = nullptr, *btnprior = nullptr, *btnupdate = nullptr, *btndelete = nullptr, *btnexit = nullptr;
    QToolButton *imgupdate = nullptr, *imgdelete = nullptr, *imgexit = nullptr;

private:
    void FormActivate();
    void fillEmployees();
    void checkandshowemployee(const QString& number);
    void showemployee(const QString& number);
    void stepemployee(int direction);
    bool asksavechanges();
    void amountLeft(QLineEdit* e);

    bool activated_ = false, closing_ = false;
    QStringList numbers_;
    QString entered_;
    ScreenKeys* keys_ = nullptr;
};

class Tqvbfwd : public TakeOnScreen {
    Q_OBJECT
public:
    explicit Tqvbfwd(QWidget* parent = nullptr);
    QString mode() const { return mode_; }

protected:
    void buildBoxes(QGridLayout* grid) override;
    void opening() override;
    void loadEmployee(const QString& number) override;
    void recalc() override;
    takeon::TakeOn takeOn() override;

private:
    takeon::SingleFigures figures() const;
    QString mode_;
    takeon::SingleFigures zeroised_;   // zeroise: the figures shown, with the history's own
    QLabel *lblnssa = nullptr, *lblnec = nullptr;
};

class Tqvbfboth : public TakeOnScreen {
    Q_OBJECT
public:
    explicit Tqvbfboth(QWidget* parent = nullptr);

protected:
    void buildBoxes(QGridLayout* grid) override;
    void opening() override;
    void loadEmployee(const QString& number) override;
    void recalc() override;
    takeon::TakeOn takeOn() override;
    QString format(long double v) const override;

private:
    takeon::BothFigures figures() const;
    long double rate() const;
    QLabel* lblrate = nullptr;
    QWidget* DBNav1 = nullptr;   // First, Prior, Next, Last
};

void installTakeOnScreens();

inline const QString kBfwdNoEmployee = QStringLiteral("Please enter an Employee Number");
inline const QString kBfwdNonNumeric = QStringLiteral("Non Numeric Field");
inline const QString kBfwdDelete = QStringLiteral("Are you sure you want to delete this record? ");
inline const QString kBalancesDiffer = QStringLiteral("Balances are different to Reverse Record  Do you want to amend them?");

} // namespace qv
