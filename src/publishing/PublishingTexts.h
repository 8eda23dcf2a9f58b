/*
 * Holds the German log lines, message boxes and dialog texts of uploading and removing, as
 * Windows-1252 byte strings marked with TrLater and translated through Tr where they are used.
 * Callers fill the placeholders with FormatMessage in order, and the worker writes its number in
 * place of the first "#" before the line is queued.
 */
#pragma once
// The texts of the upload and the removal from the server (Windows-1252).
// "#" is the worker's number; %s and %d are filled in order.

#include "platform/Translation.h"

namespace pelmora::texts {

inline constexpr const char* kUploadStarting = TrLater("Upload der Seiten nach Host \"%s\" wird gestartet...");
inline constexpr const char* kUploadProgress = TrLater("Upload der Seiten nach Host \"%s\"...");
// The literal is split after \xFC because a hex escape takes every hex digit that follows it, and
// "b" is one; "\xFCbertragenden" would form a single oversized escape.
inline constexpr const char* kSearchingFiles =
    TrLater("Suche die zu \xFC"
    "bertragenden Dateien...");
// Texts that show a host, user or file name get it in the order of their %s, usually in quotes.
inline constexpr const char* kDone = TrLater("Fertig.");
inline constexpr const char* kNoFilesToUpload =
    TrLater("Hinweis: Es konnten keine hochzuladenden Dateien gefunden werden.");

// The "#" becomes the worker's number when the line is queued or posted, so parallel workers can
// be told apart in the log.
inline constexpr const char* kConnecting = TrLater("FTP-Thread #: Verbindung unter Benutzer \"%s\" herstellen...");
inline constexpr const char* kConnected = TrLater("FTP-Thread #: Verbindung hergestellt.");
inline constexpr const char* kChangingDirectory = TrLater("FTP-Thread #: Wechsle in Verzeichnis \"%s\"");
// Written to the log file only; the visible log gets kDirectoryFailed if the second change of
// folder also fails.
inline constexpr const char* kDirectoryProblem =
    TrLater("FTP-Thread #: Problem beim Verzeichniswechsel nach \"%s\". M\xF6glicherweise existiert das Verzeichnis "
    "noch nicht.");
// Logged to the file only, just before the folders are created, and followed by a second attempt
// to change into the folder.
inline constexpr const char* kCreatingDirectory =
    TrLater("FTP-Thread #: Versuche das Verzeichnis \"%s\" anzulegen...");
inline constexpr const char* kDirectoryFailed =
    TrLater("FTP-Thread #: Fehler: Verzeichniswechsel nach \"%s\" endg\xFCltig fehlgeschlagen.\r\nDie Dateien in "
    "diesem "
    "Verzeichnis werden nicht hochgeladen.");
// Posted at once for files above 256 KiB; for smaller ones it is held back and posted together
// with the result line.
inline constexpr const char* kUploadingFile = TrLater("FTP-Thread #: Lade Datei \"%s\" hoch...");
inline constexpr const char* kFileUploaded = TrLater("FTP-Thread #: Upload der Datei \"%s\" erfolgreich.");
// Has no "#", so it stays the same whichever worker deletes the file; it is written to the log
// file only.
inline constexpr const char* kDeletingLocalFile = TrLater("L\xF6sche hochgeladene Datei lokal: %s");
inline constexpr const char* kFileUploadFailed =
    TrLater("FTP-Thread #: Fehler: Upload der Datei \"%s\" fehlgeschlagen.");
// Both breaks follow \xFC before a "b", which would otherwise be read as part of the escape.
inline constexpr const char* kRetryingFile =
    TrLater("FTP-Thread #: Upload der Datei \"%s\" vor\xFC"
    "bergehend fehlgeschlagen, neuer Versuch \xFC"
    "ber eine neue Verbindung...");
inline constexpr const char* kDisconnecting = TrLater("FTP-Thread #: Verbindung trennen...");
inline constexpr const char* kDisconnected = TrLater("FTP-Thread #: Verbindung getrennt.");
inline constexpr const char* kNotConnected = TrLater("FTP-Thread #: Verbindung konnte nicht hergestellt werden.");

inline constexpr const char* kNoConnection =
    TrLater("Die Verbindung zum Host %s konnte nicht hergestellt werden. Stellen Sie sicher, dass eine "
    "Internetverbindung besteht und der Hostname korrekt ist.\r\nDer Vorgang wird abgebrochen.");
// The two %d take the number of files uploaded, then the total number of files.
inline constexpr const char* kUploadCancelled =
    TrLater("Warnung: Upload wurde vom Benutzer abgebrochen!\r\n\r\n%d von %d Dateien wurden hochgeladen.");
inline constexpr const char* kUploadSucceeded =
    TrLater("Upload war erfolgreich. Die lokal gespeicherten und soeben hochgeladenen Dateien wurden gel\xF6scht.");
inline constexpr const char* kUploadErrors = TrLater("Upload wurde mit %d Fehler(n) beendet.");
// %d uploaded, %d total, then %s, the error list with one file per CR LF line.
inline constexpr const char* kUploadErrorBox =
    TrLater("Es traten Fehler auf, %d von %d Dateien wurden hochgeladen.\r\n\r\nFolgende Dateien konnten nicht "
    "hochgeladen werden:\r\n\r\n%s");

inline constexpr const char* kSearchOld = TrLater("Suche auf dem FTP-Server zu l\xF6schende Dateien...");
inline constexpr const char* kSearchAll =
    TrLater("Suche auf dem FTP-Server zu l\xF6schende und aktualisierende Dateien...");
// The Old texts are used when removing old pages, the All texts for the full restore, which also
// looks for pages to upload again.
inline constexpr const char* kNothingOld = TrLater("Es konnten keine zu l\xF6schenden Dateien gefunden werden.");
inline constexpr const char* kNothingAll =
    TrLater("Es konnten keine zu l\xF6schenden oder neu hochzuladenden Dateien gefunden werden.");
inline constexpr const char* kFilesFound = TrLater("Es wurden %d Dateien gefunden.");
inline constexpr const char* kWorkingOnServer = TrLater("Arbeite auf FTP-Server %s...");
inline constexpr const char* kRemovalCancelled = TrLater("Warnung: Aktion wurde vom Benutzer abgebrochen!");
inline constexpr const char* kRemovalSucceeded = TrLater("Das L\xF6schen der Dateien war erfolgreich.");
inline constexpr const char* kRemovalErrors = TrLater("Das L\xF6schen der Dateien wurde mit %d Fehler(n) beendet.");
inline constexpr const char* kDownloadingFile = TrLater("FTP-Thread #: Lade Datei \"%s\" herunter...");
inline constexpr const char* kNotADoorwayPage = TrLater("Datei \"%s\" ist keine Doorway-Seite.");
inline constexpr const char* kDeletingFile = TrLater("FTP-Thread #: L\xF6sche Datei \"%s\"");
inline constexpr const char* kDeleteFailed =
    TrLater("FTP-Thread #: Fehler: L\xF6schen der Datei \"%s\" fehlgeschlagen.");
inline constexpr const char* kFtpDataMissing =
    TrLater("Sie m\xFCssen zuerst die Angaben zum FTP-Server und die Zugangsdaten richtig setzen!");
// Shown as the last-upload value when no doorway file has a readable upload stamp.
inline constexpr const char* kNoUploadYet = TrLater("(Kein Upload erfolgt.)");
// %s is the protocol value as stored, which ProtocolRefusal found not to be ftp, ftps or sftp.
inline constexpr const char* kUnknownProtocol =
    TrLater("Fehler: Unbekanntes Protokoll \"%s\" f\xFCr den FTP-Server. Bitte w\xE4hlen Sie FTP, FTPS oder SFTP.");
// Chosen when the fingerprint is not in OpenSSH form; %s is the host, then the fingerprint.
inline constexpr const char* kCertificateNotTrusted =
    TrLater("Fehler: Das Zertifikat des FTP-Servers \"%s\" ist nicht vertrauensw\xFCrdig.\r\n"
            "SHA-256-Fingerabdruck: %s\r\n"
            "Vertrauen Sie ihm nur, wenn Ihr Anbieter Ihnen genau diesen Fingerabdruck nennt.");
inline constexpr const char* kHostKeyNotTrusted =
    TrLater("Fehler: Der Host-Schl\xFCssel des SFTP-Servers \"%s\" ist unbekannt.\r\n"
            "SHA-256-Fingerabdruck: %s\r\n"
            "Vertrauen Sie ihm nur, wenn Ihr Anbieter Ihnen genau diesen Fingerabdruck nennt.");
// Used when the error carries a refused key fingerprint, which takes precedence over both "not
// trusted" texts.
inline constexpr const char* kHostKeyRefused =
    TrLater("Fehler: Der Host-Schl\xFCssel des SFTP-Servers \"%s\" weicht von dem bekannten oder als "
            "vertrauensw\xFCrdig gespeicherten Schl\xFCssel ab. Die Verbindung wurde abgelehnt, denn ein "
            "anderer Rechner k\xF6nnte sich als Ihr Server ausgeben.\r\n"
            "SHA-256-Fingerabdruck: %s\r\n"
            "Hat Ihr Anbieter den Schl\xFCssel ge\xE4ndert, tragen Sie den neuen Schl\xFCssel in Ihre Datei "
            "known_hosts ein oder l\xF6schen Sie den gespeicherten Fingerabdruck in den Projekteinstellungen.");

}  // namespace pelmora::texts
