#pragma once
// "Year End Procedure": the operator's guide to closing a tax year. Eight read-only panels at the
// same spot, one visible at a time, each with its button; the procedure panels (recapture, initial
// checks, final FDS run, annual returns) are shown in Memo5, one at a time, built from the
// company's code and tax year; the initial checks also print as "Year End Notes" (F5). The
// screen changes no data.
#include <QDialog>
#include <array>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace qv {

class Tqvnewyearend : public QDialog {
    Q_OBJECT
public:
    explicit Tqvnewyearend(QWidget* parent = nullptr);

    void FormActivate();
    void btnchecksClick();
    void btnoverviewClick();
    void btnfinalfdsClick();
    void btnyearendClick();
    void btndefinitionClick();
    void btncurrencyClick();
    void btnotherClick();
    void btnredoClick();
    void btncheckbalClick();      // "Checks and &Balances" and the help image
    void btnfinalfdsrunClick();   // "&Final FDS Run"
    void btnreturnsClick();       // "&Recommended Returns"
    // "Year End Notes": the initial checks previewed (F5).
    bool btnnotesClick();

    // The panel now shown (nullptr when none).
    QPlainTextEdit* shownPanel() const;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void buildForm();
    void showOnly(QPlainTextEdit* panel);
    bool activated_ = false;

public:
    QLineEdit *edtcompany, *edtcompanyname;
    QPlainTextEdit *Memo1, *Memo2, *Memo3, *Memo4, *Memo5, *Memo6, *Memo7, *Memo8;
    QPushButton *btnchecks, *btnoverview, *btnfinalfds, *btnyearend, *btndefinition, *btncurrency, *btnother, *btnredo, *btnexit;
    QPushButton *btncheckbal, *btnfinalfdsrun, *btnreturns, *btnnotes;
    QToolButton *imgexit, *imghelp;
};

} // namespace qv
