#pragma once
// "Reports for Set Up Files" (Tqvqrsetup): the lists of the company's set-up tables
// (reports/masterfile/setuplists.h), one at a time to the preview, a PDF file or a spreadsheet file, or the
// spreadsheet files of lists 1 to 9 in one go ("&Create Excel Files for All", no question). No
// ranges and no employee pass; the file name is the company code and the list's title without a
// date. Opened from Reports > Set Up Files.
#include "screens/reports/reportframescr.h"

#include <array>

class QGroupBox;
class QRadioButton;

namespace qv {

class Tqvqrsetup : public ReportFrameScreen {
    Q_OBJECT
public:
    explicit Tqvqrsetup(QWidget* parent = nullptr);

    // A list button: its number and title.
    void listClick(int list);
    void btnallClick();
    // The shown output name and path of the title in hand.
    void setupFileName();

    QString question(const QString& printmode) const override;
    static inline const QString kSetupExcelQuestion = QStringLiteral("Are you sure you want to create this Excel File?");

protected:
    QString fileTitle() const override;
    bool dateInTitle() const override { return true; }
    bool runReport() override;
    void activateOptions() override;
    // The file name has no date and no blank after the company code.
    void buildFileName() override { setupFileName(); }

private:
    void setBusy(bool busy);

    QString title_;   // the company code and the list's title
    bool busy_ = false;
    QGroupBox* rdgsetup = nullptr;
    std::array<QRadioButton*, 11> lists{};   // by list number 1 to 10
    QRadioButton *rdbgrade, *rdbcost, *rdbmedaid, *rdbbank, *rdbbranch, *rdbppt, *rdballow, *rdbdedn, *rdbminimum, *rdbcostacnt;
    QPushButton *btnall, *btnimport;
    QLabel* lblwait;
};

void installSetupListsScreen();   // registers Tqvqrsetup

} // namespace qv
