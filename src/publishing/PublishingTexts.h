#pragma once
// The texts of the upload and the removal from the server (Windows-1252).
// "#" is the worker's number; %s and %d are filled in order.

namespace pelmora::texts {

inline constexpr const char* kUploadStarting = "Upload der Seiten nach Host \"%s\" wird gestartet...";
inline constexpr const char* kUploadProgress = "Upload der Seiten nach Host \"%s\"...";
inline constexpr const char* kSearchingFiles =
    "Suche die zu \xFC"
    "bertragenden Dateien...";
inline constexpr const char* kDone = "Fertig.";
inline constexpr const char* kNoFilesToUpload =
    "Hinweis: Es konnten keine hochzuladenden Dateien gefunden werden.";

inline constexpr const char* kConnecting = "FTP-Thread #: Verbindung unter Benutzer \"%s\" herstellen...";
inline constexpr const char* kConnected = "FTP-Thread #: Verbindung hergestellt.";
inline constexpr const char* kChangingDirectory = "FTP-Thread #: Wechsle in Verzeichnis \"%s\"";
inline constexpr const char* kDirectoryProblem =
    "FTP-Thread #: Problem beim Verzeichniswechsel nach \"%s\". M\xF6glicherweise existiert das Verzeichnis "
    "noch nicht.";
inline constexpr const char* kCreatingDirectory =
    "FTP-Thread #: Versuche das Verzeichnis \"%s\" anzulegen...";
inline constexpr const char* kDirectoryFailed =
    "FTP-Thread #: Fehler: Verzeichniswechsel nach \"%s\" endg\xFCltig fehlgeschlagen.\r\nDie Dateien in "
    "diesem "
    "Verzeichnis werden nicht hochgeladen.";
inline constexpr const char* kUploadingFile = "FTP-Thread #: Lade Datei \"%s\" hoch...";
inline constexpr const char* kFileUploaded = "FTP-Thread #: Upload der Datei \"%s\" erfolgreich.";
inline constexpr const char* kDeletingLocalFile = "L\xF6sche hochgeladene Datei lokal: %s";
inline constexpr const char* kFileUploadFailed =
    "FTP-Thread #: Fehler: Upload der Datei \"%s\" fehlgeschlagen.";
inline constexpr const char* kDisconnecting = "FTP-Thread #: Verbindung trennen...";
inline constexpr const char* kDisconnected = "FTP-Thread #: Verbindung getrennt.";
inline constexpr const char* kNotConnected = "FTP-Thread #: Verbindung konnte nicht hergestellt werden.";

inline constexpr const char* kNoConnection =
    "Die Verbindung zum Host %s konnte nicht hergestellt werden. Stellen Sie sicher, dass eine "
    "Internetverbindung besteht und der Hostname korrekt ist.\r\nDer Vorgang wird abgebrochen.";
inline constexpr const char* kUploadCancelled =
    "Warnung: Upload wurde vom Benutzer abgebrochen!\r\n\r\n%d von %d Dateien wurden hochgeladen.";
inline constexpr const char* kUploadSucceeded =
    "Upload war erfolgreich. Die lokal gespeicherten und soeben hochgeladenen Dateien wurden gel\xF6scht.";
inline constexpr const char* kUploadErrors = "Upload wurde mit %d Fehler(n) beendet.";
inline constexpr const char* kUploadErrorBox =
    "Es traten Fehler auf, %d von %d Dateien wurden hochgeladen.\r\n\r\nFolgende Dateien konnten nicht "
    "hochgeladen werden:\r\n\r\n%s";

inline constexpr const char* kSearchOld = "Suche auf dem FTP-Server zu l\xF6schende Dateien...";
inline constexpr const char* kSearchAll =
    "Suche auf dem FTP-Server zu l\xF6schende und aktualisierende Dateien...";
inline constexpr const char* kNothingOld = "Es konnten keine zu l\xF6schenden Dateien gefunden werden.";
inline constexpr const char* kNothingAll =
    "Es konnten keine zu l\xF6schenden oder neu hochzuladenden Dateien gefunden werden.";
inline constexpr const char* kFilesFound = "Es wurden %d Dateien gefunden.";
inline constexpr const char* kWorkingOnServer = "Arbeite auf FTP-Server %s...";
inline constexpr const char* kRemovalCancelled = "Warnung: Aktion wurde vom Benutzer abgebrochen!";
inline constexpr const char* kRemovalSucceeded = "Das L\xF6schen der Dateien war erfolgreich.";
inline constexpr const char* kRemovalErrors = "Das L\xF6schen der Dateien wurde mit %d Fehler(n) beendet.";
inline constexpr const char* kDownloadingFile = "FTP-Thread #: Lade Datei \"%s\" herunter...";
inline constexpr const char* kNotADoorwayPage = "Datei \"%s\" ist keine Doorway-Seite.";
inline constexpr const char* kDeletingFile = "FTP-Thread #: L\xF6sche Datei \"%s\"";
inline constexpr const char* kDeleteFailed =
    "FTP-Thread #: Fehler: L\xF6schen der Datei \"%s\" fehlgeschlagen.";
inline constexpr const char* kFtpDataMissing =
    "Sie m\xFCssen zuerst die Angaben zum FTP-Server und die Zugangsdaten richtig setzen!";
inline constexpr const char* kNoUploadYet = "(Kein Upload erfolgt.)";

}  // namespace pelmora::texts
