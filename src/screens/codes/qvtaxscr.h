#pragma once
// "Tax Tables ": the built-in PAYE band set of a tax year for a chosen semester, currency and pay
// frequency, with the year's credits, severance, pension and bonus limits and a note on the
// taxable car benefits. It changes no stored data: its amount boxes are for reading only.
// The sets come from codes/taxyears.h; the screen loads them through the same year routines.
#include <QDialog>
#include <array>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace qv {

class Tqvtax : public QDialog {
    Q_OBJECT
public:
    explicit Tqvtax(QWidget* parent = nullptr);

    void FormActivate();
    void imgexitClick();
    void btnexitClick();
    void cmbtaxyearChange();
    void cmbtaxyearDblClick();
    void cmbsemesterChange();
    void cmbsemesterDblClick();
    void cmbsemesterExit();
    void cmbusdChange();
    void cmbusdDblClick();
    void cmbpptpaidClick();
    void cmbpptpaidDblClick();

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void showyear();
    void refreshview();
    void arrangescreen();
    void fillyears();
    void initsemester();
    void showbands();
    void showrates();
    void showlimits();
    void changefrequency();
    void a297usdoptions();
    // The set of the viewed year at the screen's frequency; false when the year has no tables.
    bool loadViewedYear();
    void clearAmounts();
    void setComboText(QComboBox* combo, const QString& text);
    // The semester of the pay date (2 after July in 2022-2023, after March in 2024).
    int paydateSemester() const;

    QLineEdit *edtcompany, *edtcompanyname;
    QLabel *lblhead, *lblcarried, *lblsem, *lblusd, *lblpptpaid, *lblbands, *lblcar;
    QComboBox *cmbtaxyear, *cmbsemester, *cmbusd, *cmbpptpaid;
    // Band rows 1 to 8 (index 0 unused).
    std::array<QLineEdit*, 9> edtfrom{}, edtto{}, edtpc{}, edtrange{}, edtr{}, edtcumtax{};
    QLineEdit *edtblind, *edtagecredit, *edtdisabled, *edtmaxpension, *edtlowsever, *edthighsever, *edttaxfreebonus;
    QLabel *lblblind, *lblagecredit, *lbldisabled, *lblmaxpension, *lbllowsever, *lblhighsever, *lbltaxfreebonus;
    QPlainTextEdit *memosem1, *Memo2, *memo2021z, *Memo3, *Memo2021u, *Memo2022u, *memocars2024, *memo2022z,
        *memo2023z, *memo2024rates, *Memo4;
    QToolButton* imgexit;
    QPushButton* btnexit;

    QString localname;       // the local currency offered in the currency box
    QString usdchoice;       // the currency text before the list is rebuilt
    QString paid;            // the frequency shown: "M", "W", "F" or "T"
    bool activated = false;
};

} // namespace qv
