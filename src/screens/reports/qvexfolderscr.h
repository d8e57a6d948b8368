#pragma once
// "Change Excel Folder" / "Change PDF Folder": chooses the folder of the spreadsheet files
// (csvfolder) or, when outfileext is "pdf", of the PDF files (pdffolder), and can make a new
// sub-folder there. The output path (outfilepath) follows the folder as it changes.
#include "screens/reports/rangeframe.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QToolButton;

namespace qv {

class Tqvexfolder : public RangeFrame {
    Q_OBJECT
public:
    explicit Tqvexfolder(QWidget* parent = nullptr);

    void FormActivate() override;
    // The folder the directory list stands in.
    QString directory() const { return directory_; }
    void dbcdriveChange();
    void directtoClick();
    void directtoDblClick(QListWidgetItem* item);
    void btnnewfolderClick();
    void edtnewfolderExit();
    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void setDirectory(const QString& folder);
    void takeDirectory();
    void makefilepath();
    void storefolder();
    void hideNewFolder();

    QComboBox *dbcdrive, *cmbfiletype;
    QListWidget* directto;
    QLineEdit *edtfolder, *edtnewfolder;
    QLabel *lbldrive, *lbldirectory, *lblfolder;
    QPushButton *btnnewfolder, *btnexit;
    QToolButton* imgexit;
    QString directory_;
    bool pdfmode_ = false;
    bool asking_ = false;
    bool stored_ = false;
};

} // namespace qv
