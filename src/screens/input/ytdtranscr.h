#pragma once
// "Year to Date Transactions" (Tqvtran): one employee's pay history of one tax year, one line
// per pay period, with his dates and status, and its prints (input/ytdtranprint.h). The mode is
// set by the caller in ctx().enquirykind: 1 summarised transactions (also a spreadsheet, F8),
// 3 standard deductions, 4 medical aid. A year that is only in the older history shows the
// mode's old-format grid and prints the "Archived" layout.
//
// From the main menu it works in list mode (employee grid, name box, sort box, F3/F4 next and
// prior; past either end it closes); opened from an employee screen (calledfrom "T") it shows that
// one employee, with the list controls hidden.
#include "screens/common/yearsemesterboxes.h"

#include <QDialog>
#include <QString>
#include <QStringList>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QToolButton;

namespace qv {

class Tqvtran : public QDialog {
    Q_OBJECT
public:
    explicit Tqvtran(QWidget* parent = nullptr);

    void btnnextClick();
    void btnpriorClick();
    // "P" preview, "F" PDF file, "E" spreadsheet (mode 1 only); false when nothing went out.
    bool output(const QString& mode);
    // The year box after the year dialog: the year's set-up and the employee shown again.
    void changeYear(int year);
    void edtscryearClick();
    int mode() const { return mode_; }
    bool singleMode() const { return single_; }
    bool oldFormat() const { return oldFormat_; }
    QString shownEmployee() const { return shown_; }
    QString fileName() const;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildScreen();
    void FormCreate();
    void setupyear();
    void fillEmployees();
    bool showtranemployee(const QString& number);   // a read that fails is shown: false
    bool loademployee(const QString& number);
    bool print(const QString& mode);
    void choosegrid();
    void buildfilename();
    void cmbsemChange();
    void step(int direction);
    void showIcons(bool on);

    QLineEdit *edtcompany = nullptr, *edttaxyear = nullptr, *edtupdates = nullptr, *edtperiod = nullptr, *edtdaysleft = nullptr;
    QLineEdit *edtpaydate = nullptr, *edtscryear = nullptr, *edtempno = nullptr, *edtfirst = nullptr, *edtppt = nullptr;
    QLineEdit *edtsalary = nullptr, *edtbirth = nullptr, *edtage = nullptr, *edtstart = nullptr, *edtworked = nullptr;
    QLineEdit *edtterminated = nullptr, *edtenddate = nullptr, *edtcurrent = nullptr, *edtabsent = nullptr, *edtcontract = nullptr;
    QLineEdit *edtlasttrandate = nullptr, *edtfilename = nullptr;
    QLabel *lblenddate = nullptr, *lblfilename = nullptr, *lblsem = nullptr;
    QComboBox *cmbsem = nullptr, *cmbsort = nullptr, *dblpname = nullptr;
    QTableWidget *dbgmaster = nullptr, *dbgidmaster = nullptr;
    QTableWidget *dbgtran = nullptr, *dbgxtran = nullptr, *dbgntran = nullptr, *dbgxntran = nullptr, *dbgmtran = nullptr, *dbgxmtran = nullptr;
    QPushButton *btnnext = nullptr, *btnprior = nullptr, *BitBtn3 = nullptr;
    QToolButton *imgpreview = nullptr, *imgpdf = nullptr, *imgexcel = nullptr, *imgexit = nullptr;

    int mode_ = 1;
    bool activated_ = false, single_ = false, loading_ = false, oldFormat_ = false;
    QString shown_, entryText_, filedate_;
    QStringList employees_;
    YearSemesterBoxes yearBoxes_;
};

void installTranEnquiryScreen();

} // namespace qv
