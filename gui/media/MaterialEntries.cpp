#include "media/MaterialEntries.h"

#include <array>

#include "media/MaterialFiles.h"
#include "media/PdfDlg.h"
#include "media/VideoDlg.h"

namespace media {

namespace {

// The documents of entries 0 to 5, by tag.
const std::array<const char*, 6> kDocuments = {
    "Die_10_haeufigsten_Fragen_und_Antworten.pdf",    // 0: questions and answers
    "ORVEK-Info_Linsenhochsitz.pdf",                  // 1: newsletter, lenses riding high
    "Selektionshilfe_Kontaktlinsen-Materialien.pdf",  // 2: selection aid for lens materials
    "ORVEK-Info_Linsentiefsitz.pdf",                  // 3: newsletter, lenses riding low
    "VP-VPT_Design_und_Anpassung_Teil_1.pdf",         // 4: front-prism designs, part 1
    "VP-VPT_Design_und_Anpassung_Teil_2.pdf",         // 5: front-prism designs, part 2
};

// The entry "Fachinfo zur Anpassung der QUON", which has no document.
constexpr int kFachinfoTag = 6;

}  // namespace

QString VideoOfEntry(int tag) {
  switch (tag) {
    case 0:
      return kProgramVideo;
    case 1:
      return kGeometryVideo;
    default:
      return {};
  }
}

std::optional<QString> DocumentOfEntry(int tag) {
  if (tag >= 0 && tag < static_cast<int>(kDocuments.size()))
    return QString::fromLatin1(kDocuments[static_cast<size_t>(tag)]);
  if (tag == kFachinfoTag) return QString();
  return std::nullopt;
}

void OpenProgramFilm(TFormVideo& dialog) {
  dialog.SetFilm(kProgramVideo);
  dialog.ShowModal();
}

void OpenVideoEntry(TFormVideo& dialog, int tag) {
  const QString film = VideoOfEntry(tag);
  if (!film.isEmpty()) dialog.SetFilm(film);
  dialog.ShowModal();
}

void OpenDocumentEntry(TFormPDF& dialog, int tag) {
  if (const std::optional<QString> name = DocumentOfEntry(tag)) dialog.SetFileName(*name);
  dialog.ShowModal();
}

}  // namespace media
