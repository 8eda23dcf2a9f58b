/*
 * Draws the program icon at run time as a rounded square with a white bold "P". It also builds a
 * multi-size QIcon from it, plus the icon label and name label that several windows share.
 */
#include "ui/ProgramIcon.h"

#include <QFont>
#include <QLabel>
#include <QPainter>

#include "app/ProgramInfo.h"

namespace pelmora {

QPixmap ProgramPixmap(int size) {
  QPixmap pixmap(size, size);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setBrush(QColor(0x1f, 0x4e, 0x8c));
  painter.setPen(Qt::NoPen);
  // The corners are rounded by a sixth of the size, which is 8 pixels at 48.
  painter.drawRoundedRect(QRectF(0, 0, size, size), size / 6.0, size / 6.0);
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setBold(true);
  // The letter is two thirds of the size high: 32 pixels at 48, and 10 at 16 after integer
  // division.
  font.setPixelSize(size * 2 / 3);
  painter.setFont(font);
  painter.setPen(Qt::white);
  painter.drawText(QRect(0, 0, size, size), Qt::AlignCenter, QStringLiteral("P"));
  return pixmap;
}

QIcon ProgramIcon() {
  QIcon icon;
  // Four sizes let QIcon pick the nearest one wherever the icon is shown.
  for (int size : {16, 32, 48, 64}) icon.addPixmap(ProgramPixmap(size));
  return icon;
}

QLabel* ProgramIconLabel(QWidget* parent) {
  auto* icon = new QLabel(parent);
  icon->setObjectName(QStringLiteral("Image1"));
  icon->setPixmap(ProgramPixmap(48));
  return icon;
}

QLabel* ProgramNameLabel(int pointSize, QWidget* parent) {
  auto* name = new QLabel(QString::fromLatin1(kProgramName), parent);
  name->setObjectName(QStringLiteral("ProgramName"));
  QFont large = name->font();
  large.setPointSize(pointSize);
  large.setBold(true);
  name->setFont(large);
  return name;
}

}  // namespace pelmora
