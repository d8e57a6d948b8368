#pragma once
// "Grade Maintenance": the company's grades (QVGRADE) with their minimum wages, and beside them the
// company-wide choices that say how the minimums are read: the council sector, salary or rate
// basis, the pay date and the NEC US$ switches. A grade whose code is a published grade of the
// sector is an NEC grade: its minimum is the published one and it is never deleted here.
//
// Every grade is shown in the basis the basis box reads (the stored basis is the unit of all
// grades); a save with a changed basis converts every other grade of the company in the same
// transaction (codes/gradesave.h).
#include "codes/gradesave.h"
#include "screens/codes/refscreen.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace qv {

class Tqvgrade : public RefScreen {
public:
    explicit Tqvgrade(QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void loadRow(Table& t) override;
    void clearRow(bool forNewKey) override;
    bool checkRow() override;
    void writeRow(Table& t) override;
    void writeMain(const QString& key, bool pending) override;
    void rowSaved(const QString& key) override;
    QString undeletable(const QString& key) const override;
    QStringList gridColumns(Table& t) const override;
    QWidget* firstField() const override;
    void newKeyAccepted(const QString& key) override;
    void afterShow() override;
    void onActivate() override;
    void fieldLeft(QLineEdit* edit) override;

private:
    void prepare();
    QString boxBasis() const;              // "R" or "S" as the basis box reads
    bool rateBasis() const { return boxBasis() == QLatin1String("R"); }
    bool usdSector() const;                // the sectors with set US$ rates
    bool modeE() const;
    QString amount(double v) const;         // in the basis format
    void loadNecTable();                   // the sector's table at the picker's pay date
    void findNec(const QString& key);      // necPos_, necTotal_, necUsd_ of a code
    void sectorChanged();
    void basisChanged();
    void relayout();
    void display();
    void percentSplit();
    void fillSplitGrid();
    bool readAmount(QLineEdit* edit, int decimals, double& value);
    GradeSettings settings() const;

    QLineEdit *edtcompany, *edtcompanyname, *edtcategory, *edtgrade, *edtdesc, *edtminwage, *edtusdportion,
        *edtrtgspart, *edtsetzwg, *edtinhouseusd, *edtinhousezwg, *edtinhousezwgequiv, *edtinhouseminimum, *edtnece,
        *edtgcola, *edtpcentusd, *edtname;
    QComboBox *cmbsector, *cmbminsw, *cmbusesetwage, *cmbforexearner, *cmbuseusdpcent;
    QDateEdit* dtppaydate;
    QTableWidget *dbggrade, *dbgsplitgrade;
    QLabel *lblsetrates, *lblsetminimum, *lblauctionrate;
    QPushButton *btnupdate, *btntakeon, *btnnext, *btnprior, *btndelete, *btnexit;
    QHash<QWidget*, QLabel*> labels_;

    GradeValues cur_;                 // the grade shown, amounts in valuesBasis_
    QString valuesBasis_ = QStringLiteral("S");
    QString sector_ = QStringLiteral("All");
    QString basisShown_ = QStringLiteral("S"); // the basis box before its last change
    QString q61_ = QStringLiteral("N"), q73_ = QStringLiteral("Y"), q86_ = QStringLiteral("N");
    double pct_ = 0;
    QString necFixed_ = QStringLiteral("N"), necMinWage_ = QStringLiteral("N");
    int necPos_ = 0;
    double necTotal_ = 0, necUsd_ = 0;
    bool prepared_ = false;
    bool noNormalTime_ = false;       // an NEC rate asked for while the normal time is 0
    int converted_ = 0;
    bool payMarked_ = false;
    int busy_ = 0;                     // boxes set by the screen itself
};

} // namespace qv
