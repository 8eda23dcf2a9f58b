#pragma once
// The program icon, drawn rather than shipped as a file.

#include <QIcon>
#include <QPixmap>

class QLabel;
class QWidget;

namespace pelmora {

QPixmap ProgramPixmap(int size);
QIcon ProgramIcon();

// The heading pieces the start, introduction and information windows share:
// the icon ("Image1") and the program name in large bold type ("ProgramName").
QLabel* ProgramIconLabel(QWidget* parent);
QLabel* ProgramNameLabel(int pointSize, QWidget* parent);

}  // namespace pelmora
