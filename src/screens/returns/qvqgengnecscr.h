#pragma once
// The current-period NEC returns by grade: Tqvqgengnec ("NEC Transport Report": the engineering
// return for callmode "N", the transport return for "R") and Tqvqgminenec ("NEC Mining Industry
// Report"). Each checks that the period carries NEC deductions, asks, runs the grade totals
// (returns/nec/necgrades.h), previews the return or writes it as a PDF file and closes.
#include <QDialog>

class QComboBox;
class QTableWidget;
class QLineEdit;
class QPushButton;

namespace qv {

class NecGradeScreen : public QDialog {
    Q_OBJECT
public:
    void FormActivate();
    void btnpreviewClick();
    void btnpdfClick();
    void btnexitClick();
    void cmbnecChange();
    void dbgnecCellClick(int row);

    QString lastFile() const { return lastfile_; }

protected:
    NecGradeScreen(QWidget* parent, bool mining);
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void checkandrun(const QString& printmode, const QString& question);
    void shownec(const QString& code);

    bool mining_;
    bool transport_ = false;
    QLineEdit *edtcompany, *edtcompanyname, *edttaxyear, *edtupdates, *edtperiod, *edtcode, *edtdesc, *edtfilename, *edtpfolder;
    QLineEdit *edttcount;
    QComboBox* cmbnec;
    QTableWidget* dbgnec;
    QPushButton *btnpreview, *btnpdf, *btnexit;
    bool created_ = false;
    QString lastfile_, necaddr1_, necaddr2_;
};

class Tqvqgengnec : public NecGradeScreen {
    Q_OBJECT
public:
    explicit Tqvqgengnec(QWidget* parent = nullptr) : NecGradeScreen(parent, false) {}
};

class Tqvqgminenec : public NecGradeScreen {
    Q_OBJECT
public:
    explicit Tqvqgminenec(QWidget* parent = nullptr) : NecGradeScreen(parent, true) {}
};

void installNecGradeScreens();

} // namespace qv
