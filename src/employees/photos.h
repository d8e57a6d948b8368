#pragma once
// Employee photographs, scanned ID documents, passports and driver's licences, and the company
// logo: JPEG files under the photos folder of the root folder (platform/folders.h), one
// sub-folder per kind of picture; QVPERSONAL keeps only the file names (without ".jpg") and
// QVPARAM the logo's (p7logo). Screens and reports show the images these routines load.
#include <QImage>
#include <QString>
#include <stdexcept>

namespace qv {

// A photo folder that could not be created ("Cannot create " + the path).
class PhotoFolderError : public std::runtime_error {
public:
    explicit PhotoFolderError(const QString& text) : std::runtime_error(text.toStdString()), text_(text) {}
    const QString& text() const { return text_; }

private:
    QString text_;
};

// photosubfolder, photofolder (created when missing), photofield and photocaption of photokind:
// "I" ID Numbers, "A" Passports, "D" Drivers Licences, any other Images. Throws PhotoFolderError.
void d51photofolder();
// The employee's stored file name of photokind into p6photo and its path into photopath (empty
// when none is stored); "Copy seems to have been removed" when the file is missing.
void d49rdcopies();
// photopath of the logo p7logo and vars().existflag "Y" when the file exists. An empty p7logo
// leaves existflag "N" without touching the disk.
void d50fullphoto();
// The logo for a screen: null when there is none; "Cannot display this JPG file" when the file
// exists but cannot be read.
QImage d50showlogo();
// The logo for a report: as d50showlogo without any message.
QImage d52printlogo();

inline const QString kCopyRemoved = QStringLiteral("Copy seems to have been removed");
inline const QString kCannotDisplayJpg = QStringLiteral("Cannot display this JPG file");

} // namespace qv
