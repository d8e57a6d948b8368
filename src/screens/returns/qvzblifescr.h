#pragma once
// "ZB Life" (Tqvzblife): the ZB Life contribution file (returns/funds/zblife.h) of the current
// period or of a range of periods of a tax year, as the fixed-width text file (in the company's
// CSV folder, dated by the run) or as a comma-separated spreadsheet (F9). A run closes the screen.
#include "screens/common/periodheading.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableWidget;

namespace qv {

namespace funds {
struct ZbLifeResult;
}

class Tqvzblife : public QDialog, public PeriodHeading {
    Q_OBJECT
public:
    explicit Tqvzblife(QWidget* parent = nullptr);
    void btncreateClick();
    void btnexcelClick();
    void cmbcurrentChange();
    QString lastFile() const { return lastfile_; }

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void FormActivate();
    void buildpath();
    bool ytd() const;
    bool options(struct ZbLifeRun& run);
    void showcounts(const funds::ZbLifeResult& r);

    QLineEdit* edtscryear;
    QLineEdit *edtfromperiod, *dtpfromdate, *edttoperiod, *dtptodate, *edtcode, *edtdesc, *edtfilename, *edtfolder, *edtfilepathname;
    QLineEdit *edtempno, *edtprocessed, *edtstaff, *edtoutput;
    QProgressBar* gaugebanktfr;
    QComboBox* cmbcurrent;
    QTableWidget* dbgdedn;
    QPushButton *btncreate, *btnexcel, *btnexit;
    bool activated_ = false;
    QString lastfile_;
};

void installZbLifeScreen();

} // namespace qv
