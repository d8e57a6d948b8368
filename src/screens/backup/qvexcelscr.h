#pragma once
// "Excel File Creation": the company's section files, one section group per button or all at once
// ("Create All Files", F9), for the viewed tax year, a specific period or all, and a pay-point range
// (backup/sectionwriter.h).
#include "backup/sectionwriter.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace qv {

class ScreenKeys;

class Tqvexcel : public QDialog {
    Q_OBJECT
public:
    explicit Tqvexcel(QWidget* parent = nullptr);

    void FormActivate();
    void writeGroup(const QStringList& sections);   // one button
    void btnallfilesClick();                        // "Create All Files" and F9
    void edtscryearClick();
    void cmbspecificExit();
    void edtfromperiodClick();
    void pptBoxClick(const QString& kind);          // "N" from, "Y" to
    void edtfolderClick();
    void imgexitClick();

    QStringList lastWritten() const { return lastWritten_; }

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void buildForm();
    void buildName(const QString& section);
    void showRange();
    sections::WriterChoice choice() const;

    bool activated_ = false;
    QString folder_, ext_ = QStringLiteral("csv");
    QStringList lastWritten_;
    ScreenKeys* keys_ = nullptr;

public:
    QLineEdit *edtcompany, *edtcompanyname, *edttaxyear, *edtupdates, *edtpdaysleft, *edtperiod, *edtpaydate;
    QLineEdit *edtscryear, *edtfromperiod, *edtfromdate, *edtfromppt, *edtfrompptdesc, *edttoppt, *edttopptdesc;
    QLineEdit *edtfrommanno, *edtfromname, *edttomanno, *edttoname, *edtfilename, *edtfolder;
    QComboBox* cmbspecific;
    QPushButton *btnmaster, *btnpersonal, *btnstd, *btncurrent, *btntran, *btnytdearn, *BitBtn2, *btnytdmoney, *btnltran, *btnmedexp,
        *btnleave, *btncotots, *btnallfiles, *imgexit;
};

} // namespace qv
