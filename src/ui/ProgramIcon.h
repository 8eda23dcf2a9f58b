#pragma once
// The program icon, drawn rather than shipped as a file.

#include <QIcon>
#include <QPixmap>

namespace pelmora {

QPixmap ProgramPixmap(int size);
QIcon ProgramIcon();

}  // namespace pelmora
