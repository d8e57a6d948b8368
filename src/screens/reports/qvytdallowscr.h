#pragma once
// "Allowances and Deductions By Period" (Tqvytdallow): one employee's year-to-date allowance and
// deduction lines of one tax year, of one period or of all periods narrowed by the option boxes,
// beside his pay-history rows of the year; preview (F5), PDF (its image) and comma-separated file
// (F8) of the lines as one composite. The lines are read and their currency columns worked out in
// memory (reports/ytd/ytdallowenq.h): the enquiry stores nothing.
#include "reports/ytd/ytdallowenq.h"
#include "screens/common/periodheading.h"

#include <QDialog>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTableView;
class QToolButton;
class QWidget;

namespace qv {

class Tqvytdallow : public QDialog, public PeriodHeading {
    Q_OBJECT
public:
    explicit Tqvytdallow(QWidget* parent = nullptr);

    // ---- handlers ----
    void FormActivate();
    void btnpreviewClick();
    void btnpdfClick();
    void btnexcelClick();
    void btnnextClick();
    void btnpriorClick();
    void btnnextpClick();
    void btnlastpClick();
    void cmbperiodClick();
    void optionChanged(QComboBox* box);   // All Periods, Just PAYE, Taxable, Xmas, Std Dedns, Currency
    void cmbsemChange();
    void edtscryearClick();
    void edtempnoExit();
    void dblpnameClick();
    void btnoptionsClick();

    // What the screen shows (for its callers and tests).
    ytdenq::YtdOptions options() const;
    const std::vector<ytdenq::YtdLine>& shownAllowLines() const { return shownAllows_; }
    const std::vector<ytdenq::YtdLine>& shownDednLines() const { return shownDedns_; }
    QString employeeShown() const { return number_; }
    int periodShown() const { return ytdshowperiod_; }

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void buildForm();
    void loadEmployees();
    void showEmployee(int index);
    void yearSetup();
    void refreshLines();     // read and derive the employee's lines of the year
    void applyFilters();     // the shown lines, the grids, the period details, the file name
    void visibility();
    void periodDetails();
    void fileName();
    void fillGrids();
    void fillTran();
    bool output(const QString& printmode);
    bool activated_ = false;

    struct Emp {
        QString number, name, first, ppt, idno;
    };
    std::vector<Emp> emps_;
    int current_ = -1;
    QString number_;
    int ytdshowperiod_ = 0;
    bool busy_ = false;
    ytdenq::YtdLines lines_;
    std::vector<ytdenq::YtdLine> shownAllows_, shownDedns_;
    QString periodmode_;

public:
    QLineEdit *edtempno, *edtfirst, *edtppt, *edtgrade, *edtenddate, *edtscryear, *edtdays, *edtfilepathname;
    QLabel *lblidno, *lblmoney, *lblenddate, *lbldays, *lblsem, *lblcurrency, *lblxmas, *lbljustpaye, *lbljustdedns, *lbltaxable;
    QComboBox *dblpname, *cmbsort, *cmball, *cmbperiod, *cmbsem, *cmbxmas, *cmbjustpaye, *cmbjustdedns, *cmbtaxable, *cmbcurrency;
    QTableView *dbgmaster, *dbgidmaster, *dbgallow, *dbgdedn, *dbgyallow, *dbgydedn, *dbgtran, *dbgnsttran;
    QWidget* DBNav1;
    QPushButton *btnnextp, *btnlastp, *btnoptions, *btnpreview, *btnpdf, *btnexcel, *btnexit, *btnnext, *btnprior, *btnshowallows;
    QToolButton *imgpreview, *imgpdf, *imgexcel, *imgexit, *imgexit2;

private:
    QStandardItemModel *masterModel_, *idmasterModel_, *allowModel_, *dednModel_, *yallowModel_, *ydednModel_, *tranModel_, *nsttranModel_;
};

// Registers Tqvytdallow in the screen registry.
void installYtdAllowScreen();

} // namespace qv
