#pragma once
// The screens of archived employees: Tqvmarchive (browse, bring back with F9) and Tqvatran (the
// archived history of one employee and tax year, printed, as PDF or as a spreadsheet).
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

void installArchivedScreens();

// The archived employees of the company in pay point and number order (QVXPMASTER).
struct ArchivedRow {
    QString ppt, number, first, surname;
};
std::vector<ArchivedRow> archivedRows();

class ArchivedBrowser : public QDialog {
public:
    explicit ArchivedBrowser(QWidget* parent) : QDialog(parent) {}
    QString shownNumber() const { return shown_; }
    int shownRow() const { return row_; }

    QLineEdit *edtcompany, *edtcompanyname, *edtempno;
    QTableWidget* dbgxpmaster;
    QComboBox* dblpname;

protected:
    void buildList(QWidget* parent, const QStringList& heads);
    void reloadList();
    // Shows row i of the list (false when there is none).
    bool showRow(int i);
    // Shows a typed number; false (the previous one stays) when it is not archived.
    bool showNumber(const QString& number);
    virtual void display() = 0;
    // A typed number that is not archived: the screen's message.
    virtual QString notArchivedText(const QString& number) = 0;
    void edtempnoExit();
    bool step(int by);   // next / previous; the screen closes past either end

    std::vector<ArchivedRow> rows_;
    int row_ = -1;
    QString shown_;
    bool filling_ = false;
};

class Tqvmarchive : public ArchivedBrowser {
public:
    explicit Tqvmarchive(QWidget* parent = nullptr);
    void btnupdateKeyDown();   // F9: back into the payroll
    void btnnextClick() { step(1); }
    void btnpriorClick() { step(-1); }

    QLineEdit *edtfirst, *edtsurname, *edtppt, *edtpptdesc, *edtcost, *edtcostdesc, *edtgrade, *edtgradedesc, *edtjob,
        *edtidno, *edtsex, *edtsalary, *edtrate, *edtbirth, *edtage, *edtstart, *edtworked, *edtend, *edtreason;
    QLabel *lblsalary, *lblend;
    QPushButton *btnnext, *btnprior, *btnupdate, *btnexit;
    QToolButton* imgexit;

protected:
    void showEvent(QShowEvent* e) override;
    void display() override;
    QString notArchivedText(const QString& number) override;

private:
    bool activated_ = false;
};

class Tqvatran : public ArchivedBrowser {
public:
    explicit Tqvatran(QWidget* parent = nullptr);
    int kind() const { return kind_; }
    // F5 "P", F10 "F", F8 "E": the output of the shown employee; false when nothing was written.
    bool output(const QString& mode);
    void edtscryearClick();
    // The output file name, made from the employee shown when the output is written.
    QString outputName() const;

    QLineEdit *edtscryear, *edtfirst, *edtbirth, *edtage, *edtstart, *edtworked, *edtterm, *edtend, *edtpaydate, *edtppt,
        *edtfilename;
    QTableWidget* dbgxtran;
    QPushButton *btnfirst, *btnprior, *btnnext, *btnlast;   // DBNav1
    QPushButton *btnpreview, *btnpdf, *btnexcel, *BitBtn3;
    QToolButton *imgpreview, *imgpdf, *imgexcel, *imgexit;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void display() override;
    QString notArchivedText(const QString& number) override;

private:
    void fillHistory();
    bool activated_ = false;
    int kind_ = 1;
    int viewyear_ = 0;
};

} // namespace qv
