#pragma once
// "Restore Zipped Quorin Data Base": puts a zip backup (mode Restore) or a copied-out database
// file (mode Copy Back, reportno 2) in place of the company's database, staged and checked first,
// and connects the company again.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QTreeWidget;

namespace qv {

class DirectoryList;
class DriveBox;
class ScreenKeys;

class Tqvrestore : public QDialog {
public:
    explicit Tqvrestore(QWidget* parent = nullptr);

    void FormActivate();
    void directtoEnter();
    void directtooldDblClick();
    void ListView1SelectItem();
    // Both action buttons and F9: the checks, the question, the restore and the reconnection.
    void btnzipClick();
    void btnexitClick() { reject(); }
    bool copyBackMode() const { return copyBack_; }

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildForm();
    void hideModified();

    QLineEdit *edtcompany, *edtcompanyname, *edtfolder, *edtfilename, *edtmodified;
    QLabel *lblversion, *Label2, *lblmodified, *lblwait;
    DriveBox* drvto;
    DirectoryList* directto;
    QTreeWidget* ListView1;
    QPushButton *btnzip, *btncopy, *btnexit;
    QToolButton* imgexit;
    ScreenKeys* keys;
    bool activated_ = false;
    bool copyBack_ = false;
    QString previous_;
};

} // namespace qv
