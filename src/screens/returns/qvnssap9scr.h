#pragma once
// The NSSA P9 claim form screens (both captioned "NSSA P9 Termination Report"): Tqvnssap9 for an
// employee still in the master file, stepping through the employees of the year (or all) in the
// chosen order; Tqvnssaxp9 for a former employee of the archive. Both preview the form or write it
// as a PDF file (reports/statutory/nssap9.h). On both an employee is chosen by the name look-up
// (dblpname), a click on the employee grid (dbgemp) or the number box; the grid dbgrows shows the
// contribution rows the form will print for the employee shown.
#include "reports/statutory/nssap9.h"

#include <QDialog>
#include <QStringList>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace qv {

class Tqvnssap9 : public QDialog {
    Q_OBJECT
public:
    explicit Tqvnssap9(QWidget* parent = nullptr);

    void FormCreate();
    void showEmployee(const QString& number);
    void btnnextClick();
    void btnpriorClick();
    void btnpreviewClick();
    void btnpdfClick();
    void btnexitClick();
    void listChange();   // "Current Year's Staff only" or the sort order changed
    void dbgempCellClick(int row);
    void dblpnameClick(int index);

    QString lastFile() const { return lastfile_; }
    int printed() const { return printed_; }

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    bool print(const QString& printmode);
    nssa::P9CurrentOptions options() const;

    QLineEdit *edtcompany, *edtcompanyname, *edtempno, *edtfirst, *edt65, *edtpaydate, *edtbirth, *edtage, *edtend;
    QComboBox *cmbcurrent, *cmbsort, *dblpname;
    QTableWidget *dbgemp, *dbgrows;
    QPushButton *btnnext, *btnprior, *btnpreview, *btnpdf, *btnexit;
    QStringList list_;
    QString shown_;
    bool created_ = false;
    int printed_ = 0;
    QString lastfile_;
};

class Tqvnssaxp9 : public QDialog {
    Q_OBJECT
public:
    explicit Tqvnssaxp9(QWidget* parent = nullptr);

    void FormCreate();
    bool showEmployee(const QString& number);
    void dbgempCellClick(int row);
    void dblpnameClick(int index);
    void btnpreviewClick();
    void btnpdfClick();
    void btnexitClick();

    QString lastFile() const { return lastfile_; }

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    bool print(const QString& printmode);

    QLineEdit *edtcompany, *edtcompanyname, *edtempno, *edtfirst, *edt65, *edtbirth, *edtage, *edtend, *edtsex, *edtmstat;
    QComboBox* dblpname;
    QTableWidget *dbgemp, *dbgrows;
    QPushButton *btnpreview, *btnpdf, *btnexit;
    QStringList archive_;
    QString shown_;
    bool created_ = false;
    QString lastfile_;
};

void installP9Screens();

} // namespace qv
