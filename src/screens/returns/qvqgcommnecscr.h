#pragma once
// "NEC Commercial Sector" (Tqvqgcommnec): the commercial council's declaration of staff and dues
// for a range of pay periods (returns/nec/neccommercial.h), for every council or for the council
// shown (the company's own, or the one clicked in the list). Preview (F5) and print (F8) both go to
// the report viewer, whose print button prints it; the screen closes after either.
#include <QDialog>

class QComboBox;
class QLabel;
class QListWidget;
class QLineEdit;
class QPushButton;

namespace qv {

class Tqvqgcommnec : public QDialog {
    Q_OBJECT
public:
    explicit Tqvqgcommnec(QWidget* parent = nullptr);

    void FormActivate();
    void btnpreviewClick();
    void btnprintClick();
    void btnexitClick();
    void cmbnecChange();
    void dbgnecCellClick();
    void showrange();

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    bool output(bool preview);
    void shownec(const QString& code);

    QLineEdit *edtcompany, *edtcompanyname, *edtscryear, *edtfromperiod, *edttoperiod, *edtcode, *edtdesc, *edttcount;
    QComboBox* cmbnec;
    QListWidget* dbgnec;
    QLabel* lblwait;
    QPushButton *btnpreview, *btnprint, *btnexit;
    bool created_ = false;
    QString addr1_, addr2_, necemail_, necphone_;
};

void installCommercialNecScreen();

} // namespace qv
