#pragma once
// "Year to Date US$ & ZWG Transactions" (Tqvnsttran): the employees of the company one at a time,
// each with his period history of the viewed tax year, US$ and ZWG amounts side by side, and its
// prints. The view is set by the menu item in ctx().enquirykind: 1 summarised transactions (both
// currencies; also a spreadsheet, F8), 2 NSSA / NEC, 4 medical aid, 5 pension / union.
//
// The rows shown and printed are worked out in memory for the employee shown
// (reports/ytd/nsttranwork.h): browsing, printing and the spreadsheet change no stored figure, so the
// screen works under enquiry-only access as well. In 2024 the converted columns (ZWL amounts in
// ZWG) are shown for the whole year and for any semester that holds a period paid in ZWL, so no
// column or total adds the two currencies.
#include "reports/ytd/nsttranwork.h"

#include "screens/common/yearsemesterboxes.h"

#include <QDialog>
#include <QString>
#include <QStringList>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QToolButton;

namespace qv {

class Tqvnsttran : public QDialog {
    Q_OBJECT
public:
    explicit Tqvnsttran(QWidget* parent = nullptr);

    // "P" preview, "F" PDF file, "E" spreadsheet (view 1 only); false when nothing went out.
    bool output(const QString& mode);
    // The year box after the year dialog: the year's set-up and the employee shown again.
    void changeYear(int year);
    void edtscryearClick();
    bool showEmployee(const QString& number);   // a read that fails is shown: false
    void navigate(int how);                     // 0 first, 1 prior, 2 next, 3 last

    int view() const { return view_; }
    QString shownEmployee() const { return shown_; }
    QString fileName() const;
    bool combined2024() const { return combined_; }
    bool archivedOnly() const { return archivedonly_; }
    QString shownGrid() const;                  // the object name of the transaction grid shown
    const std::vector<NstRow>& rows() const { return rows_; }
    const NstTotals& totals() const { return totals_; }

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildScreen();
    void FormActivate();
    void setupyear();
    void filterstep();
    void fillEmployees();   // g11startmaster with staffscope "P", then listEmployees
    void listEmployees();   // the list under QVMASTER's filter, in the sort box's order
    bool loademployee(const QString& number);
    void prepare();
    void choosegrid();
    void fillgrid();
    void buildfilename();
    void cmbsemChange();
    void showIcons(bool on);
    void bringToFront(bool front);
    bool print(const QString& mode);
    bool twoCurrencyMode() const;

    QLineEdit *edtcompany = nullptr, *edtpaydate = nullptr, *edttaxyear = nullptr, *edtupdates = nullptr, *edtperiod = nullptr;
    QLineEdit *edtdaysleft = nullptr, *edtfilename = nullptr, *edtempno = nullptr, *edtfirst = nullptr, *edtsalary = nullptr;
    QLineEdit *edtppt = nullptr, *edtbirth = nullptr, *edtage = nullptr, *edtstart = nullptr, *edtworked = nullptr;
    QLineEdit *edtcontract = nullptr, *edtenddate = nullptr, *edtterminated = nullptr, *edtcurrent = nullptr, *edtabsent = nullptr;
    QLineEdit *edtscryear = nullptr;
    QLabel *lblfilename = nullptr, *lblenddate = nullptr, *lblsem = nullptr, *lblusd = nullptr, *lblzwg = nullptr, *lblnorate = nullptr;
    QComboBox *cmbsem = nullptr, *cmbsort = nullptr, *dblpname = nullptr;
    QTableWidget *dbgmaster = nullptr, *dbgidmaster = nullptr;
    std::vector<QTableWidget*> grids_;
    QPushButton *btnfront = nullptr, *btnpreview = nullptr, *btnpdf = nullptr, *btnexcel = nullptr, *btnexit = nullptr;
    QPushButton *dbnfirst = nullptr, *dbnprior = nullptr, *dbnnext = nullptr, *dbnlast = nullptr;
    QToolButton *imgpreview = nullptr, *imgpdf = nullptr, *imgexcel = nullptr, *imgexit = nullptr;

    int view_ = kNstSummarised;
    double currentRate_ = 0;   // the cross rate of the company's current period
    int grid_ = 0;
    bool activated_ = false, loading_ = false, combined_ = false, archivedonly_ = false, front_ = true;
    QString shown_, filedate_;
    QStringList employees_;
    NstPeriods periods_;
    std::vector<NstRow> rows_;
    NstTotals totals_;
    YearSemesterBoxes yearBoxes_;
};

void installNstTranScreen();

} // namespace qv
