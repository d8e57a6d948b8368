#pragma once
// "NSSA Report  by Period" (Tqvqgnssa): the NSSA contributions, insurable earnings and WCIF salary
// of a range of pay periods of a tax year per employee (returns/nssa/nssabyperiod.h), printed by
// pay point with pay-point and company totals, or written as a spreadsheet file. The run commits
// before anything is shown or written. The year, the period range and the pay-point and employee
// ranges are chosen in the report engine's dialogs (a click on their boxes), the council in its grid.
#include <QDialog>

#include "screens/returns/returnscreenparts.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace qv {

class Tqvqgnssa : public QDialog {
    Q_OBJECT
public:
    explicit Tqvqgnssa(QWidget* parent = nullptr);

    void FormActivate();
    void btnpreviewClick();
    void btnpdfClick();
    void btnexcelClick();
    void btnexitClick();
    void cmbneconlyChange();
    void edtscryearClick();
    void pickperiods(bool to);
    void pickppts(QLineEdit* box);
    void dbgnecCellClick(int row);

    QString lastFile() const { return lastfile_; }

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void showcouncil(const QString& code);
    void makefilename();
    void showemployeerange();
    retscr::RangeBoxes rangeBoxes() const;
    bool run(const QString& printmode);

    QLineEdit *edtcompany, *edtcompanyname, *edtscryear, *edtfromperiod, *edttoperiod, *edtfromdate, *edttodate;
    QLineEdit *edtfromppt, *edttoppt;
    QLineEdit *edtfrommanno, *edttomanno, *edtnec, *edtnecdesc, *edtwcif, *edtfilename, *edtfolder, *edtpfolder;
    QComboBox *cmbsal, *cmbtotals, *cmbnewpage, *cmbneconly, *cmbusd;
    QTableWidget* dbgnec;
    QPushButton *btnpreview, *btnpdf, *btnexcel, *btnexit;
    bool created_ = false;
    long double wcifPercent_ = 0;
    QString lastfile_;
};

void installNssaPeriodScreen();

} // namespace qv
