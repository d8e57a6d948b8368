#pragma once
// "Year End Procedure": the operator's guide to closing a tax year. Eight read-only panels at the
// same spot, one visible at a time, each with its button; the recapture panel is built from the
// company's code and tax year. The screen changes no data.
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
    QToolButton* imgexit;
};

} // namespace qv
