#pragma once
// "Company Pay Dates": the pay calendar of one tax year. The screen shows the year's periods in a
// grid and one period at a time with its dates, month-end mark, pays left, rates, currency and
// year-end options; it generates the pay date of the next period when that period has no record
// yet, deletes a pay date on request and, through "Update and Start Pay" (also Update and F9),
// opens the next pay period or stores a corrected interbank rate on an updated period. The menu
// opens it as "Company Pay Dates", "Start of Pay" and "Year End Pay Date".
//
// The writes are functions outside the screen (periods/periodstart.h); the rules are the plain
// functions of periods/paycalendar.h.
#include "periods/periodstart.h"

#include <QDialog>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QToolButton;
class QWidget;

namespace qv {

class ScreenKeys;
class TextField;

class Tqvcodates : public QDialog {
    Q_OBJECT
public:
    explicit Tqvcodates(QWidget* parent = nullptr);

    // ---- events of the form and its controls ----
    void FormActivate();
    void cmbperiodChange();
    void dbgcodateCellClick(int row);
    // 0 first, 1 prior, 2 next, 3 last.
    void DBNav1Click(int button);
    void edtscryearClick();
    void dtppaydateChange();
    void dtppaydateExit();
    void dtpenddayChange();
    void dtplastenddayChange();
    void cmbmonthendChange();
    void cmbmonthendDblClick();
    void cmbweekChange();
    void cmbweekDblClick();
    void edtdayEnter();
    void edtdayExit();
    void edtpdaysleftEnter();
    void edtpdaysleftExit();
    void edtcrossrateEnter();
    void edtcrossrateExit();
    void edtusdrateEnter();
    void edtusdrateExit();
    void edtauctionrateEnter();
    void edtauctionrateExit();
    void edtzigrateEnter();
    void edtzigrateExit();
    void btninterbankClick();
    void btnRatesLookupClick();
    void cmbfinalrunChange();
    void cmbfinalrunDblClick();
    void cmbzimorusdChange();
    void cmbzimorusdDblClick();
    void cmbsemChange();
    void cmbsemDblClick();
    void cmblastpayrunChange();
    void cmblastpayrunDblClick();
    void cmblastpayrunExit();
    void EdtcontactExit();
    void EdtcellExit();
    void edtemailExit();
    void btnstartClick();
    void btndeleteClick() { deletepaydate(); }
    void imgexitClick();

    // ---- the screen's routines ----
    void loadyear();
    void shownextperiod();
    QDate nextpaydate(const PeriodRecord& last);
    QDate firstperiodofyear();
    void openingrecord();
    void showperiod();
    void setstartmode();
    void showcurrencylabels();
    void showmarketrate();
    void showsecondcurrency();
    void showyearendoptions();
    void enddatecheck();
    void showpaysleft();
    int paysleftofshownperiod();
    void startperiod();
    void updatepastrate();
    void showcontact();
    bool checkcontact();
    void deletepaydate();

    // ---- state, for the tests and the menu ----
    int editperiod() const { return editperiod_; }
    int viewyear() const { return viewyear_; }
    QString startmode() const { return startmode_; }
    QString contactstate() const { return contactstate_; }
    QString screenmode() const { return screenmode_; }
    double crossrate() const { return crossrate_; }
    double zigrate() const { return zigrate_; }

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void done(int result) override;

private:
    void buildForm();
    void fillgrid();
    void proposeperiod();
    void showdefaultfirstperiod();
    // The calendar row of the shown period as the screen holds it; `mode` is its C3USENOSTRA.
    PeriodRecord periodFromScreen(const QString& mode) const;
    StartValues startValues() const;
    void setDates(const QDate& pay, const QDate& end, const QDate& lastEnd);
    void setMonthEndMark(const QString& mark);
    // A Yes/No box through the shared change or double-click handler, without its change signal.
    void yesNoBox(QComboBox* box, void (*handler)(TextField&));
    void setBox(QComboBox* box, const QString& text);
    void setRateText(QLineEdit* edit, double value, const QString& mask);
    // A rate edit entered: focus colour, text of entry.
    void rateEnter(QLineEdit* edit);
    // A rate edit left: the normal colour, the amount read (false when invalid: the previous text
    // is back).
    bool readRate(QLineEdit* edit, double& value);
    bool filterKey(QObject* watched, QKeyEvent* e);
    void refreshCalendarCursor();

    bool activated_ = false;
    ScreenKeys* keys_ = nullptr;

    QString c2paid_;
    int viewyear_ = 0;
    int editperiod_ = 0;
    int companyperiod_ = 0;
    QString startmode_ = QStringLiteral("N");
    QString contactstate_ = QStringLiteral("N");
    QString screenmode_;                       // the screen's currency mode
    QString zigused_ = QStringLiteral("N");
    QString monthendmark_ = QStringLiteral("Y");
    QString currencycode_ = QStringLiteral("Y");
    QString finalfds_ = QStringLiteral("N");
    QString zfinalfds_ = QStringLiteral("N");
    QString lastpayrun_ = QStringLiteral("N");
    bool stored_ = false;                      // the shown period has a stored row
    PeriodRecord shown_;                       // the shown period's stored values
    double crossrate_ = 1, marketrate_ = 1, auctionrate_ = 1, zigrate_ = kDefaultZigRate;
    QString entrytext_;
    QDate entrypaydate_;

public:
    QLineEdit *edtcompany, *edtcompanyname, *edtscryear, *edtupdates, *edtpayday, *edtpdaysleft, *edtday;
    QLineEdit *edtcrossrate, *edtusdrate, *edtauctionrate, *edtzigrate, *edtnostra;
    QLineEdit *edtcontact, *edtcell, *edtemail;
    QComboBox *cmbperiod, *cmbmonthend, *cmbweek;
    QComboBox *cmbusebase, *cmbcurrind, *cmbforex, *cmbuseparallel, *cmbratetouse;
    QComboBox *cmbfinalrun, *cmbzimorusd, *cmbsem, *cmblastpayrun;
    QDateEdit *dtppaydate, *dtpendday, *dtplastendday;
    QLabel *lblpdaysleft, *lblmonthend, *lblweek, *lblday, *lblendday, *lbllastendday;
    QLabel *lblcrossrate, *lblusdrate, *lblauctionrate, *lblzigrate, *lblnostra;
    QLabel *lblusebase, *lblcurrind, *lblforex, *lbluseparallel, *lblratetouse;
    QLabel *lblfinalrun, *lblzimorusd, *lblsem, *lbllastpayrun;
    QLabel *lblcontact, *lblcell, *lblemail;
    QTableWidget* dbgcodate;
    QWidget* DBNav1;
    QPushButton *btnstart, *btnupdate, *btndelete, *btninterbank, *btnRatesLookup;
    QToolButton *imgupdate, *imgdelete, *imgexit;
};

} // namespace qv
