#pragma once
// "Employee Photo" (Tqvphoto): links the employee in hand to one picture file of the kind its
// caller chose (ctx().photokind: "I" ID, "A" passport, "D" driver's licence, any other the
// employee's photograph). The screen lists the JPEG files of the kind's folder under the photos
// folder, shows the chosen picture and stores the file's base name (no folder, no ".jpg") in the
// kind's QVPERSONAL column. It never copies, moves or deletes a file.
//
// Save and Delete are refused under enquiry access. A base name longer than its column is refused
// with a message (never cut). The screen leaves the program-wide changed mark alone, so the calling
// screen's unsaved edits stay marked as they were.
#include <QDialog>
#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QToolButton;

namespace qv {

// The base name of a picture file: the first "<folder>/" (or "<folder>\") removed, then the first
// ".jpg", then the first ".JPG".
QString photoImageName(const QString& fileName, const QString& folder);
// "Name of <name> cannot be longer than 20 characters" (the width of the picture columns).
QString photoNameTooLong(const QString& name, int width = 20);


class Tqvphoto : public QDialog {
    Q_OBJECT
public:
    explicit Tqvphoto(QWidget* parent = nullptr);

    // Save (F9): true when the name was stored.
    bool btnupdateClick();
    // Delete (F6): true when the column was emptied.
    bool btndeleteClick();
    void btnexitClick();
    // A file of the list chosen (click or double-click).
    void flbcurrentDblClick();
    void edtimageChange();
    void edtimageClick();
    // The list's file mask as the filter box holds it.
    QString fileFilter() const;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    void buildScreen();
    bool FormActivate();
    void fillFiles();
    void showPicture(const QString& path);
    bool writeName(const QString& name);
    bool locatePersonal();
    void closeScreen();

    QLineEdit *edtcompany, *edtcompanyname, *edtnumber, *edtname, *edtfirst, *edtfilename, *edtimage, *directto;
    QListWidget* flbcurrent;
    QComboBox* cmbfilter;
    QLabel* imgphoto;
    QPushButton *btnupdate, *btnexit, *btndelete;
    QToolButton *imgupdate, *imgdelete, *imgexit;

    bool activated_ = false;
    bool closing_ = false;
    QString filename_, imagename_, mode_ = QStringLiteral("A");
};

// Registers "Tqvphoto" in the screen registry.
void installPhotoScreen();

} // namespace qv
