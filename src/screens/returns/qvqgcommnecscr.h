#pragma once
// "NEC Commercial Sector" (Tqvqgcommnec): the commercial council's declaration of staff and dues
// for a range of pay periods (returns/nec/neccommercial.h), for every council or for the council
// shown (the company's own, or the one clicked in the council grid). The year and the range come
// from the report engine's period range dialog. Preview (F5) goes to the report viewer, print (F8)
// straight to the printer; the screen closes after either.
#include "screens/returns/returnscreenparts.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QTableWidget;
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
    void dbgnecCellClick(int row);
    void edtscryearClick();
    void pickperiods(bool to);
    void showrange();

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    bool output(bool preview);
    retscr::RangeBoxes rangeBoxes() const;
    void shownec(const QString& code);

    QLineEdit *edtcompany, *edtcompanyname, *edtscryear, *edtfromperiod, *edttoperiod, *edtfromdate, *edttodate;
    QLineEdit *edtcode, *edtdesc, *edttcount;
    QComboBox* cmbnec;
    QTableWidget* dbgnec;
    QLabel* lblwait;
    QPushButton *btnpreview, *btnprint, *btnexit;
    bool created_ = false;
    QString addr1_, addr2_, necemail_, necphone_;
};

void installCommercialNecScreen();

} // namespace qv
