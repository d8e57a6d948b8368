#pragma once
// The standard deductions screens: "Import of Standard Deductions" (input/stddedimport.h) and
// "CSV files for Reimport" (input/stddedexport.h), each opened from its menu item.
#include "screens/common/periodheading.h"
#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTableWidget;
class QToolButton;

namespace qv {

class Tqvinstddedns : public QDialog, protected PeriodHeading {
public:
    explicit Tqvinstddedns(QWidget* parent = nullptr);
    // The button: the company's separator switch taken as the comma, then the read. F9 reads with
    // the separator the switch holds. Both check the file, ask "You are about to Import
    // Deductions from <path>" and run; the screen closes after a run that was committed.
    bool btnreadClick();
    bool runNow();
    QString filePath() const;
    int code() const { return code_; }

protected:
    void showEvent(QShowEvent* e) override;

private:
    void FormActivate();
    void listFiles();
    void pickFolder();
    void takeFile();
    void chooseDeduction(int row);
    void choosePayPoint();
    void showPayPoint();
    bool run();

    QLineEdit *edtfilename, *edtfolder, *edtmodified, *edtlines, *edtdedn, *edtdesc, *edtfromppt, *edtfrompptdesc;
    QLineEdit *edtnumber, *edtcount, *edtemployees;
    QComboBox *cmbppt, *cmbspecific;
    QTableWidget* dbgdedn;
    QListWidget* flbcurrent;
    QPlainTextEdit *Memo1, *memo2;
    QProgressBar* gaugePaygen;
    QPushButton *btnread, *btnexit;
    int code_ = 90;
    bool activated_ = false;
};

class Tqvecurrstddedn : public QDialog, protected PeriodHeading {
public:
    explicit Tqvecurrstddedn(QWidget* parent = nullptr);
    // F5, F10, F8 and their images: the question, the run and its output ("P" preview, "F" PDF,
    // "E" the re-import sheet). True when the output went out.
    bool output(const QString& mode);
    QString excelPath() const;
    QString pdfPath() const;
    QChar mode() const { return mode_; }

protected:
    void showEvent(QShowEvent* e) override;

private:
    void FormStart();
    void kindChanged();
    void rebuildName();
    void toggleOptions();
    void choosePayPoints();
    void choosePeriods();
    void pickFolder(bool pdf);
    void chooseCouncil(int row);

    QLineEdit *edtfromppt, *edtfrompptdesc, *edttoppt, *edttopptdesc, *edtfolder, *edtpfolder, *edtfilename;
    QLineEdit *edtneccode, *edtnecname, *edtscryear, *edtfromperiod, *edttoperiod;
    QLineEdit *edtnumber, *edtcount, *edttcount;
    QLabel *lblnec, *lblneccode;
    QComboBox *cmbreport, *cmbneconly;
    QTableWidget *dbgnec, *dbgmedaid;
    QProgressBar* gaugePaygen;
    QPushButton *btnpreview, *btnpdf, *btnexcel, *btnoptions, *btnexit;
    QToolButton *imgpreview, *imgpdf, *imgexcel, *imgexit;
    QWidget* options_ = nullptr;
    QChar mode_ = QLatin1Char('C');
    QString ext_ = QStringLiteral("csv");
    QString council_, councilName_;
    bool started_ = false;
};

// Registers "Tqvinstddedns" and "Tqvecurrstddedn" for the menu.
void installStdDednScreens();

} // namespace qv
