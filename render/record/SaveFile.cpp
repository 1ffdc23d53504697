/*
 * Checks a target path and replaces the file in one step. The content goes into a new temporary
 * file in the final file's folder, is flushed to disk, and is then renamed over the target, so
 * readers see either the old file or the complete new one. RefusedTarget judges the path before
 * any work. SaveFileAtomically judges it again, resolves a symbolic link so that the link
 * survives, carries over permissions and owner, and syncs the folder. Every failure is returned as
 * a German sentence, with errno values worded by SystemErrorText.
 */
#include "record/SaveFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "record/RecordFileName.h"

namespace record {

namespace {

// Shows the name as ShownFileName gives it, inside German low-high quotation marks.
std::string Quoted(std::string_view name) { return "„" + ShownFileName(name) + "“"; }

// Twenty-four characters hold any long long with its sign; if to_chars still fails, a question
// mark is shown instead.
std::string Number(long long value) {
  std::array<char, 24> buffer{};
  const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  return error == std::errc{} ? std::string(buffer.data(), end) : std::string("?");
}

// The folder a path names its file in: "." for a bare name.
std::string FolderOf(const std::string& path) {
  // Slashes before the name are dropped: "a//b" gives "a", "/b" has no other character before its
  // slash and gives "/", and "b" gives ".".
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  const std::size_t end = path.find_last_not_of('/', slash);
  if (end == std::string::npos) return "/";
  return path.substr(0, end + 1);
}

// A folder as a message names it: the working folder by its full path.
std::string ShownFolder(const std::string& folder) {
  if (folder == ".") {
    // With a null buffer and size 0, getcwd allocates the path, and the unique_ptr frees it; if
    // getcwd fails, the message shows the bare ".".
    std::unique_ptr<char, decltype(&std::free)> working(getcwd(nullptr, 0), &std::free);
    if (working) return Quoted(working.get());
  }
  return Quoted(folder);
}

// The sentence for a target of another kind than a regular file; none for a regular file.
std::optional<std::string> KindRefusal(const std::string& subject, mode_t mode) {
  if (S_ISREG(mode)) return std::nullopt;
  if (S_ISDIR(mode)) return subject + " ist ein Ordner.";
  if (S_ISFIFO(mode)) return subject + " ist eine benannte Pipe (FIFO), keine gewöhnliche Datei.";
  if (S_ISSOCK(mode)) return subject + " ist ein Socket, keine gewöhnliche Datei.";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return subject + " ist ein Gerät, keine gewöhnliche Datei.";
  return subject + " ist keine gewöhnliche Datei.";
}

std::string CannotWrite(const std::string& path, int error) {
  return "Die Datei " + Quoted(path) + " lässt sich nicht schreiben: " + SystemErrorText(error);
}

// A name for the temporary file no other file has yet, most likely; O_EXCL makes sure.
std::string TemporaryName(const std::string& folder) {
  // The counter is shared by all calls, so two names asked for within one clock tick still differ.
  static unsigned long long counter = 0;
  // The clock, the process id moved into the upper half and the scaled counter are combined by
  // XOR, so different processes and calls give different bits.
  unsigned long long mix =
      static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
      (static_cast<unsigned long long>(getpid()) << 32) ^ (++counter * 0x9E3779B97F4A7C15ULL);
  // A folder of "/" already ends in a slash, so none is added; the leading dot hides the temporary
  // file from a plain listing.
  std::string name = folder == "/" ? "/" : folder + "/";
  name += ".quon-";
  static const char kDigits[] = "0123456789abcdefghijklmnopqrstuv";
  // Twelve characters take five bits each, lowest bits first: if the lowest ten bits are 00001
  // 00010, the name starts ".quon-21".
  for (int i = 0; i < 12; ++i, mix >>= 5) name += kDigits[mix & 31];
  return name + ".tmp";
}

// Writes all of `content` to `fd`, then to the disk; errno of the failure, 0 on success.
int WriteAll(int fd, std::string_view content) {
  std::size_t done = 0;
  while (done < content.size()) {
    // Write may take fewer bytes than asked, so the loop goes on from where it stopped.
    const ssize_t written = write(fd, content.data() + done, content.size() - done);
    if (written < 0) {
      // A call cut short by a signal is retried, not reported.
      if (errno == EINTR) continue;
      return errno;
    }
    // A write of zero bytes with data left would loop forever, so it is reported as an I/O error.
    if (written == 0) return EIO;
    done += static_cast<std::size_t>(written);
  }
  // The data reaches the disk before the rename makes it visible under the target's name.
  if (fsync(fd) != 0) return errno;
  return 0;
}

}  // namespace

// Each errno value listed here has its own sentence; any other value falls through to a general
// sentence with its number.
std::string SystemErrorText(int error) {
  switch (error) {
    case ENAMETOOLONG: return "Der Name ist für das Dateisystem zu lang.";
    case ENOSPC: return "Auf dem Datenträger ist nicht genug Speicherplatz frei.";
    case EDQUOT: return "Der Speicherplatz, der dem Benutzer zusteht (Quota), ist aufgebraucht.";
    case EACCES: return "Dazu fehlt die Berechtigung.";
    case EPERM: return "Das System lässt diesen Vorgang nicht zu.";
    case EROFS: return "Das Dateisystem ist nur zum Lesen eingebunden.";
    case ENOENT: return "Die Datei oder ein Ordner auf dem Weg dorthin existiert nicht.";
    case ENOTDIR: return "Ein Teil des Pfads ist kein Ordner.";
    case EISDIR: return "Das Ziel ist ein Ordner.";
    case EEXIST: return "Eine Datei dieses Namens ist bereits vorhanden.";
    case EFBIG: return "Die Datei würde größer, als das System erlaubt.";
    case EIO: return "Beim Zugriff auf den Datenträger ist ein Ein-/Ausgabefehler aufgetreten.";
    case ELOOP: return "Der Pfad enthält zu viele symbolische Verknüpfungen.";
    case EMFILE:
    case ENFILE: return "Es sind zu viele Dateien geöffnet.";
    case EBUSY: return "Die Datei oder der Datenträger ist belegt.";
    case ETXTBSY: return "Die Datei wird gerade als Programm ausgeführt.";
    case EINVAL: return "Der Name ist auf diesem Dateisystem nicht erlaubt.";
    case ENOMEM: return "Dem System fehlt Arbeitsspeicher.";
    default: break;
  }
  std::string name;
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 32))
  // The symbol ("EXDEV"), the same in every locale.
  if (const char* symbol = strerrorname_np(error)) name = std::string(symbol) + " ";
#endif
  // Without glibc's symbol, name stays empty and only the number is given.
  return "Das System meldet den Fehler " + name + "(Nummer " + Number(error) + ").";
}

std::optional<std::string> RefusedTarget(const std::string& path) {
  // These two checks need no disk access; an embedded NUL would silently cut the name short in
  // c_str.
  if (path.empty()) return "Es ist kein Dateiname angegeben.";
  if (path.find('\0') != std::string::npos) return "Der Dateiname " + Quoted(path) + " enthält ein Nullzeichen.";
  struct stat status {};
  // Lstat looks at the name itself, not at what a link points to, so links are handled on their
  // own below.
  if (lstat(path.c_str(), &status) != 0) {
    const int error = errno;
    // Only a missing file is acceptable; any other lstat error, such as a denied folder on the
    // way, refuses the target.
    if (error != ENOENT) return CannotWrite(path, error);
    // A missing name that ends in "/" names a folder, so it cannot be created as a file.
    if (path.back() == '/') return "Der Name " + Quoted(path) + " endet mit „/“ und nennt keine Datei.";
    const std::string folder = FolderOf(path);
    struct stat folderStatus {};
    // A new file needs an existing folder; stat follows links, so a link to a folder counts as a
    // folder.
    if (stat(folder.c_str(), &folderStatus) != 0) {
      const int folderError = errno;
      if (folderError == ENOENT) return "Den Ordner " + ShownFolder(folder) + " gibt es nicht.";
      return "Der Ordner " + ShownFolder(folder) + " ist nicht erreichbar: " + SystemErrorText(folderError);
    }
    if (!S_ISDIR(folderStatus.st_mode)) return ShownFolder(folder) + " ist kein Ordner.";
    return std::nullopt;
  }
  std::string subject = Quoted(path);
  if (S_ISLNK(status.st_mode)) {
    subject = "Das Ziel der symbolischen Verknüpfung " + Quoted(path);
    // Stat follows the link and overwrites status with the final target's, which the kind check
    // below then judges.
    if (stat(path.c_str(), &status) != 0) {
      const int error = errno;
      if (error == ENOENT) return "Die symbolische Verknüpfung " + Quoted(path) + " führt zu keiner vorhandenen Datei.";
      return "Die symbolische Verknüpfung " + Quoted(path) + " lässt sich nicht auflösen: " + SystemErrorText(error);
    }
  }
  if (auto refusal = KindRefusal(subject, status.st_mode)) return refusal;
  // Only an existing file reaches this check; access tests against the real user id.
  if (access(path.c_str(), W_OK) != 0) {
    const int error = errno;
    if (error == EACCES) return "Die Datei " + Quoted(path) + " ist schreibgeschützt.";
    return CannotWrite(path, error);
  }
  return std::nullopt;
}

std::optional<std::string> SaveFileAtomically(const std::string& path, std::string_view content) {
  // The checks are repeated because the path may have changed since an earlier call to
  // RefusedTarget.
  if (auto refusal = RefusedTarget(path)) return refusal;

  // The file to replace: a link's target, in the target's folder, so that the link stays.
  std::string target = path;
  struct stat existing {};
  bool exists = false;
  if (lstat(path.c_str(), &existing) == 0) {
    if (S_ISLNK(existing.st_mode)) {
      // Realpath resolves every link in the path, so the temporary file goes into the final file's
      // folder and the rename stays within one file system.
      std::unique_ptr<char, decltype(&std::free)> resolved(realpath(path.c_str(), nullptr), &std::free);
      if (!resolved) {
        const int error = errno;
        return "Die symbolische Verknüpfung " + Quoted(path) + " lässt sich nicht auflösen: " + SystemErrorText(error);
      }
      target = resolved.get();
      if (stat(target.c_str(), &existing) != 0) return CannotWrite(path, errno);
    }
    // Changed since it was judged: judged again.
    if (auto refusal = KindRefusal(Quoted(path), existing.st_mode)) return refusal;
    exists = true;
  } else if (errno != ENOENT) {
    return CannotWrite(path, errno);
  }

  const std::string folder = FolderOf(target);
  std::string temporary;
  int fd = -1;
  // Up to 100 names are tried, but only a name clash (EEXIST) leads to another try; any other
  // error stops the loop at once.
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    temporary = TemporaryName(folder);
    // O_EXCL fails rather than open an existing name, so no existing file or link is written
    // through; the umask reduces 0666.
    fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    const int error = errno;  // before the folder's name, which may ask the system again
    return "Im Ordner " + ShownFolder(folder) + " lässt sich keine Datei anlegen: " + SystemErrorText(error);
  }

  // The file replaced keeps its permissions and, where the system allows it, its owner.
  if (exists) {
    // Only the permission bits are copied; the bits above 0777 (setuid, setgid, sticky) are not.
    if (fchmod(fd, existing.st_mode & 0777) != 0) {
      // The permissions of a new file then; nothing to undo.
    }
    // Fchown is tried only when the owner or the group differs from the process's own.
    if ((existing.st_uid != geteuid() || existing.st_gid != getegid()) &&
        fchown(fd, existing.st_uid, existing.st_gid) != 0) {
      // Only its owner or root may hand a file over.
    }
  }

  // Each failure after the temporary file exists removes it, and the target stays as it was.
  auto fail = [&](const std::string& what, int error) {
    unlink(temporary.c_str());
    return what + SystemErrorText(error);
  };
  if (const int error = WriteAll(fd, content)) {
    // The descriptor is closed before the failure is returned, and any error from that close is
    // not reported.
    close(fd);
    return fail("Die Datei " + Quoted(path) + " konnte nicht vollständig geschrieben werden: ", error);
  }
  // Close can report a delayed write error, which counts as an incomplete write.
  if (close(fd) != 0) {
    const int error = errno;
    return fail("Die Datei " + Quoted(path) + " konnte nicht vollständig geschrieben werden: ", error);
  }
  // Rename swaps the name in one step: before it the target is the old file, after it the new one.
  if (rename(temporary.c_str(), target.c_str()) != 0) {
    const int error = errno;
    return fail("Die fertige Datei ließ sich nicht unter dem Namen " + Quoted(path) + " ablegen: ", error);
  }

  // The new name on the disk too; the file is complete either way.
  const int folderFd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // If the folder cannot be opened, the sync is skipped and success is still reported.
  if (folderFd >= 0) {
    fsync(folderFd);
    close(folderFd);
  }
  return std::nullopt;
}

}  // namespace record
