#pragma once
// "YTD Allowances & Deductions By Employee" (Tqvytdearn): one employee at a time, his year's
// allowance totals (QVYTDEARN) and deduction totals (QVYTDLESS) beside his pay-history rows, with
// a preview or PDF of his allowance totals. The PDF has a name of its own: company,
// " YTD Allowances ", the employee number and the file date. F3 / F4 step to the next and previous
// employee; a step past either end closes the screen. Nothing is written to the database.
#include <QDialog>
#include <QStringList>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QToolButton;

namespace qv {

class Tqvytdearn : public QDialog {
    Q_OBJECT
public:
    explicit Tqvytdearn(QWidget* parent = nullptr);

    void btnnextClick();
    void btnpriorClick();
    bool output(const QString& mode);   // "P" preview, "F" PDF (after the question); false when nothing went out
    void changeYear(int year);
    void edtscryearClick();
    bool showEmployee(const QString& number);
    QString shownEmployee() const { return shown_; }
    QString pdfTitle() const;           // the PDF's name without its extension

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildScreen();
    void FormActivate();
    void fillEmployees();
    void fillDetail();
    void step(int direction);
    void showIcons(bool on);

    QLineEdit *edttaxyear = nullptr, *edtupdates = nullptr, *edtpdaysleft = nullptr, *edtperiod = nullptr, *edtpaydate = nullptr;
    QLineEdit *edtscryear = nullptr, *edtempno = nullptr, *edtfirst = nullptr, *edtcompany = nullptr;
    QComboBox *dblpname = nullptr, *cmbsort = nullptr;
    QTableWidget *dbgmaster = nullptr, *dbgytdearn = nullptr, *dbgdedn = nullptr, *dbgtran = nullptr;
    QToolButton *imgpreview = nullptr, *imgpdf = nullptr, *imgexit = nullptr;
    QPushButton *btnpreview = nullptr, *btnpdf = nullptr, *btnnext = nullptr, *btnprior = nullptr, *btnexit = nullptr;
    QWidget* DBNav1 = nullptr;

    bool activated_ = false, loading_ = false;
    QString shown_, entryText_;
    QStringList employees_;
};

} // namespace qv
