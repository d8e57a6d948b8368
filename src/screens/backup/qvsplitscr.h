#pragma once
// "Read Excel Files splitting a Toskane Payroll": another company's section files read into the
// current company (backup/sectionreader.h), all sections or chosen groups, optionally after
// clearing the company's employee data and renumbering the imported staff.
#include "backup/sectionreader.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableWidget;

namespace qv {

class ScreenKeys;

class Tqvsplit : public QDialog {
    Q_OBJECT
public:
    explicit Tqvsplit(QWidget* parent = nullptr);

    void FormActivate();
    void btnreadClick();   // "Read Excel Input Files (F9)"
    void cmballChange();
    void cmbonepptChange();
    void cmbnewnoChange();
    void cmbsuffixChange();
    void cmbmasterChange();
    void buildFileName();
    sections::ReaderOptions options() const;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void buildForm();
    void showProgress();
    void lineRead(const sections::ReaderShown& s);
    sections::ReaderShown shown_;   // the last line read, shown with the next progress refresh
    bool activated_ = false;
    ScreenKeys* keys_ = nullptr;

public:
    QComboBox *cmbclear, *cmboneppt, *cmbnewno, *cmbsuffix, *cmball, *cmbytd, *cmbtable;
    QComboBox *cmbmaster, *cmbtrans, *cmbcurrent, *cmbytdallow, *cmbytddedn, *cmbmoney, *cmbleave, *cmbother, *cmbstart;
    QLineEdit *edtincomp, *edtppt, *edtpdesc, *edtnewno, *edtsuffix, *edtfilename;
    QLineEdit *edtfile, *edtnumber, *edtnewnumber, *edtname, *edtcount, *edtempcount, *edtreccount, *edtperiod, *edtstarttime, *edtcurrenttime;
    QTableWidget *dbgppt, *dbgmaster;
    QProgressBar* gaugePaygen;
    QPushButton *btnread, *btnexit;
};

} // namespace qv
