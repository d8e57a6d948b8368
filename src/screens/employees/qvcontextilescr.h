#pragma once
// "Contract Letter for Textile Industry": an employee chosen from the pay-master list and his
// textile-industry contract previewed, or the blank one (reports/masterfile/contractletters.h). Changes no
// data.
#include <QDialog>
#include <QHash>

class QLineEdit;
class QPushButton;
class QTableWidget;

namespace qv {

class Tqvcontextile : public QDialog {
    Q_OBJECT
public:
    explicit Tqvcontextile(QWidget* parent = nullptr);

    void FormCreate();
    void btnpreviewClick();   // "Pre&view (F5)"
    void btnblankClick();     // "Print Blank Contract (F8)" (the button only)
    void step(bool next);     // F3 / F4
    void showRow(int row);
    QString shownNumber() const { return number_; }
    QString shownPpt() const { return ppt_; }

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void fillList();
    void showAgain(const QString& number, const QString& ppt);
    void print(const QString& number);

    QHash<QString, QLineEdit*> edits_;
    QLineEdit* e(const char* name) const { return edits_.value(QLatin1String(name)); }
    QTableWidget* dbgpmaster = nullptr;
    QPushButton *btnnext = nullptr, *btnprior = nullptr, *btnpreview = nullptr, *btnblank = nullptr, *btnexit = nullptr;
    QString number_, ppt_;   // the employee shown and his pay point
    bool active_ = false;
};

void installTextileContractScreen();

} // namespace qv
