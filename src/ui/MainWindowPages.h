#pragma once
// The step pages of the main window other than the keyword page: their
// controls with the names, captions and hints the rest of the program and the
// tests find them by. The pages only lay controls out; the main window
// connects them.

class QWidget;

namespace pelmora {

QWidget* BuildWebsiteDownloadPage(QWidget* parent);
QWidget* BuildDoorwayPage(QWidget* parent);
QWidget* BuildEinbindungPage(QWidget* parent);
QWidget* BuildUploadPage(QWidget* parent);

}  // namespace pelmora
