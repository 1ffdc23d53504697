#pragma once
// Saving a file whole or not at all, for every file the program writes (the record's PDF,
// a picture): the bytes go to a new file beside the target, are synced to the disk and the
// file is renamed over the target only when complete. The target is named by the system's
// bytes, as the command line gives them or QFile::encodeName makes them from the window's
// path, and written under exactly that name. Plain POSIX, no Qt.
//
//   const QByteArray pdf = ...;
//   if (auto reason = record::SaveFileAtomically(QFile::encodeName(path).toStdString(),
//                                                std::string_view(pdf.constData(), pdf.size())))
//     ...;  // *reason: why nothing was written, in German
//
// What it refuses before opening anything: an empty name, an existing target that is no
// regular file (a folder, a device, a FIFO, a socket), a symbolic link that leads nowhere
// or to such a target, a read-only file. A symbolic link to a regular file stays the link:
// the file it leads to is replaced, in its own folder. A replaced file keeps its permissions.

#include <optional>
#include <string>
#include <string_view>

namespace record {

// Writes `content` to the file `path` (the system's bytes, no NUL). Returns none on
// success; else the reason in German, whole sentences naming the file, and then nothing
// has changed: an existing file keeps its bytes and no temporary file is left behind.
std::optional<std::string> SaveFileAtomically(const std::string& path, std::string_view content);

// Why `path` is no target to save to, judged by its kind alone (lstat and stat, nothing is
// opened): the sentence SaveFileAtomically refuses it with. None for a regular file, a link
// to one, and a name not taken yet.
std::optional<std::string> RefusedTarget(const std::string& path);

// The system's error number `error` as a German sentence: its own sentence for the common
// ones (a name too long, no space, no permission, a read-only file system, ...), else one
// that names the error (its symbol, such as EIO, and number). Never the C library's text,
// which follows the process locale.
std::string SystemErrorText(int error);

}  // namespace record
