#pragma once
// Helpers of the tests that write PDF files: a scratch folder, the text pdftotext takes
// from a PDF, a file's bytes, what a folder holds, a folder made read-only even for root, and
// targets that are no regular files.

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace pdf_files {

namespace fs = std::filesystem;

// A fresh folder under the system's temporary folder, removed with everything in it.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern = (fs::temp_directory_path() / "quon-record-XXXXXX").string();
    if (!mkdtemp(pattern.data())) ADD_FAILURE() << "no scratch folder";
    path_ = pattern;
  }
  ~ScratchFolder() {
    for (const auto& folder : readOnly_) {
      if (std::system(("chattr -i '" + folder.string() + "' 2>/dev/null").c_str()) != 0) {
        // not locked by the attribute
      }
      chmod(folder.c_str(), 0755);
    }
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const fs::path& Path() const { return path_; }

  // Makes the folder read-only for this process: by its mode, and where the process is
  // root, by the immutable attribute. False when the system allows neither.
  bool MakeReadOnly(const fs::path& folder) {
    readOnly_.push_back(folder);
    chmod(folder.c_str(), 0555);
    if (!Writable(folder)) return true;
    if (std::system(("chattr +i '" + folder.string() + "' 2>/dev/null").c_str()) != 0) return false;
    return !Writable(folder);
  }

 private:
  static bool Writable(const fs::path& folder) {
    const fs::path probe = folder / ".probe";
    std::ofstream out(probe);
    const bool ok = static_cast<bool>(out);
    out.close();
    std::error_code ignored;
    fs::remove(probe, ignored);
    return ok;
  }

  fs::path path_;
  std::vector<fs::path> readOnly_;
};

inline std::string Bytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary) << bytes;
}

// A FIFO, a Unix socket and (root only) a character device like /dev/null, made in a scratch
// folder: targets that are no regular files. False when the system does not allow it.
inline bool MakeFifo(const fs::path& path) { return mkfifo(path.c_str(), 0644) == 0; }
inline bool MakeSocket(const fs::path& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string name = path.string();
  if (name.size() >= sizeof address.sun_path) return false;
  std::copy(name.begin(), name.end(), address.sun_path);
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  if (fd < 0) return false;
  const bool bound = bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  close(fd);
  return bound;
}
inline bool MakeNullDevice(const fs::path& path) { return mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0; }

// Names in a folder, to see that nothing was left or created.
inline std::set<std::string> Listing(const fs::path& folder) {
  std::set<std::string> names;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(folder, error)) names.insert(entry.path().filename().string());
  return names;
}

// What a name in a folder is, without opening it (a FIFO would wait for a writer): the bytes
// of a regular file, the target of a link, else its kind.
inline std::string Kind(const fs::path& path) {
  std::error_code error;
  switch (fs::symlink_status(path, error).type()) {
    case fs::file_type::regular: return Bytes(path);
    case fs::file_type::directory: return "(Ordner)";
    case fs::file_type::symlink: return "(Verknüpfung nach " + fs::read_symlink(path, error).string() + ")";
    case fs::file_type::fifo: return "(FIFO)";
    case fs::file_type::socket: return "(Socket)";
    case fs::file_type::character: return "(zeichenorientiertes Gerät)";
    case fs::file_type::block: return "(blockorientiertes Gerät)";
    case fs::file_type::not_found: return "(fehlt)";
    default: return "(andere)";
  }
}

// Every name below a folder with what it is (Kind), to see that a failed write changed
// nothing, created nothing and left nothing behind.
inline std::map<std::string, std::string> Snapshot(const fs::path& folder) {
  std::map<std::string, std::string> tree;
  std::error_code error;
  for (const auto& entry : fs::recursive_directory_iterator(folder, error))
    tree[entry.path().lexically_relative(folder).string()] = Kind(entry.path());
  return tree;
}

// What a shell command writes, standard error included.
inline std::string CommandOutput(const std::string& command) {
  std::string text;
  if (FILE* pipe = popen((command + " 2>&1").c_str(), "r")) {
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, n);
    pclose(pipe);
  }
  return text;
}

// The text of a PDF in the order it was drawn (pdftotext -raw); pdftotext leaves out text
// that lies outside the page.
inline std::string PdfText(const fs::path& pdf) {
  return CommandOutput(std::string(QUON_PDFTOTEXT) + " -raw -enc UTF-8 '" + pdf.string() + "' -");
}

// Blanks collapsed to one and trimmed, as pdftotext writes a line.
inline std::string Normalized(const std::string& text) {
  std::string out;
  for (const char c : text) {
    const bool blank = c == ' ' || c == '\t' || c == '\n' || c == '\r';
    if (blank) {
      if (!out.empty() && out.back() != ' ') out += ' ';
    } else {
      out += c;
    }
  }
  if (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

inline std::vector<std::string> NormalizedLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(Normalized(line));
  return lines;
}

// The text without any blanks, for texts that may wrap anywhere.
inline std::string Unspaced(const std::string& text) {
  std::string out;
  for (const char c : text)
    if (c != ' ' && c != '\n' && c != '\r' && c != '\t') out += c;
  return out;
}

}  // namespace pdf_files
